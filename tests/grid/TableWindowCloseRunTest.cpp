// Close Connection, Close Schema and Quit over EMP's data tab holding an unsaved cell edit, on the demo:
// the grid asks whether to save the record, and its answer ends the close the command began, as the
// user takes every step (the tab opened by a double click, the cell clicked and typed into, the command from
// the tree row's menu or the File menu).

#include "DemoTableWindowFixture.h"
#include "MainWindowLookups.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "support/RowMenu.h"

namespace {

enum class Command { CloseConnection, CloseSchema, Quit };

struct CloseRunCase
{
    const char *what;
    Command command;
    const char *answer; // the button of the grid's question
    bool saveRefused;   // the server refuses the save's (or the commit's) statement
    bool closes;        // the command's close completes
    bool saved;         // the typed name is on the server afterwards
    // Without autocommit the question is whether to commit: the row saved with Return first, or saved
    // by the close itself when the edit is still open.
    bool manualCommit = false;
    bool savedWithReturn = true;
};

void PrintTo(const CloseRunCase &c, std::ostream *out)
{
    *out << c.what;
}

class TableWindowCloseRun : public DemoViewWindow, public ::testing::WithParamInterface<CloseRunCase>
{
protected:
    static constexpr int kKing = 7839;

    QString nameOnServer() const
    {
        return queryAsDemo(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(kKing));
    }
    QModelIndex treeRow(const QStringList &path) const
    {
        QModelIndex row;
        for (const QString &name : path)
            row = ChildNamed(main->connectionTreeModel(), row, name);
        return row;
    }
    // King's name typed over in the grid as the user does: a click on the row, a click on the cell, the
    // keys. The cell's editor, or none when a step failed.
    static QLineEdit *typeOverKingsName(SQLDatasetView *grid, const QString &text)
    {
        const int empno = columnNamed(grid, "EMPNO");
        for (int r = 0; r < grid->numberOfRows(); ++r)
            if (grid->tableModel()->index(r, empno).data().toString() == QString::number(kKing)) {
                QLineEdit *editor = clickAndTypeIntoCell(grid, r, columnNamed(grid, "ENAME"), text);
                return grid->state() == kGridEdit ? editor : nullptr;
            }
        return nullptr;
    }
    // The command as the user gives it: the row clicked and its menu's item, or File > Quit.
    void give(Command command)
    {
        ColorOutlineView *tree = main->connectionTree();
        if (command == Command::Quit) {
            QAction *quit = nullptr;
            for (QAction *item : MainMenuTitled(*main, "file")->actions())
                if (item->shortcut() == QKeySequence(QKeySequence::Quit))
                    quit = item;
            ASSERT_TRUE(quit && quit->isEnabled());
            quit->trigger();
            return;
        }
        const QModelIndex row = command == Command::CloseConnection ? treeRow({"KORVANE_DEMO"})
                                                                    : treeRow({"KORVANE_DEMO", "DEMO"});
        ASSERT_TRUE(row.isValid());
        tree->scrollTo(row);
        const QPoint at = tree->visualRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        TriggerRowMenuItem(tree, at,
                           command == Command::CloseConnection ? "closeconnection" : "closedatabase");
    }
};

} // namespace

// The question answered Save or Don't Save lets the close go on to its end: the connection closes
// (its row shows no schemas), the schema closes (its list empties) or the program quits, with the row
// saved on the server after Save. Cancel stops the close with the tab, the edit and everything open;
// so does a save the server refuses, told once, the row still unsaved on the server. Without
// autocommit a row saved before the command asks whether to commit it, and Commit or Rollback end the
// close the same way; an edit still open is saved by the close first, and the close waits through the
// save for that question's answer.
TEST_P(TableWindowCloseRun, TheGridsAnswerEndsTheCloseTheCommandBegan)
{
    const CloseRunCase &c = GetParam();
    const TAdmServerPtr demo = main->GetSelectedServer();
    ASSERT_TRUE(demo && demo->Active());
    const TAdmObjectSpacePtr schema = main->GetSelectedDatabase();
    ASSERT_TRUE(schema && schema->Active());
    SetUserDefaultValue("preferences",
                        QVariantMap{{"fLimitRecords", true}, {"rpp", 50}, {"fAutoCommit", !c.manualCommit}});
    TableView *window = openTable("EMP");
    ASSERT_NE(window, nullptr);
    const QPointer<TableView> open(window);
    SQLDatasetView *grid = window->datasetView();
    const QString before = nameOnServer();
    QLineEdit *editor = typeOverKingsName(grid, "REX");
    ASSERT_TRUE(editor);
    if (c.manualCommit && c.savedWithReturn) {
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000));
        ASSERT_TRUE(grid->needCommit()) << "the row waits for its commit";
    }
    if (c.saveRefused) {
        ASSERT_EQ(server->setFaults(standin::FaultSwitches(1, 1031)), 0);
    }

    // The close's own save of an open edit refused: told, and nothing is left to commit or ask.
    const bool asked = !(c.manualCommit && !c.savedWithReturn && c.saveRefused);
    ConfirmationAnswer question(c.manualCommit ? "commitchangesquestion" : "wanttosave", c.answer);
    give(c.command);
    if (asked) {
        EXPECT_TRUE(RunEventsUntil([&] { return !question.confirmations.isEmpty(); }, 10000))
            << "the question";
    }
    if (c.closes) {
        EXPECT_TRUE(RunEventsUntil([&] { return open.isNull(); }, 10000)) << "the tab closes";
    } else if (c.saveRefused) {
        EXPECT_TRUE(RunEventsUntil([&] { return !question.alerts.isEmpty(); }, 10000)) << "the refusal told";
    }
    RunPostedCalls(); // a close the answer did not stop would be on its way
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.saveRefused) {
        EXPECT_EQ(server->setFaults({}), 1) << "the save's (or commit's) statement was refused";
        EXPECT_EQ(question.alerts.size(), 1) << "the refusal told once";
    } else {
        EXPECT_EQ(question.alerts.join(" | ").toStdString(), "");
    }
    EXPECT_EQ(question.confirmations.size(), asked ? 1 : 0) << "asked once";

    EXPECT_EQ(open.isNull(), c.closes) << "the tab";
    EXPECT_EQ(nameOnServer(), c.saved ? QString("REX") : before);
    const bool connectionCloses = c.closes && c.command != Command::CloseSchema;
    EXPECT_EQ(demo->Active(), !connectionCloses) << "the connection";
    EXPECT_EQ(schema->Active(), !c.closes) << "the schema";
    EXPECT_EQ(main->window()->isVisible(), !(c.closes && c.command == Command::Quit)) << "the program";
    if (c.command == Command::CloseConnection) {
        EXPECT_EQ(main->connectionTreeModel()->rowCount(treeRow({"KORVANE_DEMO"})) == 0, c.closes)
            << "the connection's row shows no schemas once it closed";
    }
    if (c.command == Command::CloseSchema) {
        EXPECT_EQ(main->objectListModel()->rowCount() == 0, c.closes) << "the schema's list empties";
    }
    if (!c.closes && open) {
        EXPECT_EQ(grid->state(), c.manualCommit && asked ? kGridBrowse : kGridEdit) << "the edit is kept";
        EXPECT_EQ(grid->needCommit(), c.manualCommit && asked) << "the saved row still waits for its commit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TableWindowCloseRun,
    ::testing::Values(
        CloseRunCase{"Close Connection, Don't Save", Command::CloseConnection, "donotsave", false, true,
                     false},
        CloseRunCase{"Close Connection, Save", Command::CloseConnection, "save", false, true, true},
        CloseRunCase{"Close Connection, Cancel", Command::CloseConnection, "cancel", false, false, false},
        CloseRunCase{"Close Connection, Save refused", Command::CloseConnection, "save", true, false, false},
        CloseRunCase{"Close Schema, Don't Save", Command::CloseSchema, "donotsave", false, true, false},
        CloseRunCase{"Close Schema, Save", Command::CloseSchema, "save", false, true, true},
        CloseRunCase{"Close Schema, Cancel", Command::CloseSchema, "cancel", false, false, false},
        CloseRunCase{"Quit, Don't Save", Command::Quit, "donotsave", false, true, false},
        CloseRunCase{"Quit, Save", Command::Quit, "save", false, true, true},
        CloseRunCase{"Quit, Cancel", Command::Quit, "cancel", false, false, false},
        CloseRunCase{"Quit, Save refused", Command::Quit, "save", true, false, false},
        CloseRunCase{"Close Connection, Commit", Command::CloseConnection, "commit", false, true, true, true},
        CloseRunCase{"Close Connection, Rollback", Command::CloseConnection, "rollback", false, true, false,
                     true},
        CloseRunCase{"Close Connection, Commit refused", Command::CloseConnection, "commit", true, false,
                     false, true},
        CloseRunCase{"Close Schema, Commit", Command::CloseSchema, "commit", false, true, true, true},
        CloseRunCase{"Quit, Rollback", Command::Quit, "rollback", false, true, false, true},
        CloseRunCase{"Quit, Cancel the commit", Command::Quit, "cancel", false, false, false, true},
        // The edit still open: the close saves it, then asks whether to commit, and waits for the answer.
        CloseRunCase{"Close Connection, open edit, Commit", Command::CloseConnection, "commit", false, true,
                     true, true, false},
        CloseRunCase{"Close Schema, open edit, Rollback", Command::CloseSchema, "rollback", false, true,
                     false, true, false},
        CloseRunCase{"Quit, open edit, Commit", Command::Quit, "commit", false, true, true, true, false},
        CloseRunCase{"Close Connection, open edit, Cancel", Command::CloseConnection, "cancel", false, false,
                     false, true, false},
        CloseRunCase{"Close Schema, open edit, save refused", Command::CloseSchema, "commit", true, false,
                     false, true, false}),
    [](const ::testing::TestParamInfo<CloseRunCase> &info) {
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

// The end of a row's save in the table data window over the demo schema, in Raw Mode (whose save reads
// the rows again) as in the plain mode: what follows it, the commit question answered, and a batch
// row the mode never showed.

#include "DemoTableWindowFixture.h"
#include "grid/SearchBarController.h"
#include "support/GuiThreadWatched.h"

namespace {

// The grid row of that employee, or -1.
int rowOfEmployee(SQLDatasetView *grid, int empno)
{
    const int column = TableWindowSteps::columnNamed(grid, "EMPNO");
    for (int r = 0; r < grid->numberOfRows(); ++r)
        if (grid->tableModel()->index(r, column).data().toString() == QString::number(empno))
            return r;
    return -1;
}

} // namespace

enum class SaveEnd {
    Find,
    CloseSaves,
    CloseAsksToCommit,
    SessionCut,
    CloseCommits,
    CloseRollsBack,
    CommitCut,
    BatchRowBeside,
    BatchRowDeletedAbove,
    BatchCloseAsksToCommit,
    CloseSessionCut,
    CloseBatchRefused
};

struct SaveEndCase
{
    const char *what;
    SaveEnd end;
    bool raw; // Raw Mode chosen on the row before it is typed into
};

void PrintTo(const SaveEndCase &c, std::ostream *out)
{
    *out << c.what;
}

// The steps of a row's save in the EMP window, as the user takes them.
class DemoSaveSteps : public DemoViewWindow
{
protected:
    // The EMP window opened fresh with the commit mode given.
    TableView *openEmp(bool autoCommit)
    {
        SetUserDefaultValue("preferences",
                            QVariantMap{{"fLimitRecords", true}, {"rpp", 50}, {"fAutoCommit", autoCommit}});
        return openTable("EMP");
    }
    // The employee's name typed over in the grid, its editor left open; in Raw Mode chosen from the
    // menu on the selected row first, as the user does. The editor, or none when a step failed.
    static QLineEdit *typeName(TableView *window, int empno, const QString &text, bool raw)
    {
        SQLDatasetView *grid = window->datasetView();
        const int row = rowOfEmployee(grid, empno);
        const int column = columnNamed(grid, "ENAME");
        QTableView *view = grid->dbgrid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(grid->tableModel()->index(row, column)).center());
        if (raw && (!choose(window, "Raw:") || grid->editMode() != 1))
            return nullptr;
        return clickAndTypeIntoCell(grid, row, column, text);
    }
    // The employee's name typed over and saved with Return, without autocommit: false unless the save
    // ended with the row waiting for its commit.
    static bool savedUncommitted(TableView *window, int empno, const QString &text, bool raw)
    {
        QLineEdit *editor = typeName(window, empno, text, raw);
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_Return);
        return saveEnded(window->datasetView()) && window->datasetView()->needCommit();
    }
    // Commit chosen from the menu: false unless it was enabled and the COMMIT ended.
    static bool committedFromTheMenu(TableView *window)
    {
        return choose(window, "Commit:") && saveEnded(window->datasetView());
    }
    // A save, a COMMIT or a ROLLBACK ended.
    static bool saveEnded(SQLDatasetView *grid)
    {
        return RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() != kGridBusy; }, 10000);
    }
    QString nameOnServer(int empno) const
    {
        return queryAsDemo(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(empno));
    }
};

class DemoSaveWindow : public DemoSaveSteps, public ::testing::WithParamInterface<SaveEndCase>
{
};

// Every end step of a save runs in both modes: a find asked while a row is edited saves the row, then
// finds; a close that waits on the save closes the window once the row is in; a close without
// autocommit saves, then asks whether to commit; and an edit whose session the server cuts at the save
// is kept, told once, and stored by the next save.
//
// Without autocommit the commit question answered Commit or Rollback ends the transaction off the GUI
// thread and closes the window; a session cut at the COMMIT is told once and the window stays, its
// row pending. A row of a pending batch that Raw Mode never showed, typed into while the mode is on,
// is saved with its values as values and only what was typed as SQL, also once a row above it is gone.
TEST_P(DemoSaveWindow, TheSaveEndsAsThePlainSaveDoesInRawModeToo)
{
    const GuiThreadWatched watched;
    const SaveEndCase &c = GetParam();
    constexpr int kJones = 7566, kBlake = 7698, kWard = 7521;
    // Raw Mode types an expression the server works out.
    const QString stored = "SAVED";
    const QString typed = c.raw ? "'SAV'||'ED'" : stored;
    const bool raw = c.raw;
    TableView *window = openEmp(c.end == SaveEnd::Find || c.end == SaveEnd::CloseSaves ||
                                c.end == SaveEnd::BatchRowBeside || c.end == SaveEnd::BatchRowDeletedAbove);
    ASSERT_NE(window, nullptr);
    QPointer<TableView> open(window);
    SQLDatasetView *grid = window->datasetView();
    const QString before = nameOnServer(kJones);
    switch (c.end) {
    case SaveEnd::Find: {
        ASSERT_TRUE(choose(window, "Find:"));
        SearchBarController *bar = grid->GetSearchBarController();
        ASSERT_TRUE(bar && bar->isShown());
        QTest::keyClicks(bar->searchField(), "WARD");
        QTest::keyClick(bar->searchField(), Qt::Key_Return);
        ASSERT_TRUE(typeName(window, kJones, typed, raw));
        ASSERT_EQ(grid->state(), kGridEdit);
        QTest::keyClick(bar->searchField(), Qt::Key_Return); // the row is saved, then found
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_EQ(nameOnServer(kJones), stored);
        EXPECT_EQ(grid->selectedRow(), rowOfEmployee(grid, kWard)) << "the find went on after the save";
        // The find no longer waits: a second edit is saved by the next find as well.
        ASSERT_TRUE(typeName(window, kBlake, typed, raw));
        QTest::keyClick(bar->searchField(), Qt::Key_Return);
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_EQ(nameOnServer(kBlake), stored);
        closeWindow(window);
        break;
    }
    case SaveEnd::CloseSaves: {
        ASSERT_TRUE(typeName(window, kJones, typed, raw));
        ConfirmationAnswer save("wanttosave", "save");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return open.isNull(); }, 10000)) << "the window closes";
        EXPECT_EQ(save.confirmations.size(), 1);
        EXPECT_EQ(save.alerts.join(" | ").toStdString(), "");
        EXPECT_EQ(nameOnServer(kJones), stored);
        break;
    }
    case SaveEnd::CloseAsksToCommit: {
        // Cancel in the question keeps the window, with the saved row waiting for its commit.
        ASSERT_TRUE(typeName(window, kJones, typed, raw));
        ConfirmationAnswer question("commitchangesquestion", "cancel");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return question.confirmations.size() == 1; }, 10000))
            << "the commit question after the save";
        EXPECT_EQ(question.alerts.join(" | ").toStdString(), "");
        ASSERT_FALSE(open.isNull()) << "the window stays";
        EXPECT_TRUE(grid->needCommit());
        EXPECT_EQ(grid->state(), kGridBrowse);
        EXPECT_EQ(nameOnServer(kJones), before) << "not committed yet";
        ASSERT_TRUE(committedFromTheMenu(window));
        EXPECT_EQ(nameOnServer(kJones), stored);
        closeWindow(window);
        EXPECT_EQ(question.confirmations.size(), 1);
        break;
    }
    case SaveEnd::SessionCut: {
        // A first row saved into the transaction, then the session cut at the second's save.
        ASSERT_TRUE(savedUncommitted(window, kBlake, typed, raw));
        ConfirmationAnswer boxes("none");
        QLineEdit *editor = typeName(window, kJones, typed, raw);
        ASSERT_TRUE(editor);
        ASSERT_EQ(server->setFaults({1, 3113, -1, 0}), 0);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_TRUE(RunEventsUntil([&] { return !boxes.alerts.isEmpty(); }, 5000));
        EXPECT_EQ(server->setFaults({}), 1) << "the save's statement was cut";
        EXPECT_EQ(grid->state(), kGridBatchEdit) << "both rows wait to be saved again";
        EXPECT_EQ(nameOnServer(kJones), before);
        const int ename = columnNamed(grid, "ENAME");
        EXPECT_EQ(grid->tableModel()->index(rowOfEmployee(grid, kJones), ename).data(), typed)
            << "the edit is kept";
        ASSERT_TRUE(saveFromTheMenu(window)) << "the save after the server is back";
        ASSERT_TRUE(waitForLoad(window));
        EXPECT_EQ(grid->tableModel()->index(rowOfEmployee(grid, kJones), ename).data(), stored)
            << "the grid shows what the server stored";
        ASSERT_TRUE(committedFromTheMenu(window));
        EXPECT_EQ(nameOnServer(kJones), stored);
        EXPECT_EQ(nameOnServer(kBlake), stored);
        EXPECT_EQ(boxes.alerts.size(), 1) << "the cut told once: " << boxes.alerts.join(" | ").toStdString();
        closeWindow(window);
        break;
    }
    case SaveEnd::CloseCommits:
    case SaveEnd::CloseRollsBack: {
        const bool commit = c.end == SaveEnd::CloseCommits;
        ASSERT_TRUE(typeName(window, kJones, typed, raw));
        ConfirmationAnswer question("commitchangesquestion", commit ? "commit" : "rollback");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return open.isNull(); }, 10000)) << "the window closes";
        EXPECT_EQ(question.confirmations.size(), 1);
        EXPECT_EQ(question.alerts.join(" | ").toStdString(), "");
        EXPECT_EQ(nameOnServer(kJones), commit ? stored : before);
        break;
    }
    case SaveEnd::CommitCut: {
        ASSERT_TRUE(savedUncommitted(window, kJones, typed, raw));
        ConfirmationAnswer question("commitchangesquestion", "commit");
        ASSERT_EQ(server->setFaults({1, 3113, -1, 0}), 0);
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return !question.alerts.isEmpty(); }, 10000)) << "the cut is told";
        EXPECT_EQ(server->setFaults({}), 1) << "the COMMIT was cut";
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_EQ(question.confirmations.size(), 1);
        ASSERT_FALSE(open.isNull()) << "the window stays: nothing was committed";
        EXPECT_EQ(nameOnServer(kJones), before);
        EXPECT_EQ(grid->state(), kGridBatchEdit) << "the row waits to be saved again";
        ASSERT_TRUE(saveFromTheMenu(window)) << "the save after the server is back";
        ASSERT_TRUE(waitForLoad(window));
        ASSERT_TRUE(committedFromTheMenu(window));
        EXPECT_EQ(nameOnServer(kJones), stored);
        EXPECT_EQ(question.alerts.size(), 1) << "told once: " << question.alerts.join(" | ").toStdString();
        closeWindow(window);
        break;
    }
    case SaveEnd::BatchRowBeside: {
        // JONES waits in the batch with a text that is no SQL. BLAKE is typed into (in Raw Mode as
        // SQL), then the salary of JONES (in Raw Mode an expression), and Return saves the batch.
        const QString replaced = "O'BRIEN";
        ConfirmationAnswer boxes("none");
        ASSERT_TRUE(replaceAll(window, "JONES", replaced));
        ASSERT_TRUE(typeName(window, kBlake, typed, raw));
        QLineEdit *salary = clickAndTypeIntoCell(grid, rowOfEmployee(grid, kJones), columnNamed(grid, "SAL"),
                                                 raw ? "2975+25" : "3000");
        ASSERT_TRUE(salary);
        ASSERT_EQ(grid->editMode(), raw ? 1 : 0);
        QTest::keyClick(salary, Qt::Key_Return);
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_EQ(grid->state(), kGridBrowse) << "the batch is saved";
        EXPECT_EQ(boxes.alerts.join(" | ").toStdString(), "");
        EXPECT_EQ(nameOnServer(kJones), replaced) << "the batch row's value as a value";
        EXPECT_EQ(queryAsDemo(QString("SELECT SAL FROM EMP WHERE EMPNO = %1").arg(kJones)), "3000");
        EXPECT_EQ(nameOnServer(kBlake), stored) << "what was typed in the mode as SQL";
        ASSERT_TRUE(waitForLoad(window));
        EXPECT_EQ(grid->tableModel()->index(rowOfEmployee(grid, kJones), columnNamed(grid, "ENAME")).data(),
                  replaced);
        closeWindow(window);
        break;
    }
    case SaveEnd::BatchCloseAsksToCommit: {
        // A close saves the pending batch, then asks; Cancel keeps the window, and the next plain save
        // is no close: it asks nothing.
        ASSERT_TRUE(replaceAll(window, before, stored));
        ConfirmationAnswer question("commitchangesquestion", "cancel");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return question.confirmations.size() == 1; }, 10000))
            << "the commit question after the batch";
        ASSERT_FALSE(open.isNull()) << "the window stays";
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_TRUE(grid->needCommit());
        ASSERT_TRUE(savedUncommitted(window, kBlake, typed, raw));
        EXPECT_EQ(question.confirmations.size() + TakeShownSheets("commitchangesquestion").size(), 1)
            << "a plain save asks no commit question";
        ASSERT_TRUE(committedFromTheMenu(window));
        EXPECT_EQ(nameOnServer(kJones), stored);
        EXPECT_EQ(nameOnServer(kBlake), stored);
        EXPECT_EQ(question.alerts.size(), 0) << question.alerts.join(" | ").toStdString();
        closeWindow(window);
        break;
    }
    case SaveEnd::CloseSessionCut:
    case SaveEnd::CloseBatchRefused: {
        // A close whose save fails tells the failure and stays open; the saves after it are no close:
        // they ask nothing and close nothing.
        const bool cut = c.end == SaveEnd::CloseSessionCut;
        ASSERT_TRUE(savedUncommitted(window, kBlake, typed, raw));
        ConfirmationAnswer question("commitchangesquestion", "commit");
        if (cut) {
            ASSERT_TRUE(typeName(window, kJones, typed, raw));
            ASSERT_EQ(server->setFaults({1, 3113, -1, 0}), 0);
        } else {
            ASSERT_TRUE(replaceAll(window, before, "FAR TOO LONG A NAME")); // ORA-12899
        }
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return !question.alerts.isEmpty(); }, 10000))
            << "the failure is told";
        ASSERT_TRUE(saveEnded(grid));
        if (cut) {
            EXPECT_EQ(server->setFaults({}), 1) << "the save's statement was cut";
        }
        ASSERT_FALSE(open.isNull()) << "the window stays";
        EXPECT_EQ(grid->state(), kGridBatchEdit);
        if (cut) {
            ASSERT_TRUE(saveFromTheMenu(window)) << "the rows saved again";
            ASSERT_TRUE(waitForLoad(window));
        } else {
            ASSERT_TRUE(choose(window, "CancelButton:"));
            ASSERT_TRUE(RunEventsUntil([&] { return grid->state() == kGridBrowse; }, 10000));
            QLineEdit *editor = typeName(window, kJones, typed, raw);
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, Qt::Key_Return);
            ASSERT_TRUE(saveEnded(grid));
        }
        EXPECT_EQ(question.confirmations.size() + TakeShownSheets("commitchangesquestion").size(), 0)
            << "a save after the failed close asks no commit question";
        ASSERT_FALSE(open.isNull()) << "and closes nothing";
        ASSERT_TRUE(committedFromTheMenu(window));
        EXPECT_EQ(nameOnServer(kJones), stored);
        EXPECT_EQ(nameOnServer(kBlake), stored);
        EXPECT_EQ(question.alerts.size(), 1) << "told once: " << question.alerts.join(" | ").toStdString();
        closeWindow(window);
        break;
    }
    case SaveEnd::BatchRowDeletedAbove: {
        // SCOTT typed into below JONES, which waits in the batch and is then deleted: SCOTT moves up a
        // row, and what the mode holds as SQL in it moves with it.
        constexpr int kScott = 7788;
        ConfirmationAnswer boxes("none");
        ASSERT_TRUE(replaceAll(window, "JONES", "O'BRIEN"));
        ASSERT_LT(rowOfEmployee(grid, kJones), rowOfEmployee(grid, kScott));
        ASSERT_TRUE(typeName(window, kScott, typed, raw));
        QTableView *view = grid->dbgrid();
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {},
            view->visualRect(grid->tableModel()->index(rowOfEmployee(grid, kJones), 1)).center());
        ASSERT_EQ(grid->selectedRow(), rowOfEmployee(grid, kJones));
        ASSERT_TRUE(deleteConfirmed(grid));
        ASSERT_TRUE(RunEventsUntil(
            [&] { return rowOfEmployee(grid, kJones) < 0 && !grid->isThreadRunning(); }, 10000));
        // The salary typed after the move, and Return saves the batch.
        QLineEdit *salary = clickAndTypeIntoCell(grid, rowOfEmployee(grid, kScott), columnNamed(grid, "SAL"),
                                                 raw ? "3000+1" : "3001");
        ASSERT_TRUE(salary);
        QTest::keyClick(salary, Qt::Key_Return);
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_EQ(grid->state(), kGridBrowse) << "the batch is saved";
        EXPECT_EQ(boxes.alerts.join(" | ").toStdString(), "");
        EXPECT_EQ(
            queryAsDemo("SELECT ENAME || ' ' || JOB || ' ' || SAL FROM EMP WHERE EMPNO = 7788").toStdString(),
            (stored + " ANALYST 3001").toStdString());
        EXPECT_EQ(queryAsDemo("SELECT COUNT(*) FROM EMP WHERE EMPNO = 7566"), "0");
        closeWindow(window);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DemoSaveWindow,
    ::testing::Values(SaveEndCase{"FindPlain", SaveEnd::Find, false},
                      SaveEndCase{"FindRaw", SaveEnd::Find, true},
                      SaveEndCase{"CloseSavesPlain", SaveEnd::CloseSaves, false},
                      SaveEndCase{"CloseSavesRaw", SaveEnd::CloseSaves, true},
                      SaveEndCase{"CloseAsksToCommitPlain", SaveEnd::CloseAsksToCommit, false},
                      SaveEndCase{"CloseAsksToCommitRaw", SaveEnd::CloseAsksToCommit, true},
                      SaveEndCase{"SessionCutPlain", SaveEnd::SessionCut, false},
                      SaveEndCase{"SessionCutRaw", SaveEnd::SessionCut, true},
                      SaveEndCase{"CloseCommitsPlain", SaveEnd::CloseCommits, false},
                      SaveEndCase{"CloseCommitsRaw", SaveEnd::CloseCommits, true},
                      SaveEndCase{"CloseRollsBackPlain", SaveEnd::CloseRollsBack, false},
                      SaveEndCase{"CloseRollsBackRaw", SaveEnd::CloseRollsBack, true},
                      SaveEndCase{"CommitCutPlain", SaveEnd::CommitCut, false},
                      SaveEndCase{"CommitCutRaw", SaveEnd::CommitCut, true},
                      SaveEndCase{"BatchRowBesidePlain", SaveEnd::BatchRowBeside, false},
                      SaveEndCase{"BatchRowBesideRaw", SaveEnd::BatchRowBeside, true},
                      SaveEndCase{"BatchRowDeletedAbovePlain", SaveEnd::BatchRowDeletedAbove, false},
                      SaveEndCase{"BatchRowDeletedAboveRaw", SaveEnd::BatchRowDeletedAbove, true},
                      SaveEndCase{"BatchCloseAsksToCommitPlain", SaveEnd::BatchCloseAsksToCommit, false},
                      SaveEndCase{"BatchCloseAsksToCommitRaw", SaveEnd::BatchCloseAsksToCommit, true},
                      SaveEndCase{"CloseSessionCutPlain", SaveEnd::CloseSessionCut, false},
                      SaveEndCase{"CloseSessionCutRaw", SaveEnd::CloseSessionCut, true},
                      SaveEndCase{"CloseBatchRefusedPlain", SaveEnd::CloseBatchRefused, false},
                      SaveEndCase{"CloseBatchRefusedRaw", SaveEnd::CloseBatchRefused, true}),
    [](const ::testing::TestParamInfo<SaveEndCase> &info) { return std::string(info.param.what); });

enum class NothingSaved { CloseSheetSaves, CloseCloses, CloseAsksToCommit, ClickThenReturn };

struct NothingSavedCase
{
    const char *what;
    NothingSaved step;
    bool autoCommit;
    bool beginTransaction; // Begin Transaction chosen from the menu first
};

void PrintTo(const NothingSavedCase &c, std::ostream *out)
{
    *out << c.what;
}

class DemoNothingSavedWindow : public DemoSaveSteps, public ::testing::WithParamInterface<NothingSavedCase>
{
};

// A row typed over with its own values has nothing to save. A close that saves it first goes on as a
// close of an unedited grid: with autocommit the close sheet's Save closes the window; without, the
// window closes, or asks the commit question once when an earlier change waits for its commit, and a
// later plain save asks nothing and closes nothing. A click on another row that left it behind is no
// row for the next save to go to: Return's save stays on its own row.
TEST_P(DemoNothingSavedWindow, AnEditThatSavesNothingLeavesNoCloseAndNoClickBehind)
{
    const GuiThreadWatched watched;
    const NothingSavedCase &c = GetParam();
    constexpr int kJones = 7566, kBlake = 7698, kScott = 7788;
    TableView *window = openEmp(c.autoCommit);
    ASSERT_NE(window, nullptr);
    QPointer<TableView> open(window);
    SQLDatasetView *grid = window->datasetView();
    const QString jones = nameOnServer(kJones), blake = nameOnServer(kBlake);
    if (c.beginTransaction) {
        ASSERT_TRUE(choose(window, "BeginTransaction:"));
    }
    if (c.step == NothingSaved::CloseAsksToCommit) {
        ASSERT_TRUE(savedUncommitted(window, kBlake, "SAVED", false)) << "a change waits for its commit";
    }
    ASSERT_TRUE(typeName(window, kJones, jones, false));
    ASSERT_EQ(grid->state(), kGridEdit);
    switch (c.step) {
    case NothingSaved::CloseSheetSaves: {
        ConfirmationAnswer save("wanttosave", "save");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return open.isNull(); }, 10000))
            << "nothing to save: the window closes";
        EXPECT_EQ(save.confirmations.size(), 1);
        EXPECT_EQ(save.alerts.size(), 0) << save.alerts.join(" | ").toStdString();
        break;
    }
    case NothingSaved::CloseCloses: {
        ConfirmationAnswer boxes("none");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return open.isNull(); }, 10000))
            << "nothing to save or commit: the window closes";
        EXPECT_EQ(boxes.alerts.size(), 0) << "no question: " << boxes.alerts.join(" | ").toStdString();
        break;
    }
    case NothingSaved::CloseAsksToCommit: {
        ConfirmationAnswer question("commitchangesquestion", "cancel");
        closeWindow(window);
        EXPECT_TRUE(RunEventsUntil([&] { return question.confirmations.size() == 1; }, 10000))
            << "the commit question at the close";
        ASSERT_FALSE(open.isNull()) << "the window stays";
        EXPECT_EQ(grid->state(), kGridBrowse);
        EXPECT_TRUE(grid->needCommit());
        QLineEdit *editor = typeName(window, kScott, "SAVED", false);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(saveEnded(grid));
        // A question the save asked is open now, whether or not the answerer has seen it yet.
        EXPECT_EQ(question.confirmations.size() + TakeShownSheets("commitchangesquestion").size(), 1)
            << "a plain save asks no commit question";
        ASSERT_TRUE(committedFromTheMenu(window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(open.isNull()) << "the commit closes nothing";
        EXPECT_EQ(nameOnServer(kBlake), "SAVED");
        EXPECT_EQ(nameOnServer(kScott), "SAVED");
        EXPECT_EQ(nameOnServer(kJones), jones);
        EXPECT_EQ(question.alerts.size(), 0) << question.alerts.join(" | ").toStdString();
        closeWindow(window);
        break;
    }
    case NothingSaved::ClickThenReturn: {
        QTableView *view = grid->dbgrid();
        const QModelIndex clicked =
            grid->tableModel()->index(rowOfEmployee(grid, kBlake), columnNamed(grid, "ENAME"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(clicked).center());
        ASSERT_EQ(grid->state(), kGridBrowse);
        ASSERT_EQ(grid->selectedRow(), clicked.row());
        QLineEdit *editor = typeName(window, kScott, "SAVED", false);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(saveEnded(grid));
        EXPECT_EQ(nameOnServer(kScott), "SAVED");
        EXPECT_EQ(grid->selectedRow(), rowOfEmployee(grid, kScott)) << "Return's save stays on its row";
        EXPECT_EQ(view->indexWidget(view->currentIndex()), nullptr) << "no cell goes into editing";
        EXPECT_EQ(nameOnServer(kBlake), blake);
        closeWindow(window);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    NothingToSave, DemoNothingSavedWindow,
    ::testing::Values(
        NothingSavedCase{"CloseSheetSaves", NothingSaved::CloseSheetSaves, true, false},
        NothingSavedCase{"CloseWithoutAutocommit", NothingSaved::CloseCloses, false, false},
        NothingSavedCase{"CloseInABegunTransaction", NothingSaved::CloseCloses, true, true},
        NothingSavedCase{"CloseWithoutAutocommitAsksToCommit", NothingSaved::CloseAsksToCommit, false, false},
        NothingSavedCase{"CloseInABegunTransactionAsksToCommit", NothingSaved::CloseAsksToCommit, true, true},
        NothingSavedCase{"ClickOnAnotherRowThenReturn", NothingSaved::ClickThenReturn, true, false}),
    [](const ::testing::TestParamInfo<NothingSavedCase> &info) { return std::string(info.param.what); });

// A Raw Mode save reads the rows again; when that read fails the grid is left empty, as every reload
// that fails leaves it, rather than showing the typed literals as stored values. The row is saved, the
// failure told once, the save ended (a close closes), and a reload brings the stored rows back.
TEST_F(DemoSaveSteps, ARawSaveWhoseReloadFailsLeavesTheRowSavedAndTheGridEmpty)
{
    const GuiThreadWatched watched;
    constexpr int kJones = 7566;
    TableView *window = openEmp(true);
    ASSERT_NE(window, nullptr);
    QPointer<TableView> open(window);
    SQLDatasetView *grid = window->datasetView();
    const int64_t rows = grid->numberOfRows();
    QLineEdit *editor = typeName(window, kJones, "'SAV'||'ED'", true);
    ASSERT_TRUE(editor);
    ConfirmationAnswer boxes("none");
    standin::FaultSwitches cut;
    cut.dropAfterFetches = 0;
    cut.fetchText = "KORVANE_TABLE"; // the grid's rows, not the saved row read back
    cut.fetchFailCode = 1555;
    ASSERT_GE(server->setFaults(cut), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(RunEventsUntil([&] { return !boxes.alerts.isEmpty(); }, 10000)) << "the failure is told";
    ASSERT_TRUE(waitForLoad(window));
    EXPECT_GT(server->setFaults({}), 0) << "the reload's read was cut";
    EXPECT_EQ(nameOnServer(kJones), "SAVED");
    ASSERT_EQ(boxes.alerts.size(), 1) << boxes.alerts.join(" | ").toStdString();
    EXPECT_TRUE(boxes.alerts.first().contains("ORA-01555")) << boxes.alerts.first().toStdString();
    EXPECT_EQ(grid->state(), kGridBrowse);
    EXPECT_EQ(grid->editMode(), 0);
    EXPECT_EQ(grid->numberOfRows(), 0) << "no literal is shown as a stored value";
    ASSERT_TRUE(choose(window, "ReloadDataButton:"));
    ASSERT_TRUE(waitForLoad(window));
    ASSERT_EQ(grid->numberOfRows(), rows);
    EXPECT_EQ(grid->tableModel()->index(rowOfEmployee(grid, kJones), columnNamed(grid, "ENAME")).data(),
              "SAVED");
    closeWindow(window);
    EXPECT_TRUE(RunEventsUntil([&] { return open.isNull(); }, 10000))
        << "nothing of the save is left waiting";
    EXPECT_EQ(boxes.alerts.size(), 1);
}

// The grid's statements that run on its connection's worker while the window keeps answering: the
// page count behind Next Page and Last Page, the read-back of a saved row, the delete of the selected
// rows and the file picker's directory list. Each is held on the stand-in server while a timer of
// the test looks at the window, then let go.

#include "StandinGridTest.h"
#include "TableGridHost.h"
#include "grid/DatetimePicker.h"
#include "grid/FormControls.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "support/SlowServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class GridRoad : public StandinGridTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startServer("road-", {"--user", "s:s", "--fault-control", "--directory", "DATA_DIR=/tmp",
                                          "--directory", "ARCHIVE=/var/tmp"}));
        connection = connect();
        run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), NOTE VARCHAR2(20) DEFAULT 'dflt')");
        for (int i = 1; i <= 5; ++i)
            run(QString("INSERT INTO T VALUES (%1, 'n%1', 'x%1')").arg(i));
        run("COMMIT");
        owner.host.resize(800, 500);
        owner.host.show();
        owner.open(connection.get(), "S", "T", 1, 2);
        owner.executer->GenQuerySql();
        owner.executer->OpenQueryThread();
        waitForLoad();
        ASSERT_EQ(grid()->numberOfRows(), 2);
    }
    void TearDown() override
    {
        SlowStatements(*server, "", 0);
        waitForLoad();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &owner.host && w->isVisible())
                w->close();
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            delete box;
        owner.grid.reset();
        owner.executer.reset();
    }
    void waitForLoad()
    {
        waitWhile([&] {
            return owner.executer->isGettingResult() || grid()->state() == kGridBusy ||
                   grid()->isProcessing();
        });
    }
    SQLDatasetView *grid() { return owner.grid.get(); }
    QString cell(int row, int column = 0)
    {
        return grid()->dataSource().objectValueForTableColumn(column, row).value.toString();
    }
    QModelIndex index(int row, int column) { return grid()->tableModel()->index(row, column); }
    // Types into a cell as the user does: the cell's editor opens and takes the keys.
    void type(int row, int column, const QString &text)
    {
        grid()->dbgrid()->setFocus();
        grid()->dbgrid()->setCurrentIndex(index(row, column));
        grid()->dbgrid()->edit(index(row, column));
        auto *editor = qobject_cast<QLineEdit *>(grid()->dbgrid()->indexWidget(index(row, column)));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    // An edit of the first row, or a new row, ready for Post.
    void edit(bool insert)
    {
        if (insert) {
            QTest::mouseClick(grid()->editSegment(grid()->addSegment()), Qt::LeftButton);
            ASSERT_EQ(grid()->state(), kGridInsert);
            type(2, 0, "9");
            type(2, 1, "nine");
        } else {
            type(0, 1, "p1");
        }
    }
    void post() { QTest::mouseClick(grid()->editSegment(grid()->postSegment()), Qt::LeftButton); }
    QToolButton *button(const char *name) { return owner.host.findChild<QToolButton *>(name); }
    QMessageBox *errorSheet()
    {
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // What a timer of the test saw while the server held the statement holding text.
    struct WhileHeld
    {
        bool held = false;
        bool busy = false;
        int64_t page = -1;
        int64_t rows = -1;
        bool picker = false;
    };
    // Runs act with statements holding text held on the server; a timer looks at the grid once the
    // server holds one and lets it go. The timer fires only while the event loop turns.
    WhileHeld holdDuring(const char *text, const std::function<void()> &act, bool busyWithoutState = false)
    {
        constexpr uint32_t kHold = 30000;
        EXPECT_GE(SlowStatements(*server, text, kHold), 0);
        WhileHeld seen;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (seen.held || SlowStatements(*server, text, kHold) <= 0)
                return;
            seen = {true, grid()->isProcessing() && (grid()->state() == kGridBusy || busyWithoutState),
                    grid()->page(), grid()->numberOfRows(), grid()->openPicker() != nullptr};
            SlowStatements(*server, "", 0);
        });
        probe.start(5);
        act();
        RunEventsUntil([&] { return seen.held; }, 40000);
        probe.stop();
        waitForLoad();
        return seen;
    }

    // The server-file table in the form, its first row selected.
    TextFieldAndButtonCell_formView *openFileForm()
    {
        run("CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)");
        run("INSERT INTO F VALUES (1, NULL)");
        run("COMMIT");
        owner.open(connection.get(), "S", "F", 1, -1);
        owner.executer->GenQuerySql();
        owner.executer->OpenQueryThread();
        waitForLoad();
        grid()->dbgrid()->selectionModel()->setCurrentIndex(index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                             QItemSelectionModel::Rows);
        grid()->form().SwitchToFormViewWithAnimation(true);
        return grid()->form().dbform()->findChild<TextFieldAndButtonCell_formView *>("B");
    }

    TableGridHost owner;
};

} // namespace

// Next Page and Last Page count the table's rows on the worker: the window answers and shows itself
// busy while the count is held, and moves once when it comes.
TEST_F(GridRoad, PageCountRunsOnTheWorkerAndTheGridMovesOnce)
{
    struct Case
    {
        const char *button;
        int64_t page;
        const char *firstId;
    } cases[] = {{"nextpage", 2, "3"}, {"lastpage", 3, "5"}};
    for (const Case &c : cases) {
        ASSERT_TRUE(button(c.button)->isEnabled()) << c.button;
        const WhileHeld seen =
            holdDuring("count(1)", [&] { QTest::mouseClick(button(c.button), Qt::LeftButton); });
        EXPECT_TRUE(seen.held) << c.button;
        EXPECT_TRUE(seen.busy) << c.button;
        EXPECT_EQ(seen.page, 1) << c.button << ": the page moved only after the count";
        EXPECT_EQ(grid()->page(), c.page) << c.button;
        EXPECT_EQ(cell(0), c.firstId) << c.button;
        EXPECT_EQ(grid()->state(), kGridBrowse) << c.button;
        EXPECT_EQ(errorSheet(), nullptr) << c.button;
        QTest::mouseClick(button("firstpage"), Qt::LeftButton);
        waitForLoad();
        ASSERT_EQ(grid()->page(), 1);
    }
}

// A count the server refuses is told once; the grid stays on its page and usable.
TEST_F(GridRoad, AFailedPageCountIsToldOnceAndThePageStays)
{
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    faults.fetchText = "count(1)";
    faults.fetchFailCode = 1555;
    ASSERT_GE(server->setFaults(faults), 0);
    QTest::mouseClick(button("nextpage"), Qt::LeftButton);
    waitWhile([&] { return grid()->isProcessing(); });
    EXPECT_GT(server->setFaults({}), 0) << "the count's fetch failed";
    QMessageBox *sheet = errorSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->informativeText().contains("ORA-01555") || sheet->text().contains("ORA-01555"))
        << sheet->text().toStdString() << " / " << sheet->informativeText().toStdString();
    EXPECT_EQ(owner.host.findChildren<QMessageBox *>().size(), 1);
    delete sheet;
    EXPECT_EQ(grid()->page(), 1);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(button("nextpage")->isEnabled());
    QTest::mouseClick(button("nextpage"), Qt::LeftButton);
    waitForLoad();
    EXPECT_EQ(grid()->page(), 2);
}

// The row Post saved is read again on the worker: the window answers and shows itself busy while
// the read is held, and the row shows what the server holds once it comes (another session's change
// of the row, a new row's default).
TEST_F(GridRoad, TheSavedRowIsReadBackOnTheWorker)
{
    struct Case
    {
        const char *what;
        bool insert;
        int row;
        const char *name, *note;
    } cases[] = {{"update", false, 0, "p1", "other"}, {"insert", true, 2, "nine", "dflt"}};
    for (const Case &c : cases) {
        edit(c.insert);
        run("UPDATE T SET NOTE = 'other' WHERE ID = 1");
        run("COMMIT");
        const WhileHeld seen = holdDuring("\"T\" where ROWID", [&] { post(); });
        EXPECT_TRUE(seen.held) << c.what;
        EXPECT_TRUE(seen.busy) << c.what;
        EXPECT_EQ(grid()->state(), kGridBrowse) << c.what;
        EXPECT_EQ(cell(c.row, 1), c.name) << c.what;
        EXPECT_EQ(cell(c.row, 2), c.note) << c.what << ": read back";
        EXPECT_EQ(errorSheet(), nullptr) << c.what;
    }
    EXPECT_EQ(stored("select NAME from T where ID = 9"), "nine");
}

// A read-back the server refuses is told once; the row keeps what was saved and the grid goes on.
TEST_F(GridRoad, AFailedReadBackIsToldOnceAndTheGridGoesOn)
{
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    faults.fetchText = "\"T\" where ROWID";
    faults.fetchFailCode = 1555;
    ASSERT_GE(server->setFaults(faults), 0);
    edit(false);
    post();
    waitForLoad();
    EXPECT_GT(server->setFaults({}), 0) << "the read-back's fetch failed";
    QMessageBox *sheet = errorSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->informativeText().contains("ORA-01555") || sheet->text().contains("ORA-01555"))
        << sheet->text().toStdString() << " / " << sheet->informativeText().toStdString();
    EXPECT_EQ(owner.host.findChildren<QMessageBox *>().size(), 1);
    delete sheet;
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(cell(0, 1), "p1");
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "p1");
    type(1, 1, "p2");
    post();
    waitForLoad();
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "p2");
}

// Delete of the selected rows, once asked: the DELETEs run on the worker while the window answers and
// shows itself busy, and the rows leave the grid once they are gone on the server.
TEST_F(GridRoad, SelectedRowsAreDeletedOnTheWorker)
{
    grid()->dbgrid()->selectionModel()->select(index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    grid()->dbgrid()->selectionModel()->select(index(1, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid()->dbgrid()->selectionModel()->setCurrentIndex(index(1, 0), QItemSelectionModel::NoUpdate);
    QTest::mouseClick(grid()->editSegment(grid()->deleteSegment()), Qt::LeftButton);
    QMessageBox *ask = errorSheet();
    ASSERT_TRUE(ask);
    ASSERT_EQ(ask->objectName(), "rusuredelrow");
    QPushButton *ok = ask->findChild<QPushButton *>("ok");
    ASSERT_TRUE(ok);
    const WhileHeld seen = holdDuring("delete from", [&] { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_TRUE(seen.held);
    EXPECT_TRUE(seen.busy);
    EXPECT_EQ(seen.rows, 2) << "the rows leave once deleted";
    EXPECT_EQ(grid()->numberOfRows(), 0);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(errorSheet(), nullptr);
    EXPECT_EQ(stored("select count(*) from T"), "3");
    EXPECT_EQ(stored("select count(*) from T where ID in (1, 2)"), "0");
}

// The file picker's first opening reads the server's directories on the worker: the window answers
// and shows itself busy while the read is held, and the picker opens once with them.
TEST_F(GridRoad, TheFilePickersDirectoriesAreReadOnTheWorker)
{
    TextFieldAndButtonCell_formView *file = openFileForm();
    ASSERT_TRUE(file);
    const WhileHeld seen = holdDuring(
        "ALL_DIRECTORIES", [&] { QTest::mouseClick(file->buttonCell(), Qt::LeftButton); }, true);
    EXPECT_TRUE(seen.held);
    EXPECT_TRUE(seen.busy);
    EXPECT_FALSE(seen.picker) << "the picker waits for the list";
    auto *picker = qobject_cast<FileSelection *>(grid()->openPicker());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->comboDirectory->count(), 2);
    int pickers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        pickers += qobject_cast<FileSelection *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(pickers, 1);
    EXPECT_FALSE(grid()->isProcessing());
}

// A directory list the server refuses is told once, no picker opens, and the next pick asks again.
TEST_F(GridRoad, AFailedDirectoryListIsToldOnceAndAskedAgain)
{
    TextFieldAndButtonCell_formView *file = openFileForm();
    ASSERT_TRUE(file);
    standin::FaultSwitches faults;
    faults.dropAfterFetches = 0;
    faults.fetchText = "ALL_DIRECTORIES";
    faults.fetchFailCode = 1555;
    ASSERT_GE(server->setFaults(faults), 0);
    QTest::mouseClick(file->buttonCell(), Qt::LeftButton);
    waitWhile([&] { return grid()->isProcessing(); });
    EXPECT_GT(server->setFaults({}), 0) << "the list's fetch failed";
    EXPECT_EQ(grid()->openPicker(), nullptr);
    QMessageBox *sheet = errorSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->informativeText().contains("ORA-01555") || sheet->text().contains("ORA-01555"));
    EXPECT_EQ(owner.host.findChildren<QMessageBox *>().size(), 1);
    delete sheet;
    QTest::mouseClick(file->buttonCell(), Qt::LeftButton);
    waitWhile([&] { return !grid()->openPicker() && grid()->isProcessing(); });
    auto *picker = qobject_cast<FileSelection *>(grid()->openPicker());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->comboDirectory->count(), 2);
}

// Editing a table grid over the stand-in server: typed cells are saved as UPDATE and INSERT on a
// worker thread and read back by ROWID, rows are deleted, and without automatic commit the grid
// commits, rolls back and asks before its window closes.

#include "StandinGridTest.h"
#include "TableGridHost.h"
#include "grid/CustomTableView.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/SearchBarController.h"
#include "grid/view/GridCommands.h"

#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "app/tools/RowToQueryWrapper.h"
#include "platform/Localized.h"
#include "standins/StandinServerProcess.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {

class ClosingOwner : public TableGridHost
{
public:
    void closeWindow() override { ++closes; }
    void cancelClosingPendingTabs() override { ++cancels; }
    int closes = 0;
    int cancels = 0;
};

class GridSaving : public StandinGridTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startServer("save-", {"--user", "s:s", "--fault-control"}));
        connection = connect();
        run("CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), NOTE VARCHAR2(20) DEFAULT 'dflt')");
        for (int i = 1; i <= 5; ++i)
            run(QString("INSERT INTO T VALUES (%1, 'n%1', 'x%1')").arg(i));
        run("COMMIT");
        owner.host.resize(800, 500);
        owner.host.show();
    }
    void TearDown() override
    {
        waitWhile([&] { return owner.grid && owner.grid->isThreadRunning(); });
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            delete box;
        owner.grid.reset();
        owner.executer.reset();
    }
    // The opened table's query run, waited for until its rows are in.
    void runQuery()
    {
        owner.executer->GenQuerySql();
        owner.executer->OpenQueryThread();
        waitWhile([&] { return owner.executer->isGettingResult() || owner.grid->state() == kGridBusy; });
    }
    void load()
    {
        owner.open(connection.get(), "S", "T", 1, -1);
        runQuery();
        ASSERT_EQ(owner.grid->numberOfRows(), 5);
    }
    SQLDatasetView *grid() { return owner.grid.get(); }
    QModelIndex index(int row, int column) { return grid()->tableModel()->index(row, column); }
    void select(int row)
    {
        grid()->dbgrid()->selectionModel()->setCurrentIndex(
            index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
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
    void clickRow(int row)
    {
        QWidget *viewport = grid()->dbgrid()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, grid()->dbgrid()->visualRect(index(row, 0)).center());
        waitWhile([&] { return grid()->isThreadRunning(); });
    }
    QString cell(int row, int column)
    {
        return grid()->dataSource().objectValueForTableColumn(column, row).value.toString();
    }
    QString rowid(int row) { return grid()->getRowAtIndex(row).value(OracleExtraColumn_ROWID).toString(); }
    QMessageBox *sheet(const QString &name)
    {
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName() == name)
                return box;
        return nullptr;
    }
    QMessageBox *errorSheet()
    {
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            if (box->isVisible() && box->objectName().isEmpty())
                return box;
        return nullptr;
    }
    void press(QMessageBox *box, const QString &button)
    {
        ASSERT_TRUE(box);
        QPushButton *b = box->findChild<QPushButton *>(button);
        ASSERT_TRUE(b) << button.toStdString();
        b->click();
        QApplication::processEvents();
    }
    // COMMIT and ROLLBACK run as the grid's job: the grid is busy until they have ended.
    void transactionEnded()
    {
        waitWhile([&] { return grid()->isThreadRunning(); });
    }

    ClosingOwner owner;
};

} // namespace

TEST_F(GridSaving, EditedCellIsSavedByRowidWhenTheUserMovesOn)
{
    load();
    select(0);
    const QString first = rowid(0);
    ASSERT_TRUE(first.size() >= 10) << first.toStdString();
    type(0, 1, "renamed");
    EXPECT_EQ(grid()->state(), kGridEdit);
    clickRow(3);
    EXPECT_EQ(grid()->sqlTextFieldString(),
              QString("update \"S\".\"T\" set \"NAME\"=:1 where ROWID='%1'").arg(first));
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->selectedRow(), 3); // the clicked row, after the save
    EXPECT_EQ(cell(0, 1), "renamed");
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "renamed");
    EXPECT_FALSE(grid()->needCommit()); // the connection commits by itself
    EXPECT_EQ(errorSheet(), nullptr);
}

// The first row is edited straight after the load, before any other row was selected: its old
// values are those of the loaded row, so the save finds it by its ROWID.
TEST_F(GridSaving, FirstRowEditedRightAfterTheLoadIsSavedByItsRowid)
{
    load();
    const QString first = rowid(0);
    ASSERT_TRUE(first.size() >= 10) << first.toStdString();
    type(0, 1, "straight");
    EXPECT_EQ(grid()->state(), kGridEdit);
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->sqlTextFieldString(),
              QString("update \"S\".\"T\" set \"NAME\"=:1 where ROWID='%1'").arg(first));
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_FALSE(errorSheet());
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "straight");
}

TEST_F(GridSaving, NewRowIsInsertedAndReadBackByItsReturnedRowid)
{
    load();
    grid()->rows().AddRow();
    ASSERT_EQ(grid()->state(), kGridInsert);
    ASSERT_EQ(grid()->numberOfRows(), 6);
    grid()->dbgrid()->setCurrentIndex(index(5, 2));
    ASSERT_FALSE(grid()->dbgrid()->indexWidget(index(5, 0)));
    grid()->rows().AddRow(); // a new row is pending: no second one, its first cell goes into editing
    EXPECT_EQ(grid()->numberOfRows(), 6);
    EXPECT_TRUE(grid()->dbgrid()->indexWidget(index(5, 0)));
    EXPECT_EQ(cell(5, 0), ""); // empty text, not NULL
    EXPECT_EQ(grid()->dataSource().objectValueForTableColumn(0, 5).valueType, 0);
    type(5, 0, "9");
    type(5, 1, "nine");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->sqlTextFieldString(),
              "insert into \"S\".\"T\" ( \"ID\", \"NAME\") values ( :1, :2) returning "
              "ROWID into :KRV_ROWID");
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(cell(5, 2), "dflt"); // the server's default, read back
    const QString saved = stored("select ROWID from T where ID = 9");
    EXPECT_EQ(rowid(5), saved);
    EXPECT_EQ(errorSheet(), nullptr);

    // A new row left empty saves nothing and goes.
    grid()->rows().AddRow();
    ASSERT_EQ(grid()->numberOfRows(), 7);
    grid()->Post();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->numberOfRows(), 6);
    EXPECT_EQ(stored("select count(*) from T"), "6");
}

// Refresh gives the keyboard to what shows the rows: the table, or in form view the form.
TEST_F(GridSaving, RefreshFocusesTheShownRows)
{
    load();
    owner.host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.host));
    for (bool form : {false, true}) {
        if (form)
            grid()->form().SwitchToFormViewWithAnimation(true);
        grid()->txtRecordsPerPage()->setFocus(); // somewhere else
        grid()->Refresh();
        waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
        QWidget *focus = QApplication::focusWidget();
        QWidget *rows = form ? static_cast<QWidget *>(grid()->form().dbform()) : grid()->dbgrid();
        EXPECT_TRUE(focus && (focus == rows || rows->isAncestorOf(focus)))
            << form << " " << (focus ? focus->metaObject()->className() : "none");
    }
}

// Deleting in the form down to one row leaves all four record buttons off.
TEST_F(GridSaving, DeletingToOneRowInTheFormTurnsTheRecordButtonsOff)
{
    run("DELETE FROM T WHERE ID > 2");
    run("COMMIT");
    owner.open(connection.get(), "S", "T", 1, -1);
    runQuery();
    ASSERT_EQ(grid()->numberOfRows(), 2);
    select(1);
    grid()->form().SwitchToFormViewWithAnimation(true);
    ASSERT_TRUE(grid()->form().rowButton(0)->isEnabled());
    grid()->rows().DeleteRow();
    press(sheet("rusuredelrow"), "ok");
    waitWhile([&] { return grid()->isProcessing(); });
    ASSERT_EQ(grid()->numberOfRows(), 1);
    EXPECT_EQ(stored("select count(*) from T"), "1");
    for (int b = 0; b < 4; ++b)
        EXPECT_FALSE(grid()->form().rowButton(b)->isEnabled()) << b;
}

// Dropping an unsaved new row takes its edit marks: a row added later at its place starts unmarked.
TEST_F(GridSaving, DroppedNewRowTakesItsEditMarks)
{
    load();
    grid()->rows().AddRow(); // every cell of the new row is marked
    QList<QVariantMap> &marks = grid()->dataset()->getEditedCellInGrid();
    const auto marksOfRow = [&](qlonglong row) {
        return std::count_if(marks.cbegin(), marks.cend(),
                             [row](const QVariantMap &m) { return m.value("rowIndex").toLongLong() == row; });
    };
    ASSERT_GT(marksOfRow(5), 0);
    marks.append(QVariantMap{{"rowIndex", 2}, {"colIdent", "NAME"}}); // another row's mark stays
    grid()->removeLastRow();
    EXPECT_EQ(grid()->numberOfRows(), 5);
    EXPECT_EQ(marksOfRow(5), 0);
    EXPECT_EQ(marksOfRow(2), 1);
}

// Failed saves keep the typed values and show the server's message: ORA-00001 on an UPDATE (also
// while closing, when the window stays open), ORA-01400 on an INSERT. The second table is made
// first: the stand-in's session keeps the failed statement's write lock until the next one.
TEST_F(GridSaving, FailedSavesKeepTheValuesAndShowTheServerMessage)
{
    run("CREATE TABLE N (ID NUMBER NOT NULL, V VARCHAR2(5))");
    run("INSERT INTO N VALUES (1, 'a')");
    run("COMMIT");
    load();
    // A key that exists: ORA-00001, the typed value stays and the grid is back in edit.
    select(0);
    type(0, 0, "2");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(cell(0, 0), "2");
    QMessageBox *error = errorSheet();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->informativeText().contains("ORA-00001")) << error->informativeText().toStdString();
    press(error, "");
    EXPECT_EQ(stored("select count(*) from T where ID = 2"), "1");

    // Closing with the failed edit: the user saves, the save fails again, the window stays open.
    EXPECT_FALSE(grid()->ShouldClose());
    press(sheet("wanttosave"), "save");
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(owner.closes, 0);
    EXPECT_FALSE(grid()->willCloseWindow());
    EXPECT_EQ(grid()->state(), kGridEdit);
    for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
        delete box;

    // Do not save: the edit is dropped from the screen and the window closes.
    EXPECT_FALSE(grid()->ShouldClose());
    press(sheet("wanttosave"), "donotsave");
    EXPECT_EQ(owner.closes, 1);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(cell(0, 0), "1");

    // A NOT NULL column left empty in a new row: ORA-01400, the row stays in insert.
    owner.executer->setTablePath(NonFlattenPath({"S", "N"}));
    runQuery();
    grid()->rows().AddRow();
    type(1, 1, "b");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridInsert);
    ASSERT_TRUE(errorSheet());
    EXPECT_TRUE(errorSheet()->informativeText().startsWith("ORA-01400"));
}

// A column dropped under the grid: the server's message names it, markup and all, and the error box
// shows that text as it stands.
TEST_F(GridSaving, TheErrorBoxShowsTheServersTextAsPlainText)
{
    run(R"(ALTER TABLE T ADD ("<i>c5</i>" VARCHAR2(20)))");
    load();
    run(R"(ALTER TABLE T DROP COLUMN "<i>c5</i>")");
    select(0);
    type(0, 3, "x");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    QMessageBox *error = errorSheet();
    ASSERT_TRUE(error);
    const QString message = error->informativeText();
    EXPECT_TRUE(message.startsWith("ORA-00904")) << message.toStdString();
    EXPECT_TRUE(message.contains("</i>", Qt::CaseInsensitive)) << message.toStdString();
    QLabel *shown = nullptr;
    for (QLabel *label : error->findChildren<QLabel *>())
        if (label->text() == message)
            shown = label;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
}

TEST_F(GridSaving, RowChangedUnderTheGridIsReportedNotSaved)
{
    load();
    select(1);
    type(1, 1, "late");
    run("DELETE FROM T WHERE ID = 2");
    run("COMMIT");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridEdit);
    ASSERT_TRUE(errorSheet());
    EXPECT_FALSE(errorSheet()->informativeText().isEmpty());
    EXPECT_FALSE(errorSheet()->informativeText().startsWith("ORA-"));
}

TEST_F(GridSaving, CancelTakesEditsOffTheScreen)
{
    load();
    select(2);
    type(2, 1, "typed");
    type(2, 2, "too"); // storing the second cell writes the first into row storage
    grid()->dbgrid()->commitEditing();
    EXPECT_EQ(cell(2, 1), "typed");
    grid()->Cancel();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(cell(2, 1), "n3");
    select(0); // the row is read from storage again
    EXPECT_EQ(cell(2, 1), "n3");
    EXPECT_EQ(cell(2, 2), "x3");
    EXPECT_EQ(stored("select NAME from T where ID = 3"), "n3");
}

TEST_F(GridSaving, WithoutAutocommitSavesWaitForCommitOrRollback)
{
    load();
    owner.executer->connection()->setAutoCommit(false);
    select(0);
    type(0, 1, "kept");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    ASSERT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(grid()->needCommit());
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "n1"); // not visible to others yet
    grid()->Commit();
    transactionEnded();
    EXPECT_FALSE(grid()->needCommit());
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "kept");

    select(1);
    type(1, 1, "dropped");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_TRUE(grid()->needCommit());
    grid()->Rollback();
    transactionEnded();
    waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
    EXPECT_FALSE(grid()->needCommit());
    EXPECT_EQ(cell(1, 1), "n2"); // reloaded with the old value
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "n2");

    // Closing with uncommitted changes asks; Cancel keeps the window, Commit closes it.
    select(2);
    type(2, 1, "asked");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_FALSE(grid()->ShouldClose());
    press(sheet("commitchangesquestion"), "cancel");
    EXPECT_FALSE(grid()->willCloseWindow());
    EXPECT_EQ(owner.closes, 0);
    EXPECT_FALSE(grid()->ShouldClose());
    press(sheet("commitchangesquestion"), "commit");
    transactionEnded();
    EXPECT_EQ(owner.closes, 1);
    EXPECT_EQ(stored("select NAME from T where ID = 3"), "asked");
}

TEST_F(GridSaving, SelectedRowsAreDeletedBottomUpUntilOneFails)
{
    load();
    const QString keep = rowid(1);
    select(1);
    grid()->dbgrid()->selectionModel()->select(index(3, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid()->dbgrid()->selectionModel()->select(index(2, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid()->rows().DeleteRow();
    press(sheet("rusuredelrow"), "cancel");
    EXPECT_EQ(grid()->numberOfRows(), 5);

    // The second DELETE (row 3 of the table, index 2) fails: row 4 is gone, rows 2 and 3 stay.
    ASSERT_EQ(server->setFaults({2, 2292, -1, 0}), 0);
    grid()->rows().DeleteRow();
    QMessageBox *ask = sheet("rusuredelrow");
    ASSERT_TRUE(ask);
    EXPECT_TRUE(ask->text().contains("3"));
    press(ask, "ok");
    waitWhile([&] { return grid()->isProcessing(); });
    EXPECT_EQ(grid()->numberOfRows(), 4);
    EXPECT_EQ(stored("select count(*) from T where ID = 4"), "0");
    EXPECT_EQ(stored("select count(*) from T where ID in (2, 3)"), "2");
    EXPECT_TRUE(grid()->sqlTextFieldString().startsWith("delete from \"S\".\"T\" where ROWID='"));
    ASSERT_TRUE(errorSheet());
    EXPECT_TRUE(errorSheet()->informativeText().startsWith("ORA-02292"));
    EXPECT_EQ(rowid(1), keep);
}

// While a paste waits to be saved, Delete on a pasted row takes back its pending INSERT and the row,
// and later entries follow it up; a row without a pending entry stays, and no DELETE runs.
TEST_F(GridSaving, DeleteInABatchTakesBackThePendingRowOnly)
{
    load();
    ColorTableView *view = grid()->colorTableView();
    view->setFocus();
    view->clearSelection();
    view->setRecordValues("20\tnew20\ty\n21\tnew21\ty\n");
    ASSERT_EQ(grid()->state(), kGridBatchEdit);
    ASSERT_EQ(grid()->numberOfRows(), 7);
    const QVariantList &batch = grid()->dataset()->getContentForBatchUpdate();
    const QList<QVariantMap> &marks = grid()->dataset()->getEditedCellInGrid();
    const auto rowsMarked = [&] {
        QSet<qlonglong> rows;
        for (const QVariantMap &m : marks)
            rows.insert(m.value("rowIndex").toLongLong());
        return rows;
    };
    ASSERT_EQ(rowsMarked(), (QSet<qlonglong>{5, 6}));

    for (int row : {5, 2}) { // a pasted row, then a row without an entry
        select(row);
        grid()->rows().DeleteRow();
        press(sheet("rusuredelrow"), "ok");
        EXPECT_EQ(grid()->state(), kGridBatchEdit) << row;
        EXPECT_EQ(grid()->numberOfRows(), 6) << row;
        ASSERT_EQ(batch.size(), 1) << row;
        EXPECT_EQ(batch[0].toMap().value("index").toLongLong(), 5) << row;
        EXPECT_EQ(rowsMarked(), QSet<qlonglong>{5}) << row;
        EXPECT_EQ(cell(5, 1), "new21") << row;
        EXPECT_EQ(cell(2, 1), "n3") << row;
        EXPECT_EQ(errorSheet(), nullptr) << row;
    }
    EXPECT_EQ(stored("select count(*) from T"), "5");

    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(stored("select count(*) from T"), "6");
    EXPECT_EQ(stored("select NAME from T where ID = 21"), "new21");
    EXPECT_EQ(stored("select count(*) from T where ID = 20"), "0");
}

// A row with a pending UPDATE (pasted over) exists on the server: Delete deletes it there, by the
// values it had, and takes its entry with it; the entries of later rows follow it up and still save.
TEST_F(GridSaving, DeleteOfARowWithAPendingUpdateDeletesItOnTheServer)
{
    load();
    ColorTableView *view = grid()->colorTableView();
    view->setFocus();
    select(1);
    grid()->dbgrid()->selectionModel()->select(index(3, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->setRecordValues("2\tp2\tx2\n4\tp4\tx4\n");
    ASSERT_EQ(grid()->state(), kGridBatchEdit);
    const QVariantList &batch = grid()->dataset()->getContentForBatchUpdate();
    ASSERT_EQ(batch.size(), 2);
    ASSERT_EQ(cell(1, 1), "p2");

    select(1);
    grid()->rows().DeleteRow();
    press(sheet("rusuredelrow"), "ok");
    waitWhile([&] { return grid()->isProcessing(); });
    EXPECT_EQ(errorSheet(), nullptr);
    EXPECT_EQ(stored("select count(*) from T where ID = 2"), "0");
    EXPECT_TRUE(grid()->sqlTextFieldString().startsWith("delete from \"S\".\"T\" where ROWID='"));
    EXPECT_EQ(grid()->numberOfRows(), 4);
    EXPECT_EQ(grid()->state(), kGridBatchEdit);
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch[0].toMap().value("index").toLongLong(), 2);
    for (const QVariantMap &m : grid()->dataset()->getEditedCellInGrid())
        EXPECT_EQ(m.value("rowIndex").toLongLong(), 2);
    EXPECT_EQ(cell(2, 1), "p4");

    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(stored("select NAME from T where ID = 4"), "p4");
    EXPECT_EQ(stored("select count(*) from T"), "4");
    runQuery(); // refreshed, the deleted row stays gone
    EXPECT_EQ(grid()->numberOfRows(), 4);
}

namespace {

// Pending changes of rows 0..count-1 as a paste leaves them: new NAMEs in storage, the old rows in
// the snapshot and the entries, the grid in batch edit, each entry's statement built from its row.
void pasteNames(SQLDatasetView *grid, int count)
{
    SQLDataset &dataset = *grid->dataset();
    grid->dbgrid()->clearSelection();
    QList<QVariantMap> before;
    for (int64_t i = 0; i < grid->numberOfRows(); ++i)
        before.append(grid->getRowAtIndex(i));
    dataset.setAllValues(before);
    for (int i = 0; i < count; ++i) {
        QVariantMap row = before[i];
        row.insert("NAME", QString("p%1").arg(i + 1));
        grid->setRowAtIndex(row, i);
        dataset.getContentForBatchUpdate().append(
            QVariantMap{{"index", i}, {"insert", false}, {"sql", QString()}, {"dict", before[i]}});
        dataset.getEditedCellInGrid().append(QVariantMap{{"rowIndex", i}, {"colIdent", "NAME"}});
    }
    grid->UpdateState(kGridBatchEdit);
    for (int i = 0; i < count; ++i) {
        grid->dbgrid()->selectionModel()->setCurrentIndex(
            grid->tableModel()->index(i, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->getCurrentRow();
        grid->updateSQLInBatchUpdate();
    }
}

} // namespace

// A failing entry stops the batch. Committing by itself, the connection still saves one batch as one
// transaction, so nothing of it stays on the server; without automatic commit the entries that ran
// wait in the open transaction and the rest stays pending.
struct FailingBatch
{
    bool autoCommit;
    int pendingAfterTheFailure;
    bool showsTheSecondStatement; // the last statement that ran and stands
};

class GridSavingBatch : public GridSaving, public ::testing::WithParamInterface<FailingBatch>
{
};

TEST_P(GridSavingBatch, StopsAtTheFailingEntryAndResumesThere)
{
    const FailingBatch c = GetParam();
    load();
    owner.executer->connection()->setAutoCommit(c.autoCommit);
    pasteNames(grid(), 5);
    const QVariantMap second = grid()->dataset()->getContentForBatchUpdate()[1].toMap();
    EXPECT_EQ(
        second.value("sql").toString(),
        QString("update \"S\".\"T\" set \"ID\"=:1, \"NAME\"=:2, \"NOTE\"=:3 where ROWID='%1'").arg(rowid(1)));
    ASSERT_TRUE(second.value("bindsql").canConvert<GridStatement>());
    EXPECT_EQ(second.value("bindsql").value<GridStatement>().values,
              (QVariantList{QString("2"), QString("p2"), QString("x2")}));

    ASSERT_EQ(server->setFaults({3, 1, -1, 0}), 0);
    grid()->Post();
    EXPECT_EQ(grid()->state(), kGridBusy);
    grid()->Post(); // a second save while the batch runs starts nothing
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBatchEdit);
    EXPECT_EQ(grid()->dataset()->getContentForBatchUpdate().size(), c.pendingAfterTheFailure);
    EXPECT_EQ(grid()->dataset()->getEditedCellInGrid().size(), c.pendingAfterTheFailure);
    EXPECT_EQ(grid()->selectedRow(), 2);
    EXPECT_EQ(grid()->sqlTextFieldString(), c.showsTheSecondStatement ? second.value("sql").toString() : "");
    EXPECT_EQ(stored("select count(*) from T where NAME like 'p%'"), "0");
    ASSERT_TRUE(errorSheet());
    delete errorSheet();

    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(grid()->dataset()->getContentForBatchUpdate().isEmpty());
    EXPECT_EQ(grid()->needCommit(), !c.autoCommit);
    grid()->Commit();
    transactionEnded();
    EXPECT_FALSE(grid()->needCommit());
    EXPECT_EQ(stored("select count(*) from T where NAME like 'p%'"), "5");
}

INSTANTIATE_TEST_SUITE_P(BothCommitModes, GridSavingBatch,
                         ::testing::Values(FailingBatch{true, 5, false}, FailingBatch{false, 3, true}));

// A save on a slow server, of the edited row or of a pasted batch: the loop turns while it runs and
// its answer comes once; a grid that goes meanwhile breaks it and nothing of it stays on the server.
struct SlowSave
{
    const char *name;
    bool batch;
    const char *savedCount; // rows renamed once the save answered
};

class GridSavingSlowly : public GridSaving, public ::testing::WithParamInterface<SlowSave>
{
protected:
    static constexpr const char *kUpdate = "update \"S\".\"T\"";
    void TearDown() override
    {
        SlowStatements(*server, "", 0);
        GridSaving::TearDown();
    }
    // The edit the case saves, started.
    void startSave()
    {
        if (GetParam().batch) {
            pasteNames(grid(), 3);
        } else {
            select(0);
            type(0, 1, "p1");
        }
        grid()->Post();
        ASSERT_TRUE(grid()->isThreadRunning());
    }
};

TEST_P(GridSavingSlowly, TheLoopTurnsWhileTheSaveRunsAndItAnswersOnce)
{
    load();
    ASSERT_EQ(SlowStatements(*server, kUpdate, 300), 0);
    LoopTurnsWhile turns([&] { return grid()->isThreadRunning(); });
    startSave();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_GE(SlowStatements(*server, "", 0), 1);
    EXPECT_GT(turns.turns(), 0);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(errorSheet(), nullptr);
    EXPECT_TRUE(grid()->dataset()->getContentForBatchUpdate().isEmpty());
    EXPECT_EQ(stored("select count(*) from T where NAME like 'p%'"), GetParam().savedCount);
}

TEST_P(GridSavingSlowly, AGridClosedDuringTheSaveBreaksItAndLeavesTheTableAsItWas)
{
    load();
    ASSERT_EQ(SlowStatements(*server, kUpdate, 20000), 0);
    startSave();
    int held = 0; // the count restarts with each setting
    ASSERT_TRUE(RunEventsUntil([&] { return (held += SlowStatements(*server, kUpdate, 20000)) > 0; }, 20000))
        << "the server holding the save's statement";
    std::weak_ptr<SQLExecuter> executer = owner.executer;
    // As the table window goes: the grid first, then the window's hold on the executor.
    owner.grid.reset();
    owner.executer.reset();
    ASSERT_TRUE(RunEventsUntil([&] { return executer.expired(); }, 20000)) << "the executor let go";
    EXPECT_EQ(SlowStatements(*server, "", 0), 0) << "nothing more was sent";
    EXPECT_EQ(stored("select count(*) from T where NAME like 'p%'"), "0");
    EXPECT_EQ(stored("select count(*) from T"), "5");
}

INSTANTIATE_TEST_SUITE_P(RowAndBatch, GridSavingSlowly,
                         ::testing::Values(SlowSave{"row", false, "1"}, SlowSave{"batch", true, "3"}),
                         [](const ::testing::TestParamInfo<SlowSave> &info) { return info.param.name; });

// An entry with a bound statement runs that statement, whatever text its "sql" holds (the text is
// what the SQL field shows).
TEST_F(GridSaving, ABatchEntryRunsItsBoundStatement)
{
    load();
    pasteNames(grid(), 2);
    QVariantList &batch = grid()->dataset()->getContentForBatchUpdate();
    ASSERT_EQ(batch.size(), 2);
    for (QVariant &entry : batch) {
        QVariantMap e = entry.toMap();
        ASSERT_TRUE(e.value("bindsql").canConvert<GridStatement>());
        e.insert("sql", QString("update T set NAME = 'stale'"));
        entry = e;
    }
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(errorSheet(), nullptr);
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "p1");
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "p2");
    EXPECT_EQ(stored("select count(*) from T where NAME = 'stale'"), "0");
}

TEST_F(GridSaving, CancelledBatchPutsOldRowsBackAndDropsAddedRows)
{
    load();
    pasteNames(grid(), 2);
    SQLDataset &dataset = *grid()->dataset();
    // Two pasted rows below the last one.
    for (int i = 0; i < 2; ++i) {
        QVariantMap row{{"ID", QString::number(20 + i)}, {"NAME", "new"}, {"NOTE", "n"}};
        grid()->setRowAtIndex(row, grid()->numberOfRows());
        dataset.getContentForBatchUpdate().append(
            QVariantMap{{"index", 5 + i}, {"insert", true}, {"sql", QString("pending")}});
    }
    ASSERT_EQ(grid()->numberOfRows(), 7);
    grid()->Cancel();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->numberOfRows(), 5);
    EXPECT_EQ(cell(0, 1), "n1");
    EXPECT_EQ(cell(1, 1), "n2");
    EXPECT_TRUE(dataset.getContentForBatchUpdate().isEmpty());
    EXPECT_TRUE(dataset.getEditedCellInGrid().isEmpty());
    EXPECT_EQ(stored("select count(*) from T where NAME like 'p%'"), "0");
}

// Cancelled in form view, the form shows old values again: those of its row, or with pasted rows
// gone the first row's, or with no row left an empty form.
TEST_F(GridSaving, CancelledBatchInFormViewShowsTheOldValues)
{
    load();
    pasteNames(grid(), 2); // row 1 stays selected
    grid()->form().SwitchToFormViewWithAnimation(true);
    const QList<QWidget *> &controls = grid()->formControls();
    ASSERT_EQ(controls.size(), 3);
    const auto shownName = [&] { return qobject_cast<QLineEdit *>(controls[1])->text(); };
    ASSERT_EQ(shownName(), "p2");
    grid()->Cancel();
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->selectedRow(), 1);
    EXPECT_EQ(shownName(), "n2");

    // A pasted row below the last one goes; the form moves to the first row.
    SQLDataset &dataset = *grid()->dataset();
    grid()->setRowAtIndex(QVariantMap{{"ID", "20"}, {"NAME", "new"}, {"NOTE", "n"}}, 5);
    dataset.getContentForBatchUpdate().append(
        QVariantMap{{"index", 5}, {"insert", true}, {"sql", "pending"}});
    grid()->UpdateState(kGridBatchEdit);
    grid()->Cancel();
    EXPECT_EQ(grid()->numberOfRows(), 5);
    EXPECT_EQ(grid()->selectedRow(), 0);
    EXPECT_EQ(shownName(), "n1");
}

// Primitive values: the row's values as SQL literals; the typed texts are written as SQL, so a quoted
// text is stored without its quotes.
TEST_F(GridSaving, PrimitiveValuesEditTheRowAsSqlLiterals)
{
    run("UPDATE T SET NAME = 'it''s', NOTE = NULL WHERE ID = 2");
    run("COMMIT");
    load();
    select(1);
    GridCommands::TogglePrimitiveValues(*grid());
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(grid()->editMode(), 1);
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_EQ(cell(1, 1), "'it''s'");
    EXPECT_EQ(cell(1, 2), "null");
    GridCommands::TogglePrimitiveValues(*grid()); // already on: nothing changes
    EXPECT_EQ(cell(1, 1), "'it''s'");

    type(1, 1, "'a''b'");
    type(1, 2, "upper('q')");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning() || owner.executer->isGettingResult(); });
    EXPECT_EQ(grid()->sqlTextFieldString(),
              QString("update \"S\".\"T\" set \"NAME\"='a''b', \"NOTE\"=upper('q') where ROWID='%1'")
                  .arg(rowid(1)));
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "a'b"); // stored without its quotes
    EXPECT_EQ(stored("select NOTE from T where ID = 2"), "Q");
    EXPECT_EQ(grid()->editMode(), 0);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(cell(1, 1), "a'b");

    // Cancelling the mode puts the values back as they are.
    select(0);
    GridCommands::TogglePrimitiveValues(*grid());
    EXPECT_EQ(cell(0, 1), "'n1'");
    grid()->Cancel();
    EXPECT_EQ(grid()->editMode(), 0);
    EXPECT_EQ(cell(0, 1), "n1");
}

TEST_F(GridSaving, QuickOpenFetchesALargeValueOncePerCell)
{
    run("CREATE TABLE L (ID NUMBER, B BLOB)");
    for (int i = 1; i <= 7; ++i)
        run(QString("INSERT INTO L VALUES (%1, HEXTORAW('0%1FF'))").arg(i));
    run("COMMIT");
    owner.open(connection.get(), "S", "L", 1, -1);
    owner.executer->setBlobTable(true);
    runQuery();
    ASSERT_EQ(grid()->numberOfRows(), 7);
    EXPECT_NE(grid()->getRowAtIndex(4).value("B").toByteArray(), QByteArray("\x05\xff", 2));

    // Statements from here on are counted by the second one failing. The value comes from the worker.
    ASSERT_EQ(server->setFaults({2, 1013, -1, 0}), 0);
    grid()->shouldEditTableColumn(1, 4);
    EXPECT_TRUE(RunEventsUntil(
        [&] { return grid()->getRowAtIndex(4).value("B").toByteArray() == QByteArray("\x05\xff", 2); },
        10000));
    EXPECT_EQ(errorSheet(), nullptr);
    grid()->shouldEditTableColumn(1, 4); // fetched already: no statement
    EXPECT_EQ(errorSheet(), nullptr);
    grid()->shouldEditTableColumn(1, 5); // a new row: the second statement
    ASSERT_TRUE(RunEventsUntil([&] { return errorSheet() != nullptr; }, 10000));
    EXPECT_TRUE(errorSheet()->informativeText().startsWith("ORA-01013"));
    delete errorSheet();
    grid()->shouldEditTableColumn(1, 5); // a failed cell is not asked again
    EXPECT_EQ(errorSheet(), nullptr);
    EXPECT_EQ(server->setFaults({}), 1);
}

TEST(GridLargeValueFile, ReplacesTheTargetOnlyWhenWhollyWritten)
{
    const QString dir = QString::fromStdString(korvane::test::TestHomePath()) + "/lob-save";
    QDir(dir).removeRecursively();
    const QString path = dir + "/sub/value.bin";
    QString error;
    ASSERT_TRUE(GridLargeValues::saveLargeValueToFile(QByteArray("first"), path, &error))
        << error.toStdString();
    ASSERT_TRUE(GridLargeValues::saveLargeValueToFile(QByteArray("2nd"), path, &error));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("2nd"));
    written.close();
    // A folder in the way of the file: the write fails, is reported, and leaves nothing behind.
    QDir().mkpath(dir + "/blocked");
    EXPECT_FALSE(GridLargeValues::saveLargeValueToFile(QByteArray("x"), dir + "/blocked", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 0);
}

// The form shows the selected row, moves with the record buttons, edits through the grid's edit path,
// and Escape cancels the edit.
TEST_F(GridSaving, FormShowsTheSelectedRowAndEditsIt)
{
    load();
    select(1);
    grid()->form().SwitchToFormViewWithAnimation(true);
    EXPECT_FALSE(grid()->isGridView());
    for (int i = 0; i < grid()->splitview()->count(); ++i) // the grid goes with its row header
        EXPECT_EQ(grid()->splitview()->widget(i)->isVisible(),
                  grid()->splitview()->widget(i)->isAncestorOf(grid()->form().dbform()))
            << i;
    const QList<QWidget *> &controls = grid()->formControls();
    ASSERT_EQ(controls.size(), 3);
    auto *name = qobject_cast<QLineEdit *>(controls[1]);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "n2");
    EXPECT_EQ(qobject_cast<QLineEdit *>(controls[2])->text(), "x2");
    // Tab goes round: from the last control to the first.
    EXPECT_EQ(controls[2]->nextInFocusChain(), controls[0]);
    EXPECT_EQ(controls[0]->previousInFocusChain(), controls[2]);
    // The record buttons follow the row; moving refills the form.
    ASSERT_TRUE(grid()->form().rowButton(3));
    EXPECT_TRUE(grid()->form().rowButton(3)->isEnabled());
    grid()->form().rowButton(3)->click();
    EXPECT_EQ(name->text(), "n5");
    EXPECT_FALSE(grid()->form().rowButton(3)->isEnabled());
    EXPECT_TRUE(grid()->form().rowButton(0)->isEnabled());

    // A value typed into the form goes the grid's edit path; Escape cancels it.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "formed");
    EXPECT_EQ(grid()->state(), kGridEdit);
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(grid()->form().dbform(), Qt::Key_Escape);
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(name->text(), "n5");

    // Saved from the form.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "formed");
    QTest::keyClick(name, Qt::Key_Return);
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("select NAME from T where ID = 5"), "formed");
    EXPECT_EQ(name->text(), "formed");

    grid()->form().SwitchToGridViewWithAnimation(true);
    EXPECT_TRUE(grid()->isGridView());
    EXPECT_TRUE(grid()->dbgrid()->isVisible());
}

// The find bar stays usable while a row is edited (a find or replace then saves the row first) and
// goes off only while the grid works.
TEST_F(GridSaving, FindBarFollowsTheBusyGridNotTheEdit)
{
    load();
    SearchBarController *bar = grid()->GetSearchBarController();
    ASSERT_TRUE(bar);
    bar->ShowSearchBar();
    select(0);
    type(0, 1, "edited");
    ASSERT_EQ(grid()->state(), kGridEdit);
    EXPECT_TRUE(bar->replaceButton()->isEnabled());
    EXPECT_TRUE(bar->searchField()->isEnabled());
    grid()->Post();
    ASSERT_EQ(grid()->state(), kGridBusy);
    EXPECT_FALSE(bar->replaceButton()->isEnabled());
    EXPECT_FALSE(bar->searchField()->isEnabled());
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(bar->replaceButton()->isEnabled());
    EXPECT_TRUE(bar->searchField()->isEnabled());
}

// A find asked for while a row is edited saves the row first and runs once the save has ended. A save
// that fails drops the waiting find: the next find saves again instead of searching unsaved values.
TEST_F(GridSaving, FindWhileEditingWaitsForTheSave)
{
    load();
    SearchBarController *bar = grid()->GetSearchBarController();
    ASSERT_TRUE(bar);
    bar->ShowSearchBar();
    select(2);
    type(2, 1, "qq");
    ASSERT_EQ(grid()->state(), kGridEdit);
    bar->searchField()->setText("qq");
    bar->Find();
    EXPECT_EQ(grid()->state(), kGridBusy) << "the row is saved first";
    waitWhile([&] { return grid()->isThreadRunning() || grid()->state() == kGridBusy; });
    EXPECT_EQ(stored("select NAME from T where ID = 3"), "qq");
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->findNumber(false), 1) << "the find ran after the save";
    EXPECT_EQ(grid()->finder().currentFindRow(), 2);
    EXPECT_EQ(grid()->finder().currentColIdent(), "NAME");

    // A key that exists: the save fails with ORA-00001 and the find does not run.
    type(2, 0, "2");
    bar->searchField()->setText("n4");
    bar->Find();
    waitWhile([&] { return grid()->isThreadRunning() || grid()->state() == kGridBusy; });
    EXPECT_EQ(grid()->state(), kGridEdit);
    QMessageBox *error = errorSheet();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->informativeText().contains("ORA-00001")) << error->informativeText().toStdString();
    press(error, "");
    EXPECT_NE(grid()->finder().currentFindRow(), 3);
    bar->Find();
    EXPECT_EQ(grid()->state(), kGridBusy) << "the dropped find leaves the next one to save again";
    waitWhile([&] { return grid()->isThreadRunning() || grid()->state() == kGridBusy; });
    EXPECT_EQ(grid()->state(), kGridEdit);
}

// A record button pressed while the row is edited or new saves the row first; the selection moves once
// the save has ended, and stays on the row when the save fails.
TEST_F(GridSaving, RecordButtonsSaveTheEditedRowBeforeMoving)
{
    load();
    select(1);
    grid()->form().SwitchToFormViewWithAnimation(true);
    const QList<QWidget *> &controls = grid()->formControls();
    ASSERT_EQ(controls.size(), 3);
    const auto typeInto = [&](int control, const QString &text) {
        auto *edit = qobject_cast<QLineEdit *>(controls[control]);
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    const auto shownName = [&] { return qobject_cast<QLineEdit *>(controls[1])->text(); };
    enum { First, Previous, Next, Last };
    struct Step
    {
        const char *what;
        int control;
        const char *typed;
        int button, selectedAfter;
        const char *query, *stored, *shown;
    } steps[] = {
        {"edited, next", 1, "moved", Next, 2, "select NAME from T where ID = 2", "moved", "n3"},
        {"edited, first", 1, "back", First, 0, "select NAME from T where ID = 3", "back", "n1"},
        {"edited, last", 1, "far", Last, 4, "select NAME from T where ID = 1", "far", "n5"},
        {"edited, previous", 1, "near", Previous, 3, "select NAME from T where ID = 5", "near", "n4"},
    };
    for (const Step &s : steps) {
        typeInto(s.control, s.typed);
        ASSERT_EQ(grid()->state(), kGridEdit) << s.what;
        ASSERT_TRUE(grid()->form().rowButton(s.button)->isEnabled()) << s.what;
        grid()->form().rowButton(s.button)->click();
        waitWhile([&] { return grid()->isThreadRunning(); });
        EXPECT_EQ(grid()->state(), kGridBrowse) << s.what;
        EXPECT_EQ(stored(s.query), s.stored) << s.what;
        EXPECT_EQ(grid()->selectedRow(), s.selectedAfter) << s.what;
        EXPECT_EQ(shownName(), s.shown) << s.what;
        EXPECT_EQ(errorSheet(), nullptr) << s.what;
    }

    // A save the server refuses (a key that exists): the row stays selected and in edit.
    typeInto(0, "1");
    grid()->form().rowButton(Next)->click();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(grid()->selectedRow(), 3);
    ASSERT_TRUE(errorSheet());
    EXPECT_TRUE(errorSheet()->informativeText().contains("ORA-00001"));
    press(errorSheet(), "");
    grid()->Cancel();
    EXPECT_EQ(stored("select count(*) from T where ID = 4"), "1");

    // A new row is inserted before the selection leaves it.
    grid()->rows().AddRow();
    ASSERT_EQ(grid()->state(), kGridInsert);
    ASSERT_EQ(grid()->selectedRow(), 5);
    typeInto(0, "9");
    typeInto(1, "nine");
    grid()->rowCache().PreviousRow();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(stored("select NAME from T where ID = 9"), "nine");
    EXPECT_EQ(grid()->selectedRow(), 4);
    EXPECT_EQ(shownName(), "near"); // saved above

    // A new row left empty has nothing to save: it goes and the selection moves at once, leaving no
    // target for the next save.
    grid()->rows().AddRow();
    ASSERT_EQ(grid()->numberOfRows(), 7);
    grid()->rowCache().PreviousRow();
    EXPECT_FALSE(grid()->isThreadRunning());
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(grid()->numberOfRows(), 6);
    EXPECT_EQ(grid()->selectedRow(), 5);
    EXPECT_EQ(shownName(), "nine");
    select(1);
    typeInto(1, "stays");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "stays");
    EXPECT_EQ(grid()->selectedRow(), 1);
    EXPECT_EQ(shownName(), "stays");
}

// A COMMIT or ROLLBACK the server refuses shows its message and leaves the changes waiting: the grid
// still needs a commit, closing still asks, and the next try goes through.
TEST_F(GridSaving, RefusedCommitOrRollbackShowsTheErrorAndKeepsTheChangesWaiting)
{
    struct Case
    {
        const char *typed;
        void (SQLDatasetView::*end)(const std::function<void()> &);
        const char *storedAtTheEnd;
    };
    const Case cases[] = {
        {"committed", &SQLDatasetView::Commit, "committed"},
        {"rolledback", &SQLDatasetView::Rollback, "committed"},
    };
    load();
    owner.executer->connection()->setAutoCommit(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        select(0);
        type(0, 1, c.typed);
        grid()->Post();
        waitWhile([&] { return grid()->isThreadRunning(); });
        ASSERT_TRUE(grid()->needCommit());

        ASSERT_EQ(server->setFaults({1, 1031, -1, 0}), 0);
        (grid()->*c.end)({});
        transactionEnded();
        EXPECT_EQ(server->setFaults({}), 1);
        EXPECT_TRUE(grid()->needCommit()) << "nothing was committed or rolled back";
        QMessageBox *error = errorSheet();
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->informativeText().startsWith("ORA-01031"))
            << error->informativeText().toStdString();
        delete error;
        EXPECT_FALSE(grid()->ShouldClose());
        press(sheet("commitchangesquestion"), "cancel");

        (grid()->*c.end)({});
        transactionEnded();
        waitWhile([&] { return owner.executer->isGettingResult() || grid()->state() == kGridBusy; });
        EXPECT_FALSE(grid()->needCommit());
        EXPECT_FALSE(errorSheet());
        EXPECT_EQ(stored("select NAME from T where ID = 1"), c.storedAtTheEnd);
    }
}

namespace {

// Rows first..first+count-1 of the grid take the NAME prefix<ID> through the grid's own record paste.
void pasteOver(SQLDatasetView *grid, int first, int count, const QString &prefix)
{
    ColorTableView *view = grid->colorTableView();
    view->setFocus();
    view->clearSelection();
    QString text;
    for (int i = first; i < first + count; ++i) {
        view->selectionModel()->select(grid->tableModel()->index(i, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        text += QString("%1\t%2%1\tx%1\n").arg(QString::number(i + 1), prefix);
    }
    view->setRecordValues(text);
}

} // namespace

// The server dies with saved rows not yet committed and comes back at once: Commit must not report
// success over them. It says the changes are lost, the rows are pending again, and saving and
// committing them again stores them all.
TEST_F(GridSaving, ALostSessionPutsTheSentRowsBackAndCommitSaysSo)
{
    load();
    owner.executer->connection()->setAutoCommit(false);
    select(0);
    type(0, 1, "single");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    pasteOver(grid(), 1, 3, "p");
    ASSERT_EQ(grid()->dataset()->getContentForBatchUpdate().size(), 3);
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    ASSERT_EQ(grid()->state(), kGridBrowse);
    ASSERT_TRUE(grid()->needCommit());

    server->kill();
    ASSERT_TRUE(server->start(server->port()));
    connection = connect();

    grid()->Commit();
    transactionEnded();
    QMessageBox *error = errorSheet();
    ASSERT_TRUE(error) << "Commit reports the loss";
    EXPECT_TRUE(error->informativeText().contains("ORA-03113")) << error->informativeText().toStdString();
    EXPECT_TRUE(error->informativeText().contains("not saved"));
    if (qEnvironmentVariableIsSet("KORVANE_SCREENSHOT_DIR")) // a picture of what the user is told
        error->grab().save(qEnvironmentVariable("KORVANE_SCREENSHOT_DIR") + "/grid-session-lost.png");
    delete error;
    EXPECT_EQ(stored("select count(*) from T where NAME = 'single' or NAME like 'p%'"), "0");
    EXPECT_EQ(grid()->state(), kGridBatchEdit) << "the lost rows are pending again";
    EXPECT_EQ(grid()->dataset()->getContentForBatchUpdate().size(), 4);
    EXPECT_EQ(cell(0, 1), "single");
    EXPECT_EQ(cell(3, 1), "p4");
    EXPECT_TRUE(grid()->tableModel()->index(2, 1).data(SQLDatasetTableModel::BatchUpdateRole).toBool());

    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_FALSE(errorSheet());
    grid()->Commit();
    transactionEnded();
    EXPECT_FALSE(grid()->needCommit());
    EXPECT_FALSE(errorSheet());
    EXPECT_EQ(stored("select NAME from T where ID = 1"), "single");
    EXPECT_EQ(stored("select count(*) from T where NAME like 'p%'"), "3");
}

// 20 saves of 200 pasted rows, each with the server killed at a random moment and started again at
// once, in both commit modes: the server holds all rows of a save or none, and every row the grid
// does not show as pending is on the server once committed.
class GridSavingKill : public GridSaving, public ::testing::WithParamInterface<bool>
{
protected:
    QHash<int, QString> namesOnServer()
    {
        QHash<int, QString> names;
        std::unique_ptr<SQLResult> r = connection->queryString("select ID, NAME from T");
        for (QVariant row = r ? r->fetchRowAsArray() : QVariant(); row.isValid(); row = r->fetchRowAsArray())
            names.insert(row.toList().value(0).toInt(), row.toList().value(1).toString());
        if (r)
            r->fetchIsOver();
        return names;
    }
    void loadRows(int rows)
    {
        owner.open(connection.get(), "S", "T", 1, -1);
        runQuery();
        ASSERT_EQ(owner.grid->numberOfRows(), rows);
    }
    void dropErrorSheets()
    {
        while (QMessageBox *box = errorSheet())
            delete box;
    }
};

TEST_P(GridSavingKill, ASaveKilledAtRandomIsAllOrNothingAndNeverReportsALostRowAsSaved)
{
    const bool autoCommit = GetParam();
    constexpr int kRows = 200;
    for (int i = 6; i <= kRows; ++i)
        run(QString("INSERT INTO T VALUES (%1, 'n%1', 'x%1')").arg(i));
    run("COMMIT");
    std::mt19937 random(autoCommit ? 137 : 61);
    qint64 saveLength = 0;
    int cutShort = 0; // saves the kill struck before they ended
    // Twenty rounds, and more (at most forty) until five kills have struck: a machine whose saves grow
    // faster than the first one lands late kills more often.
    for (int round = 0; round <= 20 || (cutShort < 5 && round <= 40); ++round) {
        SCOPED_TRACE(round);
        const QString prefix = QString("r%1_").arg(round);
        loadRows(kRows);
        owner.executer->connection()->setAutoCommit(autoCommit);
        pasteOver(grid(), 0, kRows, prefix);
        ASSERT_EQ(grid()->dataset()->getContentForBatchUpdate().size(), kRows);
        QElapsedTimer clock;
        clock.start();
        grid()->Post();
        if (round > 0) {
            // The first round, left alone, measures how long a save takes; the kill lands at a random
            // moment of it.
            QTest::qWait(std::uniform_int_distribution<int>(0, static_cast<int>(saveLength))(random));
            server->kill();
            ASSERT_TRUE(server->start(server->port()));
            connection = connect();
        }
        waitWhile([&] { return grid()->isThreadRunning(); });
        if (round == 0)
            saveLength = std::max<qint64>(clock.elapsed(), 1);
        dropErrorSheets();

        int onServer = 0;
        for (const QString &name : namesOnServer())
            onServer += name.startsWith(prefix) ? 1 : 0;
        EXPECT_TRUE(onServer == 0 || (autoCommit && onServer == kRows)) << onServer << " rows on the server";

        // What the grid no longer shows as pending must be on the server once committed.
        if (grid()->needCommit() && grid()->state() == kGridBrowse)
            grid()->Commit();
        transactionEnded();
        dropErrorSheets();
        QSet<int> pending;
        for (const QVariant &entry : grid()->dataset()->getContentForBatchUpdate())
            pending.insert(entry.toMap().value("index").toInt());
        cutShort += pending.isEmpty() ? 0 : 1;
        const QHash<int, QString> names = namesOnServer();
        int reportedButLost = 0;
        for (int i = 0; i < kRows; ++i)
            if (!pending.contains(i) && names.value(i + 1) != prefix + QString::number(i + 1))
                ++reportedButLost;
        EXPECT_EQ(reportedButLost, 0) << pending.size() << " pending";

        // Saving again stores what is pending.
        for (int attempt = 0; attempt < 3 && !grid()->dataset()->getContentForBatchUpdate().isEmpty();
             ++attempt) {
            grid()->Post();
            waitWhile([&] { return grid()->isThreadRunning(); });
            if (grid()->needCommit())
                grid()->Commit();
            transactionEnded();
            dropErrorSheets();
        }
        onServer = 0;
        for (const QString &name : namesOnServer())
            onServer += name.startsWith(prefix) ? 1 : 0;
        EXPECT_EQ(onServer, kRows);
    }
    EXPECT_GE(cutShort, 5) << "the kills land while the saves run";
}

INSTANTIATE_TEST_SUITE_P(BothCommitModes, GridSavingKill, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Autocommit") : std::string("ManualCommit");
                         });

// A pasted batch writes every column of its rows, but a large text the row holds only by its
// beginning stays out of the statement, so the server keeps the whole text.
TEST_F(GridSaving, ABatchLeavesATextHeldByItsBeginningAsItIs)
{
    run("ALTER TABLE T ADD (BODY CLOB)");
    run("UPDATE T SET BODY = REPLACE(HEX(ZEROBLOB(50000)), '0', 'y') WHERE ID = 1");
    run("UPDATE T SET BODY = 'short' WHERE ID = 2");
    run("COMMIT");
    load();
    ASSERT_TRUE(IsPartialText(grid()->getRowAtIndex(0).value("BODY")));
    pasteNames(grid(), 2);
    ASSERT_TRUE(IsPartialText(grid()->getRowAtIndex(0).value("BODY")))
        << "the pasted row keeps the beginning";
    const QList<QVariant> &batch = grid()->dataset()->getContentForBatchUpdate();
    const auto statement = [&](int entry) {
        return batch[entry].toMap().value("sql").toString().toStdString();
    };
    EXPECT_EQ(statement(0),
              QString("update \"S\".\"T\" set \"ID\"=:1, \"NAME\"=:2, \"NOTE\"=:3 where ROWID='%1'")
                  .arg(rowid(0))
                  .toStdString());
    EXPECT_EQ(
        statement(1),
        QString("update \"S\".\"T\" set \"ID\"=:1, \"NAME\"=:2, \"NOTE\"=:3, \"BODY\"=:4 where ROWID='%1'")
            .arg(rowid(1))
            .toStdString());
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridBrowse);
    grid()->Commit();
    transactionEnded();
    EXPECT_EQ(stored("select NAME || ' ' || LENGTH(BODY) from T where ID = 1").toStdString(), "p1 100000");
    EXPECT_EQ(stored("select NAME || ' ' || BODY from T where ID = 2").toStdString(), "p2 short");
}

// A join view without a key-preserved table has no ROWID and no key: the row is found by all its
// values. When those match more than one row, nothing is sent and the user is told how many rows
// match.
TEST_F(GridSaving, ARowMatchingSeveralRowsIsNotSaved)
{
    run("CREATE TABLE D (NAME VARCHAR2(20))");
    run("INSERT INTO D VALUES ('dup')");
    run("INSERT INTO D VALUES ('dup')");
    run("INSERT INTO D VALUES ('one')");
    run("CREATE TABLE ONE (X NUMBER)");
    run("INSERT INTO ONE VALUES (1)");
    run("COMMIT");
    run("CREATE VIEW DV AS SELECT D.NAME FROM D, ONE");
    owner.open(connection.get(), "S", "DV", 1, -1);
    owner.executer->setDataSourceIsAView(true);
    runQuery();
    ASSERT_EQ(grid()->numberOfRows(), 3);
    int dup = -1;
    for (int row = 0; row < 3; ++row)
        if (cell(row, 0) == "dup")
            dup = row;
    ASSERT_GE(dup, 0);
    select(dup);
    type(dup, 0, "changed");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(grid()->state(), kGridEdit);
    EXPECT_EQ(cell(dup, 0), "changed") << "the typed value stays";
    QMessageBox *error = errorSheet();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->informativeText().contains("2 rows of the table match it"))
        << error->informativeText().toStdString();
    EXPECT_EQ(stored("select count(*) from D where NAME = 'dup'"), "2");
    EXPECT_EQ(stored("select count(*) from D where NAME = 'changed'"), "0");
}

// Keys in a cell's editor at the edges of the grid: Down on the last row and Tab in the last column
// of the last row save the row and go on in a new one; Up on the first row saves and stays.
TEST_F(GridSaving, EdgeKeysInACellSaveTheRowAndGoOnInANewOne)
{
    struct Case
    {
        const char *name;
        int row, column;
        const char *typed; // nothing typed: nothing to save
        Qt::Key key;
        int rows;                    // rows afterwards
        int editedRow, editedColumn; // the cell then edited, -1 none
        const char *stored;          // the NAME or NOTE the server then holds for the row's ID
        bool refused = false;
    };
    const Case cases[] = {
        {"Down unchanged", 4, 1, nullptr, Qt::Key_Down, 6, 5, 1, "n5"},
        {"Down with the value typed over by itself", 4, 1, "n5", Qt::Key_Down, 6, 5, 1, "n5"},
        {"Down on the last row", 4, 1, "last", Qt::Key_Down, 6, 5, 1, "last"},
        {"Tab in the last column of the last row", 4, 2, "tail", Qt::Key_Tab, 6, 5, 0, "tail"},
        {"Tab in the last column of another row", 2, 2, "mid", Qt::Key_Tab, 5, -1, -1, "mid"},
        {"Up on the first row", 0, 1, "top", Qt::Key_Up, 5, -1, -1, "top"},
        {"a refused save", 4, 1, "far longer than twenty characters", Qt::Key_Down, 5, -1, -1, "last", true},
    };
    load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid()->Cancel();
        for (QMessageBox *box : owner.host.findChildren<QMessageBox *>())
            delete box;
        ASSERT_EQ(grid()->numberOfRows(), 5);
        select(c.row);
        if (c.typed) {
            type(c.row, c.column, c.typed);
        } else {
            grid()->dbgrid()->setCurrentIndex(index(c.row, c.column));
            grid()->dbgrid()->edit(index(c.row, c.column));
        }
        auto *editor = qobject_cast<QLineEdit *>(grid()->dbgrid()->indexWidget(index(c.row, c.column)));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, c.key);
        waitWhile([&] { return grid()->isThreadRunning(); });
        EXPECT_EQ(grid()->numberOfRows(), c.rows);
        const QString column = c.column == 2 ? "NOTE" : "NAME";
        EXPECT_EQ(stored(QString("select %1 from T where ID = %2").arg(column).arg(c.row + 1)), c.stored);
        if (c.editedRow >= 0) {
            EXPECT_EQ(grid()->state(), kGridInsert);
            EXPECT_EQ(grid()->selectedRow(), c.editedRow);
            EXPECT_TRUE(
                qobject_cast<QLineEdit *>(grid()->dbgrid()->indexWidget(index(c.editedRow, c.editedColumn))))
                << "the new row's cell is ready for input";
        } else if (c.refused) {
            EXPECT_EQ(grid()->state(), kGridEdit);
            EXPECT_TRUE(errorSheet());
            EXPECT_EQ(grid()->selectedRow(), c.row);
        } else {
            EXPECT_EQ(grid()->state(), kGridBrowse);
        }
    }
    EXPECT_EQ(stored("select count(*) from T"), "5") << "an appended row left empty is never inserted";
}

// With primitive values, Tab past the last column and Shift-Tab before the first end the cell's edit
// and hand the grid the focus, the row still unsaved where it was.
TEST_F(GridSaving, PrimitiveValuesEdgeKeysEndTheEditInTheRow)
{
    const struct
    {
        const char *name;
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Tab in the last column", 2, Qt::Key_Tab, Qt::NoModifier},
        {"Shift-Tab in the first column", 0, Qt::Key_Backtab, Qt::ShiftModifier},
    };
    load();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(1);
        GridCommands::TogglePrimitiveValues(*grid());
        ASSERT_EQ(grid()->editMode(), 1);
        grid()->dbgrid()->setFocus();
        grid()->dbgrid()->setCurrentIndex(index(1, c.column));
        grid()->dbgrid()->edit(index(1, c.column));
        auto *editor = qobject_cast<QLineEdit *>(grid()->dbgrid()->indexWidget(index(1, c.column)));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, c.key, c.modifiers);
        waitWhile([&] { return grid()->isThreadRunning(); });
        EXPECT_FALSE(grid()->dbgrid()->indexWidget(grid()->dbgrid()->currentIndex())) << "no cell is edited";
        EXPECT_TRUE(grid()->dbgrid()->hasFocus());
        EXPECT_EQ(grid()->selectedRow(), 1);
        EXPECT_EQ(grid()->state(), kGridEdit) << "nothing saved";
        EXPECT_EQ(grid()->editMode(), 1);
        grid()->Cancel();
        EXPECT_EQ(grid()->editMode(), 0);
    }
}

// A row of a view over one table is read with its table's ROWID, edited in the grid and saved into
// the table by that ROWID; a new row goes into the table too.
TEST_F(GridSaving, ARowOfAViewIsSavedIntoItsTable)
{
    // The read-back's select list asks the server about the view off the GUI thread.
    const GuiThreadWatched watched;
    run("CREATE VIEW V AS SELECT ID, NAME FROM T WHERE ID > 1");
    owner.open(connection.get(), "S", "V", 1, -1);
    owner.executer->setDataSourceIsAView(true);
    runQuery();
    ASSERT_EQ(grid()->numberOfRows(), 4);
    ASSERT_EQ(cell(0, 1), "n2");
    EXPECT_EQ(rowid(0), stored("select ROWID from T where ID = 2"));
    select(0);
    type(0, 1, "viewed");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(errorSheet(), nullptr) << (errorSheet() ? errorSheet()->text().toStdString() : "");
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_TRUE(grid()->sqlTextFieldString().endsWith("where ROWID='" + rowid(0) + "'"))
        << grid()->sqlTextFieldString().toStdString();
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "viewed");
    EXPECT_EQ(stored("select count(*) from T where NAME = 'viewed'"), "1") << "that row only";

    grid()->rows().AddRow();
    type(4, 0, "9");
    type(4, 1, "nine");
    grid()->Post();
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_EQ(errorSheet(), nullptr) << (errorSheet() ? errorSheet()->text().toStdString() : "");
    EXPECT_EQ(grid()->state(), kGridBrowse);
    EXPECT_EQ(stored("select NOTE from T where ID = 9"), "dflt") << "inserted into the table";
    EXPECT_EQ(cell(4, 1), "nine");
}

// A save on its way holds its row: no cell edit begins until it has ended.
TEST_F(GridSaving, NoCellEditBeginsWhileASaveRuns)
{
    load();
    select(1);
    type(1, 1, "moving");
    grid()->Post();
    ASSERT_TRUE(grid()->isThreadRunning());
    EXPECT_FALSE(grid()->shouldEditTableColumn(1, 1));
    grid()->dbgrid()->edit(index(1, 2));
    EXPECT_FALSE(grid()->dbgrid()->indexWidget(index(1, 2)));
    waitWhile([&] { return grid()->isThreadRunning(); });
    EXPECT_TRUE(grid()->shouldEditTableColumn(1, 1));
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "moving");
}

// The first cell edit after a load warns once when nothing in the result tells the rows apart: a
// join view, which has no ROWID. A table's rows, and a view's over one table, have their ROWID.
TEST_F(GridSaving, FirstEditOfRowsWithoutAKeyWarnsOncePerLoad)
{
    run("CREATE TABLE NK (NAME VARCHAR2(20))");
    run("INSERT INTO NK VALUES ('one')");
    run("CREATE TABLE ONE (X NUMBER)");
    run("INSERT INTO ONE VALUES (1)");
    run("COMMIT");
    run("CREATE VIEW NKV AS SELECT NK.NAME FROM NK, ONE");
    run("CREATE VIEW SV AS SELECT NAME FROM NK");
    struct Case
    {
        const char *table;
        QVariantMap preferences;
        bool warns;
    };
    const Case cases[] = {
        {"T", {}, false},
        {"NK", {}, false},
        {"SV", {}, false},
        {"NKV", {}, true},
        {"NKV", {{"fShowPrimaryKeyWarning", true}}, true},
        {"NKV", {{"fShowPrimaryKeyWarning", false}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.preferences.isEmpty() ? "" : " with the preference"));
        StorePreferencesDictionary(c.preferences);
        owner.open(connection.get(), "S", c.table, 1, -1);
        owner.executer->setDataSourceIsAView(std::string(c.table).ends_with('V'));
        for (int load = 0; load < 2; ++load) {
            runQuery();
            select(0);
            for (int edit = 0; edit < 2; ++edit) {
                grid()->dbgrid()->edit(index(0, 0));
                grid()->dbgrid()->abortEditing();
                QMessageBox *box = sheet("noUpdateKeyWarning");
                EXPECT_EQ(box != nullptr, c.warns && edit == 0) << "load " << load << ", edit " << edit;
                if (box) {
                    EXPECT_EQ(box->informativeText(), Localized("noUpdateKeyWarning"));
                }
                delete box;
            }
        }
    }
    StorePreferencesDictionary({});
}

// In the form, primitive values show in the controls and go when the row is saved.
TEST_F(GridSaving, PrimitiveValuesRefillTheForm)
{
    run("UPDATE T SET NAME = 'it''s', NOTE = NULL WHERE ID = 2");
    run("COMMIT");
    load();
    select(1);
    grid()->form().SwitchToFormViewWithAnimation(true);
    const QList<QWidget *> &controls = grid()->formControls();
    ASSERT_EQ(controls.size(), 3);
    auto *name = qobject_cast<QLineEdit *>(controls[1]);
    auto *note = qobject_cast<QLineEdit *>(controls[2]);
    ASSERT_TRUE(name && note);
    EXPECT_EQ(name->text(), "it's");
    EXPECT_EQ(note->text(), "");
    EXPECT_EQ(note->placeholderText(), "[Null]");
    GridCommands::TogglePrimitiveValues(*grid());
    EXPECT_EQ(name->text(), "'it''s'");
    EXPECT_EQ(note->text(), "null");
    grid()->Post();
    waitWhile([&] {
        return grid()->isThreadRunning() || owner.executer->isGettingResult() || grid()->state() == kGridBusy;
    });
    EXPECT_EQ(grid()->editMode(), 0);
    EXPECT_EQ(stored("select NAME from T where ID = 2"), "it's");
    EXPECT_EQ(cell(1, 1), "it's");
    // The saved row is read again; the form shows the values as they are.
    ASSERT_EQ(grid()->formControls().size(), 3);
    EXPECT_EQ(qobject_cast<QLineEdit *>(grid()->formControls()[1])->text(), "it's");
    EXPECT_EQ(qobject_cast<QLineEdit *>(grid()->formControls()[2])->text(), "");
    EXPECT_EQ(qobject_cast<QLineEdit *>(grid()->formControls()[2])->placeholderText(), "[Null]");
}

// In the form, Save LOB As writes the value of the focused control's column.
TEST_F(GridSaving, SaveLobAsInTheFormTakesTheFocusedColumn)
{
    run("CREATE TABLE L (ID NUMBER PRIMARY KEY, B BLOB)");
    run("INSERT INTO L VALUES (1, HEXTORAW('01FF'))");
    run("INSERT INTO L VALUES (2, HEXTORAW('02FE'))");
    run("COMMIT");
    owner.open(connection.get(), "S", "L", 1, -1);
    runQuery();
    ASSERT_EQ(grid()->numberOfRows(), 2);
    select(1);
    grid()->form().SwitchToFormViewWithAnimation(true);
    ASSERT_EQ(grid()->formControls().size(), 2);
    grid()->formControls()[1]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid()->formControls()[1]);
    grid()->largeValues().SaveLOBAs();
    QFileDialog *panel = nullptr;
    for (QFileDialog *dialog : owner.host.findChildren<QFileDialog *>())
        if (dialog->isVisible())
            panel = dialog;
    ASSERT_NE(panel, nullptr) << "the BLOB column of the focused control is saved";
    const QString path =
        QDir(QString::fromStdString(korvane::test::TestHomePath())).filePath("form-blob.bin");
    QFile::remove(path);
    emit panel->fileSelected(path);
    panel->close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\x02\xfe", 2));
    file.close();
    QFile::remove(path);
}

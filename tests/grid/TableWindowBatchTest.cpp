// A table data window with a pending batch of replaced values: rows edited meanwhile, and a batch
// row the server no longer holds.

#include "TableWindowFixture.h"

#include "grid/CustomTableView.h"
#include "grid/RecordClipboard.h"
#include "grid/SearchBarController.h"

#include <QClipboard>
#include <QMimeData>

namespace {

// The visible message box whose texts hold that text, or none.
QMessageBox *messageHolding(const QString &text)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w);
            box && box->isVisible() && (box->text() + box->informativeText()).contains(text))
            return box;
    return nullptr;
}

} // namespace

// A row of the batch typed into afterwards is saved by its key with both its replaced and its typed
// value, whether the edit is ended by Tab and the post button or by Return.
TEST_F(TableWindow, ARowTypedIntoWhileAReplaceAllWaitsIsSavedWithBothChanges)
{
    enum class Save { TabThenPost, Return };
    const struct
    {
        const char *what;
        const char *find, *replacement;
        int row; // the batch row typed into
        const char *typed;
        int otherEmpno; // another row of the batch, and its replaced value
        const char *otherValue;
        Save save;
    } cases[] = {{"Tab, then the post button", "E1", "X1", 0, "Q1", 10, "X10", Save::TabThenPost},
                 {"Return", "E", "R", 4, "T5", 6, "R6", Save::Return}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        ASSERT_TRUE(replaceAll(window, c.find, c.replacement));

        QLineEdit *editor = clickAndTypeIntoCell(grid, c.row, 1, c.typed);
        ASSERT_TRUE(editor) << "the cell's editor opens";
        if (c.save == Save::Return) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(editor, Qt::Key_Tab);
            QToolButton *post = grid->contentView()->findChild<QToolButton *>("post");
            ASSERT_TRUE(post && post->isVisible());
            QTest::mouseClick(post, Qt::LeftButton);
        }
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
            << "the batch to be saved";
        EXPECT_EQ(messageHolding(Localized("rownotfoundforsave")), nullptr);
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.row + 1)), c.typed);
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.otherEmpno)),
                  c.otherValue);
        closeWindow(window);
    }
}

// A replaced row deleted by another session before the batch is saved: the save is refused and told,
// the batch keeps waiting, and none of its rows is changed on the server.
TEST_F(TableWindow, ABatchRowTheServerNoLongerHoldsRefusesTheSave)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(replaceAll(window, "E1", "X1")); // EMPNO 1 and 10
    runAsScott({"DELETE FROM EMP WHERE EMPNO = 10"});

    window->validateMenus();
    ASSERT_TRUE(window->menuAction("ApplyButton:")->isEnabled());
    window->menuAction("ApplyButton:")->trigger();
    QMessageBox *error = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            error = messageHolding(Localized("rownotfoundforsave"));
            return error != nullptr && !grid->isThreadRunning();
        },
        10000))
        << "the refused save is told";
    QTest::keyClick(error, Qt::Key_Return);
    ASSERT_TRUE(RunEventsUntil([&] { return !error->isVisible(); }, 5000));
    EXPECT_EQ(grid->state(), kGridBatchEdit) << "the batch still waits";
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 1"), "E1") << "the batch saved nothing";
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM EMP WHERE EMPNO = 10"), "0");
    closeWindow(window);
}

namespace {

// The grid's menu opened by a right click on a cell, and one of its commands chosen.
bool chooseFromCellMenu(QTableView *view, const QModelIndex &cell, const char *action)
{
    const QPoint at = view->visualRect(cell).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    QMenu *menu = nullptr;
    RunEventsUntil(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                    menu = m;
            return menu != nullptr;
        },
        5000);
    if (!menu)
        return false;
    QAction *chosen = menu->findChild<QAction *>(QLatin1String(action));
    const bool enabled = chosen && chosen->isEnabled();
    if (enabled)
        chosen->trigger();
    menu->close();
    return enabled;
}

} // namespace

// A table with a date, for the copies in raw mode.
class TableWindowDates : public TableWindow
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE HIRES (ID NUMBER(4) PRIMARY KEY, NAME VARCHAR2(10), HIRED DATE)",
                "INSERT INTO HIRES VALUES (1, 'KING', TO_DATE('1981-11-17', 'YYYY-MM-DD'))",
                "INSERT INTO HIRES VALUES (2, 'WARD', TO_DATE('1981-02-22', 'YYYY-MM-DD'))"};
    }
    // Raw Mode from the menu on the row of that name.
    bool rawModeOn(TableView *window, int row)
    {
        SQLDatasetView *grid = window->datasetView();
        QTableView *view = grid->dbgrid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(grid->tableModel()->index(row, 1)).center());
        window->validateMenus();
        QAction *raw = window->menuAction("Raw:");
        if (!raw || !raw->isEnabled())
            return false;
        raw->trigger();
        return grid->editMode() == 1;
    }
};

// Copied as UPDATE in raw mode, a row names itself by its ROWID as the server has it and writes its
// date through the date conversion: the copy runs on the server as it stands. The row, edited after
// the copy, is still saved.
TEST_F(TableWindowDates, ACopyInRawModeConvertsTheDateAndKeepsTheRowsOwnRowid)
{
    TableView *window = openByDoubleClick("HIRES");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTableView *view = grid->dbgrid();
    ASSERT_TRUE(rawModeOn(window, 0));
    QApplication::clipboard()->clear();
    ASSERT_TRUE(chooseFromCellMenu(view, grid->tableModel()->index(0, 1), "CopyAsUpdateStatement:"));
    const QString copied = QApplication::clipboard()->text();
    const QString rowid = queryAsScott("SELECT ROWID FROM HIRES WHERE ID = 1");
    ASSERT_FALSE(rowid.isEmpty());
    EXPECT_TRUE(copied.contains("\"HIRED\"=TO_DATE('1981-11-17")) << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(QString(" where ROWID='%1';").arg(rowid))) << copied.toStdString();
    QString statement = copied;
    statement.chop(1);
    runAsScott({statement}); // fails the test when the server refuses it

    QLineEdit *editor = clickAndTypeIntoCell(grid, 0, 1, "'KINGX'"); // raw mode: the text is SQL
    ASSERT_TRUE(editor) << "the cell's editor opens";
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
        << "the save to end";
    EXPECT_EQ(messageHolding(Localized("rownotfoundforsave")), nullptr);
    EXPECT_EQ(queryAsScott("SELECT NAME FROM HIRES WHERE ID = 1"), "KINGX");
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM HIRES WHERE HIRED = TO_DATE('1981-11-17', 'YYYY-MM-DD')"),
              "1");
    closeWindow(window);
}

// A copy is no edit: cancelling the raw mode's row afterwards shows the row as it was read.
TEST_F(TableWindowDates, CancelAfterACopyInRawModeShowsTheRowAsRead)
{
    TableView *window = openByDoubleClick("HIRES");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(rawModeOn(window, 0));
    ASSERT_TRUE(
        chooseFromCellMenu(grid->dbgrid(), grid->tableModel()->index(0, 1), "CopyAsUpdateStatement:"));
    window->validateMenus();
    QAction *cancel = window->menuAction("CancelButton:");
    ASSERT_TRUE(cancel && cancel->isEnabled());
    cancel->trigger();
    EXPECT_EQ(grid->state(), kGridBrowse);
    EXPECT_EQ(grid->tableModel()->index(0, 1).data().toString(), "KING");
    EXPECT_EQ(queryAsScott("SELECT NAME FROM HIRES WHERE ID = 1"), "KING");
    closeWindow(window);
}

// The form names every field as the grid's header does, the hidden ROWID column included.
TEST_F(TableWindow, TheFormLabelsTheFieldsAsTheHeaderNamesThem)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    window->validateMenus();
    QAction *showRowid = window->menuAction("ShowHideRowID:");
    ASSERT_TRUE(showRowid && showRowid->isEnabled());
    showRowid->trigger();
    QStringList headers;
    for (int c = 0; c < grid->tableModel()->columnCount(); ++c)
        headers.append(grid->tableModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    ASSERT_TRUE(headers.contains("ROWID")) << headers.join(", ").toStdString();
    QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
    ASSERT_FALSE(grid->isGridView());
    QStringList labels;
    for (QLabel *label : grid->dbform()->findChildren<QLabel *>())
        labels.append(label->text());
    for (const QString &header : headers)
        EXPECT_TRUE(labels.contains(header)) << header.toStdString();
    EXPECT_FALSE(labels.contains(OracleExtraColumn_ROWID));
    closeWindow(window);
}

// A row outside the batch typed into while the batch waits joins it: Return saves it with the batch,
// Cancel takes it back with the batch.
TEST_F(TableWindow, ARowOutsideAWaitingBatchTypedIntoJoinsIt)
{
    const struct
    {
        const char *what;
        const char *find, *replacement;
        int batchRow; // a row of the batch
        const char *typed;
        bool cancel;
        const char *typedRowAfter, *batchRowAfter; // in the grid and on the server
    } cases[] = {{"Return", "E1", "X1", 9, "Z4", false, "Z4", "X10"},
                 {"Cancel", "E", "R", 1, "Y4", true, "Z4", "E2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        ASSERT_TRUE(replaceAll(window, c.find, c.replacement));
        QLineEdit *editor = clickAndTypeIntoCell(grid, 3, 1, c.typed);
        ASSERT_TRUE(editor) << "the cell's editor opens";
        if (c.cancel) {
            // A click on a row of the batch ends the edit and saves nothing.
            QTest::mouseClick(grid->dbgrid()->viewport(), Qt::LeftButton, {},
                              grid->dbgrid()->visualRect(grid->tableModel()->index(c.batchRow, 1)).center());
            ASSERT_EQ(grid->state(), kGridBatchEdit);
            ASSERT_EQ(grid->tableModel()->index(3, 1).data().toString(), c.typed);
            window->validateMenus();
            QAction *cancel = window->menuAction("CancelButton:");
            ASSERT_TRUE(cancel && cancel->isEnabled());
            cancel->trigger();
        } else {
            QTest::keyClick(editor, Qt::Key_Return);
        }
        ASSERT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000));
        EXPECT_EQ(grid->tableModel()->index(3, 1).data().toString(), c.typedRowAfter);
        EXPECT_EQ(grid->tableModel()->index(c.batchRow, 1).data().toString(), c.batchRowAfter);
        EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 4"), c.typedRowAfter);
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.batchRow + 1)),
                  c.batchRowAfter);
        closeWindow(window);
    }
}

// A batch row's statement rebuilt after an edit writes every column: its date goes back as it was.
TEST_F(TableWindowDates, ABatchRowWithADateTypedIntoKeepsTheDate)
{
    TableView *window = openByDoubleClick("HIRES");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_TRUE(replaceAll(window, "KING", "KONG"));
    QLineEdit *editor = clickAndTypeIntoCell(grid, 0, 1, "KANG");
    ASSERT_TRUE(editor) << "the cell's editor opens";
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000));
    EXPECT_EQ(queryAsScott("SELECT NAME FROM HIRES WHERE ID = 1"), "KANG");
    EXPECT_EQ(queryAsScott(
                  "SELECT COUNT(*) FROM HIRES WHERE ID = 1 AND HIRED = TO_DATE('1981-11-17', 'YYYY-MM-DD')"),
              "1");
    closeWindow(window);
}

namespace {

class TableWindowServerFiles : public TableWindow
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE FILES (ID NUMBER PRIMARY KEY, NAME VARCHAR2(10), B BFILE)",
                "INSERT INTO FILES VALUES (1, 'ONE', BFILENAME('DATA_DIR', 'one.txt'))",
                "INSERT INTO FILES VALUES (2, 'TWO', BFILENAME('DATA_DIR', 'two.txt'))",
                "INSERT INTO FILES VALUES (3, 'THREE', NULL)",
                "INSERT INTO FILES VALUES (4, 'FOUR', BFILENAME('DATA_DIR', 'four.txt'))"};
    }
};

} // namespace

// Copied rows pasted over the selected rows of a table with a server-file column: the copied file
// cells are text, which no server-file value is made of, so that column is left out and the user is
// told; the other columns are pasted and saved.
TEST_F(TableWindowServerFiles, APasteOverRowsLeavesTheServerFileColumnOutAndSaysSo)
{
    TableView *window = openByDoubleClick("FILES");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTableView *view = grid->dbgrid();
    ASSERT_EQ(grid->numberOfRows(), 4);
    view->setFocus();
    view->selectionModel()->select(
        QItemSelection(view->model()->index(0, 0), view->model()->index(1, view->model()->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied && copied->hasFormat(ColorTableViewCopyType));
    QList<QVariantList> records;
    ASSERT_TRUE(DecodeRecordData(copied->data(ColorTableViewCopyType), &records));
    ASSERT_EQ(records.size(), 2);
    records[0][0] = QString("31"); // new keys, as rows copied from another table carry
    records[1][0] = QString("41");
    auto *mime = new QMimeData;
    mime->setText(copied->text());
    mime->setData(ColorTableViewCopyType, EncodeRecordData(records));
    QApplication::clipboard()->setMimeData(mime);

    view->selectionModel()->select(
        QItemSelection(view->model()->index(2, 0), view->model()->index(3, view->model()->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QMessageBox *ask = waitForBoxNamed("pasteOverwriteAlert");
    ASSERT_TRUE(ask);
    QTest::keyClick(ask, Qt::Key_Return);
    QMessageBox *told = nullptr;
    ASSERT_TRUE(RunEventsUntil([&] { return (told = messageHolding(": B")) != nullptr; }, 5000))
        << "the left-out column is named";
    EXPECT_EQ(told->objectName(), "pasteLeftOutAlert");
    QTest::keyClick(told, Qt::Key_Return);
    ASSERT_EQ(grid->state(), kGridBatchEdit) << "the other columns are pasted";
    EXPECT_EQ(grid->tableModel()->index(2, 1).data().toString(), "ONE");
    EXPECT_EQ(grid->tableModel()->index(3, 1).data().toString(), "TWO");

    ASSERT_TRUE(saveFromTheMenu(window));
    EXPECT_EQ(queryAsScott("SELECT NAME FROM FILES WHERE ID = 31"), "ONE");
    EXPECT_EQ(queryAsScott("SELECT NAME FROM FILES WHERE ID = 41"), "TWO");
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM FILES WHERE ID = 31 AND B IS NULL"), "1")
        << "the server file of the row is kept";
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM FILES WHERE ID = 41 AND B IS NOT NULL"), "1");
    EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM FILES"), "4");
}

// Up and Down in the editor of a cell in a middle row save the row left, alone or with the pending
// batch, and go on editing the same column in the row above or below.
TEST_F(TableWindow, UpAndDownInAMiddleRowSaveItAndEditTheSameColumnNextDoor)
{
    const struct
    {
        const char *what;
        const char *replaceFind; // a Replace All before the edit: a batch waits
        int row;
        const char *typed; // nothing typed: nothing to save
        Qt::Key key;
        int to;
    } cases[] = {
        {"Down after typing", nullptr, 3, "DOWN", Qt::Key_Down, 4},
        {"Up after typing", nullptr, 3, "UP", Qt::Key_Up, 2},
        {"Down unchanged", nullptr, 3, nullptr, Qt::Key_Down, 4},
        {"Down while a batch waits", "E1", 3, "BATCH", Qt::Key_Down, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QTableView *view = grid->dbgrid();
        if (c.replaceFind) {
            ASSERT_TRUE(replaceAll(window, c.replaceFind, "X1"));
        }
        const QString before = grid->tableModel()->index(c.row, 1).data().toString();
        QLineEdit *editor = clickAndTypeIntoCell(grid, c.row, 1, c.typed ? c.typed : "");
        ASSERT_TRUE(editor) << "the cell's editor opens";
        QTest::keyClick(editor, c.key);
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                return !grid->isThreadRunning() && grid->state() == kGridBrowse &&
                       view->indexWidget(grid->tableModel()->index(c.to, 1));
            },
            10000))
            << "the same column of row " << c.to << " is edited";
        EXPECT_EQ(grid->selectedRow(), c.to);
        EXPECT_EQ(queryAsScott(QString("SELECT ENAME FROM EMP WHERE EMPNO = %1").arg(c.row + 1)),
                  c.typed ? QString(c.typed) : before);
        if (c.replaceFind) {
            EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 10"), "X10") << "the batch is saved";
        }
        closeWindow(window);
    }
}

// A move out of a middle row whose save the server refuses tells the error and stays on the row, its
// typed value kept for the user to mend; no cell of the row next door is edited.
TEST_F(TableWindow, UpFromAMiddleRowWhoseSaveIsRefusedStaysOnTheRow)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    QTableView *view = grid->dbgrid();
    QLineEdit *editor = clickAndTypeIntoCell(grid, 3, 1, "FAR TOO LONG FOR TEN");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Up);
    QMessageBox *error = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] { return !grid->isThreadRunning() && (error = messageHolding("ORA-12899")) != nullptr; }, 10000))
        << "the refusal is told";
    QTest::keyClick(error, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->state(), kGridEdit);
    EXPECT_EQ(grid->selectedRow(), 3);
    EXPECT_EQ(grid->tableModel()->index(3, 1).data().toString(), "FAR TOO LONG FOR TEN");
    EXPECT_FALSE(view->indexWidget(grid->tableModel()->index(2, 1))) << "the row above is not edited";
    EXPECT_EQ(queryAsScott("SELECT ENAME FROM EMP WHERE EMPNO = 4"), "E4");
    window->validateMenus();
    window->menuAction("CancelButton:")->trigger();
}

// A table data window opened fresh: what the user meets after Set NULL in the form, after Cancel and a
// saved batch in the status bar, and where a text pasted over a row goes; each read back from the
// server.

#include "TableWindowFixture.h"

#include <QClipboard>
#include <QPlainTextEdit>

namespace {

class TableWindowEditing : public TableWindow
{
protected:
    QStringList moreTables() const override
    {
        return {
            "CREATE TABLE PEOPLE (ID NUMBER(4) PRIMARY KEY, NAME VARCHAR2(10), CITY VARCHAR2(10), NOTE CLOB)",
            "INSERT INTO PEOPLE VALUES (1, 'ANN', 'OSLO', 'first')",
            "INSERT INTO PEOPLE VALUES (2, 'BOB', 'RIGA', 'second')",
            "INSERT INTO PEOPLE VALUES (3, 'CAT', 'LIMA', 'third')"};
    }
    // Apply from the menu, waiting for the save to end either way: true when the grid went back to
    // browsing, false when it stayed with the rows (the refusal then shows in a message box).
    static bool applyAndWait(TableView *window)
    {
        if (!choose(window, "ApplyButton:"))
            return false;
        SQLDatasetView *grid = window->datasetView();
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() != kGridBusy; }, 10000);
        return grid->state() == kGridBrowse;
    }
    // The visible message box whose texts hold that text, or none.
    static QMessageBox *messageHolding(const QString &text)
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w);
                box && box->isVisible() && (box->text() + box->informativeText()).contains(text))
                return box;
        return nullptr;
    }
    // A refused save: the message box holding that error is dismissed and the change cancelled. False
    // when no such box shows.
    static bool dismissRefusalAndCancel(TableView *window, const QString &error)
    {
        QMessageBox *box = messageHolding(error);
        if (box)
            QTest::keyClick(box, Qt::Key_Return);
        return choose(window, "CancelButton:") && box;
    }
    // The status text the window's tab hands to the status bar.
    static QString statusBarText(TableView *window)
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == window)
                return item->statusString();
        return QString("<no tab>");
    }
};

} // namespace

// Set NULL on the focused field of the form shows the NULL mark (NULL in primitive values) selected, so
// what the user types next replaces it; saved untouched, the column becomes NULL. A value the server
// refuses leaves the old value there.
TEST_F(TableWindowEditing, SetNullInTheFormLeavesTheMarkSelectedForTyping)
{
    const struct
    {
        const char *what;
        int field; // the form control, in column order
        bool primitive;
        const char *shown;
        const char *typed; // none: saved as Set NULL left it
        bool refused;
        const char *onServer; // the column of row 2 afterwards
    } cases[] = {
        {"typed over", 1, false, "[Null]", "ZED", false, "ZED"},
        {"saved untouched", 1, false, "[Null]", nullptr, false, "<null>"},
        {"typed over in primitive values", 1, true, "NULL", "'ZED'", false, "ZED"},
        {"a multi-line field saved untouched", 3, false, "[Null]", nullptr, false, "<null>"},
        {"too long for the column", 1, false, "[Null]", "FAR TOO LONG", true, "BOB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runAsScott({"UPDATE PEOPLE SET NAME = 'BOB', NOTE = 'second' WHERE ID = 2"});
        TableView *window = openByDoubleClick("PEOPLE");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
        ASSERT_FALSE(grid->isGridView());
        QToolButton *next = grid->contentView()->findChild<QToolButton *>("nextrow");
        ASSERT_TRUE(next && next->isVisible());
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_EQ(grid->selectedRow(), 1);
        if (c.primitive) {
            ASSERT_TRUE(choose(window, "Raw:"));
            ASSERT_EQ(grid->editMode(), 1);
        }
        QWidget *control = grid->formControls().value(c.field);
        ASSERT_TRUE(control);
        QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_TRUE(control->hasFocus());
        ASSERT_TRUE(choose(window, "SetNULL:"));
        EXPECT_EQ(grid->state(), kGridEdit);
        QString text, selected;
        if (auto *line = qobject_cast<QLineEdit *>(control)) {
            text = line->text();
            selected = line->selectedText();
        } else if (auto *view = qobject_cast<QPlainTextEdit *>(control)) {
            text = view->toPlainText();
            selected = view->textCursor().selectedText();
        }
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(selected, c.shown) << "the mark is selected";
        if (c.typed)
            QTest::keyClicks(control, c.typed);
        const bool saved = applyAndWait(window);
        EXPECT_EQ(saved, !c.refused);
        if (!saved) {
            EXPECT_TRUE(dismissRefusalAndCancel(window, c.refused ? "ORA-12899" : "ORA-"))
                << "the refusal is told";
        }
        if (grid->editMode() == 1) // the table's next window opens without primitive values
            choose(window, "Raw:");
        const char *column = c.field == 3 ? "NOTE" : "NAME";
        EXPECT_EQ(queryAsScott(QString("SELECT NVL(%1, '<null>') FROM PEOPLE WHERE ID = 2").arg(column)),
                  c.onServer);
        closeWindow(window);
    }
}

// The status bar tells the record the grid is on once a new record is cancelled (in the grid and in the
// form) or saved, and once a pasted batch is saved, with the rows the grid then holds. A batch the
// server refuses keeps none of its rows there (one transaction, though the connection commits each
// statement), and its Cancel tells the rows of the page again.
TEST_F(TableWindowEditing, TheStatusBarTellsTheRecordAfterACancelOrASave)
{
    enum class Step { AddAndCancel, AddAndSave, PasteAndSave };
    const struct
    {
        const char *what;
        Step step;
        bool form;
        const char *pasted; // the rows pasted with no row selected
        const char *status; // afterwards
        const char *rowsOnServer;
    } cases[] = {
        {"a new record cancelled", Step::AddAndCancel, false, nullptr, "10 records in page 1", "25"},
        {"a new record cancelled in the form", Step::AddAndCancel, true, nullptr, "Record 1 of 10 in page 1",
         "25"},
        {"a new record saved", Step::AddAndSave, false, nullptr, "Record 11 of 11 in page 1", "26"},
        {"a pasted batch saved", Step::PasteAndSave, false, "91\tN91\n92\tN92\n", "12 records in page 1",
         "27"},
        {"a pasted batch refused, then cancelled", Step::PasteAndSave, false, "93\tN93\n94\tFAR TOO LONG\n",
         "10 records in page 1", "25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runAsScott({"DELETE FROM EMP WHERE EMPNO > 90"});
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        if (c.form) {
            QTest::mouseClick(grid->formViewButton(), Qt::LeftButton);
            ASSERT_FALSE(grid->isGridView());
        }
        ASSERT_EQ(statusBarText(window).toStdString(),
                  c.form ? "Record 1 of 10 in page 1" : "10 records in page 1");
        if (c.step == Step::AddAndCancel) {
            ASSERT_TRUE(choose(window, "AddRowButton:"));
            ASSERT_EQ(grid->state(), kGridInsert);
            EXPECT_EQ(statusBarText(window).toStdString(), "New record");
            ASSERT_TRUE(choose(window, "CancelButton:"));
        } else if (c.step == Step::AddAndSave) {
            ASSERT_TRUE(choose(window, "AddRowButton:"));
            QLineEdit *editor = clickAndTypeIntoCell(grid, 10, 0, "95");
            ASSERT_TRUE(editor);
            QTest::keyClick(editor, Qt::Key_Tab);
            ASSERT_TRUE(applyAndWait(window));
        } else {
            QTableView *view = grid->dbgrid();
            view->setFocus();
            view->clearSelection();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(grid->state(), kGridBatchEdit);
            if (!applyAndWait(window)) {
                ASSERT_TRUE(dismissRefusalAndCancel(window, "ORA-12899")) << "the refusal is told";
            }
        }
        QApplication::processEvents();
        EXPECT_EQ(grid->state(), kGridBrowse);
        EXPECT_EQ(statusBarText(window).toStdString(), c.status);
        EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM EMP"), c.rowsOnServer);
        closeWindow(window);
    }
}

// A text pasted over a row whose cell is current goes into that cell and the columns after it, the
// cells before it kept; a value the server refuses saves nothing of the row.
TEST_F(TableWindowEditing, TextPastedOverARowStartsAtItsCurrentCell)
{
    const struct
    {
        const char *what;
        int column; // the current cell's, in row 2
        const char *pasted;
        const char *shown; // row 2 in the grid after the paste
        bool refused;
        const char *onServer; // ID, NAME, CITY and NOTE of row 2 afterwards
    } cases[] = {
        {"one value", 1, "ZED", "2|ZED|RIGA|second", false, "2 ZED RIGA second"},
        {"a row of two values", 1, "ZED\tPARIS", "2|ZED|PARIS|second", false, "2 ZED PARIS second"},
        {"more values than columns left", 2, "PARIS\tnew note\tleft over", "2|BOB|PARIS|new note", false,
         "2 BOB PARIS new note"},
        {"a value too long for its column", 1, "FAR TOO LONG\tPARIS", "2|FAR TOO LONG|PARIS|second", true,
         "2 BOB RIGA second"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runAsScott({"UPDATE PEOPLE SET NAME = 'BOB', CITY = 'RIGA', NOTE = 'second' WHERE ID = 2"});
        TableView *window = openByDoubleClick("PEOPLE");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QTableView *view = grid->dbgrid();
        // A click opens the cell, Return closes it: the row stays selected on that cell.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(grid->tableModel()->index(1, c.column)).center());
        QWidget *editor = view->indexWidget(view->currentIndex());
        ASSERT_TRUE(editor) << "the cell's editor opens";
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_FALSE(view->indexWidget(view->currentIndex()));
        ASSERT_EQ(view->currentIndex(), grid->tableModel()->index(1, c.column));

        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QMessageBox *ask = waitForBoxNamed("pasteOverwriteAlert");
        ASSERT_TRUE(ask) << "pasting over the selected row asks first";
        QTest::keyClick(ask, Qt::Key_Return);
        ASSERT_TRUE(RunEventsUntil([&] { return grid->state() == kGridBatchEdit; }, 5000));
        QStringList shown;
        for (int column = 0; column < 4; ++column)
            shown << grid->tableModel()->index(1, column).data().toString();
        EXPECT_EQ(shown.join('|').toStdString(), c.shown);

        const bool saved = applyAndWait(window);
        EXPECT_EQ(saved, !c.refused);
        if (!saved) {
            EXPECT_TRUE(dismissRefusalAndCancel(window, c.refused ? "ORA-12899" : "ORA-"))
                << "the refusal is told";
            EXPECT_EQ(grid->tableModel()->index(1, 1).data().toString(), "BOB") << "the old value is back";
        }
        EXPECT_EQ(
            queryAsScott("SELECT ID || ' ' || NAME || ' ' || CITY || ' ' || NOTE FROM PEOPLE WHERE ID = 2"),
            c.onServer);
        closeWindow(window);
    }
}

// Delete of one selected row, or of rows picked by their row headers: the status bar counts the rows
// left, and the deleted ones are gone on the server.
TEST_F(TableWindowEditing, TheStatusBarCountsTheRowsLeftAfterADelete)
{
    const struct
    {
        const char *what;
        int first, last;    // the rows picked
        const char *status; // afterwards
        const char *rowsOnServer;
    } cases[] = {
        {"the last row", 2, 2, "2 records in page 1", "2"},
        {"the first row", 0, 0, "2 records in page 1", "2"},
        {"two rows", 1, 2, "1 record in page 1", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runAsScott({"DELETE FROM PEOPLE", "INSERT INTO PEOPLE VALUES (1, 'ANN', 'OSLO', 'first')",
                    "INSERT INTO PEOPLE VALUES (2, 'BOB', 'RIGA', 'second')",
                    "INSERT INTO PEOPLE VALUES (3, 'CAT', 'LIMA', 'third')"});
        TableView *window = openByDoubleClick("PEOPLE");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        ASSERT_EQ(grid->numberOfRows(), 3);
        QHeaderView *rows = grid->dbgrid()->verticalHeader();
        const auto rowHeader = [&](int row) {
            return QPoint(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
        };
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rowHeader(c.first));
        if (c.last != c.first)
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowHeader(c.last));
        ASSERT_EQ(grid->dbgrid()->selectionModel()->selectedRows().size(), c.last - c.first + 1);
        ASSERT_TRUE(deleteConfirmed(grid)) << "the delete question is asked";
        ASSERT_TRUE(
            RunEventsUntil([&] { return grid->numberOfRows() == 3 - (c.last - c.first + 1); }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(statusBarText(window).toStdString(), c.status);
        EXPECT_EQ(queryAsScott("SELECT COUNT(*) FROM PEOPLE"), c.rowsOnServer);
        closeWindow(window);
    }
}

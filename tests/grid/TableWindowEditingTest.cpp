// A table data window opened fresh: what the user meets after Set NULL in the form, after Cancel and a
// saved batch in the status bar, and where a text pasted over a row goes; each read back from the
// server.

#include "TableWindowFixture.h"

#include "ui/tabs/TabControlEnclosingWindow.h"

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
    // A menu command of the window, as the user chooses it: false when it is not enabled.
    static bool choose(TableView *window, const char *action)
    {
        window->validateMenus();
        QAction *item = window->menuAction(action);
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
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
    // The text of the status bar below the window's tabs.
    static QString statusBarText(TableView *window)
    {
        auto *enclosing = qobject_cast<TabControlEnclosingWindow *>(window->window());
        return enclosing && enclosing->tabStatusBar() ? enclosing->tabStatusBar()->text() : QString("<none>");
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
            QMessageBox *error = messageHolding(c.refused ? "ORA-12899" : "ORA-");
            EXPECT_TRUE(error) << "the refusal is told";
            if (error)
                QTest::keyClick(error, Qt::Key_Return);
            choose(window, "CancelButton:");
        }
        if (grid->editMode() == 1) // the table's next window opens without primitive values
            choose(window, "Raw:");
        const char *column = c.field == 3 ? "NOTE" : "NAME";
        EXPECT_EQ(queryAsScott(QString("SELECT NVL(%1, '<null>') FROM PEOPLE WHERE ID = 2").arg(column)),
                  c.onServer);
        closeWindow(window);
    }
}

// The context menu of a cell being edited in the table data window over the demo schema, opened by a
// right press in the editor and its items chosen, as the user does: every item does its work and the
// window lives on, also when the item's dialog takes the focus and the grid closes the editor behind
// it; and the items that reload the rows are refused while a typed value waits to be saved.

#include "DemoTableWindowFixture.h"
#include "grid/DatasetFilterManager.h"
#include "grid/FilterView.h"
#include "support/SentStatementLog.h"
#include "support/WhenModal.h"

#include <QClipboard>

#include <functional>

namespace {

enum class Answer { None, Ok, Cancel };

struct CellMenuCase
{
    const char *what;
    QStringList path;       // the item's action name, after the submenu's first action name when in one
    const char *title;      // the item's text, for the filter relations that share one action name
    Answer answer;          // the dialog the item opens, answered so
    const char *dialogText; // typed into an input dialog before OK
    const char *statement;  // what the SELECT then holds, or, with a leading "!", does not hold
    bool reloads;
};

// The demo's EMP window, a JOB cell's editor opened by two clicks, nothing typed.
class CellMenu : public DemoViewWindow
{
protected:
    TableView *window = nullptr;
    SQLDatasetView *grid = nullptr;
    SentStatementLog sent;
    bool answered = false; // the dialog asked for came and was answered

    void SetUp() override
    {
        DemoViewWindow::SetUp();
        window = openTable("EMP");
        ASSERT_NE(window, nullptr);
        grid = window->datasetView();
    }
    QLineEdit *openEditor(int row, const char *column)
    {
        QTableView *view = grid->dbgrid();
        // By the field's name: a sorted column's header shows its mark as well.
        int shown = -1;
        for (int c = 0; c < grid->tableModel()->columnCount(); ++c)
            if (grid->tableColumnAt(c) && grid->tableColumnAt(c)->field &&
                grid->tableColumnAt(c)->field->name() == QLatin1String(column))
                shown = c;
        const QModelIndex cell = grid->tableModel()->index(row, shown);
        const QPoint at = view->visualRect(cell).center();
        // A click selects the cell alone (a sort left its column selected), the next one opens it.
        for (int click = 0; click < 2 && !view->indexWidget(cell); ++click)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        return qobject_cast<QLineEdit *>(view->indexWidget(cell));
    }
    // The cell's editor opened and its text typed over.
    QLineEdit *typeOver(int row, const char *column, const char *text)
    {
        QLineEdit *editor = openEditor(row, column);
        if (editor) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
        }
        return editor;
    }
    // The item under that path in the menu: the submenu whose first item has the path's first name,
    // then the item of the last name (and of that text, when given).
    static QAction *itemAt(QMenu *menu, const QStringList &path, const char *title)
    {
        for (QAction *item : menu->actions()) {
            QMenu *sub = item->menu();
            if (path.size() > 1 && sub && !sub->actions().isEmpty() &&
                sub->actions().first()->objectName() == path.first())
                return itemAt(sub, path.mid(1), title);
            // The editor's own items are known by their text ("text:" and its start) alone.
            const bool named = path.first().startsWith("text:") ? item->text().startsWith(path.first().mid(5))
                                                                : item->objectName() == path.first();
            if (path.size() == 1 && named && (!title || item->text() == Localized(title)))
                return item;
        }
        return nullptr;
    }
    // A right press in the editor, as the window system delivers it, and the item under that path
    // chosen in the menu that opens, when it is enabled (else the menu is closed): whether it was
    // enabled, nullopt when no menu or no such item came.
    std::optional<bool> clickItem(QLineEdit *editor, const QStringList &path, const char *title = nullptr)
    {
        std::optional<bool> enabled;
        bool shown = false;
        bool triggered = false;
        WhenPopup("fieldEditorMenu", [&](QWidget *popup) {
            shown = true;
            QAction *item = itemAt(qobject_cast<QMenu *>(popup), path, title);
            if (item)
                enabled = item->isEnabled();
            // As a click on it does: the menus close, then the item runs.
            while (QWidget *still = QApplication::activePopupWidget())
                still->close();
            if (item && item->isEnabled()) {
                triggered = true;
                item->trigger();
            }
        });
        QWidget *top = editor->window();
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {},
                          editor->mapTo(top, editor->rect().center()));
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                return shown && !QApplication::activePopupWidget() && (triggered || !enabled.value_or(false));
            },
            10000))
            << "the editor's menu opened, its item ran and the menu closed";
        return enabled;
    }
    // The SELECTs sent since the log started.
    int selectsSent() const { return static_cast<int>(sent.sentStartingWith({"select", "SELECT"}).size()); }
    void answerTheNextDialog(Answer answer, const char *text)
    {
        if (answer == Answer::None)
            return;
        answered = false;
        WhenModal([this, answer, text](QWidget *dialog) {
            answered = true;
            if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
                if (text)
                    input->setTextValue(QString::fromUtf8(text));
                answer == Answer::Ok ? input->accept() : input->reject();
                return;
            }
            QPushButton *button =
                dialog->findChild<QPushButton *>(answer == Answer::Ok ? "btnOK" : "btnCancel");
            ASSERT_TRUE(button) << dialog->objectName().toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }
};

// Each item of the editor's menu chosen on a JOB cell in the browse state: the rows reload as the item
// asks, the dialogs of Custom Sort and Custom Filter answered either way, and the window is still there
// to open the next editor. The steps run in order: Remove Sort removes the sort chosen before it.
TEST_F(CellMenu, EachItemOfTheEditorsMenuDoesItsWorkAndTheWindowLivesOn)
{
    const CellMenuCase cases[] = {
        {"Sort > Ascending",
         {"Ascending:", "Ascending:"},
         nullptr,
         Answer::None,
         nullptr,
         "order by \"JOB\"",
         true},
        {"Sort > Custom Sort, OK",
         {"Ascending:", "CustomSort:"},
         nullptr,
         Answer::Ok,
         nullptr,
         "order by \"JOB\"",
         true},
        {"Sort > Custom Sort, Cancel",
         {"Ascending:", "CustomSort:"},
         nullptr,
         Answer::Cancel,
         nullptr,
         "order by \"JOB\"",
         false},
        {"Sort > Descending",
         {"Ascending:", "Descending:"},
         nullptr,
         Answer::None,
         nullptr,
         "order by \"JOB\" desc",
         true},
        {"Sort > Remove Sort",
         {"Ascending:", "RemoveSorting:"},
         nullptr,
         Answer::None,
         nullptr,
         "!order by",
         true},
        {"Filter > equals",
         {"FilterIncludeMatchingFocusedValue", "FilterForMiscRelationsWithFocusedValue:"},
         "equals",
         Answer::None,
         nullptr,
         "\"JOB\" = '%1'",
         true},
        {"Filter > Custom Filter, Cancel",
         {"FilterIncludeMatchingFocusedValue", "FilterCustomValue"},
         nullptr,
         Answer::Cancel,
         "SAL > 2900",
         "!SAL > 2900",
         false},
        {"Filter > Custom Filter, OK",
         {"FilterIncludeMatchingFocusedValue", "FilterCustomValue"},
         nullptr,
         Answer::Ok,
         "SAL > 2900",
         "SAL > 2900",
         true},
    };
    for (const CellMenuCase &c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit *editor = openEditor(0, "JOB");
        ASSERT_TRUE(editor);
        const QString jobBefore = editor->text();
        ASSERT_FALSE(jobBefore.isEmpty());
        sent.start("cellmenu.log");
        answerTheNextDialog(c.answer, c.dialogText);
        EXPECT_EQ(clickItem(editor, c.path, c.title), std::optional<bool>(true));
        if (c.answer != Answer::None) {
            EXPECT_TRUE(answered) << "the item's dialog came";
            EXPECT_FALSE(QApplication::activeModalWidget()) << "and was answered";
        }
        waitForLoad(window);
        ASSERT_EQ(openWindow(), window) << "the window lives on";
        EXPECT_EQ(grid->state(), kGridBrowse);
        const QString sql = window->sqlExecuter()->queryString();
        const bool wantsNot = c.statement[0] == '!';
        QString wanted = QString::fromUtf8(c.statement + (wantsNot ? 1 : 0));
        if (wanted.contains("%1"))
            wanted = wanted.arg(jobBefore);
        EXPECT_EQ(sql.contains(wanted), !wantsNot) << sql.toStdString();
        EXPECT_EQ(selectsSent() > 0, c.reloads);
        if (QString(c.title) == "equals") {
            for (int64_t row = 0; row < grid->numberOfRows(); ++row)
                EXPECT_EQ(grid->getRowAtIndex(row).value("JOB").toString(), jobBefore);
        }
        if (c.answer == Answer::Ok && QString(c.what).contains("Filter")) {
            ASSERT_TRUE(choose(window, "RemoveAllFilters:"));
            waitForLoad(window);
        }
    }
}

// Set to NULL and the editor's own Copy act on the edited cell: the cell's value goes to the clipboard
// and the row waits with NULL in the cell until Cancel, which puts the value back.
TEST_F(CellMenu, SetToNullAndCopyActOnTheEditedCell)
{
    QLineEdit *editor = openEditor(1, "ENAME");
    ASSERT_TRUE(editor);
    const QString name = editor->text();
    editor->selectAll();
    QApplication::clipboard()->clear();
    EXPECT_EQ(clickItem(editor, {"text:&Copy"}), std::optional<bool>(true));
    EXPECT_EQ(QApplication::clipboard()->text(), name);
    EXPECT_EQ(clickItem(editor, {"SetNULL:"}), std::optional<bool>(true));
    EXPECT_EQ(grid->state(), kGridEdit);
    EXPECT_TRUE(IsNullValue(grid->getRowAtIndex(1).value("ENAME")));
    ASSERT_TRUE(choose(window, "CancelButton:"));
    EXPECT_EQ(grid->state(), kGridBrowse);
    EXPECT_EQ(grid->getRowAtIndex(1).value("ENAME").toString(), name);
}

// With a value typed into the cell the row waits to be saved: every item that would reload the rows is
// refused, in the editor's menu as in the window's menu and the bottom bar, also once the cell is left;
// the typed value is then saved as it was typed.
TEST_F(CellMenu, ATypedValueKeepsTheItemsThatReloadRefused)
{
    const int row = 1;
    const QString empno = grid->getRowAtIndex(row).value("EMPNO").toString();
    QLineEdit *editor = typeOver(row, "ENAME", "TYPED");
    ASSERT_TRUE(editor);
    ASSERT_EQ(grid->state(), kGridEdit);
    const struct
    {
        const char *what;
        QStringList path;
        const char *title;
    } refused[] = {
        {"Sort > Ascending", {"Ascending:", "Ascending:"}, nullptr},
        {"Sort > Descending", {"Ascending:", "Descending:"}, nullptr},
        {"Sort > Custom Sort", {"Ascending:", "CustomSort:"}, nullptr},
        {"Filter > equals",
         {"FilterIncludeMatchingFocusedValue", "FilterForMiscRelationsWithFocusedValue:"},
         "equals"},
        {"Filter > Custom Filter", {"FilterIncludeMatchingFocusedValue", "FilterCustomValue"}, nullptr},
    };
    sent.start("cellmenu.log");
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        // The menu closed may have ended the cell's edit (the value stays in the row): a click opens
        // the cell again on what was typed.
        editor = openEditor(row, "ENAME");
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), "TYPED");
        EXPECT_EQ(clickItem(editor, c.path, c.title), std::optional<bool>(false));
    }
    editor = openEditor(row, "ENAME");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab); // the cell is left, the row still waits
    ASSERT_EQ(grid->state(), kGridEdit);
    EXPECT_FALSE(choose(window, "CustomSort:")) << "the window's menu";
    QPushButton *bottom = window->bottomBarView()->findChild<QPushButton *>("customSortButton");
    ASSERT_TRUE(bottom);
    EXPECT_FALSE(bottom->isEnabled()) << "the bottom bar's button";
    QTest::mouseClick(bottom, Qt::LeftButton);
    EXPECT_FALSE(QApplication::activeModalWidget()) << "no sort dialog";
    EXPECT_EQ(selectsSent(), 0) << "nothing reloaded";
    EXPECT_EQ(grid->getRowAtIndex(row).value("ENAME").toString(), "TYPED");
    ASSERT_TRUE(saveFromTheMenu(window));
    EXPECT_EQ(queryAsDemo("select ENAME from EMP where EMPNO = " + empno), "TYPED");
    window->validateMenus();
    EXPECT_TRUE(window->menuAction("CustomSort:")->isEnabled()) << "offered again once saved";
    EXPECT_TRUE(bottom->isEnabled());
}

// The filter wizard reloads the rows as the sorts do, and so would a new page size: with a value typed and
// the cell left, the wizard's Apply and Clear are disabled and send nothing, nor do Return in the page size
// and the window's filter items; the typed value is saved as typed, and Apply reloads again after the save.
TEST_F(CellMenu, ATypedValueKeepsTheFilterAndThePageSizeFromReloading)
{
    const int row = 1;
    const QString empno = grid->getRowAtIndex(row).value("EMPNO").toString();
    QLineEdit *editor = typeOver(row, "ENAME", "TYPED");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_EQ(grid->state(), kGridEdit);
    QTest::mouseClick(window->filterButton(), Qt::LeftButton);
    FilterViewController *entries = grid->filterManager()->filterViewController();
    ASSERT_TRUE(entries->applyButton()->isVisible()) << "the wizard is shown";
    QLineEdit *pageSize = grid->txtRecordsPerPage();
    const QString sizeBefore = pageSize->text();

    sent.start("filterwizard.log");
    const struct
    {
        const char *what;
        std::function<bool()> act; // whether the command was offered
    } refused[] = {
        {"the wizard's Apply",
         [&] {
             QTest::mouseClick(entries->applyButton(), Qt::LeftButton);
             return entries->applyButton()->isEnabled();
         }},
        {"the wizard's Clear",
         [&] {
             QTest::mouseClick(entries->clearButton(), Qt::LeftButton);
             return entries->clearButton()->isEnabled();
         }},
        {"Show All", [&] { return choose(window, "RemoveAllFilters:"); }},
        {"Filter > Custom Filter", [&] { return choose(window, "FilterCustomValue"); }},
        {"a page size typed",
         [&] {
             pageSize->setFocus();
             QTest::keyClick(pageSize, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(pageSize, "3");
             QTest::keyClick(pageSize, Qt::Key_Return);
             return pageSize->text() == "3";
         }},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.act()) << "refused";
        EXPECT_EQ(selectsSent(), 0) << "nothing reloaded";
        EXPECT_EQ(grid->state(), kGridEdit);
        EXPECT_EQ(grid->getRowAtIndex(row).value("ENAME").toString(), "TYPED");
    }
    EXPECT_EQ(pageSize->text(), sizeBefore) << "the page size stays";
    ASSERT_TRUE(saveFromTheMenu(window));
    EXPECT_EQ(queryAsDemo("select ENAME from EMP where EMPNO = " + empno), "TYPED");
    ASSERT_TRUE(entries->applyButton()->isEnabled()) << "offered again once saved";
    const int before = selectsSent();
    QTest::mouseClick(entries->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000));
    EXPECT_GT(selectsSent(), before) << "Apply reloads in the browse state";
}

} // namespace

// Find in the table designer, through its Edit menu as the user reaches it: field names on the
// fields page with the find bar, a trigger's body with the editor's own bar, nothing elsewhere.
#include "ScreenshotIfAsked.h"
#include "TableDesignerSaving.h"
#include "grid/CellMarks.h"

#include "designers/table/TableTriggersPage.h"
#include "grid/SearchBarController.h"
#include "query/editor/KRVQueryEditor.h"

#include <QLineEdit>

namespace {

class TableDesignerFind : public TableDesignerSave
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE TABLE FT (ID NUMBER, NAME VARCHAR2(10), CUSTOMER_ID NUMBER)",
                "CREATE TRIGGER TR_FT BEFORE INSERT ON FT FOR EACH ROW BEGIN :NEW.NAME := 'x'; END;"};
    }
    // Edit > Find > the item of that command.
    static void find(TableDesign *designer, const char *action)
    {
        bool append = true;
        QMenu *edit = designer->editMenu(&append);
        ASSERT_TRUE(edit);
        auto *menu = edit->findChild<QMenu *>("tableDesignFindMenu");
        ASSERT_TRUE(menu);
        for (QAction *item : menu->actions())
            if (item->objectName() == QLatin1String(action)) {
                ASSERT_TRUE(item->isEnabled()) << action;
                item->trigger();
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no Find item " << action;
    }
    // Typing searches as the user types (the bar's incremental search is on for a new user).
    static void typeInBar(SearchBarController *bar, const QString &text)
    {
        bar->searchField()->selectAll();
        QTest::keyClicks(bar->searchField(), text);
        QCoreApplication::processEvents();
    }
    // Ctrl+F in the focused grid, as the Edit menu shows it.
    void showBarByKey(TableDesign *designer)
    {
        QApplication::setActiveWindow(main->window());
        designer->fieldsgrid()->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(designer->fieldsgrid(), Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    static QList<int> selectedRows(TableDesign *designer)
    {
        QList<int> rows;
        for (const QModelIndex &index : designer->fieldsgrid()->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }
};

TEST_F(TableDesignerFind, FindWalksTheFieldNamesBothWaysAndMarksTheMatches)
{
    TableDesign_oracle *designer = designTable("FT");
    ASSERT_TRUE(designer);
    SearchBarController *bar = designer->searchBar();
    ASSERT_TRUE(bar);
    bar->setHighlightMatchedCellsFlag(true, false);
    showBarByKey(designer);
    ASSERT_TRUE(bar->isShown());
    EXPECT_FALSE(designer->isModified()) << "showing the bar edits no cell";

    // Match case off: "id" finds ID first, CUSTOMER_ID next, then wraps to ID.
    typeInBar(bar, "id");
    EXPECT_EQ(selectedRows(designer), QList<int>{0});
    EXPECT_FALSE(bar->searchTextIsRed());
    EXPECT_EQ(designer->nameMarks().highlightRows, (QList<qint64>{0, 2})) << "every matching name is marked";
    // Return repeats the search: the next match.
    QTest::keyClick(bar->searchField(), Qt::Key_Return);
    EXPECT_EQ(selectedRows(designer), QList<int>{2});
    EXPECT_EQ(designer->nameMarks().highlightRow, 2);
    EXPECT_EQ(designer->nameMarks().highlightRange, (CellRange{9, 2}));
    SaveScreenshotIfAsked(main->window(), QStringLiteral("table-designer-find"));
    find(designer, "FindNext:");
    EXPECT_EQ(selectedRows(designer), QList<int>{0});
    // Find Previous from the first row starts at the last.
    find(designer, "FindPrevious:");
    EXPECT_EQ(selectedRows(designer), QList<int>{2});

    // No name holds the text: red text, no marks.
    typeInBar(bar, "XYZ");
    EXPECT_TRUE(bar->searchTextIsRed());
    EXPECT_TRUE(designer->nameMarks().highlightRows.isEmpty());
    EXPECT_EQ(designer->fielddefs().size(), 3) << "finding changes no field";
    EXPECT_FALSE(designer->isModified());
}

// A new user's bar highlights every match only when asked: typing marks the text in the name it found,
// and a text no name holds leaves no mark behind.
TEST_F(TableDesignerFind, WithHighlightAllOffTypingMarksTheFoundNameOnly)
{
    TableDesign_oracle *designer = designTable("FT");
    ASSERT_TRUE(designer);
    SearchBarController *bar = designer->searchBar();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->highlightMatchedCellsFlag()) << "the option is off for a new user";
    showBarByKey(designer);
    ASSERT_TRUE(bar->isShown());
    const struct
    {
        const char *text;
        int row;
        CellRange range;
    } cases[] = {{"id", 0, {0, 2}}, {"cust", 2, {0, 4}}, {"MER_", 2, {5, 4}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        typeInBar(bar, c.text);
        EXPECT_EQ(selectedRows(designer), QList<int>{c.row});
        EXPECT_EQ(designer->nameMarks().highlightRow, c.row);
        EXPECT_EQ(designer->nameMarks().highlightRange, c.range);
        EXPECT_TRUE(designer->nameMarks().highlightRows.isEmpty()) << "no other name is marked";
    }
    SaveScreenshotIfAsked(main->window(), QStringLiteral("table-designer-find-one-mark"));
    typeInBar(bar, "XYZ");
    EXPECT_TRUE(bar->searchTextIsRed());
    EXPECT_EQ(designer->nameMarks().highlightRow, -1) << "the last hit's mark goes";
    EXPECT_TRUE(designer->nameMarks().highlightRange.isNone());
}

TEST_F(TableDesignerFind, FindActsOnTheFieldsAndTriggersPagesOnly)
{
    TableDesign_oracle *designer = designTable("FT");
    ASSERT_TRUE(designer);
    designer->selectPage(QString::fromLatin1(TABLE_OPTION_ID));
    find(designer, "Find:");
    EXPECT_FALSE(designer->searchBar()->isShown()) << "the options page has nothing to find";

    designer->selectPage(QString::fromLatin1(TABLE_TRIGGER_ID));
    TableTriggersPage *page = designer->triggersPage();
    ASSERT_TRUE(page);
    page->triggersgrid->clearSelection();
    QCoreApplication::processEvents();
    find(designer, "Find:");
    EXPECT_FALSE(page->triggerEditorView->showFindBar()) << "no trigger selected, no body to search";
    page->triggersgrid->selectionModel()->setCurrentIndex(
        page->model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
    find(designer, "Find:");
    EXPECT_TRUE(page->triggerEditorView->showFindBar());
    EXPECT_FALSE(designer->searchBar()->isShown());
}

TEST_F(TableDesignerFind, ANewTableWithoutNamedFieldsFindsNothing)
{
    TableDesign_oracle *designer = newTable();
    ASSERT_TRUE(designer);
    designer->fieldsgrid()->endEditing();
    dismissAlerts();
    SearchBarController *bar = designer->searchBar();
    ASSERT_TRUE(bar);
    find(designer, "Find:");
    ASSERT_TRUE(bar->isShown());
    typeInBar(bar, "A");
    EXPECT_TRUE(bar->searchTextIsRed());
}

} // namespace

// A table data window opened fresh: commands that depend on the object shown and on the filter
// entries the user made, and the row header's mark of the current row.

#include "TableWindowFixture.h"

#include "grid/EditorViewers.h"
#include "grid/FilterView.h"
#include "grid/GridFormatters.h"
#include "grid/GridRules.h"
#include "grid/RowSelectionAuxController.h"
#include "mainwindow/TransferWizardOpener.h"
#include "support/GuiThreadWatched.h"

#include <QClipboard>

// A view takes no import, from the bottom bar as from the File menu: the import wizard's targets are
// tables, and the view would be lost on the way.
TEST_F(TableWindow, AViewOffersNoImport)
{
    const struct
    {
        const char *what;
        bool view;
    } cases[] = {{"a table", false}, {"a view", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = c.view ? openView("EMP_V") : openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->importButton());
        EXPECT_EQ(window->importButton()->isVisibleTo(window->bottomBarView()), !c.view);
        bool inToolbar = false;
        for (QAction *action : window->toolbar() ? window->toolbar()->actions() : QList<QAction *>())
            inToolbar = inToolbar || action->objectName() == "import";
        EXPECT_EQ(inToolbar, !c.view);
        closeWindow(window);
    }
}

// Remove All Filters is offered while the filter entries hold one, turned on or off, and clears them.
TEST_F(TableWindow, RemoveAllFiltersFollowsTheEntriesTurnedOnOrOff)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    const auto offered = [&] {
        window->validateMenus();
        return window->menuAction("RemoveAllFilters:")->isEnabled();
    };
    EXPECT_FALSE(offered()) << "no entry yet";

    const QModelIndex cell = grid->tableModel()->index(1, 1);
    grid->dbgrid()->setFocus();
    grid->dbgrid()->setCurrentIndex(cell);
    grid->dbgrid()->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->dbgrid()->indexWidget(cell));
    ASSERT_TRUE(editor);
    QMenu *menu = window->menuForFieldEditor(editor, *grid->tableColumnAt(1)->field);
    auto *filter = menu->findChild<QMenu *>("filterByValueMenu");
    ASSERT_TRUE(filter);
    QAction *include = nullptr;
    for (QAction *item : filter->actions())
        if (item->text() == Localized("filterIncludeFocusedValue"))
            include = item;
    ASSERT_TRUE(include);
    include->trigger();
    waitForLoad(window);
    EXPECT_TRUE(offered()) << "an entry filters the rows";

    FilterViewController *entries = grid->filterManager()->filterViewController();
    QTest::mouseClick(window->filterButton(), Qt::LeftButton); // the entries shown below the grid
    ASSERT_EQ(entries->entries().size(), 1);
    QCheckBox *active = entries->entries().first()->activeChk();
    ASSERT_TRUE(active->isVisible() && active->isChecked());
    QTest::mouseClick(active, Qt::LeftButton);
    waitForLoad(window);
    ASSERT_TRUE(grid->filterManager()->GetWhereString().trimmed().isEmpty()) << "the entry is off";
    EXPECT_TRUE(offered()) << "the entry turned off is still there to remove";

    window->menuAction("RemoveAllFilters:")->trigger();
    waitForLoad(window);
    EXPECT_TRUE(grid->filterManager()->GetWhereString().trimmed().isEmpty());
    EXPECT_FALSE(offered()) << "nothing left to remove";
}

// The row header draws the current row's mark on that row: the header's row lies level with the
// grid's and is as high, down the page.
TEST_F(TableWindow, TheRowHeaderMarksTheCurrentRowOnIt)
{
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    CustomTableView *view = grid->dbgrid();
    ASSERT_TRUE(grid->rowHeaderController());
    QTableView *header = grid->rowHeaderController()->rowHeader();
    ASSERT_TRUE(RunEventsUntil([&] { return header->isVisible() && header->width() > 4; }, 5000));
    for (int row : {0, 3, 7}) {
        SCOPED_TRACE(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 1)).center());
        QApplication::processEvents();
        ASSERT_EQ(grid->selectedRow(), row);
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        const QPoint gridTop = view->viewport()->mapToGlobal(cell.topLeft());
        const QRect mark = header->visualRect(header->model()->index(row, 0));
        const QPoint headerTop = header->viewport()->mapToGlobal(mark.topLeft());
        EXPECT_EQ(headerTop.y(), gridTop.y()) << "the header's row starts where the grid's does";
        EXPECT_EQ(mark.height(), cell.height());
    }
}

// Each mark the row header paints lies whole inside its row of the strip, clear of every edge (it was
// cut off at the strip's right edge), and none is drawn as the empty box of a glyph the font lacks.
TEST_F(TableWindow, TheRowHeaderPaintsEachMarkWholeInsideTheStrip)
{
    enum class Step { Select, Edit, Paste };
    const struct
    {
        const char *what;
        Step step;
        QString mark;
    } cases[] = {
        {"the current row", Step::Select, QString(QChar(0x2023))},
        {"the edited row", Step::Edit, QString(QChar(0xA024))},
        {"a pending row", Step::Paste, QStringLiteral("+")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        CustomTableView *view = grid->dbgrid();
        RowSelectionAuxController *rows = grid->rowHeaderController();
        ASSERT_TRUE(rows);
        QTableView *header = rows->rowHeader();
        ASSERT_TRUE(RunEventsUntil([&] { return header->isVisible() && header->width() > 4; }, 5000));
        QLineEdit *editor = nullptr;
        if (c.step == Step::Select) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(3, 1)).center());
        } else if (c.step == Step::Edit) {
            editor = clickAndTypeIntoCell(grid, 2, 1, "X");
            ASSERT_TRUE(editor);
        } else {
            view->setFocus();
            view->clearSelection();
            QApplication::clipboard()->setText("91\tN91\n92\tN92\n");
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(grid->state(), kGridBatchEdit);
            // Another row picked: the pasted rows wait unselected.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 1)).center());
        }
        QApplication::processEvents();
        int row = -1;
        for (int r = 0; r < view->model()->rowCount() && row < 0; ++r)
            if (rows->markForRow(r) == c.mark)
                row = r;
        ASSERT_GE(row, 0) << "a row carries the mark";
        view->scrollTo(view->model()->index(row, 0));
        QApplication::processEvents();

        const QImage painted = header->viewport()->grab().toImage();
        const QRect cell = header->visualRect(header->model()->index(row, 0));
        ASSERT_TRUE(painted.rect().contains(cell.center()));
        const QColor background = painted.pixelColor(0, cell.center().y());
        const auto inked = [&](int x, int y) {
            const QColor p = painted.pixelColor(x, y);
            return std::max({std::abs(p.red() - background.red()), std::abs(p.green() - background.green()),
                             std::abs(p.blue() - background.blue())}) > 60;
        };
        QRect ink;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (inked(x, y))
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << "the mark is painted";
        EXPECT_GT(ink.left(), 0);
        EXPECT_LT(ink.right(), painted.width() - 1) << "clear of the strip's right edge";
        EXPECT_GT(ink.top(), cell.top());
        EXPECT_LT(ink.bottom(), cell.bottom());
        // An empty box inks the whole outline of its rectangle.
        const auto edgeInked = [&](QPoint from, QPoint step, int length) {
            for (int i = 0; i < length; ++i)
                if (!inked(from.x() + i * step.x(), from.y() + i * step.y()))
                    return false;
            return true;
        };
        const bool box =
            ink.width() > 2 && ink.height() > 2 && edgeInked(ink.topLeft(), {1, 0}, ink.width()) &&
            edgeInked(ink.bottomLeft(), {1, 0}, ink.width()) &&
            edgeInked(ink.topLeft(), {0, 1}, ink.height()) && edgeInked(ink.topRight(), {0, 1}, ink.height());
        EXPECT_FALSE(box) << "a glyph, not the empty box";

        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        if (grid->state() != kGridBrowse)
            choose(window, "CancelButton:");
        closeWindow(window);
    }
}

// Showing or hiding the filter wizard redraws the grid in place: the selected row stays selected, and
// Delete Record then deletes it.
TEST_F(TableWindow, TheFilterWizardKeepsTheSelectedRowForDelete)
{
    for (const int toggles : {1, 2}) {
        SCOPED_TRACE(toggles == 1 ? "wizard shown" : "wizard shown and hidden");
        TableView *window = openByDoubleClick("EMP");
        ASSERT_NE(window, nullptr);
        SQLDatasetView *grid = window->datasetView();
        QTableView *view = grid->dbgrid();
        const QModelIndex cell = grid->tableModel()->index(1, 1);
        const QString empno = grid->tableModel()->index(1, 0).data().toString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        ASSERT_EQ(grid->selectedRow(), 1);
        ASSERT_TRUE(view->selectionModel()->isSelected(cell));
        QAction *wizard = window->menuAction("ToggleFilterWizard:");
        ASSERT_TRUE(wizard);
        for (int i = 0; i < toggles; ++i)
            wizard->trigger();
        EXPECT_EQ(window->filterShouldOn(), toggles == 1);
        EXPECT_TRUE(view->selectionModel()->isSelected(cell)) << "the row keeps its highlight";
        EXPECT_EQ(view->selectionModel()->currentIndex().row(), 1);

        ASSERT_TRUE(deleteConfirmed(grid)) << "the delete question is asked";
        EXPECT_TRUE(
            RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000));
        EXPECT_EQ(queryAsScott(QString("SELECT COUNT(*) FROM EMP WHERE EMPNO = %1").arg(empno)), "0")
            << "row " << empno.toStdString() << " deleted on the server";
        closeWindow(window);
    }
}

namespace {

// A table of a single row, and one with a server file column holding a NULL.
class TableWindowSmallTables : public TableWindow
{
protected:
    QStringList moreTables() const override
    {
        return {"CREATE TABLE ONE (ID NUMBER PRIMARY KEY, NAME VARCHAR2(10))",
                "INSERT INTO ONE VALUES (1, 'first')", "CREATE TABLE F (ID NUMBER PRIMARY KEY, B BFILE)",
                "INSERT INTO F VALUES (1, NULL)"};
    }
};

} // namespace

// In a table of one row a selected cell fills its whole column; a click on it still edits the cell,
// and Return saves the typed value.
TEST_F(TableWindowSmallTables, AClickEditsTheCellOfASingleRowTable)
{
    TableView *window = openByDoubleClick("ONE");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(grid->tableModel()->rowCount(), 1);
    QLineEdit *editor = clickAndTypeIntoCell(grid, 0, 1, "ONLY");
    ASSERT_TRUE(editor) << "a click on the selected row edits the cell";
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(
        RunEventsUntil([&] { return !grid->isThreadRunning() && grid->state() == kGridBrowse; }, 10000))
        << "the save to end";
    EXPECT_EQ(queryAsScott("SELECT NAME FROM ONE WHERE ID = 1"), "ONLY");
}

// A server file cell without a file shows the NULL mark, read from the server as on a row just added
// with the "+" button.
TEST_F(TableWindowSmallTables, AServerFileCellWithoutAFileShowsTheNullMark)
{
    TableView *window = openByDoubleClick("F");
    ASSERT_NE(window, nullptr);
    SQLDatasetView *grid = window->datasetView();
    ASSERT_EQ(grid->tableModel()->rowCount(), 1);
    QToolButton *add = grid->contentView()->findChild<QToolButton *>("add");
    ASSERT_TRUE(add && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil([&] { return grid->tableModel()->rowCount() == 2; }, 5000)) << "a row added";
    const struct
    {
        const char *what;
        int row;
    } cases[] = {{"read from the server", 0}, {"a new row", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(grid->tableModel()->index(c.row, 1).data(Qt::DisplayRole).toString(), kGridNullMark);
    }
}

// Dragging the divider between the grid and the value pane down to the window's bottom leaves the pane
// its smallest height; a drag up the grid is free to shrink.
TEST_F(TableWindow, TheValuePaneKeepsItsSmallestHeightWhenTheDividerIsDragged)
{
    InstallEditorViewers();
    const auto uninstall = qScopeGuard([] {
        for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
            SetEditorViewerFactory(kind, nullptr);
    });
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    window->ToggleTextEditor();
    SQLDatasetView *grid = window->datasetView();
    QSplitter *split = grid->splitview();
    ASSERT_TRUE(RunEventsUntil([&] { return split->count() == 2 && split->sizes().value(1) > 0; }, 5000));
    ASSERT_GT(split->height(), 4 * kEditorPaneMinHeight) << "room to drag";
    QSplitterHandle *handle = split->handle(1);
    const struct
    {
        const char *what;
        int to; // the handle's new top, in the split view
        int pane;
        int slack; // the drag's end may land a few pixels off where the mouse let go
    } cases[] = {{"past the bottom", split->height() + 40, kEditorPaneMinHeight, 8},
                 {"to the middle", split->height() / 2,
                  split->height() - split->height() / 2 - split->handleWidth(), 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The handle follows the mouse, so each point is taken in the split view's coordinates.
        const int x = handle->x() + handle->width() / 2;
        const auto at = [&](int y) { return handle->mapFromParent(QPoint(x, y + handle->height() / 2)); };
        const int from = handle->y();
        QTest::mousePress(handle, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(handle, at((from + c.to) / 2));
        QTest::mouseMove(handle, at(c.to));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at(c.to));
        // On a busy machine the pane's layout may come a few events after the release.
        RunEventsUntil(
            [&] {
                const int pane = split->sizes().value(1);
                return std::abs(pane - c.pane) <= c.slack && split->widget(1)->height() == pane;
            },
            2000);
        EXPECT_NEAR(split->sizes().value(1), c.pane, c.slack);
        EXPECT_GE(split->sizes().value(1), kEditorPaneMinHeight);
        EXPECT_EQ(split->widget(1)->height(), split->sizes().value(1));
    }
}

// The export amount dialog shows its pop-up above its OK and Cancel buttons.
TEST_F(TableWindow, TheExportAmountPopUpSitsAboveTheButtons)
{
    SetTransferWizardOpener([](const TransferWizardRequest &) { return true; });
    const auto uninstall = qScopeGuard([] { SetTransferWizardOpener(nullptr); });
    TableView *window = openByDoubleClick("EMP");
    ASSERT_NE(window, nullptr);
    bool seen = false;
    QRect popUp;
    QList<QRect> buttons;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "exportAmount" || !box->isVisible())
            return;
        seen = true;
        if (auto *amount = box->findChild<QComboBox *>("exportAmountPopUp"))
            popUp = QRect(amount->mapTo(box, QPoint(0, 0)), amount->size());
        for (QAbstractButton *button : box->buttons())
            buttons << QRect(button->mapTo(box, QPoint(0, 0)), button->size());
        box->reject();
    });
    answer.start(10);
    {
        GuiThreadWatched watched; // the page count runs on the connection's worker
        QTest::mouseClick(window->exportButton(), Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil([&] { return seen; }, 20000)) << "three pages: the amount is asked";
    }
    answer.stop();
    ASSERT_TRUE(popUp.isValid());
    ASSERT_EQ(buttons.size(), 2);
    for (const QRect &button : buttons)
        EXPECT_LE(popUp.bottom(), button.top()) << "the pop-up above the button at " << button.y();
}

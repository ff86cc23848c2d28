// The icon grid: its index arithmetic as tables, and the view on real (offscreen) widgets over a
// small fake data source.

#include "mainwindow/ListView.h"
#include "ScreenshotIfAsked.h"
#include "model/TAdmObject.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

// Each index is turned into a position and back. Index 5 in 2 rows of 4 columns gives row 5 / 4 =
// 1, column 5 % 4 = 1 by line, but column 5 / 2 = 2, row 5 % 2 = 1 by column.
TEST(IconGrid, ItemsAndPositionsMapBothWaysInBothOrders)
{
    const struct
    {
        qint64 index, rows, columns;
        bool columnMajor;
        qint64 row, column;
    } cases[] = {
        {0, 3, 3, false, 0, 0}, {4, 3, 3, false, 1, 1}, {6, 3, 3, false, 2, 0}, {5, 2, 4, false, 1, 1},
        {4, 3, 3, true, 1, 1},  {6, 3, 3, true, 0, 2},  {5, 2, 4, true, 1, 2},  {7, 4, 2, true, 3, 1},
    };
    for (const auto &c : cases) {
        // Starts at -1, which no case expects, so an output left unwritten is noticed.
        qint64 row = -1, column = -1;
        ASSERT_TRUE(GridPositionForItem(c.index, c.rows, c.columns, c.columnMajor, &row, &column)) << c.index;
        EXPECT_EQ(row, c.row) << c.index << (c.columnMajor ? " by column" : " by line");
        EXPECT_EQ(column, c.column) << c.index << (c.columnMajor ? " by column" : " by line");
        EXPECT_EQ(GridItemAtPosition(row, column, c.rows, c.columns, c.columnMajor), c.index);
    }
    qint64 row = 0, column = 0;
    // Each order is tried with a zero count along its own line: columns when filling by line, rows
    // when filling by column. No position exists then.
    EXPECT_FALSE(GridPositionForItem(1, 3, 0, false, &row, &column)) << "no columns";
    EXPECT_FALSE(GridPositionForItem(1, 0, 3, true, &row, &column)) << "no rows";
}

TEST(IconGrid, LinesHoldWhatFitsAndTheCellsAfterTheItemsAreBlank)
{
    // Three cells of 97 take 291 of the 300; a fourth would need 388.
    EXPECT_EQ(GridCellsPerLine(300, 97, 3), 3);
    EXPECT_EQ(GridCellsPerLine(40, 97, 3), 1) << "narrower than a cell: still one";
    using Cells = QList<QPair<qint64, qint64>>;
    const struct
    {
        // The number of columns when filling by line, but the number of rows when filling by
        // column.
        qint64 items, perLine;
        bool columnMajor;
        qint64 rows, columns;
        // Pairs of row and column. Seven items in a 3 by 3 grid leave cells 7 and 8 blank: (2, 1)
        // and (2, 2) by line, (1, 2) and (2, 2) by column.
        Cells blanks;
    } cases[] = {
        {7, 3, false, 3, 3, Cells{{2, 1}, {2, 2}}},
        {7, 3, true, 3, 3, Cells{{1, 2}, {2, 2}}},
        {6, 3, false, 2, 3, Cells{}},
        {5, 2, false, 3, 2, Cells{{2, 1}}},
        {1, 4, false, 1, 4, Cells{{0, 1}, {0, 2}, {0, 3}}},
        {0, 3, false, 0, 0, Cells{}},
    };
    for (const auto &c : cases) {
        qint64 rows = -1, columns = -1;
        GridShapeFor(c.items, c.perLine, c.columnMajor, &rows, &columns);
        EXPECT_EQ(rows, c.rows) << c.items << "/" << c.perLine;
        EXPECT_EQ(columns, c.columns) << c.items << "/" << c.perLine;
        // Uses the rows and columns just computed, so a wrong shape shows here as well.
        EXPECT_EQ(GridBlankCells(c.items, rows, columns, c.columnMajor), c.blanks)
            << c.items << "/" << c.perLine;
    }
}

namespace {

class IconGridView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 7; ++i) {
            items << std::make_shared<TAdmObject>();
            names << QString("item %1").arg(i);
        }
        // Without a frame and scroll bars the whole widget is room for cells, so the sizes set in
        // roomForThree give exact counts.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The callbacks read the fixture's lists at call time, so a test can change the lists and
        // then reload.
        view.numberOfItemsInListView = [this](ListView *) { return qint64(items.size()); };
        view.itemAtIndex = [this](ListView *, qint64 i) { return i < items.size() ? items[i] : nullptr; };
        view.objectValueByItem = [this](ListView *, const ListViewItem &item) {
            // An unknown item has index -1, for which value() returns an empty string instead of
            // reading out of range.
            return names.value(items.indexOf(item));
        };
        view.iconForItem = [](ListView *, const ListViewItem &) {
            return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        };
        view.doubleAction = [this] { ++doubleActions; };
        view.DeleteOutlineView = [this](ListView *) { ++deletes; };
        view.show();
        view.reloadData();
    }
    // Room for three cells along a line.
    void roomForThree(bool columnMajor)
    {
        // One spare pixel beyond three cells keeps the third from being lost at the edge and is
        // too little for a fourth.
        const QSize grid = view.gridSize();
        if (columnMajor)
            view.resize(1000, 3 * grid.height() + 1);
        else
            view.resize(3 * grid.width() + 1, 1000);
        QApplication::processEvents();
        view.reorganizeCellsIfNeeded();
    }
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Delivered directly to the view before the call returns, so keyboard focus does not
        // matter and the counters can be checked at once.
        QApplication::sendEvent(&view, &event);
    }

    QList<ListViewItem> items;
    QStringList names;
    // Declared after the lists its callbacks read, so it is destroyed before them.
    ListView view;
    int doubleActions = 0, deletes = 0;
};

} // namespace

TEST_F(IconGridView, SevenItemsThreePerLineLeaveTwoBlankCells)
{
    roomForThree(false);
    EXPECT_EQ(view.gridRows(), 3);
    EXPECT_EQ(view.gridColumns(), 3);
    EXPECT_FALSE(view.isBlankCell(2, 0));
    EXPECT_TRUE(view.isBlankCell(2, 1));
    EXPECT_TRUE(view.isBlankCell(2, 2));
    // Blank cells are entries of the model too: (2, 1) is entry 2 * 3 + 1 = 7, just past the last
    // item, and must be disabled.
    EXPECT_EQ(view.model()->index(int(view.indexOfItemAtRow(2, 1)), 0).flags() & Qt::ItemIsEnabled, 0);
    // Counts the items, neither the three grid lines nor the nine cells.
    EXPECT_EQ(view.numberOfRows(), 7);
    EXPECT_EQ(view.indexOfItemAtRow(1, 2), 5);
    SaveScreenshotIfAsked(&view, "icon-grid");

    view.setColumnMajor(true);
    roomForThree(true);
    qint64 row = -1, column = -1;
    // By column with three rows, item 4 lies in column 4 / 3 = 1 at row 4 % 3 = 1.
    ASSERT_TRUE(view.getRowColumnForItemAtIndex(&row, &column, 4));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_TRUE(view.isBlankCell(2, 2));

    view.setColumnMajor(false);
    view.resize(10, 1000);
    QApplication::processEvents();
    view.reorganizeCellsIfNeeded();
    EXPECT_EQ(view.gridColumns(), 1) << "a view narrower than a cell holds one per line";
    EXPECT_EQ(view.gridRows(), 7);
}

TEST_F(IconGridView, RowsAnswerLikeAnOutlineView)
{
    roomForThree(false);
    EXPECT_EQ(view.rowForItem(items[5]), 5);
    EXPECT_EQ(view.rowForItem(std::make_shared<TAdmObject>()), -1);
    EXPECT_EQ(view.itemAtRow(-1), nullptr);
    EXPECT_EQ(view.selectedRow(), -1);
    view.selectRow(4, false);
    // Passing true extends the selection, so row 4 stays selected.
    view.selectRow(6, true);
    EXPECT_EQ(view.numberOfSelectedRows(), 2);
    EXPECT_EQ(view.selectedRows(), (QList<qint64>{4, 6}));
    EXPECT_FALSE(view.frameOfCellAtRow(4).isNull());
    // The grid has cells 0 to 8, so 9 lies beyond even the blank ones.
    EXPECT_TRUE(view.frameOfCellAtRow(9).isNull());
    view.selectRow(-1, true);
    EXPECT_EQ(view.numberOfSelectedRows(), 2) << "extending with no row does nothing";
    // Without extending, selecting no row clears the selection.
    view.selectRow(-1, false);
    EXPECT_EQ(view.numberOfSelectedRows(), 0);

    // Holds its own reference, so the object outlives the clearing of the list.
    const ListViewItem kept = items[2];
    items.clear();
    view.reloadData();
    EXPECT_EQ(view.rowForItem(kept), -1) << "after an empty reload nothing is found";
}

TEST_F(IconGridView, ReturnSendsTheDoubleActionAndDeleteNeedsASelection)
{
    roomForThree(false);
    // Nothing is selected yet, so both keys send the double action without a selection.
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_EQ(doubleActions, 2);
    press(Qt::Key_Delete);
    EXPECT_EQ(deletes, 0) << "nothing selected";
    view.selectRow(1, false);
    press(Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
}

TEST_F(IconGridView, ARejectedRenameShowsTheUnchangedName)
{
    roomForThree(false);
    QStringList asked;
    view.setObjectValueForItemAtIndex = [&](ListView *, const QString &text, qint64 index) {
        asked << QString("%1=%2").arg(index).arg(text);
        // Refuses a name with a slash simply by leaving the list unchanged.
        if (!text.contains('/'))
            names[index] = text;
    };
    const QModelIndex cell = view.model()->index(3, 0);
    view.editRow(3);
    // Grid coordinates, not the item index: item 3 with three per line is row 3 / 3 = 1, column 0.
    EXPECT_EQ(view.editedRow(), 1);
    EXPECT_EQ(view.editedColumn(), 0);
    // Returns true even though the name is refused; the cell then reads the old name again from
    // the data source.
    ASSERT_TRUE(view.model()->setData(cell, "a/b", Qt::EditRole));
    EXPECT_EQ(cell.data().toString(), "item 3");
    // A refused name ends the edit just the same.
    EXPECT_EQ(view.editedRow(), -1);
    ASSERT_TRUE(view.model()->setData(cell, "renamed", Qt::EditRole));
    EXPECT_EQ(cell.data().toString(), "renamed");
    // Both texts reached the callback, so the view leaves the decision to the data source.
    EXPECT_EQ(asked, (QStringList{"3=a/b", "3=renamed"}));
}

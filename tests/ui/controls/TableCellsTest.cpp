/*
 * Checks table cell delegates in two ways: pure geometry functions are compared with exact
 * rectangles, and delegates are asked for size hints or clicked in a real table. ButtonTable
 * supplies that table, and its clicks go to the viewport at the place where the button is
 * expected. Whether such a click counts depends on the selection at that moment, so the order of
 * selecting and clicking matters.
 */
#include "ui/controls/TableCells.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

TEST(TableCells, ButtonEditorAndSwatchGeometryAsATable)
{
    const QRect cell(0, 0, 100, 20);
    // For a button of 16 the rectangle is 18 wide and ends one point before the cell does: 100 - 1
    // - 18 = 81. The editor stops at 77, four points before the button.
    EXPECT_EQ(TextFieldButtonRect(cell, 16), QRect(81, 0, 18, 20));
    EXPECT_EQ(TextFieldEditorRect(cell, 16), QRect(0, 0, 77, 20));
    struct Hit
    {
        int x;
        bool pressed;
    } hits[] = {{80, false}, {81, true}, {99, true}, {40, false}};
    // The button's rectangle covers x 81 to 98, yet 99 is a hit too: the last point of the cell
    // still belongs to the button. 80 lies in the gap before it and is not one.
    for (const Hit &hit : hits)
        EXPECT_EQ(TextFieldButtonHit(cell, 16, QPoint(hit.x, 10)), hit.pressed) << hit.x;

    // The frame is half a point inside the cell, so a height of 20 gives 19 and a width of 3 * 19
    // = 57. A cell of 30 has room for 29 and uses all of it.
    struct Swatch
    {
        QRectF cell, frame;
    } swatches[] = {
        {QRectF(0, 0, 100, 20), QRectF(22, 0.5, 57, 19)}, // three times its height, centred
        {QRectF(0, 0, 30, 20), QRectF(0.5, 0.5, 29, 19)}, // narrow enough as it is
        {QRectF(10, 5, 200, 10), QRectF(97, 5.5, 27, 9)}, // offset cells keep their origin
    };
    for (const Swatch &s : swatches)
        EXPECT_EQ(ColorWellFrame(s.cell), s.frame) << s.cell.width();
}

namespace {

// A shown table of three text rows whose first column has the "…" button cell.
struct ButtonTable
{
    ButtonTable()
    {
        for (int row = 0; row < 3; ++row)
            model.appendRow(new QStandardItem(QStringLiteral("value %1").arg(row)));
        view.setModel(&model);
        view.setItemDelegateForColumn(0, &cell);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        // Several rows can be selected at once, which the test needs to reach the case with no
        // single selected row.
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setColumnWidth(0, 200);
        view.resize(400, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Presses and releases the right end of a row's cell.
    void clickButtonArea(int row)
    {
        const QRect rect = view.visualRect(model.index(row, 0));
        // visualRect is in viewport coordinates, as is the click. Three points from the right end
        // falls inside the button and not on its edge.
        const QPoint point(rect.right() - 3, rect.center().y());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
    }
    QStandardItemModel model;
    QTableView view;
    TextFieldAndButtonCell cell;
};

} // namespace

TEST(TextFieldAndButtonCell, OnlyTheSingleSelectedRowHasALiveButton)
{
    ButtonTable f;
    QSignalSpy clicked(&f.cell, &TextFieldAndButtonCell::buttonClicked);
    f.view.selectRow(1);
    ASSERT_EQ(TextFieldAndButtonCell::selectedRowOfTableView(&f.view), 1);
    f.clickButtonArea(1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toModelIndex().row(), 1);

    // Another row: the click goes to the text (it selects that row), not to a button.
    f.clickButtonArea(2);
    EXPECT_EQ(clicked.count(), 1);

    // Adds row 0 to row 2, which the click before had selected. Two selected rows give -1, and
    // then no row has a live button.
    f.view.selectionModel()->select(f.model.index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(TextFieldAndButtonCell::selectedRowOfTableView(&f.view), -1);
    f.clickButtonArea(0);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ImageAndButtonCell, WithoutAnImageItIsThreeWiderThanThePlainCell)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("HR"));
    QStyleOptionViewItem option;
    option.decorationSize = QSize(16, 16);
    QStyledItemDelegate plain;
    ImageAndButtonCell cell;
    // Compared with the plain delegate and not with a fixed size, since the hint depends on the
    // font and the style.
    const QSize base = plain.sizeHint(option, model.index(0, 0));
    EXPECT_EQ(cell.sizeHint(option, model.index(0, 0)), base + QSize(3, 0));
}

// The frame runs from x 10 to 110 with 1 between cells. Widths 60 and 60 give 10 to 70, then 71 to
// 110, so the second is cut to 39. After a width of 100 the next cell would start at 111, outside
// the frame, and the list ends there. A last cell that fits keeps its own width: 40, not the 69
// left.
TEST(JigsawTextFieldsCell, SubcellsSitSideBySideAndTheLastTakesTheRest)
{
    const QRectF frame(10, 0, 100, 20);
    struct Case
    {
        const char *name;
        QList<double> widths;
        QList<QRectF> frames;
    } cases[] = {
        {"all fit, one apart", {30, 40}, {QRectF(10, 0, 30, 20), QRectF(41, 0, 40, 20)}},
        {"the last takes what is left", {60, 60}, {QRectF(10, 0, 60, 20), QRectF(71, 0, 39, 20)}},
        {"nothing left stops the drawing", {100, 5, 5}, {QRectF(10, 0, 100, 20)}},
        {"no sub-cells", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JigsawSubframes(frame, c.widths, 1.0), c.frames) << c.name;

    // Widths and the gap add up, 30 + 1 + 40 = 71, and the tallest cell sets the height.
    EXPECT_EQ(JigsawCellSize({QSizeF(30, 10), QSizeF(40, 14)}, 1.0), QSizeF(71, 14));
    EXPECT_EQ(JigsawCellSize({}, 1.0), QSizeF(0, 0));

    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("plain"));
    QStyleOptionViewItem option;
    JigsawTextFieldsCell cell;
    QStyledItemDelegate plain;
    // With no sub-cells the delegate measures the item's own text like a plain one.
    EXPECT_EQ(cell.sizeHint(option, model.index(0, 0)), plain.sizeHint(option, model.index(0, 0)));
    cell.addText(QStringLiteral("ABCDE"));
    EXPECT_TRUE(cell.hasSubcells());
    cell.removeAllText();
    EXPECT_FALSE(cell.hasSubcells());
}

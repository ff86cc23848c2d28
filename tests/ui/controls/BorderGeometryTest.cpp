/*
 * Checks the measurements of the small controls: border lines, top bar, image cells, tab segments,
 * separators, arrows and button contents. Most expectations are rectangles or positions computed
 * by functions that need no painting, so they can be checked by hand from the sizes given. Where
 * the look itself matters, the view or an image is painted and its pixels are read.
 */
#include "ui/controls/BorderView.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/PullDownButton.h"

#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

TEST(BorderViewGeometry, EdgeLinesCoverTheCentredFractionHalfAPointInside)
{
    struct Row
    {
        const char *name;
        qint64 flags;
        BorderProportions proportions;
        QList<QLineF> expected;
    };
    const QSizeF size(200, 100);
    BorderProportions half;
    // Each proportion is the fraction of its edge that is drawn, centred; the default {} in the
    // rows below draws whole edges.
    half.minX = half.minY = half.maxX = half.maxY = 0.5f;
    const Row rows[] = {
        {"no edge", 0, {}, {}},
        {"whole left edge", BorderLeft, {}, {QLineF(0.5, 0, 0.5, 100)}},
        {"middle half of the bottom", BorderBottom, half, {QLineF(50, 99.5, 150, 99.5)}},
        {"middle half of the right", BorderRight, half, {QLineF(199.5, 25, 199.5, 75)}},
        {"top and left in order",
         BorderTop | BorderLeft,
         {},
         {QLineF(0.5, 0, 0.5, 100), QLineF(0, 0.5, 200, 0.5)}},
    };
    // Half of the 200-wide bottom edge leaves 50 at each end, so the line runs from 50 to 150, at
    // y = 100 - 0.5. Left comes before top in the result, whatever the order in which the flags
    // were joined.
    for (const Row &row : rows)
        EXPECT_EQ(BorderViewEdgeLines(row.flags, row.proportions, size), row.expected) << row.name;
}

TEST(BorderViewGeometry, ProportionEdgeNumbersOutsideOneToThreeSetTheLeftEdge)
{
    struct Row
    {
        quint64 edge;
        // A pointer to member lets each row name the field that its edge number must change.
        float BorderProportions::*field;
    };
    const Row rows[] = {{0, &BorderProportions::minX},
                        {1, &BorderProportions::minY},
                        {2, &BorderProportions::maxX},
                        {3, &BorderProportions::maxY},
                        {7, &BorderProportions::minX}};
    // 1, 2 and 3 each have a field of their own; 0 and a number out of range such as 7 both set
    // minX.
    for (const Row &row : rows) {
        BorderView view;
        view.setBorderProportion(0.25, row.edge);
        EXPECT_FLOAT_EQ(view.borderProportion().*row.field, 0.25f) << row.edge;
    }
}

TEST(TopBar, IsAlwaysTwentyEightHighAndLaysOutOnlyWhenAsked)
{
    TopBar bar;
    bar.resize(300, 80);
    EXPECT_EQ(bar.height(), 28);
    TopBarButton *first = bar.addButton();
    TopBarButton *second = bar.addButton();
    TopBarButton *hidden = bar.addButton();
    hidden->hide();
    // All buttons stay at x = 0 until tile() runs, so a caller that adds buttons must lay the bar
    // out itself.
    EXPECT_EQ(second->x(), 0) << "addButton does not lay the bar out";
    bar.tile();
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(second->x(), 32) << "hidden buttons take no room";
    bar.setButtonAlignment(1);
    // Changing the alignment lays the bar out again without tile(). Two visible buttons of 32 take
    // 64, so the first starts at 118.
    EXPECT_EQ(first->x(), (300 - 64) / 2);
}

TEST(TopBar, ButtonPositions)
{
    EXPECT_EQ(TopBarButtonPositions({32, 32}, 0, 300), (QList<int>{0, 32}));
    // The buttons take 65, and (300 - 65) / 2 = 117.5 is cut to 117; the second follows at 117 +
    // 32 = 149. When they are wider than the bar the start is held at 0 instead of going negative.
    EXPECT_EQ(TopBarButtonPositions({32, 33}, 1, 300), (QList<int>{117, 149}));
    EXPECT_EQ(TopBarButtonPositions({200, 200}, 1, 300), (QList<int>{0, 200})) << "wider than the bar";
}

TEST(DrawBorder, EdgesShrinkTheRectangleAndTheBottomIsDarker)
{
    const QRectF rect(10, 20, 100, 50);
    QRectF inner;
    EXPECT_TRUE(BorderEdgeLines(rect, 0, false, &inner).isEmpty());
    EXPECT_EQ(inner, rect);
    // With a null painter the call just returns the inner rectangle. Bits 16 and 32 name no edge,
    // so nothing is taken off; 15 sets all four edge bits and takes 1 from each side.
    EXPECT_EQ(DrawBorder(nullptr, rect, 16 | 32), rect) << "only other bits";
    EXPECT_EQ(DrawBorder(nullptr, rect, 15), rect.adjusted(1, 1, -1, -1));

    const QList<BorderEdgeLine> lines = BorderEdgeLines(rect, 15, false, &inner);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].line, QRectF(10, 20, 1, 50)) << "left first, full height";
    // The left line has already used up x = 10, so the top line starts at 11 and is 99 wide; the
    // corner is not drawn twice.
    EXPECT_EQ(lines[1].line, QRectF(11, 20, 99, 1)) << "top of what is left";
    EXPECT_DOUBLE_EQ(lines[2].grey, 142.0 / 255);
    EXPECT_DOUBLE_EQ(BorderEdgeLines(rect, 15, true, &inner)[2].grey, 190.0 / 255)
        << "divider border is even";
}

TEST(ImageAndTextCell, WidensByTheImageAndItsMargins)
{
    // An invalid size counts as width 0, so the margins of 13 remain; a 16-point image gives 16 +
    // 13 = 29.
    EXPECT_EQ(KRVImageAndTextCell::extraCellWidth(QSize()), 13);
    EXPECT_EQ(KRVImageAndTextCell::extraCellWidth(QSize(16, 16)), 29);
    // The image starts 3 from the left and is centred in height: 10 + (21 - 16) / 2 = 12.5,
    // rounded up to 13.
    EXPECT_EQ(KRVImageAndTextCell::imageFrameForCellFrame(QRect(0, 10, 100, 21), QSize(16, 16)),
              QRect(3, 13, 16, 16));
    EXPECT_TRUE(KRVImageAndTextCell::imageFrameForCellFrame(QRect(0, 0, 100, 20), QSize()).isNull());

    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("orders")));
    QTreeView view;
    view.setModel(&model);
    KRVImageAndTextCell cell;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.decorationSize = QSize(16, 16);
    // Measured before the icon is set, with the same option and text, so the later difference is
    // the icon alone: 29 - 13 = 16.
    const int plain = cell.sizeHint(option, model.index(0, 0)).width();
    model.item(0)->setIcon(QIcon(QPixmap(16, 16)));
    EXPECT_EQ(cell.sizeHint(option, model.index(0, 0)).width() - plain, 16) << "the icon adds its width";
}

TEST(TabView, SegmentsFollowThePages)
{
    KRVTabView tabs;
    tabs.addTabViewItem(new QWidget, QStringLiteral("Result"));
    tabs.addTabViewItem(new QWidget, QStringLiteral("Message"));
    tabs.refreshTabControl(); // no control: nothing happens
    K11SegmentedControl control;
    tabs.setTabControl(&control);
    tabs.setCurrentIndex(1);
    tabs.refreshTabControl();
    EXPECT_EQ(control.segmentCount(), 2);
    EXPECT_EQ(control.labelForSegment(0), QStringLiteral("Result"));
    EXPECT_EQ(control.toolTipForSegment(1), QStringLiteral("Message"));
    EXPECT_EQ(control.selectedSegment(), 1);
    // Emitted by hand in place of a click; the page must follow the segment.
    emit control.segmentActivated(0);
    EXPECT_EQ(tabs.currentIndex(), 0);

    // A delegate that refuses the page: the page and its marked segment stay.
    struct Refusing : KRVTabViewDelegate
    {
        bool tabViewShouldSelectTabViewItem(KRVTabView *, int) override { return false; }
    } refusing;
    tabs.setDelegate(&refusing);
    // Marks segment 1 first, as a click would, so the check that 0 is selected afterwards shows
    // that the refusal puts the mark back.
    control.setSelectedSegment(1);
    emit control.segmentActivated(1);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(control.selectedSegment(), 0);
    // The delegate is a local declared after the tab view and is destroyed before it, so the
    // pointer is cleared first.
    tabs.setDelegate(nullptr);
}

TEST(SeparatorRows, TopLineIsWholeAndBottomLineInset)
{
    KRVSeparatorContainingTableRowView row;
    EXPECT_TRUE(row.separatorRects(QSizeF(100, 20)).isEmpty());
    row.setDrawTopSeparator(true);
    row.setDrawBottomSeparator(true);
    // The top line spans the full width. The bottom one lies in the last row, y = 19, and leaves 5
    // at each end: 100 - 10 = 90.
    EXPECT_EQ(row.separatorRects(QSizeF(100, 20)),
              (QList<QRectF>{QRectF(0, 0, 100, 1), QRectF(5, 19, 90, 1)}));
}

TEST(PullDownArrow, ToolbarImageHoldsTheArrowRightOfTheImage)
{
    // The arrow's width is added to the image's, 16 + 7 = 23, and the height stays that of the
    // image.
    EXPECT_EQ(ToolbarImageWithArrowSize(QSize(16, 16), QSize(7, 5)), QSize(23, 16));
    // The arrow starts where the image ends, at y = 16 - 5 - 1 = 10.
    EXPECT_EQ(ToolbarArrowRect(QSize(16, 16), QSize(7, 5)), QRect(16, 10, 7, 5))
        << "1 point above the bottom";
    EXPECT_EQ(ToolbarArrowRect(QSize(16, 3), QSize(7, 5)).height(), 3) << "never taller than the image";
}

TEST(SegmentedControl, LayoutSeparatorsAndOpacity)
{
    struct Row
    {
        const char *name;
        QList<SegmentSpec> segments;
        int selected;
        QList<int> xs;
        QList<double> opacities;
    };
    const Row rows[] = {
        {"three 30-point segments, middle selected",
         {{30, 16, true, true}, {30, 16, true, true}, {30, 16, true, true}},
         1,
         {0, 30, 60},
         {0.7, 1.0, 0.7}},
        {"disabled segment dimmer", {{30, 16, true, false}, {30, 16, true, true}}, 1, {0, 30}, {0.3, 1.0}},
        {"width from the image, no image is 20",
         {{0, 16, true, true}, {50, 0, false, true}, {0, 10, true, true}},
         -1,
         {0, 36, 56},
         {0.7, 0.7, 0.7}},
    };
    // In the last row a width of 0 is replaced by the image's 16 plus 20, so the next segment
    // starts at 36. The segment without an image takes 20 in spite of its given 50, which puts the
    // third at 56. A selection of -1 marks none.
    for (const Row &row : rows) {
        const QList<SegmentPlacement> placed = K11SegmentLayout(row.segments, row.selected);
        // Fatal on a mismatch, because the loop below indexes the expected lists by the result's
        // size.
        ASSERT_EQ(placed.size(), row.xs.size()) << row.name;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].x, row.xs[i]) << row.name << " segment " << i;
            // The selected segment is fully opaque, an enabled one has 0.7 and a disabled one 0.3.
            EXPECT_DOUBLE_EQ(placed[i].opacity, row.opacities[i]) << row.name << " segment " << i;
            EXPECT_EQ(placed[i].separatorBefore, i > 0) << row.name;
        }
    }
    PullDownSegmentedControl pullDown;
    pullDown.setSegmentCount(1);
    // An index out of range answers false, also when no segment was ever marked as disabled.
    EXPECT_FALSE(pullDown.isEnabledForSegment(-1));
    EXPECT_TRUE(pullDown.isEnabledForSegment(0));
}

TEST(BorderViewGeometry, ATextureAtNoOpacityLeavesThePaintingAlone)
{
    // The run at 1.0 shows that the texture does paint; without it a function that draws nothing
    // would pass.
    for (const double alpha : {0.0, 1.0}) {
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(QColor(10, 200, 30));
        const QImage before = canvas;
        {
            // The painter ends with this block, so painting on the canvas is finished before the
            // images are compared.
            QPainter painter(&canvas);
            drawSeamlessTexture(alpha, painter, QRectF(0, 0, 40, 40));
        }
        EXPECT_EQ(canvas == before, alpha == 0.0) << alpha;
    }
}

TEST(BorderViewGeometry, AFocusedRoundedViewHasTheWiderBlueStroke)
{
    struct Row
    {
        bool focused;
        bool blue;
        int widestRows;
    } rows[] = {{true, true, 3}, {false, false, 1}};
    for (const Row &row : rows) {
        RoundedGradientView view;
        view.setRadius(4);
        view.setIsFocused(row.focused);
        view.resize(60, 30);
        const QImage image = view.grab().toImage();
        // Down the middle of the top edge: the stroke's rows, then the white inside.
        int stroked = 0;
        QColor darkest(Qt::white);
        // Column 30 is the middle of the 60-wide view, away from the rounded corners. Rows that
        // are neither white nor fully transparent count as stroke.
        for (int y = 0; y < 5; ++y) {
            const QColor c = image.pixelColor(30, y);
            if (c != QColor(Qt::white) && c.alpha() > 0) {
                ++stroked;
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        }
        // A range rather than one number: the focused stroke may cover 2 or 3 rows, the plain one
        // exactly 1.
        EXPECT_GE(stroked, row.focused ? 2 : 1) << row.focused;
        EXPECT_LE(stroked, row.widestRows) << row.focused;
        // Blue must exceed red by more than 60 to count as a blue stroke; a grey has them about
        // equal.
        EXPECT_EQ(darkest.blue() - darkest.red() > 60, row.blue) << darkest.name().toStdString();
        EXPECT_EQ(image.pixelColor(30, 15), QColor(Qt::white)) << row.focused;
    }
}

TEST(BorderViewGeometry, AButtonContentViewPlacesImageTitleAndSubtitle)
{
    ButtonContentView view;
    view.resize(300, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The labels come in the order of the view's child list, so the indexes below rest on image,
    // title and subtitle being added in that order.
    const QList<QLabel *> labels = view.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 3);
    // Image at the left bottom, the title at the top beside it, the subtitle below the title.
    EXPECT_EQ(labels[0]->geometry(), QRect(20, 40, 50, 50));
    // The title starts 10 right of the image, 20 + 50 + 10 = 80. Subtitle and image both end at y
    // = 90, as 30 + 60 and 40 + 50.
    EXPECT_EQ(labels[1]->geometry(), QRect(80, 10, 165, 17));
    EXPECT_EQ(labels[2]->geometry(), QRect(80, 30, 165, 60));
    EXPECT_TRUE(labels[1]->font().bold());
    EXPECT_TRUE(labels[2]->wordWrap());
}

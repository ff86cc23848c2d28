/*
 * Checks a bar of coloured segments and its legend, first through free functions that turn items
 * into segments, rectangles, an outline and column widths, then through the whole box. The
 * functions need no widget, so their results are compared as plain numbers. The box test follows
 * one widget from no list, through an empty list, to four items laid out in columns and then in
 * single lines. Its steps build on each other, so their order matters.
 */
#include "ui/controls/KRVPercentageBarBox.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Label and extra text may be left out, since the segment tests need just a colour and a
// proportion.
KRVPercentageBarColorItem Item(const QColor &color, double proportion, const QString &label = {},
                               const QString &extra = {})
{
    return KRVPercentageBarColorItem::itemWithColor(color, proportion, label, extra);
}

} // namespace

TEST(KRVPercentageBar, SegmentsFillFromTheLeftInItemOrder)
{
    const QList<KRVPercentageBarColorItem> four = {Item(Qt::red, 0.1), Item(Qt::green, 0.2),
                                                   Item(Qt::blue, 0.05), Item(Qt::yellow, 0.05)};
    // On a width of 200 the proportions give widths 20, 40, 10 and 10, and each segment starts
    // where the one before ends: 0, 20, 60, 70.
    const QList<QRectF> rects = KRVPercentageBarSegmentRects(KRVPercentageBarSegments(four), QSizeF(200, 20));
    ASSERT_EQ(rects.size(), 4);
    const double lefts[] = {0, 20, 60, 70}, widths[] = {20, 40, 10, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rects[i].x(), lefts[i], 1e-4) << i;
        EXPECT_NEAR(rects[i].width(), widths[i], 1e-4) << i;
    }
    // Two items of one colour each keep their own proportion.
    const QList<KRVPercentageBarSegment> same =
        KRVPercentageBarSegments({Item(Qt::red, 0.3), Item(Qt::red, 0.1)});
    ASSERT_EQ(same.size(), 2);
    EXPECT_FLOAT_EQ(same[0].proportion, 0.3f);
    EXPECT_FLOAT_EQ(same[1].proportion, 0.1f);
    // Not clamped: past the end is left to the outline's clip.
    const QList<QRectF> over = KRVPercentageBarSegmentRects(
        KRVPercentageBarSegments({Item(Qt::red, 0.8), Item(Qt::blue, 0.5)}), QSizeF(100, 20));
    // The first segment ends at 80 and the second adds 50, so its right edge is 130 on a bar of
    // 100.
    EXPECT_NEAR(over[1].right(), 130, 1e-4);
}

TEST(KRVPercentageBar, OutlineOnHalfPointsInsideTheWholeFrame)
{
    // A fraction in the frame is dropped before the inset: 100.7 becomes 100, and half a point off
    // each side leaves 0.5 to 99.5. A line one point wide centred on half points covers whole
    // pixels and stays sharp.
    struct Case
    {
        QSizeF frame;
        QRectF want;
    } cases[] = {{QSizeF(100.7, 20), QRectF(QPointF(0.5, 0.5), QPointF(99.5, 19.5))},
                 {QSizeF(50, 20.9), QRectF(QPointF(0.5, 0.5), QPointF(49.5, 19.5))}};
    for (const Case &c : cases)
        EXPECT_EQ(KRVPercentageBarOutlineRect(c.frame), c.want) << c.frame.width();
}

TEST(KRVPercentageBar, LegendColumnsFollowTheirLongerTexts)
{
    // Each column counts the longer of its two texts. Lengths 10, 20 and 10 make 40, so a width of
    // 400 gives 100, 200 and 100. Lengths 10 and 0 do not give 400 and 0: the empty entry still
    // gets a column, as wide as its neighbour.
    struct Case
    {
        const char *name;
        QList<KRVPercentageBarColorItem> items;
        QList<double> want;
    } cases[] = {
        {"10, 20, 10 give 1:2:1",
         {Item(Qt::red, 0, QString(10, 'a'), QStringLiteral("3")),
          Item(Qt::green, 0, QStringLiteral("b"), QString(20, 'b')),
          Item(Qt::blue, 0, QString(10, 'c'), QString())},
         {100, 200, 100}},
        {"an empty next entry makes this one as wide",
         {Item(Qt::red, 0, QString(10, 'a')), Item(Qt::green, 0)},
         {200, 200}},
    };
    for (const Case &c : cases) {
        const QList<double> got = KRVPercentageBarLegendWidths(c.items, 400);
        // A wrong count must stop the test here, because the loop indexes both lists.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.name << " column " << i;
    }
    // The ends of the range: no items give no columns, and a single item takes the whole width.
    EXPECT_TRUE(KRVPercentageBarLegendWidths({}, 400).isEmpty());
    EXPECT_EQ(KRVPercentageBarLegendWidths({Item(Qt::red, 0.5, QStringLiteral("one"))}, 400),
              QList<double>{400});
}

TEST(KRVPercentageBarBox, ItemsRebuildTheBarAndLegend)
{
    KRVPercentageBarBox box;
    box.resize(420, 110);
    EXPECT_FALSE(box.bar()->isEnabled()) << "disabled until the first list";
    // A missing list and an empty one differ: nullopt leaves the bar disabled, while the empty
    // list below enables it.
    box.setItems(std::nullopt);
    EXPECT_FALSE(box.bar()->isEnabled());
    EXPECT_TRUE(box.legendEntries().isEmpty());
    box.setItems(QList<KRVPercentageBarColorItem>{});
    EXPECT_TRUE(box.bar()->isEnabled()) << "an empty list enables the bar with no segments";
    EXPECT_TRUE(box.bar()->segments().isEmpty());

    const QList<KRVPercentageBarColorItem> four = {
        Item(Qt::red, 0.1, QStringLiteral("Connections"), QStringLiteral("12")),
        Item(Qt::green, 0.2, QStringLiteral("Queries"), QStringLiteral("40")),
        Item(Qt::blue, 0.05, QStringLiteral("Models"), QStringLiteral("3")),
        Item(Qt::yellow, 0.05, QStringLiteral("Groups"), QStringLiteral("1"))};
    box.setItems(four);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QList<KRVPercentageBarLabel *> entries = box.legendEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[1]->string(), QStringLiteral("Queries"));
    EXPECT_FALSE(entries[0]->isInOneLine());
    EXPECT_EQ(entries[0]->height(), 32);
    // QRect::right() is left + width - 1, so 1 is added to get the true edge.
    EXPECT_EQ(entries[3]->geometry().right() + 1, box.labelListView()->width())
        << "the columns fill the width";
    // Painted: the first 10 per cent red, past 40 per cent the bar shows through.
    const QImage bar = box.bar()->grab().toImage();
    // The proportions add up to 0.4. A sample at 5 per cent falls in the red tenth, and one at 70
    // per cent falls well past the last, yellow segment.
    EXPECT_EQ(bar.pixelColor(int(bar.width() * 0.05), 10), QColor(Qt::red));
    EXPECT_NE(bar.pixelColor(int(bar.width() * 0.7), 10), QColor(Qt::yellow));

    // The same items are now laid out one to a line. Entries are fetched anew from the box, since
    // the list above holds those of the first layout. The third starts at 32, below the first two.
    box.setItems(four, true);
    ASSERT_EQ(box.legendEntries().size(), 4);
    EXPECT_TRUE(box.legendEntries()[0]->isInOneLine());
    EXPECT_EQ(box.legendEntries()[2]->geometry().y(), 32);
    box.quotaLabel()->setText(QStringLiteral("40 % used"));
}

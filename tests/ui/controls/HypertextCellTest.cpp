#include "ui/controls/HypertextCell.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// "name" [= ] "'HR'" [AND], with "= " and "'HR'" split into two equal runs.
HypertextLine FilterRule()
{
    HypertextLine line = AttributedStringWithAction(1, {}, QStringLiteral("name"));
    line += AttributedStringWithPlainText(QStringLiteral(" "));
    line += AttributedStringWithAction(2, {}, QStringLiteral("= "));
    line += AttributedStringWithAction(2, {}, QStringLiteral("'HR'"));
    line += AttributedStringWithPlainText(QStringLiteral(" "));
    line += AttributedStringWithAction(0, {}, QStringLiteral("AND"));
    return line;
}

} // namespace

TEST(HypertextCell, ButtonsAreRunsOfEqualAttributesMeasuredWithTheCellFont)
{
    QFont font;
    const QFontMetricsF metrics(font);
    const QRectF textRect(2, 2, 300, 16);
    const HypertextButtonMap map = BuildHypertextButtonMap(FilterRule(), font, textRect);
    ASSERT_EQ(map.buttonFrames.size(), 3);
    EXPECT_EQ(map.plainText, QStringLiteral("name = 'HR' AND"));
    EXPECT_EQ(map.characterRanges, (QList<QPair<int, int>>{{0, 4}, {5, 6}, {12, 3}}));
    EXPECT_EQ(map.buttonActions, (QList<int>{1, 2, 0}));
    EXPECT_DOUBLE_EQ(map.buttonFrames[1].x(), 2 + metrics.horizontalAdvance(QStringLiteral("name ")));
    EXPECT_DOUBLE_EQ(map.buttonFrames[1].width(), metrics.horizontalAdvance(QStringLiteral("= 'HR'")));
    EXPECT_DOUBLE_EQ(map.buttonFrames[0].height(), metrics.capHeight() + metrics.descent());
    EXPECT_TRUE(BuildHypertextButtonMap(AttributedStringWithPlainText("plain"), font, textRect)
                    .buttonFrames.isEmpty());
}

TEST(HypertextCell, HalvingHitTestAsATable)
{
    const QList<QRectF> frames = {QRectF(0, 0, 10, 10), QRectF(20, 0, 10, 10), QRectF(40, 0, 10, 10)};
    struct Case
    {
        QPointF at;
        int index;
    } cases[] = {
        {{5, 5}, 0},    {{25, 5}, 1},  {{45, 5}, 2}, {{15, 5}, -1}, // a gap between buttons
        {{25, 20}, -1},                                             // below a button
        {{60, 5}, -1},  {{-1, 5}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IndexOfButtonFrameAtLocation(frames, c.at), c.index) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(IndexOfButtonFrameAtLocation({}, QPointF(1, 1)), -1);
}

TEST(HypertextCell, OnlyThePressedButtonLightsWhileAPressIsTracked)
{
    HypertextTracking tracking;
    ASSERT_TRUE(tracking.mouseEntered(0));
    tracking.pressed = 0;
    EXPECT_FALSE(tracking.mouseEntered(1)); // another button stays dark
    EXPECT_EQ(tracking.lit, 0);
    EXPECT_TRUE(tracking.mouseEntered(-1)); // off onto plain text: unlit
    EXPECT_EQ(tracking.lit, -1);
    EXPECT_TRUE(tracking.mouseEntered(0));
    EXPECT_FALSE(tracking.mouseEntered(0));
}

TEST(HypertextCell, ADragReportsUnlessItTurnsDownwards)
{
    struct Case
    {
        const char *name;
        QList<QPointF> moves;
        std::optional<QPointF> start;
    } cases[] = {
        {"40 right and 3 down", {{40, 3}}, QPointF(0, 0)},
        {"4 down and 10 right restarts from the next point", {{10, 4}, {30, 4}}, QPointF(30, 4)},
        {"1 down never cancels", {{2, 1}}, QPointF(0, 0)},
        {"cancelled at the last move", {{0, 5}}, std::nullopt},
    };
    for (const Case &c : cases) {
        HypertextDragTracker drag;
        drag.begin(QPointF(0, 0));
        for (const QPointF &point : c.moves)
            drag.move(point);
        EXPECT_EQ(drag.start, c.start) << c.name;
    }
}

TEST(HypertextCell, AClickOnAButtonReportsTheRowActuallyClicked)
{
    QStandardItemModel model(3, 1);
    for (int row = 0; row < 3; ++row) {
        HypertextLine line = AttributedStringWithAction(7, {}, QStringLiteral("field%1").arg(row));
        model.setData(model.index(row, 0), QVariant::fromValue(line), HypertextRole);
    }
    QTableView view;
    view.setModel(&model);
    DragTrackerHypertextCell cell;
    view.setItemDelegate(&cell);
    view.setColumnWidth(0, 300);
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicked(&cell, &HypertextCell::clickedOnText);
    QSignalSpy actions(&cell, &HypertextCell::actionTriggered);
    QSignalSpy drags(&cell, &DragTrackerHypertextCell::draggingStopped);

    const QRect row1 = view.visualRect(model.index(1, 0));
    const QPoint onButton(row1.x() + 6, row1.y() + 2 + int(QFontMetricsF(view.font()).capHeight() / 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(clicked[0][1].toString(), QStringLiteral("field1"));
    EXPECT_EQ(clicked[0][3].toInt(), 0);
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions[0][0].toInt(), 7);

    // Off the buttons: a horizontal drag is reported, nothing is clicked.
    const QPoint off(row1.x() + 250, row1.center().y());
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, off);
    QTest::mouseMove(view.viewport(), off + QPoint(40, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, off + QPoint(40, 0));
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_EQ(drags.count(), 1);
    EXPECT_EQ(drags[0][1].toPointF(), QPointF(off));
}

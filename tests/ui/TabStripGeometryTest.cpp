/*
 * Checks the pure arithmetic of the tab strip with tables of numbers, without creating a widget.
 * The functions under test cover cell width, scroll target and steps, edge shadow and drag
 * threshold. Widths of 230 and 170 and a visible part of 968 recur in the widget tests of the
 * strip, so a change to them shows up in both places.
 */
#include "ui/tabstrip/TBXTabStripGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(TabStripCellWidth, OptimumShareOrMinimum)
{
    struct Row
    {
        double available;
        int cells;
        double expected;
    };
    // Shares are rounded down to whole points: 919 / 4 is 229.75 and gives 229, 999.9 / 5 gives
    // 199. No cells at all gives the optimum width rather than a division by zero.
    const Row rows[] = {
        {1000, 4, 230},  // 920 fit
        {1000, 5, 200},  // 1150 do not: an equal share
        {1000, 10, 170}, // the share (100) is below the minimum
        {1000, 6, 170},  // floor(166.67) below the minimum
        {920, 4, 230},   // exactly fitting is not shrinking
        {919, 4, 229},   {1000, 0, 230}, {999.9, 5, 199},
    };
    for (const Row &row : rows)
        EXPECT_EQ(TabStripCellWidth(row.available, row.cells), row.expected)
            << row.available << " / " << row.cells;
}

TEST(TabStripScroll, TargetDistanceAndSteps)
{
    struct Row
    {
        const char *name;
        QRectF cell;
        QRectF visible;
        std::optional<double> target;
        double distance;
    };
    // A cell hidden at the right aims at its right edge minus the visible width, 850 + 200 - 968 =
    // 82; one hidden at the left aims at its own x. The distance is unsigned: from 250 back to 170
    // is 80.
    const Row rows[] = {
        {"half hidden at the right: right edges meet", {850, 0, 200, 24}, {0, 0, 968, 24}, 82, 82},
        {"half hidden at the left: left edges meet", {170, 0, 170, 24}, {250, 0, 968, 24}, 170, 80},
        {"far to the right", {3230, 0, 170, 24}, {0, 0, 968, 24}, 2432, 2432},
        {"fully visible", {170, 0, 170, 24}, {0, 0, 968, 24}, std::nullopt, 0},
        {"touching both edges", {0, 0, 968, 24}, {0, 0, 968, 24}, std::nullopt, 0},
    };
    for (const Row &row : rows) {
        const std::optional<TabStripScroll> scroll = TabStripScrollToCell(row.cell, row.visible);
        // Fatal, because the comparisons below dereference both optionals.
        ASSERT_EQ(scroll.has_value(), row.target.has_value()) << row.name;
        if (scroll) {
            EXPECT_DOUBLE_EQ(scroll->target, *row.target) << row.name;
            EXPECT_DOUBLE_EQ(scroll->distance, row.distance) << row.name;
        }
    }
    struct StepRow
    {
        double distance;
        double increment;
    };
    // The increment is a tenth of the distance but at least 10, so 2432 gives 243.2 while 40 and 5
    // both give 10.
    for (const StepRow &row : {StepRow{2432, 243.2}, StepRow{100, 10}, StepRow{40, 10}, StepRow{5, 10}})
        EXPECT_DOUBLE_EQ(TabStripScrollIncrement(row.distance), row.increment) << row.distance;

    struct MoveRow
    {
        double x, target, increment, expected;
    };
    // The increment is positive in both directions, and a step never passes its target: 95 + 10
    // stops at 100, 20 - 30 stops at 0.
    const MoveRow moves[] = {
        {0, 100, 10, 10}, {95, 100, 10, 100}, {100, 0, 30, 70}, {20, 0, 30, 0}, {50, 50, 10, 50}};
    for (const MoveRow &move : moves)
        EXPECT_DOUBLE_EQ(TabStripScrollStep(move.x, move.target, move.increment), move.expected)
            << move.x << "->" << move.target;
    // A scroll of 1000 points takes ten steps; one of 30 points three.
    for (const auto &[distance, steps] : {std::pair{1000.0, 10}, std::pair{30.0, 3}}) {
        double x = 0;
        int taken = 0;
        // The exact comparison ends only because the last step lands on the target itself.
        while (x != distance) {
            // The increment comes from the full distance, not from what remains, so the steps stay
            // equal; taken from the remainder they would shrink and the count would grow.
            x = TabStripScrollStep(x, distance, TabStripScrollIncrement(distance));
            ++taken;
        }
        EXPECT_EQ(taken, steps) << distance;
    }
}

TEST(TabStripEdgeShadow, FadesInUntilOneMinimumWidthIsHidden)
{
    struct Row
    {
        double hidden;
        double alpha;
    };
    // Alpha grows as 0.8 * hidden / 170 and stops at 0.8: 85 gives 0.4, and 500 gives no more than
    // 170 does.
    for (const Row &row : {Row{0, 0}, Row{85, 0.4}, Row{170, 0.8}, Row{500, 0.8}, Row{17, 0.08}})
        EXPECT_NEAR(TabStripEdgeShadowAlpha(row.hidden), row.alpha, 1e-9) << row.hidden;
}

TEST(TabStripDragThreshold, TenPointsStartADrag)
{
    struct Row
    {
        QPointF to;
        bool starts;
    };
    const QPointF from(100, 10);
    // The straight-line distance counts, and exactly 10 is enough: (6, 7) is about 9.2 and starts
    // nothing, (6, 8) is 10 and does. Moving left counts as well.
    for (const Row &row : {Row{{109, 10}, false}, Row{{110, 10}, true}, Row{{106, 17}, false},
                           Row{{106, 18}, true}, Row{{100, 10}, false}, Row{{90, 10}, true}})
        EXPECT_EQ(TabStripDragThresholdReached(from, row.to), row.starts) << row.to.x() << "," << row.to.y();
}

} // namespace

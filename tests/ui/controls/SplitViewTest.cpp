/*
 * Checks split views on real shown widgets, and checks the plain functions that size panes on
 * numbers alone. TwoPanes gives a known start of 200 and 600 points, and WaitForAnimation lets an
 * animated change end before sizes are read. Whether a pane counts as collapsed can be asked
 * straight after the call, while widths and visibility are read after the wait. A pane that was
 * removed or replaced has no parent until it is placed again.
 */
#include "ui/controls/MySplitView.h"
#include "ui/controls/ThinSplitView.h"

#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns at once when nothing is moving, because waiting for a signal that has already fired
// would use up the 2000 ms and fail. A failed ASSERT here leaves this helper, not the test that
// called it.
void WaitForAnimation(MySplitView &split)
{
    if (!split.isAnimating())
        return;
    QSignalSpy finished(&split, &MySplitView::animationFinished);
    ASSERT_TRUE(finished.wait(2000));
}

// A shown two-pane split of 800 points with a divider of 8.
struct TwoPanes
{
    TwoPanes()
    {
        split.addWidget(left);
        split.addWidget(right);
        // 808 is 200 + 8 + 600, so the sizes set below fit without being rescaled.
        split.resize(808, 300);
        split.show();
        // EXPECT and not ASSERT: ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&split));
        split.setSizes({200, 600});
    }
    MySplitView split;
    QWidget *left = new QWidget;
    QWidget *right = new QWidget;
};

} // namespace

TEST(MySplitView, CollapseThenRevealRestoresBothPanes)
{
    for (bool animate : {false, true}) {
        TwoPanes f;
        f.split.collapseSubview(f.left, animate);
        // Read before the wait: the state changes with the call, even while the pane is still
        // moving.
        EXPECT_TRUE(f.split.isSubviewCollapsed(f.left)) << "collapsed at once, animate " << animate;
        WaitForAnimation(f.split);
        EXPECT_TRUE(f.left->isHidden());
        // The splitter lays out its visible panes on its next pass.
        RunEventsUntil([&] { return f.right->width() == 808; }, 10000);
        EXPECT_EQ(f.right->width(), 808) << "the other pane takes the collapsed one's place";
        f.split.collapseSubview(f.left, animate); // already collapsed: nothing
        // The second collapse must not store the pane's size again, or the 200 needed by the
        // reveal would be lost.
        EXPECT_EQ(f.split.keptSize(f.left), 200);

        f.split.revealSubview(f.left, animate);
        EXPECT_FALSE(f.split.isSubviewCollapsed(f.left));
        WaitForAnimation(f.split);
        EXPECT_EQ(f.split.sizes(), (QList<int>{200, 600})) << "animate " << animate;
        f.split.revealSubview(f.left, animate); // not collapsed: nothing
        EXPECT_EQ(f.split.sizes(), (QList<int>{200, 600}));
    }
}

TEST(MySplitView, AddingNeedsExactlyOnePaneAndAnEdgeOfTheOrientation)
{
    MySplitView split(Qt::Vertical); // panes stacked
    QWidget *only = new QWidget;
    split.addWidget(only);
    split.resize(300, 508);
    split.show();
    // Declared after the split and so destroyed before it. It then leaves its parent by itself,
    // and the split does not try to delete a widget that lives on the stack.
    QWidget added;
    added.resize(300, 100);
    split.addSubview(&added, SplitEdgeMinX, false);
    EXPECT_EQ(split.count(), 1) << "left edge of a stacked split";
    split.addSubview(&added, SplitEdgeMaxY, false);
    ASSERT_EQ(split.count(), 2);
    EXPECT_EQ(split.widget(1), &added);
    // The new pane keeps its height of 100 and the old one gets the rest: 508 - 8 - 100 = 400.
    EXPECT_EQ(split.sizes(), (QList<int>{400, 100}));
    QWidget third;
    split.addSubview(&third, SplitEdgeMinY, false);
    EXPECT_EQ(split.count(), 2) << "two panes already";
}

// Covers the way out and back: the pane leaves with its width of 200 and gets it again when added
// at the left edge, where 808 - 8 - 200 leaves 600 for the other.
TEST(MySplitView, RemovedPaneComesBackAtItsSize)
{
    TwoPanes f;
    QWidget *removed = f.left;
    f.split.removeSubview(removed, true);
    WaitForAnimation(f.split);
    ASSERT_EQ(f.split.count(), 1);
    // Without a parent the pane is not deleted with the split, so the pointer stays good for
    // adding it back.
    EXPECT_EQ(removed->parent(), nullptr);
    f.split.removeSubview(f.right, false);
    EXPECT_EQ(f.split.count(), 1) << "one pane left: nothing";
    f.split.addSubview(removed, SplitEdgeMinX, false);
    EXPECT_EQ(f.split.sizes(), (QList<int>{200, 600}));
}

// The arguments are the whole length, the divider and the wanted size. The room is 808 - 8 = 800,
// so 2000 is cut to 800 and the existing pane gets 0, while a wanted 0 leaves it all 800.
TEST(AddPaneSizes, NewPaneIsShrunkToTheRoomLeft)
{
    EXPECT_EQ(AddPaneSizes(808, 8, 200).newPane, 200);
    EXPECT_EQ(AddPaneSizes(808, 8, 2000).newPane, 800);
    EXPECT_EQ(AddPaneSizes(808, 8, 2000).existingPane, 0);
    EXPECT_EQ(AddPaneSizes(808, 8, 0).existingPane, 800);
}

TEST(MySplitView, DisabledSplitPassesNoClicks)
{
    TwoPanes f;
    f.split.setSplitEnabled(false);
    EXPECT_TRUE(f.left->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Handle 0 of a QSplitter is always hidden; the divider between two panes is handle 1.
    EXPECT_EQ(f.split.handle(1)->cursor().shape(), Qt::ArrowCursor);
    f.split.setSplitEnabled(true);
    EXPECT_FALSE(f.left->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(f.split.handle(1)->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(f.split.dividerColor(), f.split.palette().color(QPalette::Mid)) << "platform colour until set";
    f.split.setDividerColor(Qt::red);
    EXPECT_EQ(f.split.dividerColor(), QColor(Qt::red));
}

TEST(ThreePaneSplit, CollapseAndRevealArithmetic)
{
    struct Row
    {
        const char *name;
        ThreePaneWidths start;
        bool reveal;
        // 0 is the first pane and 2 the last; the middle one gives or takes the room.
        int pane;
        // Used by the reveal rows alone, as collapsing takes no minimum.
        double minMiddle;
        ThreePaneWidths expected;
    };
    // The two flags tell whether the first and the last pane are collapsed; a collapsed pane keeps
    // its width for the reveal. Revealing 300 beside {600, 700} would leave the middle 300, which
    // is 200 short of 500, so the last pane drops to 500. With {600, 600} the last gives 100
    // before it reaches 500, and the revealed pane shrinks to 200. With {600, 400} both end at
    // 500, nothing is left, and the first gets 0.1. That is written double(0.1f) because the
    // widened float differs from the double 0.1.
    const Row rows[] = {
        {"collapse the first", {200, 600, 250}, false, 0, 0, {200, 800, 250, true, false}},
        {"reveal it again", {200, 800, 250, true, false}, true, 0, 0, {200, 600, 250}},
        {"collapse the last", {200, 600, 250}, false, 2, 0, {200, 850, 250, false, true}},
        {"reveal takes from the last pane to keep the middle's minimum",
         {300, 600, 700, true, false},
         true,
         0,
         500,
         {300, 500, 500}},
        {"reveal shrinks the revealed pane when the last cannot give enough",
         {300, 600, 600, true, false},
         true,
         0,
         500,
         {200, 500, 500}},
        {"a last pane already below the minimum grows back",
         {300, 600, 400, true, false},
         true,
         0,
         500,
         {double(0.1f), 500, 500}},
        {"reveal the last takes from the first", {700, 600, 300, false, true}, true, 2, 500, {500, 500, 300}},
        {"collapse a collapsed pane",
         {200, 800, 250, true, false},
         false,
         0,
         0,
         {200, 800, 250, true, false}},
        {"reveal a visible pane", {200, 600, 250}, true, 0, 0, {200, 600, 250}},
        {"a first pane narrower than 0.1 becomes 0.1",
         {0, 600, 250},
         false,
         2,
         0,
         {double(0.1f), 850, 250, false, true}},
    };
    for (const Row &row : rows) {
        const ThreePaneWidths got = row.reveal ? RevealThreePane(row.start, row.pane, row.minMiddle)
                                               : CollapseThreePane(row.start, row.pane);
        EXPECT_EQ(got, row.expected) << row.name << ": " << got.first << " " << got.middle << " " << got.last;
    }
}

TEST(ThreePaneSplit, WidgetCollapsesAndRevealsTheTree)
{
    AdditionalRectOfDividerSplitView split;
    QWidget *tree = new QWidget, *middle = new QWidget, *activity = new QWidget;
    for (QWidget *pane : {tree, middle, activity})
        split.addWidget(pane);
    // 1050 is exactly 200 + 600 + 250, so the dividers of this split take no width of their own.
    split.resize(1050, 400);
    split.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split));
    split.setSizes({200, 600, 250});
    split.collapseSubview(tree, true);
    WaitForAnimation(split);
    EXPECT_TRUE(tree->isHidden());
    EXPECT_EQ(middle->x(), 0);
    // The middle takes over the tree's room, 600 + 200, and starts at the left edge.
    EXPECT_EQ(middle->width(), 800);
    EXPECT_EQ(split.keptSize(tree), 200);
    split.uncollapseSubview(tree, true);
    WaitForAnimation(split);
    EXPECT_EQ(split.sizes(), (QList<int>{200, 600, 250}));

    AdditionalRectOfDividerSplitView twoPanes;
    QWidget *c = new QWidget;
    twoPanes.addWidget(c);
    twoPanes.addWidget(new QWidget);
    twoPanes.collapseSubview(c, false);
    EXPECT_FALSE(twoPanes.isSubviewCollapsed(c)) << "three panes are needed";
}

// The line is centred along the divider and across it. In the third row the divider runs from y 10
// to 40 with its middle at 25, so the grip goes from 15 to 35 at x 200 + 2.5.
TEST(ThinSplitView, TheGripIsATwentyPointLineAcrossTheMiddleOfTheDivider)
{
    struct Row
    {
        QRectF divider;
        bool sideBySide;
        QLineF grip;
    } rows[] = {
        {QRectF(0, 0, 5, 100), true, QLineF(2.5, 40, 2.5, 60)},
        {QRectF(0, 0, 100, 5), false, QLineF(40, 2.5, 60, 2.5)},
        {QRectF(200, 10, 5, 30), true, QLineF(202.5, 15, 202.5, 35)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ThinSplitGripLine(row.divider, row.sideBySide), row.grip) << row.sideBySide;
}

// The thin split view keeps a 5-point divider between its panes; the dividerless one lets them meet.
TEST(DividernessSplitView, ItsPanesMeetWithNoDividerBetween)
{
    ThinSplitView thin;
    DividernessSplitView dividerless;
    const struct
    {
        const char *name;
        MySplitView *split;
        int gap;
    } rows[] = {{"thin", &thin, 5}, {"dividerless", &dividerless, 0}};
    for (const auto &row : rows) {
        auto *left = new QWidget, *right = new QWidget;
        row.split->addWidget(left);
        row.split->addWidget(right);
        row.split->resize(400, 100);
        row.split->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(row.split)) << row.name;
        EXPECT_EQ(row.split->dividerThickness(), row.gap) << row.name;
        // QRect::right() is left + width - 1, the last column inside the pane, hence the extra 1.
        // Panes that touch give 0.
        EXPECT_EQ(right->geometry().left() - left->geometry().right() - 1, row.gap) << row.name;
        EXPECT_EQ(left->width() + right->width() + row.gap, 400) << row.name;
    }
}

TEST(MySplitView, AnAnimatedReplaceFadesTheNewPaneIntoTheOldOnesPlace)
{
    TwoPanes f;
    // Taken before the replacement, as the old pane's geometry need not stay the same once it is
    // out of the split.
    const QRect oldFrame = f.left->geometry();
    // A pane already in the split is not put in twice.
    f.split.replaceSubview(f.left, f.right, true);
    EXPECT_EQ(f.split.indexOf(f.left), 0);
    EXPECT_EQ(f.split.indexOf(f.right), 1);

    auto *fresh = new QWidget;
    // Turns null if the pane is deleted, which the test below rules out: a replaced pane is taken
    // out, not destroyed.
    QPointer<QWidget> old(f.left);
    f.split.replaceSubview(f.left, fresh, true);
    // Both conditions are needed. A widget that never had an effect also has none, so the missing
    // effect alone would not show that the new pane has arrived.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.split.indexOf(fresh) == 0 && !fresh->graphicsEffect(); }, 5000))
        << "the fade out and in ended";
    EXPECT_EQ(f.split.indexOf(old), -1);
    EXPECT_EQ(fresh->geometry(), oldFrame);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->parentWidget(), nullptr);
    EXPECT_FALSE(old->isVisible()) << "no window of its own on the screen";
    EXPECT_FALSE(QApplication::topLevelWidgets().contains(old) && old->isVisible());
    EXPECT_EQ(old->graphicsEffect(), nullptr) << "no faded look is left on it";
    // Taken out, not hidden for good: placed again, it shows with its new parent.
    QWidget host;
    old->setParent(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Showing a parent does not show a child that was hidden explicitly, so this fails if the
    // replacement called hide() and left it at that.
    EXPECT_TRUE(old->isVisible());
}

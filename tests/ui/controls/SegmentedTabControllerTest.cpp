/*
 * Checks the link between a tab bar used as a segmented control and a tab view whose pages it
 * mirrors. The controller installs itself as the tab view's delegate and passes notices on to the
 * delegate that was there before, so the tests read a recording delegate to see what went through.
 * Selection is driven from both ends, and a refusal has to leave both sides on the old page.
 * Placement is tested as plain arithmetic and then on a pane that is resized.
 */
#include "ui/controls/SegmentedTabController.h"

#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Records the notices passed on, and refuses the pages it is told to.
struct RecordingDelegate : KRVTabViewDelegate
{
    // The request is recorded before it is answered, so a refused page still leaves its "should"
    // entry.
    bool tabViewShouldSelectTabViewItem(KRVTabView *, int index) override
    {
        notices << QStringLiteral("should %1").arg(index);
        return !refused.contains(index);
    }
    void tabViewWillSelectTabViewItem(KRVTabView *, int index) override
    {
        notices << QStringLiteral("will %1").arg(index);
    }
    void tabViewDidSelectTabViewItem(KRVTabView *, int index) override
    {
        notices << QStringLiteral("did %1").arg(index);
    }
    // Recorded without an index, because the notice carries none.
    void tabViewDidChangeNumberOfTabViewItems(KRVTabView *) override { notices << QStringLiteral("count"); }
    QStringList notices;
    QList<int> refused;
};

// A pane holding the segmented control above a tab view of three pages.
struct Pages
{
    // The order matters: the recording delegate is set before the controller is made, so that the
    // controller finds it as the earlier one. The notices from adding the pages are cleared, so
    // each test starts with an empty record.
    explicit Pages(int pages = 3)
    {
        pane.resize(400, 300);
        tabView->setDelegate(&earlier);
        for (int i = 0; i < pages; ++i)
            tabView->addTabViewItem(new QLabel, QStringLiteral("Page %1").arg(i));
        earlier.notices.clear();
        controller = std::make_unique<SegmentedTabController>(tabView, control);
    }
    // Text and tool tip are joined as "Page 0|Page 0", so one list comparison covers both along
    // with the order and count.
    QStringList segmentLabels() const
    {
        QStringList labels;
        for (int i = 0; i < control->count(); ++i)
            labels << control->tabText(i) + "|" + control->tabToolTip(i);
        return labels;
    }
    // The pane comes first because the control and the tab view are created as its children, and
    // it deletes them. The controller comes last and is destroyed first, while the tab view, the
    // control and the earlier delegate it works with still exist.
    QWidget pane;
    QTabBar *control = new QTabBar(&pane);
    KRVTabView *tabView = new KRVTabView(&pane);
    RecordingDelegate earlier;
    std::unique_ptr<SegmentedTabController> controller;
};

} // namespace

TEST(SegmentedTabController, PlacementCentresOrInsetsByTwentyTwo)
{
    // With at least 22 to spare the control is centred: (400 - 378) / 2 = 11. With 21 to spare it
    // goes to x = 9 with a width of 400 - 22 = 378. An odd remainder is cut: 201 / 2 gives 100.
    struct Case
    {
        int parent, fitted;
        SegmentedControlPlacement expected;
    } cases[] = {
        {400, 200, {100, 200}}, {400, 378, {11, 378}}, // exactly 22 to spare still centres
        {400, 379, {9, 378}},   {100, 300, {9, 78}},   {401, 200, {100, 200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceSegmentedControl(c.parent, c.fitted), c.expected) << c.parent << " " << c.fitted;
}

TEST(SegmentedTabController, SegmentsFollowThePagesAndTheirSelection)
{
    Pages f;
    EXPECT_EQ(f.segmentLabels(), QStringList({"Page 0|Page 0", "Page 1|Page 1", "Page 2|Page 2"}));
    EXPECT_EQ(f.control->currentIndex(), 0);
    EXPECT_EQ(f.tabView->delegate(), f.controller.get());

    // From the control to the view: the three notices reach the earlier delegate once each, in the
    // order ask, will, did.
    f.control->setCurrentIndex(2);
    EXPECT_EQ(f.tabView->currentIndex(), 2);
    EXPECT_EQ(f.earlier.notices, QStringList({"should 2", "will 2", "did 2"}));

    // The other direction: a selection made on the view has to move the segment.
    f.tabView->selectTabViewItemAtIndex(1);
    EXPECT_EQ(f.control->currentIndex(), 1);

    f.earlier.notices.clear();
    // Adding a page changes the count but not the selection, so "count" is the sole notice.
    f.tabView->addTabViewItem(new QLabel, "Added");
    EXPECT_EQ(f.control->count(), 4);
    EXPECT_EQ(f.control->tabText(3), "Added");
    EXPECT_EQ(f.control->currentIndex(), 1);
    EXPECT_EQ(f.earlier.notices, QStringList({"count"}));

    f.tabView->removeTabViewItem(0);
    EXPECT_EQ(f.segmentLabels(), QStringList({"Page 1|Page 1", "Page 2|Page 2", "Added|Added"}));
    // The page that becomes current is left open; what matters is that both sides agree on it.
    EXPECT_EQ(f.control->currentIndex(), f.tabView->currentIndex());
}

TEST(SegmentedTabController, AVetoOfTheEarlierDelegateKeepsTheOldPageAndSegment)
{
    Pages f;
    f.earlier.refused = {1};
    // The bar has already moved to 1 by the time the delegate refuses, so the controller has to
    // set it back to 0.
    f.control->setCurrentIndex(1);
    EXPECT_EQ(f.tabView->currentIndex(), 0);
    EXPECT_EQ(f.control->currentIndex(), 0);
    EXPECT_EQ(f.earlier.notices, QStringList({"should 1"}));
    // A refusal also holds for a selection made directly on the view. Index 7 fails because there
    // are just three pages.
    EXPECT_FALSE(f.tabView->selectTabViewItemAtIndex(1));
    EXPECT_FALSE(f.tabView->selectTabViewItemAtIndex(7));
}

TEST(SegmentedTabController, NoPagesLeaveNoSegments)
{
    Pages f(0);
    EXPECT_EQ(f.control->count(), 0);
    // Synchronizing with no page to select must neither fail nor create a segment.
    f.controller->synchronizeSelection();
    EXPECT_EQ(f.control->count(), 0);
}

TEST(SegmentedTabController, TheControlIsFittedAndPlacedWhenItsParentResizes)
{
    Pages f;
    f.pane.show();
    const int fitted = f.control->sizeHint().width();
    // 100 to spare is centred at 50. With nothing to spare the control moves to x = 9 and gives up
    // 22 of its width.
    f.pane.resize(fitted + 100, 300);
    EXPECT_EQ(f.control->x(), 50);
    EXPECT_EQ(f.control->width(), fitted);
    f.pane.resize(fitted, 300);
    EXPECT_EQ(f.control->x(), 9);
    EXPECT_EQ(f.control->width(), fitted - 22);
}

// A pane narrower than the segments cuts the bar: the pages past the cut are still reached by
// clicks on the bar alone, and a pane wide enough again shows every segment without arrows.
TEST(SegmentedTabController, PagesPastTheCutAreReachedByClicksOnTheBar)
{
    Pages f(8);
    f.pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.pane));
    const int fitted = f.control->sizeHint().width();
    f.pane.resize(fitted / 2, 300);
    QCoreApplication::processEvents();
    const int last = f.control->count() - 1;
    // Makes sure that the last segment really is cut off, or the loop below would prove nothing.
    ASSERT_FALSE(f.control->rect().contains(f.control->tabRect(last)));
    // Each step scrolls by one click. Four steps per segment is an ample limit that keeps a bar
    // that does not scroll from looping forever.
    for (int step = 0; step < 4 * f.control->count(); ++step) {
        if (f.control->rect().contains(f.control->tabRect(last))) {
            QTest::mouseClick(f.control, Qt::LeftButton, {}, f.control->tabRect(last).center());
            break;
        }
        // QTabBar's scroll arrows are tool buttons among its children. One that is hidden or
        // disabled cannot take the bar further.
        QToolButton *forward = nullptr;
        for (QToolButton *button : f.control->findChildren<QToolButton *>())
            if (button->isVisible() && button->isEnabled() && button->arrowType() == Qt::RightArrow)
                forward = button;
        ASSERT_TRUE(forward) << "no way past the cut, step " << step;
        QTest::mouseClick(forward, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // This also catches a loop that ran out of steps without clicking the last segment.
    EXPECT_EQ(f.tabView->currentIndex(), last);

    f.pane.resize(fitted + 100, 300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.control->usesScrollButtons());
    EXPECT_EQ(f.control->width(), fitted);
}

TEST(SegmentedTabController, GoingAwayGivesTheTabViewItsEarlierDelegateBack)
{
    Pages f;
    // The controller goes while the tab view lives on, so the view must not be left pointing at a
    // destroyed delegate.
    f.controller.reset();
    EXPECT_EQ(f.tabView->delegate(), &f.earlier);
}

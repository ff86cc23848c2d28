/*
 * Drives a tab control view with fake documents through clicks, wheel events, tooltips and
 * simulated drags, and checks the layout and selection that result. The fixture gives each test a
 * fresh view of fixed size, which is why expected positions can be written as multiples of 230,
 * 200 or 170. Actions that animate are followed by a bounded wait before the final position is
 * read, while state that must change at once is checked before the wait. Drags call the shared
 * drag assistant directly, in the order a platform drag would report them. The last test needs no
 * view and measures the style on bare cells.
 */
#include "tests/ui/TabFixtures.h"

#include "support/RunEventsUntil.h"

#include "platform/Localized.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabs/TabNewQueryButton.h"
#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabBarScrollControl.h"
#include "ui/tabstrip/TBXTabCell.h"
#include "ui/tabstrip/TBXTabDragAssistant.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidgetAction>

namespace tabtest {
namespace {

// A tab control view on its own, 1044 wide: the strip's cells get 1000 (24 for the new-query
// button, 20 for the list button).
class TabStripTest : public TabSystemTest
{
protected:
    // The view is really shown, because several tests ask for isVisible or for an active window,
    // which a hidden view could not satisfy.
    void SetUp() override
    {
        TabSystemTest::SetUp();
        view = std::make_unique<TabControlView>();
        view->resize(1044, 400);
        view->show();
    }
    // The view goes first, before the base fixture takes down what it set up.
    void TearDown() override
    {
        view.reset();
        TabSystemTest::TearDown();
    }

    // Titles count from "Tab 1" in every call, so a second call repeats them. A list of colours
    // shorter than the count is allowed: value() returns an invalid QColor past its end, which
    // stands for a tab without colour.
    QList<FakeDocument *> addDocuments(int count, const QList<QColor> &colours = {})
    {
        QList<FakeDocument *> documents;
        for (int i = 0; i < count; ++i) {
            auto *document = new FakeDocument(QStringLiteral("Tab %1").arg(i + 1), colours.value(i));
            view->addTab(new KRVViewControllerTabViewItem(document));
            documents.append(document);
        }
        return documents;
    }
    TBXTabBarControl *strip() const { return view->tabBar(); }
    // Waits, bounded, for the running scroll of the strip to end.
    bool scrolled() const
    {
        return RunEventsUntil([this] { return !strip()->isScrolling(); }, 10000);
    }

    std::unique_ptr<TabControlView> view;
};

TEST_F(TabStripTest, CellWidthsFollowTheCountAndTheStripScrollsWhenFull)
{
    struct Row
    {
        int tabs;
        double width;
        int stripWidth;
        bool scrollButtons;
    };
    // Four tabs take 4 * 230 = 920 and the strip still fills the 1000; five share it at 200 each;
    // ten at the minimum need 1700, which is more than fits, so the strip outgrows its visible
    // part and the buttons appear.
    for (const Row &row : {Row{4, 230, 1000, false}, Row{5, 200, 1000, false}, Row{10, 170, 1700, true}}) {
        // Each row needs a view without tabs. The calls stay paired with the framework's own: its
        // SetUp came before this TearDown, and its TearDown follows the last SetUp here.
        TearDown();
        SetUp();
        addDocuments(row.tabs);
        ASSERT_EQ(strip()->numberOfVisibleTabs(), row.tabs);
        for (int i = 0; i < row.tabs; ++i) {
            EXPECT_EQ(strip()->cellAtIndex(i)->frame.width(), row.width) << row.tabs;
            EXPECT_EQ(strip()->cellAtIndex(i)->frame.x(), i * row.width) << row.tabs;
        }
        EXPECT_EQ(strip()->width(), row.stripWidth) << row.tabs;
        // isVisibleTo asks whether the button would show if the view did, so the answer does not
        // depend on the window being mapped.
        EXPECT_EQ(strip()->scrollControl()->leftButton()->isVisibleTo(view.get()), row.scrollButtons);
        // The visible part shrinks by the two 16-px buttons when they appear.
        EXPECT_EQ(strip()->availableCellWidth(), row.scrollButtons ? 968 : 1000) << row.tabs;
    }
}

// A title the common width would cut widens its own tab, up to 300; a longer one is cut at its end
// and the tooltip over the tab shows it whole.
TEST_F(TabStripTest, ATabIsAsWideAsItsTitleNeedsUpToTheMaximumAndItsTooltipShowsItWhole)
{
    // The title's need is measured with the font the style gives for titles; another font would
    // make the comparison with the room meaningless.
    const QFontMetricsF metrics(TBXKorvaneTabStyle::titleFont());
    const struct
    {
        const char *name;
        QString title;
        bool edited;
        bool wider; // than the common width
        bool cut;
    } rows[] = {
        {"short", "EMP @DEMO", false, false, false},
        {"a connection's table", "EMP_HISTORY @DEMO (KORVANE_DEMO)", false, true, false},
        {"the same, edited", "EMP_HISTORY @DEMO (KORVANE_DEMO)", true, true, false},
        {"longer than the maximum",
         "PAYROLL_ADJUSTMENTS_ARCHIVE_2026.ENTRIES_BY_QUARTER @FINANCE (KORVANE_DEMO_REPORTING)", false, true,
         true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // A short title in front serves as the control: it must keep the common width of 230 while
        // its neighbour grows.
        FakeDocument *shortOne = addDocuments(1).first();
        auto *document = new FakeDocument(row.title);
        view->addTab(new KRVViewControllerTabViewItem(document));
        if (row.edited)
            document->refreshTitleWithDocumentEdited(true);
        // The strip's count is awaited before the second cell is fetched and its frame is read.
        ASSERT_TRUE(RunEventsUntil([&] { return strip()->numberOfVisibleTabs() == 2; }, 5000));
        const TBXTabCell *cell = strip()->cellAtIndex(1);
        ASSERT_EQ(cell->isEdited, row.edited);
        // An edited tab draws "* " before its title, so that prefix counts toward the width
        // needed. The tooltip checked further down shows the title without it.
        const QString drawn = (row.edited ? "* " : "") + row.title;
        const double needed = metrics.horizontalAdvance(drawn);
        const double room = strip()->style()->titleRectForTabCell(*cell).width();
        EXPECT_EQ(cell->frame.width() > 230, row.wider) << cell->frame.width();
        EXPECT_GE(cell->frame.width(), 230) << "never narrower than the common width";
        EXPECT_LE(cell->frame.width(), 300);
        // Room below need means the title is cut. That is allowed only for the row that also
        // reaches the 300 maximum.
        EXPECT_EQ(room < needed, row.cut) << room << " for " << needed;
        if (row.cut) {
            EXPECT_EQ(cell->frame.width(), 300);
        }
        EXPECT_EQ(strip()->cellAtIndex(0)->frame.width(), 230) << shortOne->title.toStdString();
        // Widening the second tab must leave neither a gap nor an overlap at the common edge.
        EXPECT_EQ(strip()->cellAtIndex(0)->frame.right(), cell->frame.left());

        // The pointer resting on the tab.
        const QPoint over = cell->frame.center().toPoint();
        // The tooltip event is built by hand and sent straight to the strip, so the test does not
        // depend on the real pointer or the hover delay. It carries the same point in the strip's
        // and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, over, strip()->mapToGlobal(over));
        QCoreApplication::sendEvent(strip(), &help);
        ASSERT_TRUE(RunEventsUntil([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_EQ(QToolTip::text(), row.title);
        // A tooltip left open would satisfy the next row's wait before that row's own tooltip came
        // up.
        QToolTip::hideText();
    }
}

TEST_F(TabStripTest, HidingForASingleTabMovesTheStripAndThePartnerBy24)
{
    addDocuments(2);
    TabControlTabView *tabs = view->tabView();
    // Taken while the strip is shown, as the reference for both directions of the slide.
    const QRect partnerShown = tabs->geometry();
    strip()->setHideForSingleTab(true);
    // Two tabs are open, so turning the option on hides nothing yet.
    EXPECT_FALSE(strip()->isTabBarHidden());

    // The strip slides out over 0.2 s while the view below grows into its place, and slides back in.
    const QRect stripShown = strip()->scrollControl()->geometry();
    view->closeTab(tabs->tabViewItemAtIndex(1));
    // The state flips as soon as the tab closes; only the geometry follows over time. Code that
    // asks during the slide already gets the final answer.
    EXPECT_TRUE(strip()->isTabBarHidden());
    EXPECT_TRUE(strip()->isShowHideAnimating()) << "the strip slides, it does not jump";
    EXPECT_EQ(strip()->scrollControl()->geometry(), stripShown) << "the slide starts where the strip was";
    ASSERT_TRUE(RunEventsUntil([&] { return !strip()->isShowHideAnimating(); }, 5000));
    // Only the top edge moves, up by the strip's 24, so the view gains height and its bottom stays
    // where it was.
    EXPECT_EQ(tabs->geometry(), partnerShown.adjusted(0, -24, 0, 0));
    EXPECT_EQ(strip()->scrollControl()->geometry().height(), 0);
    EXPECT_TRUE(view->addTabButton()->isHidden());

    // The second tab brings the strip back, and after the slide both geometries must equal the
    // saved ones exactly, with no drift from one hide and show.
    addDocuments(1);
    EXPECT_FALSE(strip()->isTabBarHidden());
    EXPECT_TRUE(strip()->isShowHideAnimating());
    ASSERT_TRUE(RunEventsUntil([&] { return !strip()->isShowHideAnimating(); }, 5000));
    EXPECT_EQ(tabs->geometry(), partnerShown);
    EXPECT_EQ(strip()->scrollControl()->geometry(), stripShown);
}

TEST_F(TabStripTest, TheObjectsButtonLeftOfTheStripIsShownWholeAndTheFirstTabStartsAfterIt)
{
    auto *objects = new TabControlMainTabButton;
    view->setStripLeadingWidget(objects);
    addDocuments(2);
    // Lets pending layout work run before geometries are read.
    QApplication::processEvents();
    // The button is fixed wider than its text's hint; the first tab (and its colour swatch) must not
    // slide under it.
    EXPECT_GT(objects->minimumWidth(), objects->sizeHint().width());
    EXPECT_EQ(objects->geometry().width(), objects->minimumWidth());
    // QRect::right() is left + width - 1, so the first column free after the button is right() +
    // 1.
    EXPECT_GE(strip()->scrollControl()->geometry().left(), objects->geometry().right() + 1);
}

TEST_F(TabStripTest, TheOnlyTabCannotBeClosedUnlessAllowed)
{
    addDocuments(1);
    strip()->setCanCloseOnlyTab(false);
    // The setter must reach existing cells at once, without a tab being added or removed.
    EXPECT_TRUE(strip()->cellAtIndex(0)->closeButtonSuppressed);
    // A refused close returns false and leaves the tab in place, which is why the same tab can be
    // closed below once it is allowed.
    EXPECT_FALSE(view->closeTab(view->tabView()->tabViewItemAtIndex(0)));
    strip()->setCanCloseOnlyTab(true);
    EXPECT_FALSE(strip()->cellAtIndex(0)->closeButtonSuppressed);
    EXPECT_TRUE(view->closeTab(view->tabView()->tabViewItemAtIndex(0)));
}

TEST_F(TabStripTest, ShortClickOnAScrollButtonRevealsOneTabAndHoldingRepeats)
{
    addDocuments(10);
    TBXScrollButton *right = strip()->scrollControl()->rightButton();
    TBXScrollButton *left = strip()->scrollControl()->leftButton();
    ASSERT_TRUE(right->isVisible());
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());

    // 968 visible: five tabs whole, the sixth in part. One click: the sixth's right edge meets the edge.
    QSignalSpy fired(right, &TBXScrollButton::fired);
    QTest::mouseClick(right, Qt::LeftButton);
    // A plain click fires once; the repeat timer must not add to it.
    EXPECT_EQ(fired.count(), 1);
    ASSERT_TRUE(scrolled());
    // The sixth tab ends at 1020, so the strip moves by 52. From there the seventh is the next one
    // cut, and the second click moves to 1190 - 968 = 222.
    EXPECT_EQ(strip()->visibleRect().x(), 6 * 170 - 968);
    EXPECT_TRUE(left->isEnabled());
    QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_TRUE(scrolled());
    EXPECT_EQ(strip()->visibleRect().x(), 7 * 170 - 968);

    // Held: nothing before half a second, then a repeat every 20 ms until released.
    fired.clear();
    QTest::mousePress(right, Qt::LeftButton);
    QTest::qWait(300); // within the hold's first half second no repeat may come
    EXPECT_EQ(fired.count(), 0);
    // Held on, the repeats scroll tab after tab until the strip's right end disables the button.
    EXPECT_TRUE(RunEventsUntil([&] { return !right->isEnabled(); }, 10000)) << "the right end";
    QTest::mouseRelease(right, Qt::LeftButton);
    QTest::qWait(100); // a repeat already due when the button let go still arrives, on a later turn
    // Taken after the pause, so a repeat that was already on its way is included and the
    // comparison below sees only new ones.
    const int whileHeld = int(fired.count());
    EXPECT_GE(whileHeld, 2);
    QTest::qWait(100); // a repeat after the release would come within its 20 ms
    EXPECT_EQ(fired.count(), whileHeld) << "the hold ended with the strip's end";
    // The left button takes the strip back from its right end.
    ASSERT_TRUE(scrolled());
    EXPECT_EQ(strip()->visibleRect().right(), strip()->width());
    EXPECT_FALSE(right->isEnabled());
    QTest::mouseClick(left, Qt::LeftButton);
    ASSERT_TRUE(scrolled());
    // At the right end the visible part starts at 1700 - 968 = 732, inside the tab that spans 680
    // to 850. One click left brings that tab's left edge into view, at 4 * 170 = 680.
    EXPECT_EQ(strip()->visibleRect().x(), 4 * 170);
}

// The new-query button sits on the list button's grey: 208 in the active window, 246 otherwise.
TEST_F(TabStripTest, TheNewQueryButtonIsDarkerInTheActiveWindow)
{
    auto *button = qobject_cast<TabNewQueryButton *>(view->addTabButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), Localized("newquery"));
    view->activateWindow();
    // The colour depends on the window being active, and activation arrives asynchronously, so
    // grabbing before this wait could still read the inactive grey.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // grab() renders the button anew, so no paint event has to be awaited.
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), QColor(208, 208, 208));

    // A second top-level window has to take the activation away, which leaves the view shown but
    // inactive.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(button->grab().toImage().pixelColor(1, 1), QColor(246, 246, 246));
}

// A scroll moves in steps toward its target instead of jumping; a second left click while the
// first still moves reveals one more tab, and a layout pass ends a running scroll at its target.
TEST_F(TabStripTest, ScrollsMoveInStepsAndLeftClicksDuringOneAddUp)
{
    addDocuments(20);
    // Twenty tabs at 170 make 3400; less the 968 visible, the strip can move by at most 2432.
    const double end = 20 * 170 - 968;
    view->tabView()->selectTabViewItemAtIndex(19);
    ASSERT_TRUE(strip()->isScrolling()) << "selecting a hidden tab starts a scroll";
    // The target is known as soon as the scroll starts, while the position still stands at 0.
    // Callers must not take one for the other.
    EXPECT_EQ(strip()->scrollTarget(), end);
    EXPECT_EQ(strip()->visibleRect().x(), 0) << "nothing moved before the first step";
    ASSERT_TRUE(RunEventsUntil([this] { return strip()->visibleRect().x() > 0; }, 10000)) << "the first step";
    EXPECT_LT(strip()->visibleRect().x(), end) << "a step, not the whole way";
    ASSERT_TRUE(scrolled());
    EXPECT_EQ(strip()->visibleRect().x(), end);

    // Tab 15 is the first whole one; two quick clicks aim at tab 13, one at tab 14.
    TBXScrollButton *left = strip()->scrollControl()->leftButton();
    QTest::mouseClick(left, Qt::LeftButton);
    QTest::mouseClick(left, Qt::LeftButton);
    // The visible part starts at 2432, inside tab 14, which spans 2380 to 2550. The first click
    // aims at 2380; the second counts from that target and not from the current position, and so
    // aims at 2210.
    EXPECT_EQ(strip()->scrollTarget(), 13 * 170);
    ASSERT_TRUE(scrolled());
    EXPECT_EQ(strip()->visibleRect().x(), 13 * 170);
    QTest::mouseClick(left, Qt::LeftButton);
    ASSERT_TRUE(scrolled());
    // The strip now rests exactly on the left edge of tab 13, with nothing cut, so a click goes
    // one full tab back to 2040.
    EXPECT_EQ(strip()->visibleRect().x(), 12 * 170);

    view->tabView()->selectTabViewItemAtIndex(0);
    ASSERT_TRUE(strip()->isScrolling());
    // Called while the scroll is running: the pass must end it and put the strip at the target,
    // neither stopping halfway nor returning to the start.
    strip()->updateTabBar();
    EXPECT_FALSE(strip()->isScrolling());
    EXPECT_EQ(strip()->visibleRect().x(), 0) << "the layout pass jumps to the target";
    EXPECT_FALSE(left->isEnabled());
}

TEST_F(TabStripTest, TheWheelScrollsTheStripAndTheButtonsFollowItsEnds)
{
    addDocuments(10);
    TBXTabBarScrollControl *container = strip()->scrollControl();
    // Sends whole notches of 120 with an empty pixel delta, as a plain mouse wheel does. The
    // position lies over the strip's visible part. No wait follows, because wheel scrolling takes
    // effect at once instead of in steps.
    const auto wheel = [container](int delta, int times) {
        for (int i = 0; i < times; ++i) {
            QWheelEvent event(QPointF(100, 12), container->mapToGlobal(QPointF(100, 12)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(container, &event);
        }
    };
    wheel(-120, 1);
    EXPECT_GT(strip()->visibleRect().x(), 0);
    EXPECT_TRUE(container->leftButton()->isEnabled());
    // Three notches back after one forward overshoot the start, so the position must be held at 0
    // and not go negative.
    wheel(120, 3);
    EXPECT_EQ(strip()->visibleRect().x(), 0);
    EXPECT_FALSE(container->leftButton()->isEnabled());
    // Far more than the 732 points available, so this checks the stop at the right end.
    wheel(-120, 100);
    EXPECT_EQ(strip()->visibleRect().right(), strip()->width());
    EXPECT_FALSE(container->rightButton()->isEnabled());
    EXPECT_TRUE(container->leftButton()->isEnabled());
}

TEST_F(TabStripTest, SelectingAHiddenTabScrollsItIntoView)
{
    addDocuments(10);
    view->tabView()->selectTabViewItemAtIndex(9);
    ASSERT_TRUE(scrolled());
    // Ten tabs at 170 end at 1700: the last tab's right edge meets the edge of the visible part.
    EXPECT_EQ(strip()->visibleRect().right(), 1700);
    view->tabView()->selectTabViewItemAtIndex(0);
    ASSERT_TRUE(scrolled());
    EXPECT_EQ(strip()->visibleRect().x(), 0);
}

// Counts how often a drag was about to start, and refuses it (no platform drag runs offscreen).
class DragCounter : public TBXTabBarControlDelegate
{
public:
    bool tabViewShouldDragTabViewItem(TabControlTabView *, KRVTabViewItem *) override
    {
        ++asked;
        // Refusing ends the matter after the question, so the count shows that the threshold was
        // reached without a drag being run.
        return false;
    }
    int asked = 0;
};

TEST_F(TabStripTest, APressMovedNinePixelsStartsNoDragTenPixelsDo)
{
    addDocuments(2);
    DragCounter counter;
    // The counter lives on this function's stack, so the view has to be put back as the delegate
    // before the function ends.
    strip()->setDelegate(&counter);
    const QPoint press(40, 12);
    struct Row
    {
        int dx;
        int asked;
    };
    for (const Row &row : {Row{9, 0}, Row{10, 1}}) {
        counter.asked = 0;
        QTest::mousePress(strip(), Qt::LeftButton, {}, press);
        // The event names no button of its own but lists the left one as held, which is how Qt
        // reports a move during a press.
        QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(row.dx, 0)),
                         strip()->mapToGlobal(QPointF(press + QPoint(row.dx, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip(), &move);
        QTest::mouseRelease(strip(), Qt::LeftButton, {}, press + QPoint(row.dx, 0));
        // Nine pixels must not ask at all, and ten must ask exactly once.
        EXPECT_EQ(counter.asked, row.asked) << row.dx;
    }
    strip()->setDelegate(view.get());
}

TEST_F(TabStripTest, PressingAndReleasingOnTheSameTabSelectsItOnAnotherTabNothing)
{
    addDocuments(3);
    view->tabView()->selectTabViewItemAtIndex(0);
    // Three tabs are 230 wide each, so x 300 lies in the second (230 to 460), 500 in the third and
    // 100 in the first.
    QTest::mouseClick(strip(), Qt::LeftButton, {}, QPoint(300, 12));
    EXPECT_EQ(view->tabView()->selectedTabViewItem(), view->tabView()->tabViewItemAtIndex(1));
    QTest::mousePress(strip(), Qt::LeftButton, {}, QPoint(500, 12));
    QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(100, 12));
    // Neither the tab pressed nor the one released on may be selected; the earlier selection
    // stays.
    EXPECT_EQ(view->tabView()->selectedTabViewItem(), view->tabView()->tabViewItemAtIndex(1));

    // The close button: pressed and released on it closes; released elsewhere does not.
    const QRectF close = strip()->style()->closeButtonRectForTabCell(*strip()->cellAtIndex(2));
    QTest::mousePress(strip(), Qt::LeftButton, {}, close.center().toPoint());
    QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(300, 12));
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 3);
    QTest::mouseClick(strip(), Qt::LeftButton, {}, close.center().toPoint());
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);
}

TEST_F(TabStripTest, DragStepsReorderWithinAStripAndMoveToAnotherOrOut)
{
    QList<FakeDocument *> documents = addDocuments(3);
    TBXTabDragAssistant *assistant = TBXTabDragAssistant::sharedDragAssistant();

    // Within the strip: the first tab dropped after the last; only the strip order changes.
    assistant->startDraggingCell(strip()->cellAtIndex(0), strip(), false);
    assistant->draggingEnteredTabBar(strip(), QPointF(690, 12));
    // The three cells end at 690, so 699 lies past the last one and the drop position becomes the
    // end.
    assistant->draggingUpdatedInTabBar(strip(), QPointF(699, 12));
    assistant->performDragOperation(strip());
    // The end of the drag arrives after a completed drop, so the point given here must not open a
    // new window.
    assistant->draggedImageEndedAt(QPoint(10, 10));
    QStringList order;
    for (KRVTabViewItem *item : strip()->representedTabViewItems())
        order << item->label();
    EXPECT_EQ(order, (QStringList{"Tab 2", "Tab 3", "Tab 1"}));
    // The tab view keeps its own order. Code that maps an index in the strip to one in the view
    // cannot assume they agree once a tab has been dragged.
    EXPECT_EQ(view->tabView()->tabViewItemAtIndex(0)->label(), "Tab 1");
    EXPECT_FALSE(assistant->isDragging());

    // Into another strip at its front: it moves there, selected, and leaves the source.
    TabControlView other;
    other.resize(800, 300);
    other.show();
    auto *resident = new FakeDocument(QStringLiteral("resident"));
    other.addTab(new KRVViewControllerTabViewItem(resident));
    assistant->startDraggingCell(strip()->cellAtIndex(0), strip(), false);
    // After the reordering above the first cell is "Tab 2", so the document expected in the other
    // strip is documents[1]. At x 5 the drop lands before the resident tab.
    assistant->draggingEnteredTabBar(other.tabBar(), QPointF(5, 12));
    EXPECT_EQ(other.tabBar()->numberOfVisibleTabs(), 2); // with the placeholder
    assistant->performDragOperation(other.tabBar());
    ASSERT_EQ(other.tabView()->numberOfTabViewItems(), 2);
    EXPECT_EQ(other.tabBar()->representedTabViewItems().first()->identifier(), documents[1]);
    EXPECT_EQ(other.tabView()->selectedTabViewItem()->identifier(), documents[1]);
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);
    EXPECT_EQ(strip()->numberOfVisibleTabs(), 2);

    // Out of every strip: a new window at the drop point takes it.
    assistant->startDraggingCell(strip()->cellAtIndex(0), strip(), false);
    assistant->draggingEnteredTabBar(strip(), QPointF(10, 12));
    assistant->draggingExitedTabBar(strip());
    EXPECT_EQ(strip()->numberOfVisibleTabs(), 2);
    // No drop was performed this time, so ending the drag is what detaches the tab. The first cell
    // is "Tab 3" by now, and "Tab 1" stays behind alone.
    assistant->draggedImageEndedAt(QPoint(600, 400));
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 1);
    TabControlView *opened = manager()->lastTabControlView();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->tabView()->numberOfTabViewItems(), 1);
}

TEST_F(TabStripTest, ListMenuPutsTabsWithoutColourFirstThenEachColourUnderItsSeparatorInColourOrder)
{
    const QColor red(220, 30, 30), blue(30, 30, 220);
    addDocuments(5, {red, QColor(), blue, red, QColor()});
    // Makes "Tab 4" the selected tab, the one entry expected with a check mark.
    view->tabView()->selectTabViewItemAtIndex(3);
    QStringList entries;
    for (QAction *action : strip()->scrollListMenu()->actions()) {
        // A separator is a widget action with the colour's text in its widget, so it is recognised
        // by type and written as "--" and that text. Tabs of one colour keep their strip order:
        // "Tab 1" before "Tab 4".
        if (auto *separator = qobject_cast<QWidgetAction *>(action))
            entries << "--" + colorRGBAComponent(
                                  static_cast<TBXKorvaneSeparatorItemView *>(separator->defaultWidget())
                                      ->labelColor());
        else
            entries << action->text() + (action->isChecked() ? " *" : "");
    }
    // Blue's text sorts before red's.
    EXPECT_EQ(entries, (QStringList{"Tab 2", "Tab 5", "--" + colorRGBAComponent(blue), "Tab 3",
                                    "--" + colorRGBAComponent(red), "Tab 1", "Tab 4 *"}));
    // Choosing an entry selects its tab.
    strip()->scrollListMenu()->actions().first()->trigger();
    // The first entry is "Tab 2", not the first tab: menu positions differ from tab positions, so
    // each entry has to carry its own tab.
    EXPECT_EQ(view->tabView()->selectedTabViewItem()->label(), "Tab 2");
}

TEST_F(TabStripTest, CellsFollowTheirDocumentsBusyAndEditedState)
{
    QList<FakeDocument *> documents = addDocuments(2);
    // The same cell is kept through all changes below; a state change must update it and not
    // replace it.
    TBXTabCell *cell = strip()->cellAtIndex(1);
    EXPECT_TRUE(cell->isIndicatorHidden());
    documents[1]->busy = true;
    // Setting the field on the fake tells nobody; the cell follows only when the signal is sent.
    // The edited state below needs no such step, because its setter is enough.
    emit documents[1]->isProcessingChanged();
    EXPECT_FALSE(cell->isIndicatorHidden());
    // The second tab starts at 230, and the indicator sits 8 to the right of that.
    EXPECT_EQ(strip()->style()->indicatorRectForTabCell(*cell), QRectF(230 + 8, 3, 16, 16));
    documents[1]->busy = false;
    emit documents[1]->isProcessingChanged();
    EXPECT_TRUE(cell->isIndicatorHidden());
    documents[1]->setDocumentEdited(true);
    EXPECT_TRUE(cell->isEdited);
}

TEST(TabStyleGeometry, PartsOfATabSitWhereTheStyleSays)
{
    TBXKorvaneTabStyle style;
    struct Row
    {
        const char *name;
        QColor colour;
        bool icon;
        qint64 count;
        QRectF swatch;
        QRectF iconRect;
        double titleLeft;
        QRectF close;
    };
    // A tab at x 100, 200 wide.
    const Row rows[] = {
        {"colour and icon",
         QColor(Qt::red),
         true,
         0,
         {106, 8, 8, 8},
         {108, 3, 16, 16},
         142,
         {276, 4, 16, 16}},
        {"icon, no colour", QColor(), true, 0, {}, {108, 3, 16, 16}, 134, {276, 4, 16, 16}},
        {"no icon, no colour", QColor(), false, 0, {}, {}, 118, {276, 4, 16, 16}},
    };
    for (const Row &row : rows) {
        // The cell is laid out without a strip: it gets an item for the colour, and its icon,
        // count and frame are set by hand.
        KRVViewControllerTabViewItem item(new FakeDocument(QStringLiteral("doc"), row.colour));
        TBXTabCell cell(nullptr, &item);
        cell.hasIcon = row.icon;
        cell.count = row.count;
        cell.frame = QRectF(100, 0, 200, 24);
        // A part that a tab lacks has an empty rectangle, written as {} in the rows.
        EXPECT_EQ(style.labelColorRectForTabCell(cell), row.swatch) << row.name;
        EXPECT_EQ(style.iconRectForTabCell(cell), row.iconRect) << row.name;
        // A swatch moves the title 8 to the right, from 134 to 142, and leaves the icon where it
        // is. Without icon and swatch the title starts 18 from the tab's left edge.
        EXPECT_EQ(style.titleRectForTabCell(cell).x(), row.titleLeft) << row.name;
        EXPECT_EQ(style.closeButtonRectForTabCell(cell), row.close) << row.name;
    }
    // A counter at least 20 wide, 6 from the right edge; grouped thousands.
    KRVViewControllerTabViewItem item(new FakeDocument(QStringLiteral("doc")));
    TBXTabCell cell(nullptr, &item);
    cell.frame = QRectF(0, 0, 200, 24);
    cell.count = 3;
    // From the right: 200 - 6 - 20 = 174.
    EXPECT_EQ(style.objectCounterRectForTabCell(cell), QRectF(174, 4, 20, 14));
    cell.count = 1234;
    // Compared with the default locale's own text, so the check holds whatever separator that
    // locale puts between the thousands.
    EXPECT_EQ(style.attributedObjectCountValueForTabCell(cell), QLocale().toString(1234));
    EXPECT_GE(style.objectCounterRectForTabCell(cell).width(), 20);
    EXPECT_EQ(style.name(), "Korvane");
}

} // namespace
} // namespace tabtest

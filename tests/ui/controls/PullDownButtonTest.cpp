/*
 * Drives a button that acts on a short click but opens a menu when held, dragged out of or
 * right-clicked. Each test builds a fresh fixture, sends a press, waits or moves, and then
 * releases, checking both the count of clicked signals and whether the menu shows. The two
 * outcomes exclude each other for a left press, so most checks come in pairs. Real waits are used
 * because the hold depends on time.
 */
#include "ui/controls/PullDownButton.h"

#include "support/RunEventsUntil.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ButtonFixture
{
    // EXPECT is used here because the fatal ASSERT macros return from the function and cannot be
    // used in a constructor.
    ButtonFixture()
    {
        menu.addAction(QStringLiteral("New Table"));
        button.setPullDownMenu(&menu);
        button.setPullDownEnabled(true);
        button.resize(60, 42);
        button.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    // The destructor body runs before the members are destroyed, so a menu left open by a test is
    // closed while the button still exists.
    ~ButtonFixture() { menu.close(); }
    // Declared before the button, the menu is destroyed after it, so the button does not outlive
    // the menu it was given.
    QMenu menu;
    PullDownButton button;
};

} // namespace

TEST(PullDownButton, ShortClickSendsTheActionAndShowsNoMenu)
{
    ButtonFixture f;
    QSignalSpy clicked(&f.button, &QAbstractButton::clicked);
    QTest::mousePress(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(100); // a short hold is the user's act itself
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    QTest::qWait(600); // past the pull-down's delay: no menu may follow the click
    EXPECT_FALSE(f.button.isMenuShown());
}

TEST(PullDownButton, HoldingOpensTheMenuWithoutTheAction)
{
    ButtonFixture f;
    QSignalSpy clicked(&f.button, &QAbstractButton::clicked);
    QTest::mousePress(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    // Waiting for the condition, with 10000 as a generous limit, keeps a slow machine from failing
    // where a fixed wait would.
    RunEventsUntil([&] { return f.button.isMenuShown(); }, 10000); // held until the menu shows
    EXPECT_TRUE(f.button.isMenuShown());
    // The release that ends the hold must not count as a click as well.
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(PullDownButton, DraggingOutOpensTheMenuAtOnce)
{
    ButtonFixture f;
    QSignalSpy clicked(&f.button, &QAbstractButton::clicked);
    QTest::mousePress(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&f.button, QPoint(10, 90));
    // The button is 42 high, so y = 90 is well below it. The hand-made event names the left button
    // as held, which makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 90), f.button.mapToGlobal(QPointF(10, 90)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.button, &move);
    // Checked with no wait after the move: leaving the button must open the menu without the hold
    // delay.
    EXPECT_TRUE(f.button.isMenuShown());
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(10, 90));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(PullDownButton, DisabledIgnoresRightClicksAndPlainButtonsActAsUsual)
{
    ButtonFixture f;
    f.button.setEnabled(false);
    QTest::mouseClick(&f.button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.button.isMenuShown());
    f.button.setEnabled(true);
    QTest::mouseClick(&f.button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(f.button.isMenuShown());
    // The menu is closed so that the last part starts with nothing shown.
    f.menu.close();

    f.button.setPullDownEnabled(false);
    // The spy starts here, so it counts just the press and release that follow.
    QSignalSpy clicked(&f.button, &QAbstractButton::clicked);
    QTest::mousePress(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(600); // held past the pull-down's delay: nothing may show
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1) << "no pull-down: an ordinary button";
}

TEST(PullDownButton, ADoubleClickIsTwoPlainClicksAndNeverHoldsForTheMenu)
{
    ButtonFixture f;
    QSignalSpy clicked(&f.button, &QAbstractButton::clicked);
    // As the window system delivers it: press, release, double click, release.
    QTest::mouseClick(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    // The second press arrives as a double click event, not as a press, so it takes another path
    // through the button than the first.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(10, 10), f.button.mapToGlobal(QPointF(10, 10)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.button, &second);
    EXPECT_TRUE(f.button.isDown()) << "the inherited press";
    // Held past the pull-down delay: the second press started no hold.
    QTest::qWait(600); // nothing may show
    EXPECT_FALSE(f.button.isMenuShown());
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(10, 10));
    // One click comes from the first press and release, the other from the release after the
    // double click.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(f.button.isMenuShown());
}

#include "ui/controls/bottombar/KRVBottomBarButton.h"

#include "support/RunEventsUntil.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Bottom-bar pull-downs come ready: a hold opens the menu without further setup, a click acts.
TEST(KRVBottomBarPullDownButton, HoldOpensTheMenuAndAClickRunsTheAction)
{
    struct Case
    {
        int holdMs;
        bool menuShown;
        int clicks;
    } cases[] = {{100, false, 1}, {650, true, 0}};
    for (const Case &c : cases) {
        QMenu menu;
        menu.addAction("Run Selected");
        KRVBottomBarPullDownButton button;
        button.setText("Run");
        button.setPullDownMenu(&menu);
        button.resize(60, 42);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        if (c.menuShown)
            RunEventsUntil([&] { return button.isMenuShown(); }, 10000); // held until the menu shows
        else
            QTest::qWait(c.holdMs); // a short hold is the user's act itself
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(button.isMenuShown(), c.menuShown) << c.holdMs;
        EXPECT_EQ(clicked.count(), c.clicks) << c.holdMs;
        menu.close();
    }
}

// With the pull-down switched off the button is a plain one: a hold clicks, a right click shows nothing.
TEST(KRVBottomBarPullDownButton, WithThePullDownOffItIsAPlainButton)
{
    QMenu menu;
    menu.addAction("Run Selected");
    KRVBottomBarPullDownButton button;
    button.setPullDownMenu(&menu);
    button.setPullDownEnabled(false);
    button.resize(60, 42);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.isMenuShown());
    EXPECT_FALSE(menu.isVisible());
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(650); // held past the pull-down's delay: nothing may show
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.isMenuShown());
    EXPECT_EQ(clicked.count(), 1);
    menu.close();
}

} // namespace

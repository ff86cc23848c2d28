#pragma once

// A bar's pull-down button used as the user does: a hold over half a second opens its menu and runs
// nothing, a right click opens it too, a short click runs the button's action.

#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

// ran answers whether the button's action has run.
inline void ExpectHoldAndRightClickOpenTheMenuAndAClickRuns(QToolButton *button,
                                                            const std::function<bool()> &ran)
{
    ASSERT_TRUE(button && button->isEnabled() && button->menu());
    QMenu *menu = button->menu();
    // The middle of the button's face, clear of the arrow part a split button has.
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    if (button->popupMode() == QToolButton::MenuButtonPopup)
        option.features |= QStyleOptionToolButton::MenuButtonPopup;
    const QPoint middle = button->style()
                              ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button)
                              .center();
    const auto menuOpened = [&] { return RunEventsUntil([&] { return menu->isVisible(); }, 5000); };
    // A menu run inside the button's own mouse handling would hold the test there: it is closed and told.
    bool inEvent = false, openedInEvent = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (inEvent && menu->isVisible()) {
            openedInEvent = true;
            menu->hide();
        }
    });
    guard.start(10);
    const auto send = [&](const std::function<void()> &event) {
        inEvent = true;
        event();
        inEvent = false;
        EXPECT_FALSE(openedInEvent) << "the press itself ran the menu, the button waiting on it";
        openedInEvent = false;
    };

    send([&] { QTest::mousePress(button, Qt::LeftButton, {}, middle); });
    EXPECT_TRUE(menuOpened()) << "held until the menu shows";
    send([&] { QTest::mouseRelease(button, Qt::LeftButton, {}, middle); });
    QApplication::processEvents();
    EXPECT_FALSE(ran()) << "the release after the hold runs nothing";
    menu->hide();

    send([&] { QTest::mouseClick(button, Qt::RightButton, {}, middle); });
    EXPECT_TRUE(menuOpened()) << "a right click shows the menu";
    EXPECT_FALSE(ran());
    menu->hide();

    send([&] { QTest::mouseClick(button, Qt::LeftButton, {}, middle); });
    EXPECT_TRUE(RunEventsUntil(ran, 60000)) << "a short click runs the action";
}

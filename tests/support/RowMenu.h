#pragma once

// A list row's context menu as the user opens it (the menu event on the viewport) and the click on one of
// its items, named by its localisation key with or without the ellipsis.

#include "app/TextFunctions.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "ui/controls/ColorOutlineView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

inline void TriggerRowMenuItem(ColorOutlineView *list, QPoint at, const QString &key)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
    QMenu *menu = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
    QAction *command = nullptr;
    for (QAction *item : menu->actions())
        if (item->text() == Localized(key) || item->text() == GetNeedPopupFormat(Localized(key)))
            command = item;
    ASSERT_TRUE(command && command->isEnabled()) << key.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
}

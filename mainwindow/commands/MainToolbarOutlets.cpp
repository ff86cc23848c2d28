#include "mainwindow/commands/MainToolbarOutlets.h"
#include "mainwindow/commands/MainMenuBar.h"

#include <QAction>

bool MainToolbarOutlets::containsItemWithTag(int tag) const
{
    for (QAction *item : m_toolBarItemList) {
        if (item->data().isValid() && MenuTag(item) == tag)
            return true;
    }
    return false;
}

QAction *MainToolbarOutlets::itemWithIdentifier(const QString &identifier) const
{
    for (QAction *item : m_toolBarItemList) {
        if (item->objectName() == identifier)
            return item;
    }
    return nullptr;
}

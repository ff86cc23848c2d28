#pragma once

// The main window's toolbar and its items in their order (items carry their identifier as object
// name and their tag as data); the group marks the item of the listed kind.

#include <QList>

class QAction;
class QActionGroup;
class QToolBar;

struct MainToolbarOutlets
{
    QToolBar *m_toolbar = nullptr;
    QList<QAction *> m_toolBarItemList;
    QActionGroup *m_toolbarSelection = nullptr;
    // Set while the items are rebuilt, so a single insert or removal does not redo "Others".
    bool m_settingToolbar = false;
};

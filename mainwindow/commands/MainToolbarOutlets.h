#pragma once

// The main window's toolbar and its items in their order (items carry their identifier as object
// name and their tag as data); the group marks the item of the listed kind.

#include <QList>
#include <QString>

class QAction;
class QActionGroup;
class QToolBar;

struct MainToolbarOutlets
{
    // Whether an item of the list carries the tag (items without a tag, as spaces and separators,
    // carry none, not 0).
    bool containsItemWithTag(int tag) const;
    // The first item of the list with the identifier; null when there is none.
    QAction *itemWithIdentifier(const QString &identifier) const;

    QToolBar *m_toolbar = nullptr;
    QList<QAction *> m_toolBarItemList;
    QActionGroup *m_toolbarSelection = nullptr;
    // Set while the items are rebuilt, so a single insert or removal does not redo "Others".
    bool m_settingToolbar = false;
};

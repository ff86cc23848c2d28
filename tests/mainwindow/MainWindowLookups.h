#pragma once

// Lookups the main window fixtures make in the window's menus and trees, compiled once in the
// fixture's library so that the tests include no header of the menus or the tree models.

#include <QModelIndex>
#include <QString>

class ConnectionTreeModel;
class MainMenuBar;
class QAction;
class QAbstractItemModel;
class QMenu;

// The menu of the menu bar titled by the localized key (null when none is).
QMenu *MenuOfBarTitled(MainMenuBar *bar, const char *key);
// The item of the menu with that tag (null when none has it).
QAction *MenuItemTagged(QMenu *menu, int tag);

// The first row under the parent whose first column shows the text; invalid when none does.
QModelIndex ChildNamed(const QAbstractItemModel *model, const QModelIndex &parent, const QString &text);
QModelIndex ChildNamed(const ConnectionTreeModel *model, const QModelIndex &parent, const QString &text);

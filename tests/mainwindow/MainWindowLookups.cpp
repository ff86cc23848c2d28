#include "MainWindowLookups.h"

#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "platform/Localized.h"

#include <QAction>
#include <QMenu>

QMenu *MenuOfBarTitled(MainMenuBar *bar, const char *key)
{
    for (QAction *entry : bar->items())
        if (QMenu *menu = bar->menuOf(entry); menu && menu->title() == Localized(key))
            return menu;
    return nullptr;
}

QAction *MenuItemTagged(QMenu *menu, int tag)
{
    for (QAction *item : menu ? menu->actions() : QList<QAction *>())
        if (MenuTag(item) == tag)
            return item;
    return nullptr;
}

QModelIndex ChildNamed(const QAbstractItemModel *model, const QModelIndex &parent, const QString &text)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        if (model->index(r, 0, parent).data().toString() == text)
            return model->index(r, 0, parent);
    }
    return {};
}

QModelIndex ChildNamed(const ConnectionTreeModel *model, const QModelIndex &parent, const QString &text)
{
    return ChildNamed(static_cast<const QAbstractItemModel *>(model), parent, text);
}

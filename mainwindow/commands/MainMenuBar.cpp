#include "mainwindow/commands/MainMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QSet>

int MenuTag(const QAction *item)
{
    return item ? item->data().toInt() : 0;
}

void SetMenuTag(QAction *item, int tag)
{
    item->setData(tag);
}

QList<QAction *> CopyMenuItems(const QMenu &menu, QObject *parent)
{
    QList<QAction *> copies;
    for (QAction *original : menu.actions()) {
        // A submenu's own item can stand in several menus; it is shared, not copied.
        if (original->menu()) {
            copies << original;
            continue;
        }
        auto *copy = new QAction(original->icon(), original->text(), parent);
        copy->setSeparator(original->isSeparator());
        copy->setData(original->data());
        copy->setShortcuts(original->shortcuts());
        copy->setCheckable(original->isCheckable());
        copy->setChecked(original->isChecked());
        copy->setEnabled(original->isEnabled());
        copy->setObjectName(original->objectName());
        if (!original->isSeparator())
            QObject::connect(copy, &QAction::triggered, original, &QAction::trigger);
        copies << copy;
    }
    return copies;
}

QMenu *CopyMenu(const QMenu &menu, QWidget *parent)
{
    auto *copy = new QMenu(menu.title(), parent);
    copy->addActions(CopyMenuItems(menu, copy));
    return copy;
}

void MergeMenuWithEditMenuDefaultItems(QMenu *menu, const QList<QAction *> &items)
{
    // A default whose title the menu already shows is left out: merged before, or the document's own
    // command (a grid's Select All) that stands in for it. Two items of one title and shortcut would
    // also leave the shortcut to neither.
    QSet<QString> shown;
    for (const QAction *present : menu->actions())
        if (!present->isSeparator())
            shown << present->text();
    QList<QAction *> wanted;
    for (QAction *item : items) {
        if (!item->isSeparator() && shown.contains(item->text())) {
            if (MenuTag(item) == 9999)
                wanted << nullptr; // still marks where the defaults above the menu's own end
            if (!item->menu())
                delete item;
            continue;
        }
        // A separator stands only between two items that stay.
        if (item->isSeparator() && (wanted.isEmpty() || !wanted.last() || wanted.last()->isSeparator())) {
            delete item;
            continue;
        }
        wanted << item;
    }
    while (!wanted.isEmpty() && wanted.last() && wanted.last()->isSeparator())
        delete wanted.takeLast();

    bool placedMarker = false;
    qsizetype at = 0;
    for (QAction *item : std::as_const(wanted)) {
        if (!item) {
            placedMarker = true;
            continue;
        }
        const QList<QAction *> present = menu->actions();
        if (!placedMarker && at < present.size())
            menu->insertAction(present[at], item);
        else
            menu->addAction(item);
        ++at;
        if (MenuTag(item) == 9999)
            placedMarker = true;
    }
}

QMenu *NewExtraEditMenu(const QMenu &defaultEdit, const QMenu *extra, QWidget *parent)
{
    QMenu *edit = CopyMenu(defaultEdit, parent);
    if (!extra)
        return edit;
    const QList<QAction *> defaults = edit->actions();
    qsizetype marker = -1;
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        if (MenuTag(defaults[i]) == 9999) {
            marker = i;
            break;
        }
    }
    QAction *before = defaults.value(marker + 1, nullptr);
    for (QAction *item : CopyMenuItems(*extra, edit)) {
        if (before)
            edit->insertAction(before, item);
        else
            edit->addAction(item);
    }
    return edit;
}

QList<QAction *> MainMenuBar::items() const
{
    QList<QAction *> list;
    for (const QPointer<QAction> &item : m_items) {
        if (item)
            list << item.data();
    }
    return list;
}

bool MainMenuBar::contains(const QAction *item) const
{
    return indexOf(item) >= 0;
}

int MainMenuBar::indexOf(const QAction *item) const
{
    return item ? int(items().indexOf(const_cast<QAction *>(item))) : -1;
}

QAction *MainMenuBar::itemWithTag(int tag) const
{
    for (QAction *item : items()) {
        if (MenuTag(item) == tag)
            return item;
    }
    return nullptr;
}

void MainMenuBar::addMainMenuItem(QAction *item, int index)
{
    if (!item || contains(item))
        return;
    m_items.removeIf([](const QPointer<QAction> &p) { return !p; });
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), item);
    emit changed();
}

void MainMenuBar::removeMainMenuItem(QAction *item)
{
    if (!contains(item))
        return;
    m_items.removeIf([item](const QPointer<QAction> &p) { return !p || p == item; });
    m_menus.remove(item);
    emit changed();
}

void MainMenuBar::setMenuOf(QAction *item, QMenu *menu)
{
    m_menus.insert(item, menu);
    if (contains(item))
        emit changed();
}

QMenu *MainMenuBar::menuOf(const QAction *item) const
{
    return m_menus.value(item).data();
}

QList<QMenu *> MainMenuBar::menus() const
{
    QList<QMenu *> list;
    for (QAction *item : items()) {
        if (QMenu *menu = menuOf(item))
            list << menu;
    }
    return list;
}

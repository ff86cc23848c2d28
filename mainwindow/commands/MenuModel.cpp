/*
 * Renders menu entries, which are plain data, into Qt menus and actions, and reads back what a
 * rendered item carries. The builders fill entries, the add functions walk them recursively, and
 * one set-up step writes the tag, shortcut, state and icon onto each item and connects it to the
 * dispatch function. The action name, the target and the title key travel as dynamic properties of
 * the QAction, so the read functions need no table of items. The same properties feed the text
 * description of a menu.
 */
#include "mainwindow/commands/MenuModel.h"

#include "app/TextFunctions.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "platform/Localized.h"

#include <QAction>
#include <QMenu>

namespace menu_model_detail {

// These names are the link between SetUpMenuAction and the read functions below. The action
// property also marks an item as rendered, by being present at all, even when its value is empty.
constexpr const char *kActionProperty = "korvaneAction";
constexpr const char *kResourcesProperty = "korvaneToResources";
constexpr const char *kTitleKeyProperty = "korvaneTitleKey";

} // namespace menu_model_detail

using namespace menu_model_detail;

MenuEntry MenuItem(const char *titleKey, const char *action, int tag, bool toResources)
{
    MenuEntry entry;
    entry.titleKey = QString::fromLatin1(titleKey);
    // A null action becomes an empty string, which is how MenuWithSubmenu leaves its item without
    // one.
    entry.action = action ? QString::fromLatin1(action) : QString();
    entry.tag = tag;
    entry.toResources = toResources;
    return entry;
}

MenuEntry MenuDialogItem(const char *titleKey, const char *action, int tag, bool toResources)
{
    MenuEntry entry = MenuItem(titleKey, action, tag, toResources);
    entry.dialog = true;
    return entry;
}

MenuEntry MenuSeparator(int tag)
{
    MenuEntry entry;
    entry.separator = true;
    entry.tag = tag;
    return entry;
}

MenuEntry MenuWithSubmenu(const char *titleKey, int tag, const QString &submenuTitleKey,
                          std::vector<MenuEntry> submenu)
{
    MenuEntry entry = MenuItem(titleKey, nullptr, tag, false);
    entry.hasSubmenu = true;
    entry.submenuTitleKey = submenuTitleKey;
    entry.submenu = std::move(submenu);
    return entry;
}

// Takes the entry by value and returns the changed copy, so it can wrap a builder call:
// WithKey(MenuItem(...), 'n') is the same item with Ctrl+N.
MenuEntry WithKey(MenuEntry entry, char key, MenuModifiers modifiers)
{
    entry.key = key;
    entry.modifiers = modifiers;
    return entry;
}

QKeySequence MenuShortcut(char key, MenuModifiers modifiers)
{
    // Key 0 means no shortcut, whatever the modifiers are.
    if (!key)
        return {};
    static const struct
    {
        MenuModifiers modifiers;
        Qt::KeyboardModifiers qt;
    } kModifierTable[] = {
        {MenuModifiers::None, Qt::NoModifier},
        {MenuModifiers::Command, Qt::ControlModifier},
        {MenuModifiers::CommandShift, Qt::ControlModifier | Qt::ShiftModifier},
        {MenuModifiers::CommandControl, Qt::ControlModifier | Qt::AltModifier},
    };
    Qt::KeyboardModifiers qt = Qt::NoModifier;
    for (const auto &row : kModifierTable)
        if (row.modifiers == modifiers)
            qt = row.qt;
    // Qt's letter codes are those of the upper-case letters, so 'c' becomes Key_A + 2, which is
    // Key_C. A digit has the same code in Qt as in ASCII and passes unchanged.
    const int code = key >= 'a' && key <= 'z' ? Qt::Key_A + (key - 'a') : int(key);
    return QKeySequence(QKeyCombination(qt, Qt::Key(code)));
}

QString MenuEntryTitle(const MenuEntry &entry)
{
    // A literal title skips the strings table but still gets the ellipsis format when the entry
    // opens a dialog.
    const QString text = entry.literal ? entry.titleKey : Localized(entry.titleKey);
    return entry.dialog ? GetNeedPopupFormat(text) : text;
}

namespace menu_model_detail {

void SetUpMenuAction(QAction *item, const MenuEntry &entry, const MenuDispatch &dispatch)
{
    if (entry.tag)
        SetMenuTag(item, entry.tag);
    item->setShortcut(MenuShortcut(entry.key, entry.modifiers));
    // An entry that starts checked is made checkable too, since a QAction shows a check mark only
    // when it is checkable.
    item->setCheckable(entry.checkable || entry.stateOn);
    item->setChecked(entry.stateOn);
    if (!entry.icon.isNull())
        item->setIcon(entry.icon);
    // Set even when the action is empty: an empty string is still a valid QVariant, and
    // MenuItemIsRendered depends on that.
    item->setProperty(kActionProperty, entry.action);
    item->setProperty(kResourcesProperty, entry.toResources);
    // The title as the table gives it, for descriptions that do not depend on the strings table.
    item->setProperty(kTitleKeyProperty, entry.dialog ? entry.titleKey + QChar(0x2026) : entry.titleKey);
    if (entry.represented.isValid())
        item->setProperty("representedObject", entry.represented);
    // An item that opens a submenu is not connected, as its own entries do the dispatching.
    // Without a dispatch function the item is drawn but chooses nothing.
    if (dispatch && !entry.hasSubmenu) {
        // The action and target are read when the item is chosen, not when it is connected, so a
        // later SetMenuItemAction takes effect. The dispatch function is captured by copy and may
        // outlive the caller's, and the item as context ends the connection with it.
        QObject::connect(item, &QAction::triggered, item, [dispatch, item] {
            dispatch(MenuItemAction(item), item, MenuItemTargetsResources(item));
        });
    }
}

} // namespace menu_model_detail

using namespace menu_model_detail;

QAction *NewMenuAction(const MenuEntry &entry, QObject *parent, const MenuDispatch &dispatch)
{
    auto *item = new QAction(MenuEntryTitle(entry), parent);
    SetUpMenuAction(item, entry, dispatch);
    return item;
}

QAction *AddMenuEntry(QMenu *menu, const MenuEntry &entry, const MenuDispatch &dispatch)
{
    if (entry.separator) {
        QAction *separator = menu->addSeparator();
        // Marks the separator as rendered. It returns before SetUpMenuAction, so it carries no
        // title key, shortcut or connection.
        separator->setProperty(kActionProperty, QString());
        if (entry.tag)
            SetMenuTag(separator, entry.tag);
        return separator;
    }
    QAction *item = nullptr;
    if (entry.hasSubmenu) {
        auto *submenu =
            new QMenu(entry.submenuTitleKey.isEmpty() ? QString() : Localized(entry.submenuTitleKey), menu);
        // Recurses through AddMenuEntry, so submenus may nest to any depth. The new menu has the
        // outer one as its parent and is deleted with it.
        AddMenuEntries(submenu, entry.submenu, dispatch);
        item = submenu->menuAction();
        item->setText(MenuEntryTitle(entry));
        menu->addAction(item);
    } else {
        item = new QAction(MenuEntryTitle(entry), menu);
        menu->addAction(item);
    }
    SetUpMenuAction(item, entry, dispatch);
    return item;
}

void AddMenuEntries(QMenu *menu, const std::vector<MenuEntry> &entries, const MenuDispatch &dispatch)
{
    for (const MenuEntry &entry : entries)
        AddMenuEntry(menu, entry, dispatch);
}

QMenu *RenderMenu(const QString &titleKey, const std::vector<MenuEntry> &entries,
                  const MenuDispatch &dispatch, QWidget *parent)
{
    auto *menu = new QMenu(titleKey.isEmpty() ? QString() : Localized(titleKey), parent);
    AddMenuEntries(menu, entries, dispatch);
    return menu;
}

QString MenuItemAction(const QAction *item)
{
    return item ? item->property(kActionProperty).toString() : QString();
}

void SetMenuItemAction(QAction *item, const QString &action)
{
    if (item)
        item->setProperty(kActionProperty, action);
}

bool MenuItemIsRendered(const QAction *item)
{
    return item && item->property(kActionProperty).isValid();
}

bool MenuItemTargetsResources(const QAction *item)
{
    return item && item->property(kResourcesProperty).toBool();
}

// Looks at the menu's own items, not into submenus, and returns the first match, which may be a
// separator since those can carry tags. Where kinds share a tag, the order in the menu decides.
QAction *MenuItemWithTag(const QMenu *menu, int tag)
{
    if (!menu)
        return nullptr;
    for (QAction *item : menu->actions())
        if (MenuTag(item) == tag)
            return item;
    return nullptr;
}

QStringList DescribeMenu(const QMenu &menu, int depth)
{
    QStringList lines;
    const QString indent(depth * 2, QLatin1Char(' '));
    for (const QAction *item : menu.actions()) {
        if (item->isSeparator()) {
            lines << indent + QStringLiteral("-|%1").arg(MenuTag(item));
            continue;
        }
        QString flags;
        if (MenuItemTargetsResources(item))
            flags += QLatin1Char('r');
        if (item->isChecked())
            flags += QLatin1Char('x');
        if (!item->isVisible())
            flags += QLatin1Char('h');
        if (!item->isEnabled())
            flags += QLatin1Char('d');
        if (item->menu())
            flags += QLatin1Char('>');
        // Items not rendered from an entry have no title key, so their visible text is used
        // instead.
        const QVariant key = item->property(kTitleKeyProperty);
        lines << indent + QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(key.isValid() ? key.toString() : item->text(), MenuItemAction(item))
                              .arg(MenuTag(item))
                              .arg(item->shortcut().toString(QKeySequence::PortableText), flags);
        if (item->menu())
            lines << DescribeMenu(*item->menu(), depth + 1);
    }
    return lines;
}

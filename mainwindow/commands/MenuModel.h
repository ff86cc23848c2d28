#pragma once

// Menus as data: an entry names its title key, action, tag, key equivalent, target, state and
// submenu; one adapter renders entries into QMenu/QAction. Items dispatch by their action name,
// never by tag (several kinds share tags).

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

enum class MenuModifiers {
    None,
    Command,
    CommandShift,
    CommandControl,
};

struct MenuEntry
{
    QString titleKey; // a localisation key; with `literal` the title itself
    QString action;   // empty: no action
    int tag = 0;
    char key = 0; // a lower-case letter or a digit; 0: none
    MenuModifiers modifiers = MenuModifiers::None;
    bool toResources = false; // target: the resources object; otherwise the main window
    bool dialog = false;      // the title ends in an ellipsis
    bool literal = false;
    bool separator = false;
    bool checkable = false;
    bool stateOn = false;
    bool hasSubmenu = false;
    QString submenuTitleKey;
    std::vector<MenuEntry> submenu;
    QVariant represented;
    QIcon icon;
};

// Entry builders for the tables.
MenuEntry MenuItem(const char *titleKey, const char *action, int tag, bool toResources = true);
MenuEntry MenuDialogItem(const char *titleKey, const char *action, int tag, bool toResources = true);
MenuEntry MenuSeparator(int tag = 0);
MenuEntry MenuWithSubmenu(const char *titleKey, int tag, const QString &submenuTitleKey,
                          std::vector<MenuEntry> submenu);
MenuEntry WithKey(MenuEntry entry, char key, MenuModifiers modifiers = MenuModifiers::Command);

// Command -> Ctrl, Command+Shift -> Ctrl+Shift, Command+Control -> Ctrl+Alt.
QKeySequence MenuShortcut(char key, MenuModifiers modifiers);
// "%@…" over the localised title where the entry opens a dialog.
QString MenuEntryTitle(const MenuEntry &entry);

// Where a chosen item goes: its action, the item (the sender) and whether the resources object is
// its target.
using MenuDispatch = std::function<void(const QString &action, QAction *sender, bool toResources)>;

// An item in no menu (a state holder the main window reads); not for separators or submenus.
QAction *NewMenuAction(const MenuEntry &entry, QObject *parent, const MenuDispatch &dispatch);
QAction *AddMenuEntry(QMenu *menu, const MenuEntry &entry, const MenuDispatch &dispatch);
void AddMenuEntries(QMenu *menu, const std::vector<MenuEntry> &entries, const MenuDispatch &dispatch);
QMenu *RenderMenu(const QString &titleKey, const std::vector<MenuEntry> &entries,
                  const MenuDispatch &dispatch, QWidget *parent = nullptr);

// What a rendered item carries.
QString MenuItemAction(const QAction *item);
// Gives a rendered item another action (empty: none; the item then runs nothing).
void SetMenuItemAction(QAction *item, const QString &action);
bool MenuItemTargetsResources(const QAction *item);
// Whether the item (or separator) was rendered from an entry (others, such as the sort column
// items the main window adds, carry no action name).
bool MenuItemIsRendered(const QAction *item);
QAction *MenuItemWithTag(const QMenu *menu, int tag);

// One line per item, submenus indented: "title|action|tag|shortcut|flags" (the title key, with
// "…" where the item opens a dialog, for items rendered from entries; flags: r for the
// resources target, x checked, h hidden, d disabled, > submenu). A separator reads "-|tag".
QStringList DescribeMenu(const QMenu &menu, int depth = 0);

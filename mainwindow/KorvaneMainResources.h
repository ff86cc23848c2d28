#pragma once

// The main window's resources for the application's server type: its File and View menus, the
// View-menu items whose states the main window reads, the connection list's menus, every object
// type's context menu with its maintenance submenu, the toolbar pull-downs, the validation of
// their items and the commands behind them, the tree and list icons (KorvaneMainResources+Icons.h)
// and the default detail columns.

#include "mainwindow/KorvaneMainResources+Icons.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class KorvaneMain;
class QAction;
class QMenu;
struct MenuEntry;
struct MenuSelectionSnapshot;
struct RecycleBinPurge;
enum class MenuFamily;
class SQLContext;
class TAdmNamedObject;
class TAdmObject;
class TAdmProject;
class TAdmQuery;
class TAdmServer;

// The ancestor is the menu itself or one of its supermenus; false for null or non-menus.
bool IsSubmenuOf(const QObject *ancestor, const QObject *menu);

class KorvaneMainResources : public QObject, public KorvaneMainIcons
{
    Q_OBJECT
public:
    // The resources of the application's server type (Oracle).
    static KorvaneMainResources *GetInstanceByContext();
    ~KorvaneMainResources() override;

    // Links the controller (not owned) and installs the File and View menus and the tree's menu.
    virtual void setKorvaneMain(KorvaneMain *controller);
    KorvaneMain *korvaneMain() const { return m_korvanemain; }
    QMenu *fileMenu() const { return m_mainFileMenu; }
    // Puts the main File menu's application items (windows, connection exchange, cloud, Preferences,
    // Quit) at the end of a File menu, the main one included: Quit stays its last item.
    void appendApplicationItems(QMenu *fileMenu) const;
    QMenu *viewMenu() const { return m_mainViewMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }
    QMenu *toolsMenu() const { return m_mainToolsMenu; }
    QMenu *defaultSortMenu() const { return m_defaultSortMenu; }

    // View-menu items; the diagram, flatten and outline tree items are held in no menu.
    QAction *mainShowConnectionTree = nullptr;
    QAction *mainShowOutlineTree = nullptr;
    QAction *mainShowStatusItem = nullptr;
    QAction *mainViewListItem = nullptr;
    QAction *mainViewDetailItem = nullptr;
    QAction *mainViewDiagramItem = nullptr;
    QAction *mainViewSortByItem = nullptr;
    QAction *mainViewSortByAscendingItem = nullptr;
    QAction *mainViewSortByDescendingItem = nullptr;
    QAction *mainViewCustomizeColumnsItem = nullptr;
    QAction *mainViewObjectInformationItem = nullptr;
    QAction *mainViewConnectionInformationItem = nullptr;
    QAction *mainShowProjectActivityLog = nullptr;
    QAction *mainViewFlattenConnectionItem = nullptr;
    QAction *mainViewFlattenObjectListItem = nullptr;
    // The object-kind items of the View menu and of its "others" submenu, tagged as listed kinds.
    const QList<QAction *> &viewMenuKindItems() const { return m_viewMenuKindItems; }

    // The context menu of a row of that type id (no item: the list's empty space), or with isFile
    // the per-type part of the File menu; null for a type without one.
    QMenu *GetEntityMenuByContext(const std::shared_ptr<SQLContext> &context, int typeId, TAdmObject *item);
    virtual QMenu *GetEntityMenuByContext(const std::shared_ptr<SQLContext> &context, int typeId,
                                          TAdmObject *item, bool isFile);
    QMenu *generalConnectionMenu() const { return m_generalConnectionMenu; }
    QMenu *collaborationMenu() const { return m_collaborationMenu; }
    QMenu *cloudProjectMenu() const { return m_cloudProjectMenu; }
    virtual QMenu *GetSecurityMenu() { return m_securitymenu; }
    virtual QMenu *GetOthersMenu() { return m_othersmenu; }

    // Whether the item may be chosen now.
    virtual bool validateMenuItem(const QAction *item) const;
    // Sets the enabled state of every item of the menu (and its submenus) from validateMenuItem.
    void validateMenu(QMenu *menu) const;
    // The command of an item whose target is the resources object.
    virtual void performAction(const QString &action, QAction *sender);

    // The object list's detail column descriptors of a type id, "name" first; empty for none.
    QList<QVariantMap> GetDefaultDetailColumnForType(int typeId) const;

protected:
    KorvaneMainResources();
    // Renders entries with this object's dispatch; the menu is owned by this object.
    QMenu *ownedMenu(const QString &titleKey, const std::vector<MenuEntry> &entries);
    // Frees an owned menu once the current event is handled (it may be the one closing).
    void dropOwnedMenu(QMenu *menu);
    void dispatch(const QString &action, QAction *sender, bool toResources);
    // The dispatch above, for the items this object renders.
    // (a MenuDispatch of mainwindow/commands/MenuModel.h)
    std::function<void(const QString &action, QAction *sender, bool toResources)> dispatcher();
    // Validates the menu's items as it opens (submenus included: each opens on its own).
    void validateOnShow(QMenu *menu);
    // A main-window command by name; false when the window has none.
    bool sendToMainWindow(const QString &action, QObject *sender);

    KorvaneMain *m_korvanemain = nullptr;
    QMenu *m_mainFileMenu = nullptr;
    // Where the application items start and end in the main File menu.
    QPointer<QAction> m_applicationItemsFirst, m_quitItem;
    QMenu *m_mainViewMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_mainToolsMenu = nullptr;
    QMenu *m_generalConnectionMenu = nullptr;
    QMenu *m_collaborationMenu = nullptr;
    QMenu *m_cloudProjectMenu = nullptr;
    QMenu *m_defaultSortMenu = nullptr;
    QMenu *m_securitymenu = nullptr;
    QMenu *m_othersmenu = nullptr;
    QList<QAction *> m_viewMenuKindItems;
    QList<QPointer<QMenu>> m_ownedMenus;

private:
    void CreateSecurityMenu();
    void CreateOthersMenu();
    void addApplicationCommands(KorvaneMain *controller);
};

class KorvaneMainResources_oracle : public KorvaneMainResources
{
    Q_OBJECT
public:
    KorvaneMainResources_oracle();
    void setKorvaneMain(KorvaneMain *controller) override;

    using KorvaneMainResources::GetEntityMenuByContext;
    QMenu *GetEntityMenuByContext(const std::shared_ptr<SQLContext> &context, int typeId, TAdmObject *item,
                                  bool isFile) override;
    QMenu *GetSecurityMenu() override;
    QMenu *GetOthersMenu() override;
    bool validateMenuItem(const QAction *item) const override;
    void performAction(const QString &action, QAction *sender) override;

    // The family whose context or File menu holds the item's menu at any depth.
    MenuFamily familyOfMenu(const QMenu *menu) const;
    MenuSelectionSnapshot selectionSnapshot(MenuFamily family) const;
    // The context menu (or File variant) of a type id as built at start, before any filling.
    QMenu *typeMenu(int typeId, bool isFile) const;

    // Asks, then purges the selected schema's recycle bin with the purge's statement.
    void PurgeAllRecycleBin(const RecycleBinPurge &purge);

private:
    // Gives the holder a new submenu of the entries, a child of the parent menu (so that the
    // item's family is found by ancestry).
    QMenu *setSubmenu(QAction *holder, QMenu *parent, const std::vector<MenuEntry> &entries);
    // Makes the toolbar pull-down's kinds anew after its face item.
    QMenu *refillPullDown(QMenu *menu, std::vector<MenuEntry> entries);
    void fillMaintainItem(QMenu *menu, int typeId, TAdmObject *item);
    void fillNewTableItem(QMenu *menu);
    QMenu *prepareConnectionMenu(TAdmObject *item, bool isFile);
    void fillCloudSubmenus(const TAdmServer &server);
    void runMaintenance(const QString &runner, const QString &word, const QString &itemTitle);

    QHash<int, QMenu *> m_contextMenus;
    QHash<int, QMenu *> m_fileMenus;
    QMenu *connectionmenu = nullptr;
    QMenu *mainfileconnectionmenu = nullptr;
};

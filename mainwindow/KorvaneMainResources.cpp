#include "mainwindow/KorvaneMainResources.h"

#include "Common/ObjectTypeId.h"
#include "app/FileFunctions.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/commands/MenuValidation.h"
#include "mainwindow/commands/ResourceMenus.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmType_oracle.h"

#include "mainwindow/ConnectionDialogHook.h"

#include "cloud/QCXCenter.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "mainwindow/objectlist/ColumnSets.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "mainwindow/objectlist/ObjectListingState.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>

namespace {

QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

} // namespace

KorvaneMainResources *KorvaneMainResources::GetInstanceByContext()
{
    return new KorvaneMainResources_oracle;
}

bool IsSubmenuOf(const QObject *ancestor, const QObject *menu)
{
    const auto *top = qobject_cast<const QMenu *>(ancestor);
    const auto *at = qobject_cast<const QMenu *>(menu);
    if (!top || !at)
        return false;
    for (; at; at = qobject_cast<const QMenu *>(at->parent()))
        if (at == top)
            return true;
    return false;
}

KorvaneMainResources::KorvaneMainResources()
{
    m_mainFileMenu = ownedMenu(QStringLiteral("file"), MainFileMenuEntries());
    m_mainViewMenu = ownedMenu(QStringLiteral("menuview"), MainViewMenuEntries(MacOSVersion()));
    const auto viewItem = [this](int tag) { return MenuItemWithTag(m_mainViewMenu, tag); };
    mainViewListItem = viewItem(10001);
    mainViewDetailItem = viewItem(10002);
    mainViewCustomizeColumnsItem = viewItem(10007);
    mainShowStatusItem = viewItem(10061);
    mainShowConnectionTree = viewItem(10062);
    mainViewObjectInformationItem = viewItem(10008);
    mainShowProjectActivityLog = viewItem(10064);
    for (QAction *item : m_mainViewMenu->actions())
        if (item->menu() && MenuItemWithTag(item->menu(), 10006))
            mainViewSortByItem = item;
    const QList<QAction *> sortItems = mainViewSortByItem->menu()->actions();
    mainViewSortByAscendingItem = sortItems.value(1);
    mainViewSortByDescendingItem = sortItems.value(2);
    const MenuDispatch dispatch = dispatcher();
    QAction **held[] = {&mainViewDiagramItem, &mainViewFlattenConnectionItem, &mainViewFlattenObjectListItem,
                        &mainShowOutlineTree};
    const std::vector<MenuEntry> heldEntries = HeldViewItemEntries();
    for (size_t i = 0; i < heldEntries.size(); ++i)
        *held[i] = NewMenuAction(heldEntries[i], this, dispatch);
    MenuEntry connectionInformation =
        MenuItem("showconnectioninformation", "ToggleConnectionInformation:", 0);
    connectionInformation.checkable = true;
    mainViewConnectionInformationItem = NewMenuAction(connectionInformation, this, dispatch);
    mainShowProjectActivityLog->setVisible(false);
    // The object kinds of the View menu and of its Others submenu.
    for (QAction *item : m_mainViewMenu->actions()) {
        const int tag = MenuTag(item);
        if (tag == 10015 && item->menu()) {
            for (QAction *other : item->menu()->actions())
                if (!other->isSeparator())
                    m_viewMenuKindItems << other;
        } else if (tag >= 10011 && tag <= 10027 && !item->menu()) {
            m_viewMenuKindItems << item;
        }
    }

    m_mainToolsMenu = ownedMenu(QStringLiteral("tools"), MainToolsMenuEntries());
    m_generalConnectionMenu = ownedMenu(QStringLiteral("connection"), GeneralConnectionMenuEntries());
    if (QAction *sort = MenuItemWithTag(m_generalConnectionMenu, 108))
        m_defaultSortMenu = sort->menu();
    m_collaborationMenu = ownedMenu(QStringLiteral("korvanecloud"), CloudRootMenuEntries());
    m_cloudProjectMenu = ownedMenu(QStringLiteral("project"), CloudProjectMenuEntries());
    CreateSecurityMenu();
    CreateOthersMenu();
}

KorvaneMainResources::~KorvaneMainResources()
{
    for (const QPointer<QMenu> &menu : std::as_const(m_ownedMenus))
        delete menu.data();
}

QMenu *KorvaneMainResources::ownedMenu(const QString &titleKey, const std::vector<MenuEntry> &entries)
{
    QMenu *menu = RenderMenu(titleKey, entries, dispatcher());
    // Menus made anew at each request replace deleted ones, whose places go with them.
    m_ownedMenus.removeIf([](const QPointer<QMenu> &owned) { return owned.isNull(); });
    m_ownedMenus << menu;
    validateOnShow(menu);
    return menu;
}

void KorvaneMainResources::dropOwnedMenu(QMenu *menu)
{
    // Freed once the current event is handled: the menu may be the one closing, whose close hands the
    // focus back and so asks for its successor. Kept listed (the list drops deleted ones) for the
    // resources' own end to free it when the event loop never comes back.
    if (menu)
        menu->deleteLater();
}

MenuDispatch KorvaneMainResources::dispatcher()
{
    return [this](const QString &action, QAction *sender, bool toResources) {
        dispatch(action, sender, toResources);
    };
}

void KorvaneMainResources::validateOnShow(QMenu *menu)
{
    // A refilled submenu is the same menu: it is validated once per showing.
    if (!menu->property("validatedOnShow").toBool()) {
        menu->setProperty("validatedOnShow", true);
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    }
    for (QAction *item : menu->actions())
        if (item->menu())
            validateOnShow(item->menu());
}

void KorvaneMainResources::CreateSecurityMenu()
{
    m_securitymenu = new QMenu;
    m_ownedMenus << m_securitymenu;
    // The face of the pull-down button.
    m_securitymenu->addAction(imageNamed(QStringLiteral("TB_User")), QString())->setEnabled(false);
}

void KorvaneMainResources::CreateOthersMenu()
{
    m_othersmenu = new QMenu;
    m_ownedMenus << m_othersmenu;
    m_othersmenu->addAction(imageNamed(QStringLiteral("TB_Others")), QString())->setEnabled(false);
}

void KorvaneMainResources::setKorvaneMain(KorvaneMain *controller)
{
    m_korvanemain = controller;
    addApplicationCommands(controller);
    TabControlViewManager::sharedInstance()->setMainMenus({m_mainFileMenu, m_mainViewMenu, m_helpMenu});
}

void KorvaneMainResources::appendApplicationItems(QMenu *fileMenu) const
{
    if (!fileMenu)
        return;
    // The items are shared, not copied, and end the menu with Quit, after the kind's own items and
    // the tabs' close items, whichever menu is in front.
    const QList<QAction *> all = m_mainFileMenu->actions();
    const qsizetype first = all.indexOf(m_applicationItemsFirst), quit = all.indexOf(m_quitItem);
    if (first < 0 || quit < first)
        return;
    const QList<QAction *> items = all.mid(first, quit - first + 1);
    for (QAction *item : items)
        fileMenu->removeAction(item);
    fileMenu->addActions(items);
}

void KorvaneMainResources::addApplicationCommands(KorvaneMain *controller)
{
    // Here the File menu also carries what the application menu would: the SQL file and console
    // windows, the connection exchange and Quit.
    m_applicationItemsFirst = m_mainFileMenu->addSeparator();
    const std::pair<const char *, SQLTextWindowOpener (*)()> sqlTextWindows[] = {
        {"executesqlfilemenu", &InstalledExecuteSQLFileWindow},
        {"consolemenu", &InstalledServerConsoleWindow}};
    for (const auto &[key, installed] : sqlTextWindows) {
        const SQLTextWindowOpener opener = installed();
        if (!opener)
            continue;
        QObject::connect(
            m_mainFileMenu->addAction(Localized(QString::fromLatin1(key))), &QAction::triggered, controller,
            [controller, opener] {
                const TAdmServerPtr server = controller->GetSelectedServer();
                if (!server) {
                    QApplication::beep();
                    return;
                }
                const TAdmObjectSpacePtr space = controller->GetSelectedDatabase();
                opener({server, space ? space->name() : QString(), QString(), controller->mainWindow(), {}});
            });
    }
    if (InstalledExecuteSQLFileWindow() || InstalledServerConsoleWindow())
        m_mainFileMenu->addSeparator();
    if (InstalledConnectionExchangeWindows().exportConnections) {
        QAction *importItem = m_mainFileMenu->addAction(Localized(QStringLiteral("importconnections")));
        importItem->setObjectName(QStringLiteral("importconnectionsaction"));
        QObject::connect(importItem, &QAction::triggered, controller,
                         [controller] { MainActions::ImportConnections(*controller, nullptr); });
        QAction *exportItem = m_mainFileMenu->addAction(Localized(QStringLiteral("exportconnections")));
        exportItem->setObjectName(QStringLiteral("exportconnectionsaction"));
        QObject::connect(exportItem, &QAction::triggered, controller,
                         [controller] { MainActions::ExportConnections(*controller, nullptr); });
        m_mainFileMenu->addSeparator();
    }
    QAction *quit = m_mainFileMenu->addAction(
        Localized(QStringLiteral("quitapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
    m_quitItem = quit;
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, controller, &KorvaneMain::terminate);
    // Help: the product's web pages (only web addresses open) and the licence file of the bundle.
    m_helpMenu = new QMenu(Localized(QStringLiteral("help")));
    m_ownedMenus << m_helpMenu;
    QAction *about = m_helpMenu->addAction(
        Localized(QStringLiteral("aboutapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, controller,
                     [controller] { controller->showAboutBox(nullptr); });
    QObject::connect(m_helpMenu->addAction(Localized(QStringLiteral("onlinedocumentation"))),
                     &QAction::triggered, controller,
                     [controller] { controller->kindButtons().OpenOnlineDocument(nullptr); });
    for (const char *key : {"feedbacklink", "customercenterlink", "communitylink"}) {
        const QString link = QString::fromLatin1(key);
        QObject::connect(m_helpMenu->addAction(Localized(link.chopped(4))), &QAction::triggered, controller,
                         [controller, link] { controller->openHelpLink(link); });
    }
    QObject::connect(m_helpMenu->addAction(Localized(QStringLiteral("licenseagreement"))),
                     &QAction::triggered, controller, &KorvaneMain::LicenseAgreement);
    QObject::connect(m_helpMenu->addAction(Localized(QStringLiteral("checkforupdates"))), &QAction::triggered,
                     controller, [controller] { controller->CheckForUpdates(nullptr); });
}

void KorvaneMainResources::dispatch(const QString &action, QAction *sender, bool toResources)
{
    // Nothing runs before the controller is linked; the item is checked again as it runs.
    if (!m_korvanemain || action.isEmpty())
        return;
    if (toResources) {
        if (validateMenuItem(sender))
            performAction(action, sender);
        return;
    }
    if (!m_korvanemain->validateMenuItem(sender))
        return;
    if (!sendToMainWindow(action, sender))
        m_korvanemain->showWindowNotAvailable();
}

bool KorvaneMainResources::validateMenuItem(const QAction *item) const
{
    // Customize Columns acts on the detail view only.
    if (item && item == mainViewCustomizeColumnsItem)
        return mainViewDetailItem && mainViewDetailItem->isChecked();
    return item && BaseValidateMenuItem(MenuTag(item), m_korvanemain ? m_korvanemain->selectedType() : 1);
}

void KorvaneMainResources::validateMenu(QMenu *menu) const
{
    for (QAction *item : menu->actions()) {
        // Submenu holders (the maintain item among them) keep their own state; an item without
        // an action cannot be chosen.
        if (item->isSeparator() || item->menu() || !MenuItemIsRendered(item))
            continue;
        if (MenuItemAction(item).isEmpty()) {
            item->setEnabled(false);
            continue;
        }
        item->setEnabled(MenuItemTargetsResources(item) ? validateMenuItem(item)
                         : m_korvanemain                ? m_korvanemain->validateMenuItem(item)
                                                        : true);
    }
}

void KorvaneMainResources::performAction(const QString &action, QAction *sender)
{
    if (!sendToMainWindow(action, sender) && m_korvanemain)
        m_korvanemain->showWindowNotAvailable();
}

QIcon KorvaneMainIcons::getConnectionTreeIcon(bool cloud) const
{
    return ObjectImage(ConnectionTreeIconName(cloud));
}

QIcon KorvaneMainIcons::connectionIconByTAdmServer(const TAdmServer *server, bool active) const
{
    ConnectionIconFacts facts;
    facts.open = active;
    if (server) {
        facts.signedIn = QCXCenter::defaultCenter()->isLogin();
        facts.pendingSync = server->qcxSyncTmp();
        facts.dirty = server->qcxDirtyFlag();
        facts.synced = server->qcxSync();
    }
    return ObjectImage(ConnectionIconName(facts));
}

QIcon KorvaneMainIcons::schemaIcon(bool open) const
{
    return ObjectImage(SchemaIconName(open));
}

QIcon KorvaneMainIcons::toolbarIconForType(int typeId) const
{
    return ObjectImage(ToolbarIconName(typeId));
}

QIcon KorvaneMainIcons::entityIconByContext(const std::shared_ptr<SQLContext> &, int typeId) const
{
    return ObjectImage(EntityIconName(typeId));
}

QIcon KorvaneMainIcons::entityIconByContextWithType(const std::shared_ptr<SQLContext> &, int typeId,
                                                    const QString &javaKind) const
{
    return ObjectImage(EntityIconNameWithType(typeId, javaKind));
}

QIcon KorvaneMainIcons::entityIconByContextWithInfo(const std::shared_ptr<SQLContext> &, int typeId,
                                                    int objectTypeFlag) const
{
    return ObjectImage(EntityIconNameWithInfo(typeId, objectTypeFlag));
}

QIcon KorvaneMainIcons::entityIconForObject(const std::shared_ptr<SQLContext> &context,
                                            const TAdmObject &object, int typeId) const
{
    // Java objects by their kind, types by object or collection, the others by the id given.
    if (const auto *java = dynamic_cast<const TAdmJava *>(&object))
        return entityIconByContextWithType(context, java->valid() ? 70 : 71, java->javaType());
    if (const auto *type = dynamic_cast<const TAdmType_oracle *>(&object)) {
        if (type->status() == QLatin1String("INVALID"))
            return entityIconByContextWithInfo(context, kTypeIdInvalidType, 0);
        return entityIconByContextWithInfo(context, kTypeIdType,
                                           type->typecode() != QLatin1String("COLLECTION"));
    }
    return entityIconByContext(context, typeId);
}

QIcon KorvaneMainIcons::designIconByContext(const std::shared_ptr<SQLContext> &, int typeId) const
{
    return ObjectImage(DesignIconName(typeId));
}

QIcon KorvaneMainIcons::queryIconByTAdmQuery(const TAdmQuery *query) const
{
    // The query's connection: its holder, or the holder's connection.
    const TAdmObjectPtr holder = query ? query->qcxHolder() : nullptr;
    const auto *server = dynamic_cast<const TAdmServer *>(holder.get());
    if (const auto *space = dynamic_cast<const TAdmObjectSpace *>(holder.get()); !server && space)
        server = dynamic_cast<const TAdmServer *>(space->server());
    return ObjectImage(QueryIconName(server && server->qcxSyncTmp(), query && query->qcxDirtyFlag()));
}

QIcon KorvaneMainIcons::imageNamed(const QString &name) const
{
    const QIcon own = ObjectImage(name);
    return own.isNull() ? ThemeIcon("folder", QStyle::SP_DirIcon) : own;
}

QMenu *KorvaneMainResources::GetEntityMenuByContext(const std::shared_ptr<SQLContext> &context, int typeId,
                                                    TAdmObject *item)
{
    return GetEntityMenuByContext(context, typeId, item, false);
}

QMenu *KorvaneMainResources::GetEntityMenuByContext(const std::shared_ptr<SQLContext> &, int typeId,
                                                    TAdmObject *, bool)
{
    constexpr int kSecurityGroup = 112, kOthersGroup = 40;
    if (typeId == kSecurityGroup)
        return GetSecurityMenu();
    if (typeId == kOthersGroup)
        return GetOthersMenu();
    return nullptr;
}

QList<QVariantMap> KorvaneMainResources::GetDefaultDetailColumnForType(int typeId) const
{
    QList<QVariantMap> descriptors = DefaultDetailColumnsForType(typeId);
    if (!descriptors.isEmpty() || !ObjectListDetailColumns::pageTypeIds().contains(typeId))
        return descriptors;
    // Kinds whose own set is still to come show the columns the list knows, sorted by cell text.
    for (const ObjectListColumn &column : ObjectListColumnsOfKind(typeId)) {
        const int width = column.identifier == QLatin1String("name") ? 200 : 100;
        descriptors << QVariantMap{{identifierKey, column.identifier},
                                   {headerKey, Localized(column.identifier)},
                                   {sortFunctionKey, SortComparatorName(typeId, column.identifier)},
                                   {preferredWidthKey, width}};
    }
    return descriptors;
}

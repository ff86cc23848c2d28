#include "mainwindow/KorvaneMainResources.h"

#include "app/FileFunctions.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/ResourceMenus.h"

#include "mainwindow/ConnectionDialogHook.h"

#include "cloud/QCXCenter.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/ColumnSets.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/ObjectListDetailColumns.h"
#include "mainwindow/ObjectListRules.h"
#include "mainwindow/ObjectListingState.h"
#include "mainwindow/OracleObjectKinds.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "ui/controls/MyColorPickerView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWidgetAction>
#include <functional>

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
    m_mainToogleFullScreenItem = viewItem(10010);
    for (QAction *item : m_mainViewMenu->actions()) {
        if (item->menu() && MenuItemWithTag(item->menu(), 10006)) {
            mainViewSortByItem = item;
            m_mainSortMenu = item->menu();
        }
    }
    const QList<QAction *> sortItems = m_mainSortMenu->actions();
    mainViewSortByAscendingItem = sortItems.value(1);
    mainViewSortByDescendingItem = sortItems.value(2);
    const auto dispatcher = [this](const QString &action, QAction *sender, bool toResources) {
        dispatch(action, sender, toResources);
    };
    QAction **held[] = {&mainViewDiagramItem, &mainViewFlattenConnectionItem, &mainViewFlattenObjectListItem,
                        &mainShowOutlineTree};
    const std::vector<MenuEntry> heldEntries = HeldViewItemEntries();
    for (size_t i = 0; i < heldEntries.size(); ++i)
        *held[i] = NewMenuAction(heldEntries[i], this, dispatcher);
    MenuEntry connectionInformation =
        MenuItem("showconnectioninformation", "ToggleConnectionInformation:", 0);
    connectionInformation.checkable = true;
    mainViewConnectionInformationItem = NewMenuAction(connectionInformation, this, dispatcher);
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
    QMenu *menu =
        RenderMenu(titleKey, entries, [this](const QString &action, QAction *sender, bool toResources) {
            dispatch(action, sender, toResources);
        });
    m_ownedMenus << menu;
    // Items are validated as their menu opens (submenus included: each opens on its own).
    const std::function<void(QMenu *)> watch = [this, &watch](QMenu *m) {
        QObject::connect(m, &QMenu::aboutToShow, this, [this, m] { validateMenu(m); });
        for (QAction *item : m->actions())
            if (item->menu())
                watch(item->menu());
    };
    watch(menu);
    return menu;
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

void KorvaneMainResources::addApplicationCommands(KorvaneMain *controller)
{
    // Here the File menu also carries what the application menu would: the SQL file and console
    // windows, the connection exchange and Quit.
    m_mainFileMenu->addSeparator();
    const std::pair<const char *, const SQLTextWindowOpener &(*)()> sqlTextWindows[] = {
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
                         [controller] { controller->ImportConnections(nullptr); });
        QAction *exportItem = m_mainFileMenu->addAction(Localized(QStringLiteral("exportconnections")));
        exportItem->setObjectName(QStringLiteral("exportconnectionsaction"));
        QObject::connect(exportItem, &QAction::triggered, controller,
                         [controller] { controller->ExportConnections(nullptr); });
        m_mainFileMenu->addSeparator();
    }
    QAction *quit = m_mainFileMenu->addAction(
        Localized(QStringLiteral("quitapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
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
                     [controller] { controller->OpenOnlineDocument(nullptr); });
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
    return item && BaseValidateMenuItem(MenuTag(item), m_korvanemain ? m_korvanemain->selectedType() : 1);
}

void KorvaneMainResources::validateMenu(QMenu *menu) const
{
    for (QAction *item : menu->actions()) {
        // Submenu holders (the maintain item among them) keep their own state; an item without
        // an action cannot be chosen.
        if (item->isSeparator() || item->menu())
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

QIcon KorvaneMainResources::getConnectionTreeIcon(bool cloud) const
{
    return cloud ? ThemeIcon("weather-overcast", QStyle::SP_DriveNetIcon)
                 : ThemeIcon("computer", QStyle::SP_ComputerIcon);
}

QIcon KorvaneMainResources::connectionIconByTAdmServer(const TAdmServer *, bool active) const
{
    return active ? ThemeIcon("network-server", QStyle::SP_DriveNetIcon)
                  : ThemeIcon("network-offline", QStyle::SP_DriveHDIcon);
}

QIcon KorvaneMainResources::schemaIcon(bool open) const
{
    return open ? ThemeIcon("folder-open", QStyle::SP_DirOpenIcon)
                : ThemeIcon("folder", QStyle::SP_DirClosedIcon);
}

QIcon KorvaneMainResources::entityIconByContext(const std::shared_ptr<SQLContext> &, int typeId) const
{
    switch (typeId) {
    case 1:
        return ThemeIcon("x-office-spreadsheet", QStyle::SP_FileDialogDetailedView);
    case 4:
        return ThemeIcon("document-preview", QStyle::SP_FileDialogContentsView);
    case 5:
    case 6:
        return ThemeIcon("system-run", QStyle::SP_CommandLink);
    case 8:
        return ThemeIcon("text-x-sql", QStyle::SP_FileIcon);
    case 22:
        return ThemeIcon("view-sort-ascending", QStyle::SP_ArrowUp);
    case 41:
    case 49:
        return ThemeIcon("emblem-symbolic-link", QStyle::SP_FileLinkIcon);
    case 51:
        return ThemeIcon("package-x-generic", QStyle::SP_DriveFDIcon);
    case 53:
        return ThemeIcon("media-playback-start", QStyle::SP_MediaPlay);
    case 54:
        return ThemeIcon("media-playback-pause", QStyle::SP_MediaPause);
    case 55:
        return ThemeIcon("format-justify-fill", QStyle::SP_FileDialogListView);
    case 113:
        return ThemeIcon("avatar-default", QStyle::SP_DirHomeIcon);
    case 114:
    case 118:
        return ThemeIcon("system-users", QStyle::SP_DirHomeIcon);
    case 52:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 71:
        return ThemeIcon("dialog-warning", QStyle::SP_MessageBoxWarning);
    case 105:
        return ThemeIcon("folder-remote", QStyle::SP_DirLinkIcon);
    default:
        return ThemeIcon("folder", QStyle::SP_DirIcon);
    }
}

QIcon KorvaneMainResources::queryIconByTAdmQuery(const TAdmQuery *) const
{
    return entityIconByContext(nullptr, 8);
}

QIcon KorvaneMainResources::imageNamed(const QString &name) const
{
    if (name == QLatin1String("OV_Project_Collaborate"))
        return ThemeIcon("folder-publicshare", QStyle::SP_DirLinkIcon);
    return ThemeIcon("folder", QStyle::SP_DirIcon);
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
        return m_securitymenu;
    if (typeId == kOthersGroup)
        return m_othersmenu;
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

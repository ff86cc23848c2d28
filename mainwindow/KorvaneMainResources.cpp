#include "mainwindow/KorvaneMainResources.h"

#include "mainwindow/MainWindowCommands.h"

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

QAction *ViewItem(QObject *owner, const char *key)
{
    auto *action = new QAction(Localized(QString::fromLatin1(key)), owner);
    action->setCheckable(true);
    return action;
}

} // namespace

KorvaneMainResources *KorvaneMainResources::GetInstanceByContext()
{
    return new KorvaneMainResources_oracle;
}

KorvaneMainResources::KorvaneMainResources()
{
    mainShowConnectionTree = ViewItem(this, "showconnectiontree");
    mainShowStatusItem = ViewItem(this, "showstatusbar");
    mainViewListItem = ViewItem(this, "asList");
    mainViewDetailItem = ViewItem(this, "asDetail");
    mainViewDiagramItem = ViewItem(this, "asDiagram");
    mainViewSortByItem = new QAction(Localized(QStringLiteral("sortby")), this);
    mainViewSortByAscendingItem = ViewItem(this, "ascending");
    mainViewSortByDescendingItem = ViewItem(this, "descending");
    mainViewCustomizeColumnsItem = new QAction(Localized(QStringLiteral("customizecolumns")), this);
    mainViewObjectInformationItem = ViewItem(this, "showobjectinformation");
    mainViewConnectionInformationItem = ViewItem(this, "showconnectioninformation");
    mainShowProjectActivityLog = ViewItem(this, "showactivitylog");
    mainViewFlattenConnectionItem = ViewItem(this, "flattenconnections");
    mainViewFlattenObjectListItem = ViewItem(this, "flattenobjectlist");
    mainViewListItem->setChecked(true);
    mainShowProjectActivityLog->setVisible(false);
    // Sort By: the column items go in front of the fixed items tagged 10006.
    m_sortByMenu = new QMenu;
    mainViewSortByItem->setMenu(m_sortByMenu);
    m_sortByMenu->addSeparator()->setData(10006);
    for (QAction *direction : {mainViewSortByAscendingItem, mainViewSortByDescendingItem}) {
        direction->setData(10006);
        m_sortByMenu->addAction(direction);
    }
    mainViewSortByAscendingItem->setChecked(true);
}

KorvaneMainResources::~KorvaneMainResources()
{
    delete m_connectionMenu;
    delete m_generalConnectionMenu;
    delete m_schemaMenu;
    delete m_projectMenu;
    delete m_objectMenu;
    delete m_sortByMenu;
}

void KorvaneMainResources::setKorvaneMain(KorvaneMain *controller)
{
    m_controller = controller;
    // The application menus go to the tab manager, which puts them into every tab window.
    m_fileMenu = new QMenu(Localized(QStringLiteral("file")), controller->mainWindow());
    // Execute SQL File and Console open on the selected connection and schema.
    const std::pair<const char *, const SQLTextWindowOpener &(*)()> sqlTextWindows[] = {
        {"executesqlfilemenu", &InstalledExecuteSQLFileWindow},
        {"consolemenu", &InstalledServerConsoleWindow}};
    for (const auto &[key, installed] : sqlTextWindows) {
        const SQLTextWindowOpener opener = installed();
        if (!opener)
            continue;
        QObject::connect(
            m_fileMenu->addAction(Localized(QString::fromLatin1(key))), &QAction::triggered, controller,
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
        m_fileMenu->addSeparator();
    if (InstalledConnectionExchangeWindows().exportConnections) {
        QAction *importItem = m_fileMenu->addAction(Localized(QStringLiteral("importconnections")));
        importItem->setObjectName(QStringLiteral("importconnectionsaction"));
        QObject::connect(importItem, &QAction::triggered, controller,
                         [controller] { controller->ImportConnections(nullptr); });
        QAction *exportItem = m_fileMenu->addAction(Localized(QStringLiteral("exportconnections")));
        exportItem->setObjectName(QStringLiteral("exportconnectionsaction"));
        QObject::connect(exportItem, &QAction::triggered, controller,
                         [controller] { controller->ExportConnections(nullptr); });
        m_fileMenu->addSeparator();
    }
    QAction *quit = m_fileMenu->addAction(
        Localized(QStringLiteral("quitapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, controller, &KorvaneMain::terminate);
    m_viewMenu = new QMenu(Localized(QStringLiteral("view")), controller->mainWindow());
    // Only the items whose commands this window carries are in the menu; the others keep the
    // states the window reads.
    m_viewMenu->addAction(mainShowConnectionTree);
    m_viewMenu->addAction(mainShowStatusItem);
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(mainViewListItem);
    m_viewMenu->addAction(mainViewDetailItem);
    m_viewMenu->addAction(mainViewSortByItem);
    m_viewMenu->addAction(mainViewCustomizeColumnsItem);
    m_viewMenu->addAction(mainViewFlattenObjectListItem);
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(mainViewObjectInformationItem);
    m_viewMenu->addAction(mainViewConnectionInformationItem);
    addViewMenuKindItems(controller);
    QObject::connect(mainShowConnectionTree, &QAction::toggled, controller,
                     [controller](bool on) { controller->showHideConnectionTree(on, 0.2); });
    QObject::connect(mainShowStatusItem, &QAction::toggled, controller, &KorvaneMain::showStatusBar);
    // Help: the product's web pages (only web addresses open) and the licence file of the bundle.
    m_helpMenu = new QMenu(Localized(QStringLiteral("help")), controller->mainWindow());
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
    TabControlViewManager::sharedInstance()->setMainMenus({m_fileMenu, m_viewMenu, m_helpMenu});
}

void KorvaneMainResources::addViewMenuKindItems(KorvaneMain *controller)
{
    struct KindItem
    {
        const char *titleKey, *action;
        int tag;
    };
    const auto add = [this, controller](QMenu *menu, const KindItem &kind) {
        QAction *item = menu->addAction(Localized(QString::fromLatin1(kind.titleKey)));
        item->setCheckable(true);
        item->setData(kind.tag);
        const QString action = QString::fromLatin1(kind.action);
        QObject::connect(item, &QAction::triggered, controller,
                         [controller, action, item] { controller->PerformNamedAction(action, item); });
        m_viewMenuKindItems << item;
        return item;
    };
    m_viewMenu->addSeparator();
    add(m_viewMenu, {"table", "TableButton:", 10011})->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    add(m_viewMenu, {"view", "ViewButton:", 10012})->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    add(m_viewMenu, {"function", "StoredProcButton:", 10013})
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_3));
    QMenu *others = m_viewMenu->addMenu(Localized(QStringLiteral("others")));
    others->menuAction()->setData(10015);
    add(m_viewMenu, {"query", "QueryButton:", 10027})->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
    const KindItem separator{nullptr, nullptr, 0};
    const KindItem othersItems[] = {
        {"directory", "DirectoryButton:", 10040},
        separator,
        {"publicdatabaselink", "PublicDatabaseLinkButton:", 10034},
        separator,
        {"publicsynonym", "PublicSynonymButton:", 10033},
        {"tablespace", "TablespaceButton:", 10016},
        separator,
        {"databaselink", "DatabaseLinkButton:", 10032},
        separator,
        {"index", "IndexButton:", 10037},
        {"java", "JavaButton:", 11031},
        {"materializedview", "MaterializedViewButton:", 10038},
        {"materializedviewlog", "MaterializedViewLogButton:", 10039},
        {"package", "PackageButton:", 10035},
        {"sequence", "SequenceButton:", 10025},
        {"synonym", "SynonymButton:", 10031},
        {"trigger", "TriggerButton:", 10036},
        {"type", "TypeButton:", 10026},
        {"xmlschema", "XMLSchemaButton:", 10047},
        {"recyclebin", "RecycleBinButton:", 10048},
    };
    for (const KindItem &kind : othersItems) {
        if (kind.titleKey)
            add(others, kind);
        else
            others->addSeparator();
    }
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

QMenu *KorvaneMainResources::GetEntityMenuByContext(const std::shared_ptr<SQLContext> &, int typeId,
                                                    TAdmObject *item)
{
    if (!m_controller)
        return nullptr;
    KorvaneMain *controller = m_controller;
    const auto addRename = [controller](QMenu *menu) {
        QObject::connect(menu->addAction(Localized(QStringLiteral("rename"))), &QAction::triggered,
                         controller, &KorvaneMain::renameMajorOutlineView);
    };
    switch (typeId) {
    case 38: {
        if (!dynamic_cast<TAdmServer *>(item))
            return generalConnectionMenu();
        if (!m_connectionMenu) {
            m_connectionMenu = new QMenu;
            QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("openconnection"))),
                             &QAction::triggered, controller,
                             [controller] { controller->OpenConnection(nullptr); });
            QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("closeconnection"))),
                             &QAction::triggered, controller,
                             [controller] { controller->CloseConnection(nullptr); });
            m_connectionMenu->addSeparator();
            for (const char *entry : {"editconnection", "duplicateconnection", "removeconnection"}) {
                const QString key = QString::fromLatin1(entry);
                const QString action = key == QLatin1String("editconnection")        ? "ConnectionProperties:"
                                       : key == QLatin1String("duplicateconnection") ? "DuplicateConnection:"
                                                                                     : "RemoveConnection:";
                QObject::connect(m_connectionMenu->addAction(Localized(key)), &QAction::triggered, controller,
                                 [controller, action] { controller->PerformNamedAction(action, nullptr); });
            }
            addRename(m_connectionMenu);
            m_connectionMenu->addSeparator();
            QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("sqlplus"))),
                             &QAction::triggered, controller, [controller] {
                                 if (const TAdmServerPtr server = controller->GetSelectedServer())
                                     controller->runSQLPlus(server->sqlConnection());
                             });
            QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("gotosettingsfolder"))),
                             &QAction::triggered, controller,
                             [controller] { controller->GoToSettingsSavePath(nullptr); });
            m_connectionMenu->addSeparator();
            auto *colour = new QWidgetAction(m_connectionMenu);
            colour->setDefaultWidget(controller->colorPicker());
            colour->setData(30003);
            m_connectionMenu->addAction(colour);
        }
        // The picker shows the colour of the row the menu is for.
        for (QAction *action : m_connectionMenu->actions()) {
            if (action->data().toInt() != 30003)
                continue;
            action->setVisible(dynamic_cast<TAdmServer *>(item) != nullptr);
            MyColorPickerView *picker = controller->colorPicker();
            picker->resetTrackedColorCellID();
            const auto *server = dynamic_cast<TAdmServer *>(item);
            picker->selectedColor = server && server->color().isValid()
                                        ? PickerColor::fromQColor(server->color())
                                        : PickerColor::clear();
        }
        controller->updateConnectionCopyAndMoveMenus(m_connectionMenu, dynamic_cast<TAdmServer *>(item));
        return m_connectionMenu;
    }
    case 37:
        if (!m_schemaMenu) {
            m_schemaMenu = new QMenu;
            QObject::connect(m_schemaMenu->addAction(Localized(QStringLiteral("opendatabase"))),
                             &QAction::triggered, controller,
                             [controller] { controller->OpenDatabase(nullptr); });
            QObject::connect(m_schemaMenu->addAction(Localized(QStringLiteral("closedatabase"))),
                             &QAction::triggered, controller,
                             [controller] { controller->CloseSchema(nullptr); });
            m_schemaMenu->addSeparator();
            addDumpMenu(m_schemaMenu, 135, &KorvaneMain::DumpDatabaseToSQLFile);
            QObject::connect(m_schemaMenu->addAction(Localized(QStringLiteral("refresh"))),
                             &QAction::triggered, controller, &KorvaneMain::RefreshMajorOutlineView);
        }
        return m_schemaMenu;
    case 80:
        if (!m_projectMenu) {
            m_projectMenu = new QMenu;
            const struct
            {
                int tag;
                const char *key;
                void (KorvaneMain::*action)(QObject *);
            } projectItems[] = {{2801, "newproject", &KorvaneMain::NewProject},
                                {2802, "deleteproject", &KorvaneMain::DeleteProject},
                                {2803, "rename", &KorvaneMain::ProjectProperties},
                                {2804, "collaboratewith", &KorvaneMain::ProjectMemberProperties},
                                {2805, "quitproject", &KorvaneMain::QuitProject}};
            for (const auto &entry : projectItems) {
                QAction *action = m_projectMenu->addAction(Localized(QString::fromLatin1(entry.key)));
                action->setData(entry.tag);
                const auto method = entry.action;
                QObject::connect(action, &QAction::triggered, controller,
                                 [controller, method] { (controller->*method)(nullptr); });
            }
            // The owner deletes a project; everybody else leaves it.
            QObject::connect(m_projectMenu, &QMenu::aboutToShow, controller, [this, controller] {
                const TAdmProjectPtr project = controller->GetSelectedProject();
                const bool owner =
                    project && QCXCenter::defaultCenter()->uuid() == project->qcxOwnerUserUUID();
                for (QAction *action : m_projectMenu->actions()) {
                    if (action->data().toInt() == 2802)
                        action->setVisible(owner);
                    if (action->data().toInt() == 2805)
                        action->setVisible(project && !owner);
                }
            });
        }
        return m_projectMenu;
    default:
        return objectMenu(typeId);
    }
}

QMenu *KorvaneMainResources::generalConnectionMenu()
{
    if (m_generalConnectionMenu || !m_controller)
        return m_generalConnectionMenu;
    KorvaneMain *controller = m_controller;
    m_generalConnectionMenu = new QMenu(Localized(QStringLiteral("connection")));
    const auto add = [controller](QMenu *menu, const char *key, bool ellipsis, int tag,
                                  const std::function<void()> &action) {
        QString title = Localized(QString::fromLatin1(key));
        if (ellipsis)
            title = FillFormat(QStringLiteral("%@\u2026"), {title});
        QAction *item = menu->addAction(title);
        if (tag)
            item->setData(tag);
        QObject::connect(item, &QAction::triggered, controller, action);
    };
    add(m_generalConnectionMenu, "newconnection", true, 103, [controller] { controller->NewConnection(); });
    add(m_generalConnectionMenu, "closeallconnections", false, 30004,
        [controller] { controller->CloseAllConnection(nullptr); });
    m_generalConnectionMenu->addSeparator();
    // The texts of the two exchange items carry their dots already (the File menu shows them too).
    add(m_generalConnectionMenu, "exportconnections", false, 0,
        [controller] { controller->ExportConnections(nullptr); });
    add(m_generalConnectionMenu, "importconnections", false, 0,
        [controller] { controller->ImportConnections(nullptr); });
    m_generalConnectionMenu->addSeparator();
    auto *sort = new QMenu(Localized(QStringLiteral("sort")), m_generalConnectionMenu);
    for (const char *key : {"byname", "bytype"})
        add(sort, key, false, 108, [controller] { controller->UseDefaultSorting(nullptr); });
    QAction *sortItem = m_generalConnectionMenu->addMenu(sort);
    sortItem->setData(108);
    m_generalConnectionMenu->addSeparator();
    add(m_generalConnectionMenu, "refreshconnection", false, 106,
        [controller] { controller->syncAndRefreshConnectionTree(nullptr); });
    return m_generalConnectionMenu;
}

void KorvaneMainResources::addDumpMenu(QMenu *menu, int dataTag, void (KorvaneMain::*dump)(QObject *))
{
    // The item tagged dataTag writes the rows too; the other the structure only.
    QMenu *sub = menu->addMenu(Localized(QStringLiteral("dumptofile")));
    KorvaneMain *controller = m_controller;
    for (const auto &[key, tag] : {std::pair{"structureonly", 0}, std::pair{"structureanddata", dataTag}}) {
        QAction *item = sub->addAction(Localized(QString::fromLatin1(key)));
        item->setData(tag);
        QObject::connect(item, &QAction::triggered, controller,
                         [controller, dump, item] { (controller->*dump)(item); });
    }
}

void KorvaneMainResources::addOpenCommands(QMenu *menu, int typeId)
{
    // Tables open with large objects in the rows (tag 201) or fetched on demand (tag 202).
    constexpr int kTypeIdTable = 1;
    constexpr int kTypeIdView = 4;
    KorvaneMain *controller = m_controller;
    const auto add = [menu, controller](const char *key, int tag, auto command) {
        QAction *item = menu->addAction(Localized(QString::fromLatin1(key)));
        item->setData(tag);
        QObject::connect(item, &QAction::triggered, controller,
                         [controller, item, command] { command(controller, item); });
    };
    if (typeId == kTypeIdTable) {
        add("opentable", 201, [](KorvaneMain *c, QAction *item) { c->OpenTable(item); });
        add("opentablelargeobjectslater", 202, [](KorvaneMain *c, QAction *item) { c->OpenTable(item); });
    } else if (typeId == kTypeIdView) {
        add("openview", 301, [](KorvaneMain *c, QAction *item) { c->OpenView(item); });
        add("designview", 302, [](KorvaneMain *c, QAction *item) { c->DesignView(item); });
    } else if (typeId == 8) {
        add("open", 0, [](KorvaneMain *c, QAction *item) { c->OpenQuery(item); });
        add("design", 0, [](KorvaneMain *c, QAction *item) { c->DesignQuery(item); });
        add("newquery", 0, [](KorvaneMain *c, QAction *) { c->NewQuery(nullptr); });
    } else if (typeId == 5 || typeId == 6) {
        add("design", 0, [](KorvaneMain *c, QAction *item) { c->DesignAbstractFunction(item, false); });
        add("new", 0, [](KorvaneMain *c, QAction *item) { c->NewAbstractFunction(item, false); });
        add("execute", 0, [](KorvaneMain *c, QAction *item) { c->ExecuteAbstractFunction(item, false); });
        add("debug", 0, [](KorvaneMain *c, QAction *item) { c->DebugAbstractFunction(item, false); });
    } else if (OracleObjectKindOfType(typeId)) {
        add("design", 0, [typeId](KorvaneMain *c, QAction *) { c->DesignObjectOfKind(typeId); });
        add("new", 0, [typeId](KorvaneMain *c, QAction *) { c->NewObjectOfKind(typeId); });
        if (typeId == 23 || typeId == 51)
            add("designbody", 0, [typeId](KorvaneMain *c, QAction *) { c->DesignBodyOfKind(typeId); });
        if (typeId == 51) {
            add("execute", 0, [](KorvaneMain *c, QAction *) { c->RunPackage(false); });
            add("debug", 0, [](KorvaneMain *c, QAction *) { c->RunPackage(true); });
        }
        if (typeId == 56)
            add("refreshnow", 0, [](KorvaneMain *c, QAction *) { c->ManualRefreshMaterializedView(); });
        if (typeId == 57) {
            add("opentable", 201, [](KorvaneMain *c, QAction *item) { c->OpenMaterializedViewLog(item); });
            add("opentablelargeobjectslater", 202,
                [](KorvaneMain *c, QAction *item) { c->OpenMaterializedViewLog(item); });
        }
    } else {
        return;
    }
    menu->addSeparator();
}

QMenu *KorvaneMainResources::objectMenu(int typeId)
{
    // The commands of a listed object: delete or drop by its kind, duplicate where the kind has
    // it, and refresh of its kind's list.
    const QString drop = DeleteActionForTypeId(typeId);
    if (!KindTagForDeleteAction(drop))
        return nullptr;
    KorvaneMain *controller = m_controller;
    if (!m_objectMenu)
        m_objectMenu = new QMenu;
    m_objectMenu->clear();
    addOpenCommands(m_objectMenu, typeId);
    QObject::connect(m_objectMenu->addAction(Localized(QStringLiteral("remove"))), &QAction::triggered,
                     controller, [controller, drop] { controller->DeleteOrDropByAction(drop); });
    if (KindTagHasDuplicate(KindTagForTypeId(typeId)))
        QObject::connect(m_objectMenu->addAction(Localized(QStringLiteral("duplicate"))), &QAction::triggered,
                         controller, [controller, typeId] { controller->DuplicateByTypeId(typeId); });
    if (typeId == 1) {
        const std::pair<const char *, void (KorvaneMain::*)(QObject *)> tableCommands[] = {
            {"duplicatestructure", &KorvaneMain::DuplicateTableStructure},
            {"empty", &KorvaneMain::EmptyTable},
            {"truncate", &KorvaneMain::TruncateTable},
            {"copyname", &KorvaneMain::CopyNameToClipboard},
        };
        for (const auto &[key, command] : tableCommands)
            QObject::connect(m_objectMenu->addAction(Localized(QString::fromLatin1(key))),
                             &QAction::triggered, controller,
                             [controller, command] { (controller->*command)(controller); });
        addDumpMenu(m_objectMenu, 239, &KorvaneMain::DumpTableSQLFile);
    }
    m_objectMenu->addSeparator();
    QObject::connect(m_objectMenu->addAction(Localized(QStringLiteral("refresh"))), &QAction::triggered,
                     controller, [controller, typeId] { controller->RefreshByEntityId(typeId); });
    return m_objectMenu;
}

QList<QVariantMap> KorvaneMainResources::GetDefaultDetailColumnForType(int typeId) const
{
    return DefaultDetailColumnsForType(typeId);
}

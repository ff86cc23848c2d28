#include "mainwindow/KorvaneMainResources.h"

#include "mainwindow/KorvaneMain.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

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
}

KorvaneMainResources::~KorvaneMainResources()
{
    delete m_connectionMenu;
}

void KorvaneMainResources::setKorvaneMain(KorvaneMain *controller)
{
    m_controller = controller;
    // The application menus go to the tab manager, which puts them into every tab window.
    m_fileMenu = new QMenu(Localized(QStringLiteral("file")), controller->mainWindow());
    QAction *quit = m_fileMenu->addAction(
        Localized(QStringLiteral("quitapp")).replace(QStringLiteral("%@"), KorvaneMain::applicationName()));
    quit->setShortcut(QKeySequence::Quit);
    QObject::connect(quit, &QAction::triggered, controller, &KorvaneMain::terminate);
    m_viewMenu = new QMenu(Localized(QStringLiteral("view")), controller->mainWindow());
    // Only the items whose commands this window carries are in the menu; the others keep the
    // states the window reads.
    m_viewMenu->addAction(mainShowConnectionTree);
    m_viewMenu->addAction(mainShowStatusItem);
    QObject::connect(mainShowConnectionTree, &QAction::toggled, controller,
                     [controller](bool on) { controller->showHideConnectionTree(on, 0.2); });
    QObject::connect(mainShowStatusItem, &QAction::toggled, controller, &KorvaneMain::showStatusBar);
    TabControlViewManager::sharedInstance()->setMainMenus({m_fileMenu, m_viewMenu});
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
    case 65:
    case 66:
    case 67:
    case 68:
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
                                                    TAdmObject *)
{
    if (typeId != 38 || !m_controller)
        return nullptr;
    if (!m_connectionMenu) {
        m_connectionMenu = new QMenu;
        KorvaneMain *controller = m_controller;
        QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("openconnection"))),
                         &QAction::triggered, controller,
                         [controller] { controller->OpenConnection(nullptr); });
        QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("closeconnection"))),
                         &QAction::triggered, controller,
                         [controller] { controller->CloseConnection(nullptr); });
        m_connectionMenu->addSeparator();
        QObject::connect(m_connectionMenu->addAction(Localized(QStringLiteral("rename"))),
                         &QAction::triggered, controller, &KorvaneMain::renameMajorOutlineView);
    }
    return m_connectionMenu;
}

int SortServer(const TAdmServer &a, const TAdmServer &b, bool descending)
{
    int order = a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
    if (order == 0)
        order = finderCompare(a.name(), b.name());
    if (order == 0)
        order = a.serverType() < b.serverType() ? -1 : (a.serverType() > b.serverType() ? 1 : 0);
    return descending ? -order : order;
}

int SortProject(const TAdmProject &a, const TAdmProject &b, bool descending)
{
    const auto owned = [](const TAdmProject &p) {
        return p.qcxRole().isEmpty() ||
               p.qcxRole().compare(QStringLiteral("owner"), Qt::CaseInsensitive) == 0;
    };
    int order = 0;
    if (owned(a) != owned(b))
        order = owned(a) ? -1 : 1;
    else if (!owned(a))
        order = finderCompare(a.qcxOwnerKorvaneID(), b.qcxOwnerKorvaneID());
    if (order == 0)
        order = finderCompare(a.name(), b.name());
    return descending ? -order : order;
}

int SortByName(const TAdmNamedObject &a, const TAdmNamedObject &b, bool descending)
{
    const int order = finderCompare(a.name(), b.name());
    return descending ? -order : order;
}

// The status text and the indicators, the panes' limits, and what runs once the window is up.

#include "mainwindow/AutosaveHooks.h"
#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "cloud/ProjectMemberProperties.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/objectlist/ObjectCategories.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/ThinSplitView.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace {

// Keeps the main window's status text, busy indicators and pane widths in step with the program's
// state, and runs the work due once the window is up. For the text, statusBarFacts reads the
// selections and counts lists through two name tables, and setupStatusBar turns the result into a
// string. The indicators are widgets in m_window that may not exist yet, so the methods check for
// them first. The start-up work opens the connections marked for it by selecting their tree rows,
// so it needs the window and a filled tree.
qsizetype ObjectSpaceListCount(const TAdmObjectSpace &space, const QString &list)
{
    // Built on the first call and kept. The keys must match, letter for letter, the list names
    // that StatusListForType() gives for an object space.
    static const QHash<QString, std::function<qsizetype(const TAdmObjectSpace &)>> counts = {
        {"tables", [](const TAdmObjectSpace &s) { return s.tables().size(); }},
        {"views", [](const TAdmObjectSpace &s) { return s.views().size(); }},
        {"storedprocs", [](const TAdmObjectSpace &s) { return s.storedprocs().size(); }},
        {"events", [](const TAdmObjectSpace &s) { return s.events().size(); }},
        {"queries", [](const TAdmObjectSpace &s) { return s.queries().size(); }},
        {"sequences", [](const TAdmObjectSpace &s) { return s.sequences().size(); }},
        {"types", [](const TAdmObjectSpace &s) { return s.types().size(); }},
        {"synonyms", [](const TAdmObjectSpace &s) { return s.synonyms().size(); }},
        {"databaselinks", [](const TAdmObjectSpace &s) { return s.databaselinks().size(); }},
        {"packages", [](const TAdmObjectSpace &s) { return s.packages().size(); }},
        {"triggers", [](const TAdmObjectSpace &s) { return s.triggers().size(); }},
        {"indexes", [](const TAdmObjectSpace &s) { return s.indexes().size(); }},
        {"materializedviews", [](const TAdmObjectSpace &s) { return s.materializedviews().size(); }},
        {"materializedviewslogs", [](const TAdmObjectSpace &s) { return s.materializedviewslogs().size(); }},
        {"java", [](const TAdmObjectSpace &s) { return s.java().size(); }},
        {"xmlschemas", [](const TAdmObjectSpace &s) { return s.xmlschemas().size(); }},
        {"recyclebinobjects", [](const TAdmObjectSpace &s) { return s.recyclebinobjects().size(); }},
    };
    const auto it = counts.constFind(list);
    // An unknown name counts as 0 and raises no error, so a misspelled key shows up only as an
    // empty list in the status text.
    return it == counts.cend() ? 0 : it.value()(space);
}

// The connection's own table, separate because a name can occur in both: "triggers" here counts
// the connection's triggers, in the other table those of the object space. Lookup is
// case-sensitive, so "linkedservers" would give 0.
qsizetype ConnectionListCount(const TAdmServer &server, const QString &list)
{
    static const QHash<QString, std::function<qsizetype(const TAdmServer &)>> counts = {
        {"tablespaces", [](const TAdmServer &s) { return s.tablespaces().size(); }},
        {"publicsynonyms", [](const TAdmServer &s) { return s.publicsynonyms().size(); }},
        {"publicdatabaselinks", [](const TAdmServer &s) { return s.publicdatabaselinks().size(); }},
        {"directories", [](const TAdmServer &s) { return s.directories().size(); }},
        {"users", [](const TAdmServer &s) { return s.users().size(); }},
        {"roles", [](const TAdmServer &s) { return s.roles().size(); }},
        {"triggers", [](const TAdmServer &s) { return s.triggers().size(); }},
        {"linkedServers", [](const TAdmServer &s) { return s.linkedServers().size(); }},
    };
    const auto it = counts.constFind(list);
    return it == counts.cend() ? 0 : it.value()(server);
}

} // namespace

// Gathers the facts by falling through three levels: a selected object space, then a list held by
// the connection itself, then the tree's connections and projects. The first level that applies
// returns, and the fields of the later ones keep their defaults.
StatusBarFacts KorvaneMain::statusBarFacts() const
{
    StatusBarFacts f;
    f.selectedType = m_objectList.selectedType;
    if (m_window.m_majoroutlineview && m_window.m_majoroutlineview->selectionModel())
        f.selectedRows = int(m_window.m_majoroutlineview->selectionModel()->selectedRows().size());
    ConnectionTreeItem row;
    if (m_treeModel) {
        const std::unique_ptr<VisibleRows> rows = m_selection.rowsOf(m_window.connectiontree);
        // With several tree rows selected, the last one decides. The item is copied out because
        // the row list is gone after this block.
        row = rows->item(rows->lastSelectedRow());
    }
    const TAdmServerPtr server = GetSelectedServer();
    if (const TAdmObjectSpacePtr space = GetSelectedDatabase()) {
        f.hasObjectSpace = true;
        // A type without a list still returns from this branch, with an object space reported and
        // the count at its default.
        if (const std::optional<StatusListKind> kind = StatusListForType(m_objectList.selectedType)) {
            switch (kind->holder) {
            case StatusListHolder::ObjectSpace:
                f.count = ObjectSpaceListCount(*space, kind->list);
                break;
            case StatusListHolder::SchemaOnly:
                // A space that is not a schema has no such list, so it reports 0 even when the
                // table could count something for that name.
                f.count = std::dynamic_pointer_cast<TAdmSchema>(space)
                              ? ObjectSpaceListCount(*space, kind->list)
                              : 0;
                break;
            case StatusListHolder::Connection:
                // This list is counted on the selected connection and not on the space, and is 0
                // when no connection is selected.
                f.count = server ? ConnectionListCount(*server, kind->list) : 0;
                break;
            case StatusListHolder::Database:
                // Database users and roles belong to SQL Server's databases, which this program lists none
                // of.
                break;
            }
        }
        f.row = row.kind == ConnectionTreeItem::Schema || row.kind == ConnectionTreeItem::Node
                    ? StatusTreeRow::ObjectSpaceOrGroup
                    : StatusTreeRow::OtherObjectRow;
        return f;
    }
    if (server && ConnectionStatusListForType(m_objectList.selectedType)) {
        f.connectionLevel = true;
        if (m_objectList.selectedType == kTypeIdQuery) {
            const QList<TAdmObjectPtr> categories = server->queriesCategories();
            // The merged list holds the category rows as well as the queries. With 5 entries of
            // which 2 are categories, count is 5 and selectionTotal is 3.
            f.count = int(
                CategoriesAndRest(categories, server->queriesNotInCategories(), server->queries()).size());
            f.selectionTotal = f.count - int(categories.size());
        } else {
            // The optional can be dereferenced because the enclosing condition has already found a
            // list for the same selected type.
            f.count = f.selectionTotal =
                ConnectionListCount(*server, ConnectionStatusListForType(m_objectList.selectedType)->list);
        }
        return f;
    }
    const TAdmServerList &servers = TAdmServer::servers();
    f.servers = servers.size();
    f.cloudProjects = TAdmProject::projects().size();
    TAdmProjectPtr project;
    if (row.kind == ConnectionTreeItem::Heading) {
        // Headings are recognised by their displayed, localized text. Whatever fills the tree must
        // use these same two keys, or the row is reported as Other.
        if (row.heading == Localized(QStringLiteral("korvanecloud")))
            f.row = StatusTreeRow::CloudHeading;
        else if (row.heading == Localized(QStringLiteral("myconnections")))
            f.row = StatusTreeRow::LocalHeading;
        else
            f.row = StatusTreeRow::Other;
    } else if (row.kind == ConnectionTreeItem::Project) {
        project = std::dynamic_pointer_cast<TAdmProject>(row.object);
        f.row = StatusTreeRow::Project;
    } else if (row.kind == ConnectionTreeItem::Server) {
        // The static cast relies on a Server row carrying a non-null TAdmServer. The project row
        // above uses a dynamic cast instead, and a null result there is handled further down.
        const auto selected = std::static_pointer_cast<TAdmServer>(row.object);
        f.row = selected->qcxSync() ? StatusTreeRow::CloudConnection : StatusTreeRow::LocalConnection;
        project = findProject(selected->qcxProjectUUID());
    } else if (row.isValid()) {
        f.row = StatusTreeRow::Other;
    }
    // Connections that are not synced count as local; synced ones count only when they belong to
    // the selected project. With 3 local ones, 2 in project A and 1 in project B, selecting A
    // gives localServers 3, projectServers 2 and servers 6. The check for an empty identifier
    // keeps connections without a project from matching a project without one.
    for (const TAdmServerPtr &s : servers) {
        if (!s->qcxSync())
            ++f.localServers;
        else if (project && !project->qcxProjectUUID().isEmpty() &&
                 s->qcxProjectUUID() == project->qcxProjectUUID())
            ++f.projectServers;
    }
    f.projectName = project ? project->name() : QString();
    return f;
}

void KorvaneMain::setupStatusBar(QObject *)
{
    const QString text = StatusBarText(statusBarFacts());
    // Unchanged text is not set again, which spares the listeners a needless update when this is
    // called often.
    if (text != m_statusString)
        setStatusString(text);
}

void KorvaneMain::showStatusBarIndicator(bool show, const QString &actionName)
{
    // Callers may be on another thread: the widgets are touched on the main thread and the caller
    // waits until that is done. It must not hold a lock that the main thread needs meanwhile.
    RunOnMainThreadAndWait([this, show, actionName] {
        if (!m_window.mainsheet)
            return;
        if (show) {
            // The title and the indicator change only when start() or stop() answers true, so
            // overlapping actions do not have to alter them each time. Pass the same action name
            // to both calls.
            if (!m_indicatorCallers.start(actionName))
                return;
            m_window.mainsheet->setWindowTitle(
                TitleWithSyncing(m_window.mainsheet->windowTitle(), applicationName()));
            if (m_window.statusBarIndicator)
                m_window.statusBarIndicator->show();
            // The maintenance image gives way while work is running. When it ends, the image's
            // visibility is taken from the cloud's state at that moment and not from what was
            // shown before.
            if (m_window.m_maintenanceImageView)
                m_window.m_maintenanceImageView->hide();
            return;
        }
        if (!m_indicatorCallers.stop(actionName))
            return;
        m_window.mainsheet->setWindowTitle(
            TitleWithoutSyncing(m_window.mainsheet->windowTitle(), applicationName()));
        if (m_window.statusBarIndicator)
            m_window.statusBarIndicator->hide();
        if (m_window.m_maintenanceImageView)
            m_window.m_maintenanceImageView->setVisible(QCXCenter::defaultCenter()->isUnderMaintenance());
    });
}

void KorvaneMain::startCloudProgressIndicator()
{
    if (!m_window.progressIndicator)
        return;
    // The indicator is 16 pixels wide, so starting 20 from the right edge leaves a gap of 4: in a
    // tree 240 wide it covers 220 to 236. The place is worked out at each start. raise() brings it
    // in front of the tree's other child widgets.
    m_window.progressIndicator->move(m_window.connectiontree->width() - 20, 3);
    m_window.progressIndicator->show();
    m_window.progressIndicator->raise();
}

void KorvaneMain::stopCloudProgressIndicator()
{
    if (m_window.progressIndicator)
        m_window.progressIndicator->hide();
}

void KorvaneMain::setMaintenanceImageViewHidden(bool hidden)
{
    if (!m_window.m_maintenanceImageView)
        return;
    // The position is needed only when the image is about to appear. It is the same spot the cloud
    // spinner uses, so the one raised last lies on top.
    if (!hidden) {
        m_window.m_maintenanceImageView->move(m_window.connectiontree->width() - 20, 3);
        m_window.m_maintenanceImageView->raise();
    }
    m_window.m_maintenanceImageView->setHidden(hidden);
}

void KorvaneMain::projectMemberProperties()
{
    // The local pointer keeps the project alive until the dialog is finished, even if leaving it
    // removes the project from the lists meanwhile.
    const TAdmProjectPtr project = GetSelectedProject();
    if (!project)
        return;
    ::ProjectMemberProperties members(window());
    members.setProject(project);
    // The dialog is both sender and context, so the connection ends with it. The handler runs
    // while the dialog is still open in RunModal().
    QObject::connect(&members, &::ProjectMemberProperties::projectLeft, &members,
                     [this](const QString &uuid) { removeProjectByUUID(uuid); });
    RunModal(&members);
    members.hide();
}

void KorvaneMain::DrawConnectionView()
{
    // Long names are cut at their end.
    m_window.connectiontree->setTextElideMode(Qt::ElideRight);
    // The cloud spinner and the maintenance image sit at the top right of the tree, made once.
    if (!m_window.progressIndicator) {
        // A child of the tree outside any layout, so startCloudProgressIndicator() places it by
        // hand. Until this has run, that method returns without doing anything.
        m_window.progressIndicator = new QProgressBar(m_window.connectiontree);
        m_window.progressIndicator->setObjectName(QStringLiteral("cloudProgressIndicator"));
        m_window.progressIndicator->setRange(0, 0);
        m_window.progressIndicator->setFixedSize(16, 16);
        m_window.progressIndicator->setTextVisible(false);
        m_window.progressIndicator->hide();
    }
    if (!m_window.m_maintenanceImageView) {
        m_window.m_maintenanceImageView = new QLabel(m_window.connectiontree);
        m_window.m_maintenanceImageView->setObjectName(QStringLiteral("maintenanceImageView"));
        m_window.m_maintenanceImageView->setPixmap(
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
        m_window.m_maintenanceImageView->setToolTip(Localized(QStringLiteral("korvanecloudmaintenance")));
        m_window.m_maintenanceImageView->hide();
    }
    // Unlike the two widgets, the font is set up on every call, so this method can be called again
    // to renew it.
    SetupConnectionViewFont();
}

// QSplitter numbers the handle of its first widget 0 and never shows it, so the two visible
// dividers arrive as 1 and 2 and are passed on as 0 and 1.
int KorvaneMain::dividerDragPosition(int handle, int proposed) const
{
    const QList<int> sizes = m_window.splitview->sizes();
    DividerLimits limits;
    limits.boundsWidth = m_window.splitview->width();
    limits.windowWidth = m_window.mainsheet ? m_window.mainsheet->width() : limits.boundsWidth;
    limits.dividerThickness = m_window.splitview->handleWidth();
    limits.treeWidth = sizes.value(0);
    // QSplitter reports a hidden or collapsed pane with size 0, so a width above 0 stands for
    // shown. value() also gives 0 when the list is shorter.
    limits.treeShown = sizes.value(0) > 0;
    limits.activityWidth = sizes.value(2);
    limits.activityShown = sizes.value(2) > 0;
    limits.signedIn = QCXCenter::defaultCenter()->isLogin();
    // Handle 1 is the divider before the object area, handle 2 the one after it.
    return DividerDragPosition(handle - 1, proposed, limits);
}

void KorvaneMain::positionSplitViewSubViews()
{
    if (!m_window.splitview || m_window.splitview->count() != 3)
        return;
    const QList<int> sizes = m_window.splitview->sizes();
    PaneLayoutInput in;
    in.width = m_window.splitview->width();
    in.height = m_window.splitview->height();
    in.divider = m_window.splitview->handleWidth();
    in.treeWidth = sizes.value(0);
    in.activityWidth = sizes.value(2);
    // The saved flag alone is not enough: a pane that currently has no width is left closed, so
    // laying out again does not reopen it.
    in.treeShown = m_state.m_connectionTreeIsShown && sizes.value(0) > 0;
    in.activityLaidOut =
        m_state.m_activityLogViewIsShown && QCXCenter::defaultCenter()->isLogin() && sizes.value(2) > 0;
    const PaneFrames frames = PositionSplitViewSubViews(in);
    // A pane that is not laid out gets size 0 whatever width it had; for a signed-out user the
    // third value is always 0.
    m_window.splitview->setSizes({in.treeShown ? frames.tree.width() : 0, frames.main.width(),
                                  in.activityLaidOut ? frames.activity.width() : 0});
}

void KorvaneMain::AutoConnect()
{
    // The list may change while connections open: its count is read again each time.
    for (qsizetype i = 0; i < TAdmServer::servers().size(); ++i) {
        // Holds its own reference, so the connection stays alive even if the list changes while it
        // opens.
        const TAdmServerPtr server = TAdmServer::servers().at(i);
        if (!server->autoconnect)
            continue;
        // A connection without a row in the tree is skipped, because opening works through the
        // tree's selection.
        const QModelIndex index = m_treeModel->indexForItem(ConnectionTreeItem::forObject(server));
        if (!index.isValid())
            continue;
        // OpenConnection() is not told which connection to open, so its row is made the only
        // selected one first.
        m_window.connectiontree->selectRowAlone(m_window.connectiontree->rowForIndex(index));
        OpenConnection(nullptr);
    }
}

void KorvaneMain::applicationDidFinishLaunching()
{
    if (!m_window.mainsheet)
        return;
    // A preference never saved reads as false, so the window then keeps its normal size.
    if (GetPreferencesDictionary().value(QStringLiteral("fullScreen")).toBool())
        m_window.mainsheet->showFullScreen();
    ::Preferences::CheckEnvironmentWhenLaunch();
    AutoConnect();
    // Recovered editors find the connections that open by themselves already open.
    OfferAutosaveRecovery();
    updateQCXMenuItem();
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin()) {
        center->syncRefreshUserInfoAndDownloadAvatar();
        // The restored sign-in brings what changed while the program was not running.
        center->sync();
        center->getOrRefreshQuotaAndThenUpdateAvatar();
    }
    // The item is visible only for a signed-in user. The sign-in is asked for again here, after
    // the cloud calls above.
    setCloseAllConnectionsItemHidden(!center->isLogin());
}

TAdmServerPtr KorvaneMain::valueInServersWithName(const QString &name) const
{
    // Compares names exactly, including case, so "Prod" does not find "prod". When two connections
    // share a name the first in list order is returned, and null when none matches.
    for (const TAdmServerPtr &server : TAdmServer::servers()) {
        if (server->name() == name)
            return server;
    }
    return nullptr;
}

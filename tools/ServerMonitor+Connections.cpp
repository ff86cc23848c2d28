// The monitored connections and the outline of check boxes on the left of the server monitor.

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "query/PrivateConnection.h"
#include "tools/ServerMonitor.h"
#include "tools/ServerMonitorShared.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace {

constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kProjectRole = Qt::UserRole + 2;
constexpr int kConnectionRole = Qt::UserRole + 3;  // true on a connection's row
constexpr int kProjectItemRole = Qt::UserRole + 4; // true on a cloud project's row

QString SignedInAccount()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    return center && center->isLogin() ? center->uuid() : QString();
}

// Whether a kept session still logs in where the saved connection says.
bool SameLogin(const SQLConnection &kept, const SQLConnection &saved)
{
    const DBSocketAddress *a = kept.address(), *b = saved.address();
    return a && b && kept.serverType() == saved.serverType() && a->host() == b->host() &&
           a->port() == b->port() && a->serviceName() == b->serviceName() && a->login() == b->login();
}

bool Contains(const QString &name, const QString &filter)
{
    return filter.isEmpty() || name.contains(filter, Qt::CaseInsensitive);
}

} // namespace

void ServerMonitor::GetConnections(bool includeCloudProjects)
{
    m_counts = {};
    m_sourceProjects.clear();
    m_projectInfos.clear();
    MainWindowServices *main = MainWindowServices::shared();
    if (includeCloudProjects && main) {
        m_sourceProjects = main->cloudProjects();
        std::stable_sort(m_sourceProjects.begin(), m_sourceProjects.end(),
                         [](const std::shared_ptr<TAdmProject> &a, const std::shared_ptr<TAdmProject> &b) {
                             return SortProject(a.get(), b.get(), 0) < 0;
                         });
    }
    for (const std::shared_ptr<TAdmProject> &project : m_sourceProjects)
        m_projectInfos.append({project->qcxProjectUUID(), project->name(), project->qcxOwnerKorvaneID()});
    const QString account = SignedInAccount();
    // A rebuild after a full sync keeps what the user chose: the check boxes and the sessions (with
    // their typed passwords) of connections that are still there, known by name and project.
    const QList<SourceConnection> previous = std::exchange(m_sourceconnections, {});
    for (const TAdmServerPtr &saved : TAdmServer::servers()) {
        if (!saved->qcxProjectUUID().isEmpty() && !includeCloudProjects)
            continue;
        SourceConnection source;
        source.name = saved->name();
        source.qcxSync = saved->qcxSync();
        source.projectUUID = saved->qcxProjectUUID();
        source.selected = ServerMonitorSettings::WasChecked(
            m_settings, {source.name, source.qcxSync, source.projectUUID}, account);
        source.askpassword = saved->ShouldAskPasswordBeforeConnect();
        source.icon =
            ObjectImage(ConnectionIconName({!account.isEmpty(), false, false, source.qcxSync, true}));
        std::shared_ptr<SQLConnection> connection =
            NewConnectionLike(dynamic_cast<SQLConnection *>(saved->sqlConnection().get()));
        connection->setAbsentOfBinaryData(true);
        source.serverType = connection->serverType();
        for (const SourceConnection &kept : previous)
            if (kept.name == source.name && kept.projectUUID == source.projectUUID) {
                source.selected = kept.selected;
                if (SameLogin(*kept.mySQLConnection, *connection)) {
                    connection = kept.mySQLConnection;
                    source.askpassword = kept.askpassword;
                    source.askingPassword = kept.askingPassword;
                }
            }
        source.mySQLConnection = std::move(connection);
        m_counts.add(source.serverType);
        m_sourceconnections.append(std::move(source));
    }
    m_keysIdentifyProcessList = ServerMonitorSQL::KeysIdentifyProcessList(m_counts);
    rebuildOutline();
}

// The outline from the lists and the filter text: the local connections directly while no cloud
// project is listed, else a cloud group with the projects and a group of the local ones.
void ServerMonitor::rebuildOutline()
{
    if (!m_outlineModel)
        return;
    // The view must hear of the reset; only the check-box handler ignores the build.
    m_buildingOutline = true;
    const auto done = qScopeGuard([this] { m_buildingOutline = false; });
    m_outlineModel->clear();
    const QString filter = m_searchField ? m_searchField->text() : QString();
    const auto connectionItem = [this](const SourceConnection &source) {
        auto *item = new QStandardItem(source.icon, source.name);
        item->setEditable(false);
        item->setCheckable(true);
        item->setCheckState(source.selected ? Qt::Checked : Qt::Unchecked);
        item->setData(source.name, kNameRole);
        item->setData(source.projectUUID, kProjectRole);
        item->setData(true, kConnectionRole);
        return item;
    };
    const auto groupItem = [](const QIcon &icon, const QString &text) {
        auto *item = new QStandardItem(icon, text);
        item->setEditable(false);
        item->setSelectable(false);
        return item;
    };
    QList<const SourceConnection *> locals;
    for (const SourceConnection &source : m_sourceconnections)
        if (source.projectUUID.isEmpty() && Contains(source.name, filter))
            locals << &source;
    if (m_sourceProjects.isEmpty()) {
        for (const SourceConnection *source : locals)
            m_outlineModel->appendRow(connectionItem(*source));
        m_serverConnectionTree->setRootIsDecorated(false);
        return;
    }
    m_serverConnectionTree->setRootIsDecorated(true);
    QStandardItem *cloud = groupItem(m_cloudImage, Localized(QStringLiteral("korvanecloud")));
    QStandardItem *mine = groupItem(m_myConnectionImage, Localized(QStringLiteral("myconnections")));
    m_outlineModel->appendRow(cloud);
    m_outlineModel->appendRow(mine);
    for (const std::shared_ptr<TAdmProject> &project : m_sourceProjects) {
        QList<const SourceConnection *> members;
        bool anyMatches = false;
        for (const SourceConnection &source : m_sourceconnections)
            if (!project->qcxProjectUUID().isEmpty() && source.projectUUID == project->qcxProjectUUID()) {
                anyMatches = anyMatches || Contains(source.name, filter);
                if (Contains(source.name, filter))
                    members << &source;
            }
        if (!Contains(project->name(), filter) && !anyMatches)
            continue;
        QString title = project->name();
        if (project->qcxOwnerUserUUID() != SignedInAccount())
            title += QStringLiteral(" (%1)").arg(project->qcxOwnerKorvaneID());
        QStandardItem *projectItem = groupItem(ObjectImage(QStringLiteral("OV_Project")), title);
        projectItem->setData(project->qcxProjectUUID(), kProjectRole);
        projectItem->setData(true, kProjectItemRole);
        for (const SourceConnection *source : members)
            projectItem->appendRow(connectionItem(*source));
        cloud->appendRow(projectItem);
    }
    for (const SourceConnection *source : locals)
        mine->appendRow(connectionItem(*source));
    expandOrCollapseConnectionTree(filter);
}

// With a filter every project that kept a connection opens; without one the projects the user
// left open open again. Neither is recorded as the user's choice.
void ServerMonitor::expandOrCollapseConnectionTree(const QString &filter)
{
    m_trackConnectionTreeNodesExpandedState = false;
    const auto done = qScopeGuard([this] { m_trackConnectionTreeNodesExpandedState = true; });
    m_serverConnectionTree->collapseAll();
    QStandardItem *cloud = m_outlineModel->item(0), *mine = m_outlineModel->item(1);
    if (!cloud || !mine)
        return; // the flat list of the signed-out user
    bool cloudMatches = false;
    for (int r = 0; r < cloud->rowCount(); ++r) {
        QStandardItem *projectItem = cloud->child(r);
        const std::shared_ptr<TAdmProject> project = sourceProject(projectItem);
        const bool open =
            filter.isEmpty() ? project && project->expandedInConnectionTree : projectItem->rowCount() > 0;
        cloudMatches = cloudMatches || open;
        if (open)
            m_serverConnectionTree->expand(projectItem->index());
    }
    if (filter.isEmpty() || cloudMatches)
        m_serverConnectionTree->expand(cloud->index());
    if (filter.isEmpty() || mine->rowCount() > 0)
        m_serverConnectionTree->expand(mine->index());
}

std::shared_ptr<TAdmProject> ServerMonitor::sourceProject(const QStandardItem *item) const
{
    if (!item || !item->data(kProjectItemRole).toBool())
        return nullptr;
    const QString uuid = item->data(kProjectRole).toString();
    for (const std::shared_ptr<TAdmProject> &project : m_sourceProjects)
        if (project->qcxProjectUUID() == uuid)
            return project;
    return nullptr;
}

void ServerMonitor::projectExpansionChanged(const QModelIndex &index, bool expanded)
{
    if (!m_trackConnectionTreeNodesExpandedState)
        return;
    if (const std::shared_ptr<TAdmProject> project = sourceProject(m_outlineModel->itemFromIndex(index)))
        project->expandedInConnectionTree = expanded;
}

int ServerMonitor::sourceIndex(const QString &name, const QString &projectUUID) const
{
    for (int i = 0; i < m_sourceconnections.size(); ++i)
        if (m_sourceconnections[i].name == name && m_sourceconnections[i].projectUUID == projectUUID)
            return i;
    return -1;
}

void ServerMonitor::setConnectionChecked(const QString &name, const QString &projectUUID, bool checked)
{
    const int index = sourceIndex(name, projectUUID);
    if (index < 0)
        return;
    SourceConnection &source = m_sourceconnections[index];
    source.selected = checked;
    if (!checked) {
        // The disconnect waits behind a running fetch on the worker, never on the main thread.
        RunDetachedBeside<bool>(
            this, m_generation,
            [shared = m_shared, turn = m_shared->turns.take(),
             connection = source.mySQLConnection](const TaskTicket &) {
                return shared->turns.inTurn(turn, [&] {
                    connection->disconnect();
                    return true;
                });
            },
            [](bool) {});
    }
    rebuildOutline();
    if (m_listtype == kProcessList)
        ProcessListButton();
    else if (m_listtype == kVariables)
        VariablesButton();
    else
        StatusButton();
}

void ServerMonitor::checkBoxDidClicked(QStandardItem *item)
{
    if (m_buildingOutline || !item || !item->data(kConnectionRole).toBool())
        return;
    const QString name = item->data(kNameRole).toString(), project = item->data(kProjectRole).toString();
    const bool checked = item->checkState() == Qt::Checked;
    // Rebuilding the outline deletes the item: leave its signal first.
    QMetaObject::invokeMethod(
        this, [this, name, project, checked] { setConnectionChecked(name, project, checked); },
        Qt::QueuedConnection);
}

void ServerMonitor::serverMenuSelection(bool select)
{
    for (SourceConnection &source : m_sourceconnections)
        if (!source.projectUUID.isEmpty())
            source.selected = select;
    rebuildOutline();
}

TAdmServer *ServerMonitor::savedConnection(const SourceConnection &source) const
{
    for (const TAdmServerPtr &saved : TAdmServer::servers())
        if (saved->name() == source.name && saved->qcxProjectUUID() == source.projectUUID &&
            saved->serverType() == source.serverType)
            return saved.get();
    return nullptr;
}

bool ServerMonitor::DoConnection(SourceConnection &source, bool popError)
{
    (void)popError; // failures come back from the worker's connect and are reported there
    if (!source.selected)
        return false;
    bool ask = source.askpassword;
    if (const TAdmServer *saved = savedConnection(source)) {
        if (!saved->ShouldAskPasswordBeforeConnect())
            ask = false;
        // Open in the main window: the monitor's session logs in as that one did, without asking.
        const std::shared_ptr<SQLConnectionBase> open = saved->sqlConnection();
        const DBSocketAddress *mine = source.mySQLConnection->address();
        if (ask && open && open->isConnected() && open->address() && mine &&
            !source.mySQLConnection->isConnected() && open->address()->login() == mine->login()) {
            source.mySQLConnection->setPassword(open->address()->password());
            source.askpassword = ask = false;
        }
    }
    if (ask) {
        // A refresh while the question is open leaves the connection out; it does not ask again.
        // Its own flag: a connect running on the worker is not a question.
        if (source.askingPassword)
            return false;
        source.askingPassword = true;
        const QString name = source.name, project = source.projectUUID;
        const std::optional<QString> password =
            InputPasswordBox(Localized(QStringLiteral("enterpassword")),
                             LocalizedWithArguments(QStringLiteral("passwordforconn"), {name}));
        // The question's event loop may have rebuilt the list: the source is found again.
        const int index = sourceIndex(name, project);
        if (index < 0)
            return false;
        SourceConnection &asked = m_sourceconnections[index];
        asked.askingPassword = false;
        if (!password) {
            asked.selected = false;
            rebuildOutline();
            return false;
        }
        // Kept in memory only, for as long as the monitor is open.
        asked.mySQLConnection->setPassword(*password);
        asked.askpassword = false;
    }
    return true;
}

void ServerMonitor::saveCheckBoxes()
{
    QList<ServerMonitorSettings::CheckedConnection> checked;
    for (const SourceConnection &source : m_sourceconnections)
        if (source.selected)
            checked.append({source.name, source.qcxSync, source.projectUUID});
    QCXCenter *center = QCXCenter::defaultCenter();
    const QString account = SignedInAccount();
    ServerMonitorSettings::SaveCheckBoxes(m_settings, checked, account,
                                          account.isEmpty() || !center ? QString() : center->korvaneID());
}

void ServerMonitor::cloudDidLogout(bool bigSync)
{
    GetConnections(bigSync);
}

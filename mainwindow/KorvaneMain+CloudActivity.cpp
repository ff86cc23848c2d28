// The main window's answers to the cloud activity panel: describing an entry's connection, opening
// the connection in the tree, and finding, syncing and opening a saved query.
#include "mainwindow/KorvaneMain.h"

#include "Common/ServerType.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/cloud/CloudActivityRules.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "ui/controls/ColorOutlineView.h"

#include <QFileInfo>

namespace {

// The query of that name in a connection, catalog or schema, after its list is read from disk
// again when reload is set.
std::shared_ptr<TAdmQuery> CloudActivityQueryOfHolder(const TAdmObjectPtr &holder, const QString &name,
                                                      bool reload)
{
    if (auto server = std::dynamic_pointer_cast<TAdmServer>(holder)) {
        if (reload)
            server->GetQueriesLocalAndReloadCategories(false);
        return server->FindQuery(name);
    }
    if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(holder)) {
        if (reload)
            space->GetQueriesLocalAndReloadCategories(false);
        return space->FindQuery(name);
    }
    return nullptr;
}

void CloudActivityActivateSpace(const TAdmObjectSpacePtr &space)
{
    if (space && !space->Active())
        space->Activate();
}

// Opens the connection when it is not open; its own open path reports why it could not.
bool CloudActivityOpenConnection(KorvaneMain &main, const TAdmServerPtr &server)
{
    if (!server->Active())
        main.OpenConnection(server.get());
    return server->Active();
}

} // namespace

QCXCenter *KorvaneMain::activityCloudCenter() const
{
    return m_cloud.m_activityCloudCenter ? m_cloud.m_activityCloudCenter : QCXCenter::defaultCenter();
}

QString KorvaneMain::qcxActivityTableViewControllerFindServerTypeWithConnID(QCXActivityTableViewController *,
                                                                            const QString &connID)
{
    const TAdmServerPtr server = FindServerWithQCXUUID(connID);
    return CloudActivityServerTypeLabel(server ? server->serverType() : 0);
}

QString KorvaneMain::qcxActivityTableViewControllerFindServerNameWithConnID(QCXActivityTableViewController *,
                                                                            const QString &connID)
{
    const TAdmServerPtr server = FindServerWithQCXUUID(connID);
    return server ? server->name() : QString();
}

void KorvaneMain::qcxActivityTableViewControllerOpenObjectWithType(QCXActivityTableViewController *, int type,
                                                                   const QString &name, const QString &,
                                                                   const QString &connID,
                                                                   const QString &catalogName,
                                                                   const QString &schemaName)
{
    if (type == CloudActivityObjectConnection)
        findAndOpenServer(connID);
    else if (type == CloudActivityObjectQuery)
        findAndOpenQuery(name, catalogName, schemaName, connID);
}

void KorvaneMain::openProjectMemberPropertiesForQCXActivityTableViewController(
    QCXActivityTableViewController *)
{
    projectMemberProperties();
}

void KorvaneMain::findAndOpenServer(const QString &connID)
{
    const TAdmProjectPtr project = GetSelectedProject();
    const TAdmServerPtr server = FindServerWithQCXUUID(connID);
    if (!server) {
        popUpAlertWindowForRemovedObject(CloudActivityRemovedConnection);
        return;
    }
    if (!CloudActivityOpenConnection(*this, server))
        return;
    expandTreeRowOf(ConnectionTreeItem::forObject(project));
    expandTreeRowOf(ConnectionTreeItem::forObject(server));
    selectTreeRowAloneOf(ConnectionTreeItem::forObject(server));
}

void KorvaneMain::findAndOpenQuery(const QString &queryName, const QString &catalogName,
                                   const QString &schemaName, const QString &connID)
{
    const TAdmServerPtr server = FindServerWithQCXUUID(connID);
    if (!server) {
        popUpAlertWindowForRemovedObject(CloudActivityRemovedQuery);
        return;
    }
    const std::optional<QString> path =
        CloudActivityQueryPath(server->savepath(), server->serverType(), catalogName, schemaName, queryName);
    if (!path || !QFileInfo(*path).isFile()) {
        popUpAlertWindowForRemovedObject(CloudActivityRemovedQuery);
        return;
    }
    if (!CloudActivityOpenConnection(*this, server))
        return;
    TAdmObjectPtr holder;
    TAdmObjectSpacePtr schema, catalog;
    if (catalogName.isEmpty() && schemaName.isEmpty()) {
        holder = server;
    } else if (CloudActivityTypeHasCatalogs(server->serverType())) {
        if (catalogName.isEmpty())
            return;
        server->GetDatabases(false);
        catalog = server->FindCatalog(catalogName);
        if (catalog && !catalog->Active()) {
            catalog->Activate();
            if (auto withSchemas = std::dynamic_pointer_cast<TAdmCatalog>(catalog))
                withSchemas->GetSchemas(true);
        }
        if (!schemaName.isEmpty() && catalog) {
            if (auto withSchemas = std::dynamic_pointer_cast<TAdmCatalog>(catalog))
                schema = withSchemas->FindSchema(schemaName);
            CloudActivityActivateSpace(schema);
            holder = schema;
        } else {
            holder = catalog;
        }
    } else {
        if (schemaName.isEmpty())
            return;
        schema = server->FindDatabase(schemaName);
        CloudActivityActivateSpace(schema);
        holder = schema;
    }
    CloudActivityQueryOfHolder(holder, queryName, true);
    syncQuery(holder, schema, catalog, server, queryName);
}

void KorvaneMain::syncQuery(const TAdmObjectPtr &holder, const TAdmObjectSpacePtr &schema,
                            const TAdmObjectSpacePtr &catalog, const TAdmServerPtr &server,
                            const QString &queryName)
{
    const TAdmProjectPtr project = GetSelectedProject();
    const bool isServer = std::dynamic_pointer_cast<TAdmServer>(holder) != nullptr;
    const bool isCatalog = holder && holder == catalog;
    const bool isSchema = holder && holder == schema;
    if (!holder || !(isServer || isCatalog || isSchema)) {
        popUpAlertWindowForRemovedObject(CloudActivityRemovedQuery);
        return;
    }
    QCXCenter *center = activityCloudCenter();
    center->progressBarWithTitle(Localized(QStringLiteral("syncing")), [&] {
        center->syncQueryWithData(QCXCenterQuerySyncData::querySyncDataByLevelObject(holder), [&] {
            runOnMainQueue([&] {
                const std::shared_ptr<TAdmQuery> query = CloudActivityQueryOfHolder(holder, queryName, false);
                if (!query) {
                    popUpAlertWindowForRemovedObject(CloudActivityRemovedQuery);
                    return;
                }
                expandTreeRowOf(ConnectionTreeItem::forObject(project));
                if (isServer) {
                    selectTreeRowAloneOf(ConnectionTreeItem::forObject(server));
                } else if (isCatalog) {
                    if (!server || !catalog)
                        return;
                    expandTreeRowOf(ConnectionTreeItem::forObject(server));
                    selectTreeRowAloneOf(ConnectionTreeItem::forObject(catalog));
                } else {
                    const bool catalogs = server && CloudActivityTypeHasCatalogs(server->serverType());
                    if (!server || !schema || (!catalog && catalogs))
                        return;
                    expandTreeRowOf(ConnectionTreeItem::forObject(server));
                    if (catalogs)
                        expandTreeRowOf(ConnectionTreeItem::forObject(catalog));
                    if (server->serverType() == kServerTypeOracle && server->currentSchema() != schema) {
                        ConnectionTreeItem group;
                        group.kind = ConnectionTreeItem::OtherSchemas;
                        group.group = server->otherSchemasGroup();
                        expandTreeRowOf(group);
                    }
                    selectTreeRowAloneOf(ConnectionTreeItem::forObject(schema));
                }
                DesignQuery(nullptr, query);
            });
        });
    });
}

void KorvaneMain::expandTreeRowOf(const ConnectionTreeItem &item)
{
    if (!item.isValid() || !m_treeModel || !m_window.connectiontree)
        return;
    const QModelIndex row = m_treeModel->indexForItem(item);
    if (row.isValid() && !m_window.connectiontree->isExpanded(row))
        m_window.connectiontree->expand(row);
}

void KorvaneMain::selectTreeRowAloneOf(const ConnectionTreeItem &item)
{
    if (!item.isValid() || !m_window.connectiontree)
        return;
    // Selecting a schema may load its object groups, which lists the tree again and drops the
    // selection: then the row is looked up and selected once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int row = rowsOf(m_window.connectiontree)->rowForItem(item);
        if (row < 0)
            return;
        m_window.connectiontree->selectRowAlone(row);
        const QModelIndex index = m_window.connectiontree->indexForRow(row);
        if (m_window.connectiontree->selectionModel()->isSelected(index)) {
            m_window.connectiontree->scrollTo(index);
            return;
        }
    }
}

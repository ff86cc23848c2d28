/*
 * Answers the cloud activity panel and opens the connection or query that an entry names. Windows,
 * tree and alerts are reached through the host, and the naming and path rules come from
 * CloudActivityRules. For a query, findAndOpenQuery opens the connection and finds the object
 * holding the query; syncQuery then syncs that holder with the cloud, looks the query up again,
 * selects the holder in the tree and opens the query for design. A query is looked for only after
 * the sync, because another member's query may not be on this machine before it.
 */
#include "mainwindow/cloud/MainWindowCloudActivity.h"

#include "Common/ServerType.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/cloud/CloudActivityRules.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"

namespace {

// The query of that name in a connection, catalog or schema, after its list is read from disk
// again when reload is set.
std::shared_ptr<TAdmQuery> CloudActivityQueryOfHolder(const TAdmObjectPtr &holder, const QString &name,
                                                      bool reload)
{
    // Connections and object spaces are tried in turn. A null holder fails both casts and answers
    // null, which findAndOpenQuery relies on when it found no holder.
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

// After a sync: the holder's queries read again with what the cloud knows of them.
void CloudActivityRetrieveSynced(const TAdmObjectPtr &holder)
{
    if (auto server = std::dynamic_pointer_cast<TAdmServer>(holder))
        server->retrieveSyncedQuery();
    else if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(holder))
        space->retrieveSyncedQuery();
}

// Takes null, so the result of a failed lookup can be passed straight in.
void CloudActivityActivateSpace(const TAdmObjectSpacePtr &space)
{
    if (space && !space->Active())
        space->Activate();
}

} // namespace

MainWindowCloudActivity::MainWindowCloudActivity(std::unique_ptr<CloudActivityHost> host)
    : m_host(std::move(host))
{
}

MainWindowCloudActivity::~MainWindowCloudActivity() = default;

// A centre set in m_center takes precedence over the default one.
QCXCenter *MainWindowCloudActivity::activityCloudCenter() const
{
    return m_center ? m_center : QCXCenter::defaultCenter();
}

// Success is judged by the connection's state afterwards, since the host's call gives no answer
// used here. The server must not be null; both callers test it first.
bool MainWindowCloudActivity::openConnection(const TAdmServerPtr &server)
{
    if (!server->Active())
        m_host->openConnection(*server);
    return server->Active();
}

QString MainWindowCloudActivity::qcxActivityTableViewControllerFindServerTypeWithConnID(
    QCXActivityTableViewController *, const QString &connID)
{
    const TAdmServerPtr server = m_host->serverWithCloudId(connID);
    // An unknown id passes 0, which matches no label and so reads as "(Removed)".
    return CloudActivityServerTypeLabel(server ? server->serverType() : 0);
}

QString MainWindowCloudActivity::qcxActivityTableViewControllerFindServerNameWithConnID(
    QCXActivityTableViewController *, const QString &connID)
{
    const TAdmServerPtr server = m_host->serverWithCloudId(connID);
    return server ? server->name() : QString();
}

// The unnamed string is not used, and an object type other than connection or query does nothing.
void MainWindowCloudActivity::qcxActivityTableViewControllerOpenObjectWithType(
    QCXActivityTableViewController *, int type, const QString &name, const QString &, const QString &connID,
    const QString &catalogName, const QString &schemaName)
{
    if (type == CloudActivityObjectConnection)
        findAndOpenServer(connID);
    else if (type == CloudActivityObjectQuery)
        findAndOpenQuery(name, catalogName, schemaName, connID);
}

void MainWindowCloudActivity::openProjectMemberPropertiesForQCXActivityTableViewController(
    QCXActivityTableViewController *)
{
    m_host->openProjectMemberProperties();
}

void MainWindowCloudActivity::findAndOpenServer(const QString &connID)
{
    // Read before the connection is opened, so the row expanded below belongs to the project
    // selected when the entry was clicked, even if opening changes the selection.
    const TAdmProjectPtr project = m_host->selectedProject();
    const TAdmServerPtr server = m_host->serverWithCloudId(connID);
    if (!server) {
        m_host->alertRemovedObject(CloudActivityRemovedConnection);
        return;
    }
    // A connection that did not open ends the command without the removed-object alert, as it does
    // exist.
    if (!openConnection(server))
        return;
    m_host->expandTreeRowOf(project);
    m_host->expandTreeRowOf(server);
    m_host->selectTreeRowAloneOf(server);
}

// Works out the holder from the two names: the connection when both are empty, otherwise a catalog
// or schema, which is activated if needed. A holder that cannot be found stays null and is
// reported by syncQuery.
void MainWindowCloudActivity::findAndOpenQuery(const QString &queryName, const QString &catalogName,
                                               const QString &schemaName, const QString &connID)
{
    const TAdmServerPtr server = m_host->serverWithCloudId(connID);
    if (!server) {
        m_host->alertRemovedObject(CloudActivityRemovedQuery);
        return;
    }
    const std::optional<QString> path =
        CloudActivityQueryPath(server->savepath(), server->serverType(), catalogName, schemaName, queryName);
    // A query another member saved is not here until the sync below brings it: only a name that would
    // leave the connection's folder is refused now; the sync's answer decides whether it was removed.
    if (!path) {
        m_host->alertRemovedObject(CloudActivityRemovedQuery);
        return;
    }
    if (!openConnection(server))
        return;
    TAdmObjectPtr holder;
    TAdmObjectSpacePtr schema, catalog;
    if (catalogName.isEmpty() && schemaName.isEmpty()) {
        holder = server;
    } else if (CloudActivityTypeHasCatalogs(server->serverType())) {
        // A schema name alone cannot be placed on a server type with catalogs, so the command ends
        // here without an alert.
        if (catalogName.isEmpty())
            return;
        // The databases are fetched before the catalog is looked up among them.
        server->GetDatabases(false);
        catalog = server->FindCatalog(catalogName);
        // A catalog activated here also gets its schemas fetched, so that FindSchema below can
        // search them. One already active is searched as it stands.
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
            // Reached for a query saved directly in a catalog, and also when the catalog was not
            // found, in which case holder becomes null.
            holder = catalog;
        }
    } else {
        // Without catalogs the entry's schema name is the database to find; a catalog name alone
        // leads nowhere.
        if (schemaName.isEmpty())
            return;
        schema = server->FindDatabase(schemaName);
        CloudActivityActivateSpace(schema);
        holder = schema;
    }
    // Called for its re-read of the holder's queries from disk; the result is dropped because the
    // query may only arrive with the sync.
    CloudActivityQueryOfHolder(holder, queryName, true);
    syncQuery(holder, schema, catalog, server, queryName);
}

// schema and catalog may be null; the holder is compared with them to learn which level it is and
// so which tree rows to expand.
void MainWindowCloudActivity::syncQuery(const TAdmObjectPtr &holder, const TAdmObjectSpacePtr &schema,
                                        const TAdmObjectSpacePtr &catalog, const TAdmServerPtr &server,
                                        const QString &queryName)
{
    const TAdmProjectPtr project = m_host->selectedProject();
    const bool isServer = std::dynamic_pointer_cast<TAdmServer>(holder) != nullptr;
    // The test for a holder matters: a null holder would otherwise equal a null catalog and pass
    // for one.
    const bool isCatalog = holder && holder == catalog;
    const bool isSchema = holder && holder == schema;
    if (!holder || !(isServer || isCatalog || isSchema)) {
        m_host->alertRemovedObject(CloudActivityRemovedQuery);
        return;
    }
    QCXCenter *center = activityCloudCenter();
    // The nested lambdas capture parameters and locals by reference, so this relies on the
    // progress call, the sync and the main queue block all finishing before the method returns.
    center->progressBarWithTitle(Localized(QStringLiteral("syncing")), [&] {
        // The two flags of the sync's answer are ignored; whether the query is found afterwards
        // decides.
        center->syncQueryWithData(QCXCenterQuerySyncData::querySyncDataByLevelObject(holder), [&](bool,
                                                                                                  bool) {
            runOnMainQueue([&] {
                // The sync may have brought the file: it is found only once the holder has read it.
                CloudActivityRetrieveSynced(holder);
                // No reload is asked for, as the holder was read again just above.
                const std::shared_ptr<TAdmQuery> query = CloudActivityQueryOfHolder(holder, queryName, false);
                if (!query) {
                    m_host->alertRemovedObject(CloudActivityRemovedQuery);
                    return;
                }
                // Rows are expanded from the project inwards, and the holder's row is selected
                // last.
                m_host->expandTreeRowOf(project);
                if (isServer) {
                    m_host->selectTreeRowAloneOf(server);
                } else if (isCatalog) {
                    if (!server || !catalog)
                        return;
                    m_host->expandTreeRowOf(server);
                    m_host->selectTreeRowAloneOf(catalog);
                } else {
                    const bool catalogs = server && CloudActivityTypeHasCatalogs(server->serverType());
                    // A missing catalog stops this only for server types that have catalogs; for
                    // others, such as Oracle, catalog is null in the normal case.
                    if (!server || !schema || (!catalog && catalogs))
                        return;
                    m_host->expandTreeRowOf(server);
                    if (catalogs)
                        m_host->expandTreeRowOf(catalog);
                    // An Oracle schema other than the connection's current one sits among the
                    // other schemas, which must be expanded before its row can be selected.
                    if (server->serverType() == kServerTypeOracle && server->currentSchema() != schema) {
                        m_host->expandOtherSchemasOf(server);
                    }
                    m_host->selectTreeRowAloneOf(schema);
                }
                m_host->designQuery(query);
            });
        });
    });
}

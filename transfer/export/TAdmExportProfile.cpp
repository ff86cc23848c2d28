/*
 * Binds an export profile to a server and a database and copies the connection and names into it,
 * so a later setup() call overwrites the names of an earlier one.
 */
#include "transfer/TAdmExportProfile.h"

#include "access/SQLConnection.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"

#include <tuple>

TAdmExportProfile::TAdmExportProfile() : mySQLConnection(std::make_shared<SQLConnection>(0)) {}

TAdmExportProfile::~TAdmExportProfile() = default;

void TAdmExportProfile::setup(const std::shared_ptr<TAdmServer> &owner,
                              const std::shared_ptr<TAdmObjectSpace> &database, int typeId)
{
    m_typeId = typeId;
    m_schema = database;
    // A given owner wins over the database's server; with neither, the names read from the server
    // below are empty.
    m_server = owner ? owner : (database ? database->sharedServer() : nullptr);
    const std::shared_ptr<TAdmServer> connectionObject = m_server.lock();
    copyConnection(connectionObject, database);
    // A local connection has no cloud project: project and owner stay empty.
    std::tie(projectName, projectOwnerKorvaneID) =
        connectionObject ? connectionObject->projectNameAndOwner() : std::pair<QString, QString>();
    connectionName = connectionObject ? connectionObject->name() : QString();
    databaseName = database ? database->name() : QString();
    schemaName.clear();
    if (database)
        setHolder(database);
}

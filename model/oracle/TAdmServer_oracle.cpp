#include "model/oracle/TAdmServer_oracle.h"

#include "Common/ObjectTypeId.h"
#include "access/ConnectionWorker.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/DEMObjectStorageProxy.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/PrivilegeTypes.h"
#include "model/TAdmSchema.h"
#include "model/oracle/OracleDictionaryRows.h"

namespace {
const QString kSessionPrivilegesQuery = QStringLiteral("SELECT PRIVILEGE FROM SYS.SESSION_PRIVS");
const QString kSystemPrivilegesQuery =
    QStringLiteral("SELECT NAME FROM SYS.SYSTEM_PRIVILEGE_MAP ORDER BY NAME");
constexpr uint64_t kFetchBatch = 100;

// The error rule of the connection's loaders: with showError a failed statement is shown and the
// caller stops; without it the failure is not looked at.
bool StopAfterShownError(SQLConnectionBase *connection, bool showError)
{
    if (!showError)
        return false;
    const QString message = connection->getLastErrorMessage();
    if (message.isEmpty())
        return false;
    // A session the server ended goes to the window, which opens a new one.
    TAdmServer::queueConnectionError(connection, message);
    return true;
}
} // namespace

bool TAdmServer_oracle::initWithServerType(int32_t serverType)
{
    if (!TAdmServer::initWithServerType(serverType))
        return false;
    if (sharedConnection())
        sharedConnection()->setDefaultSchema(QStringLiteral(""));
    return true;
}

bool TAdmServer_oracle::Close()
{
    if (!TAdmServer::Close())
        return false;
    userObtained = roleObtained = directoryObtained = false;
    publicDatabaseLinkObtained = publicsynonymObtained = tablespaceObtained = false;
    for (QList<TAdmNamedObjectPtr> *list :
         {&m_users, &m_roles, &m_tablespaces, &m_directories, &m_publicDatabaseLinks, &m_publicSynonyms})
        list->clear();
    m_schemas.clear();
    m_currentSchema.reset();
    m_otherSchemasGroup->removeAllSchemas();
    m_DBAUser = false;
    return true;
}

void TAdmServer_oracle::AddSchema(const TAdmObjectSpacePtr &schema)
{
    if (schema && !m_schemas.contains(schema))
        m_schemas.append(schema);
}

QList<TAdmObjectSpacePtr> TAdmServer_oracle::schemaList() const
{
    QList<TAdmObjectSpacePtr> schemas;
    schemas.reserve(m_schemas.size());
    for (const TAdmNamedObjectPtr &object : m_schemas) {
        if (auto schema = std::dynamic_pointer_cast<TAdmObjectSpace>(object))
            schemas.append(schema);
    }
    return schemas;
}

std::unique_ptr<DEMObjectStorage> TAdmServer_oracle::objectStorageForType(int storageType)
{
    if (storageType != 3)
        return nullptr;
    return std::make_unique<DEMObjectStorageProxy>(
        &m_schemas,
        [](const std::shared_ptr<SQLContext> &context) -> TAdmNamedObjectPtr {
            return TAdmSchema::GetInstanceByContext(context);
        },
        true, sharedConnection());
}

std::shared_ptr<TAdmSchema> TAdmServer_oracle::newSchemaNamed(const QString &name)
{
    std::shared_ptr<TAdmSchema> schema = TAdmSchema::GetInstanceByContext(sharedConnection());
    schema->setServer(std::static_pointer_cast<TAdmServer>(shared_from_this()));
    schema->setName(name);
    return schema;
}

void TAdmServer_oracle::GetDatabases(bool showError)
{
    if (Activate())
        GetSchemas(showError);
}

void TAdmServer_oracle::GetSchemas(bool showError)
{
    if (!Active())
        Activate();
    if (!Active())
        return;
    SQLConnectionBase *connection = sharedConnection().get();
    // The rows first, so that a list cut part-way never passes for the whole one.
    QVariantList rows;
    RowsOutcome outcome = RowsOutcome::allRows(0);
    WithConnectionOnWorker(*connection, [&] {
        std::unique_ptr<SQLResult> result = connection->queryString(
            SQLConnection::listSchemasStatement(connection->serverType(), connection->version));
        RowReader reader(std::move(result), connection->getLastErrorMessage());
        outcome = ReadRows(reader, kFetchBatch, RowForm::Arrays, [&](const QVariantList &batch) {
            rows += batch;
            return true;
        });
    });
    if (StopAfterShownError(connection, showError))
        return;
    // As for a failed statement: shown, the list stays; hidden, it is emptied, never a part of it.
    if (outcome.isCut()) {
        OracleDictionary::ReadFailureWatch::note(outcome.error());
        if (showError) {
            TAdmServer::queueConnectionError(connection, outcome.error());
            return;
        }
        rows.clear();
    }
    m_currentSchema.reset();
    m_otherSchemasGroup->removeAllSchemas();
    QList<TAdmNamedObjectPtr> listed;
    for (const QVariant &row : rows) {
        const QVariantList columns = row.toList();
        const QString name = columns.value(0).toString();
        // Objects that windows and tree items hold stay the same objects across a reload.
        TAdmObjectSpacePtr schema = FindDatabase(name);
        if (!schema)
            schema = newSchemaNamed(name);
        listed.append(schema);
        if (columns.value(1).toString().trimmed().toInt() == 1)
            m_currentSchema = schema;
        else if (auto oracleSchema = std::dynamic_pointer_cast<TAdmSchema>(schema))
            m_otherSchemasGroup->addSchema(oracleSchema);
    }
    m_schemas = listed;
}

TAdmObjectSpacePtr TAdmServer_oracle::AddTmpDatabase(const QString &name)
{
    if (TAdmObjectSpacePtr schema = FindDatabase(name))
        return schema;
    TAdmObjectSpacePtr schema = newSchemaNamed(name);
    AddSchema(schema);
    return schema;
}

void TAdmServer_oracle::GetDBAUser(bool showError)
{
    if (!Active())
        Activate();
    SQLConnectionBase *connection = sharedConnection().get();
    // Dictionary access decides: a privilege of its own from 9.0, the table privilege before.
    const QString deciding = connection->version >= 90000 ? QStringLiteral("SELECT ANY DICTIONARY")
                                                          : QStringLiteral("SELECT ANY TABLE");
    bool read = false;
    bool found = false;
    RowsOutcome outcome = RowsOutcome::allRows(0);
    WithConnectionOnWorker(*connection, [&] {
        std::unique_ptr<SQLResult> result = connection->queryString(kSessionPrivilegesQuery);
        if (!connection->getLastErrorMessage().isEmpty() || !result)
            return;
        read = true;
        RowReader reader(std::move(result));
        for (QVariantList row; reader.next(&row);) {
            if (row.value(0).toString() == deciding) {
                found = true;
                reader.stop();
                break;
            }
        }
        outcome = reader.outcome();
    });
    if (StopAfterShownError(connection, showError) || !read)
        return;
    if (found)
        m_DBAUser = true;
    // A cut list may have hidden the privilege: whoever watches the reads learns it.
    if (outcome.isCut()) {
        OracleDictionary::ReadFailureWatch::note(outcome.error());
        if (showError)
            TAdmServer::queueConnectionError(connection, outcome.error());
    }
}

bool TAdmServer_oracle::GetSelectedTypeOfObjects(int typeId, bool refresh)
{
    bool result = TAdmServer::GetSelectedTypeOfObjects(typeId, refresh);
    struct ServerList
    {
        int typeId;
        bool *obtained;
        // A plain function rather than a member pointer: the loaders are declared in interface bases,
        // and a member pointer into a base subobject trips the sanitizer's dynamic type check.
        void (*load)(TAdmServer_oracle &, bool);
    };
    const ServerList lists[] = {
        {113, &userObtained, [](TAdmServer_oracle &s, bool e) { s.GetUsers(e); }},
        {114, &roleObtained, [](TAdmServer_oracle &s, bool e) { s.GetRoles(e); }},
        {64, &directoryObtained, [](TAdmServer_oracle &s, bool e) { s.GetDirectories(e); }},
        {50, &publicDatabaseLinkObtained, [](TAdmServer_oracle &s, bool e) { s.GetPublicDatabaseLinks(e); }},
        {49, &publicsynonymObtained, [](TAdmServer_oracle &s, bool e) { s.GetPublicSynonyms(e); }},
        {19, &tablespaceObtained, [](TAdmServer_oracle &s, bool e) { s.GetTablespaces(e); }},
    };
    SQLConnectionBase *connection = sharedConnection().get();
    for (const ServerList &list : lists) {
        if ((typeId != list.typeId && typeId != kTypeIdAll) || (*list.obtained && !refresh))
            continue;
        // A list counts as loaded only when its load succeeded, so that a failed one is tried again.
        connection->_clearErrorBuffer();
        list.load(*this, true);
        *list.obtained = ConnectionSucceeded(connection);
        result = true;
    }
    return result;
}

QList<int> TAdmServer_oracle::GetSupportedPrivs()
{
    if (!supportedPrivilegeArray.isEmpty())
        return supportedPrivilegeArray;
    SQLConnectionBase *connection = sharedConnection().get();
    if (!connection->isConnected())
        connection->connect();
    RowReader reader = RowReader::ofQuery(*connection, kSystemPrivilegesQuery);
    QList<int> privileges;
    for (QVariantList row; reader.next(&row);) {
        const int32_t type = PrivilegeTypeFromString(row.value(0).toString(), connection->serverType(), true);
        if (type != 0)
            privileges.append(type);
    }
    // A list cut part-way is neither kept nor handed out, as a failed statement's: the next call reads
    // it again.
    if (reader.outcome().isComplete())
        supportedPrivilegeArray = privileges;
    return supportedPrivilegeArray;
}

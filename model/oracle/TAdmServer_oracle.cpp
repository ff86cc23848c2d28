#include "model/oracle/TAdmServer_oracle.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"

namespace {
const QString kSchemaListQuery = QStringLiteral("SELECT USERNAME FROM ALL_USERS ORDER BY USERNAME");
}

bool TAdmServer_oracle::Close()
{
    if (!TAdmServer::Close())
        return false;
    m_schemas.clear();
    m_schemasObtained = false;
    return true;
}

void TAdmServer_oracle::AddSchema(const TAdmObjectSpacePtr &schema)
{
    if (schema && !m_schemas.contains(schema))
        m_schemas.append(schema);
}

void TAdmServer_oracle::GetDatabases(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return;
    std::unique_ptr<SQLResult> result = connection->queryString(kSchemaListQuery);
    if (!result) {
        if (showError && !connection->getLastErrorMessage().isEmpty())
            ModelAlertError(connection->getLastErrorMessage());
        return;
    }
    QList<TAdmObjectSpacePtr> schemas;
    const TAdmServerPtr self = std::static_pointer_cast<TAdmServer>(shared_from_this());
    for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray()) {
        const QString name = row.toList().value(0).toString();
        TAdmObjectSpacePtr schema = FindDatabase(name);
        if (!schema) {
            schema = TAdmSchema::GetInstanceByContext(connection);
            schema->setName(name);
            schema->setServer(self);
        }
        schemas.append(schema);
    }
    result->fetchIsOver();
    m_schemas = schemas;
    m_schemasObtained = true;
}

TAdmObjectSpacePtr TAdmServer_oracle::currentSchema() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    return connection ? FindDatabase(connection->getDefaultSchema()) : nullptr;
}

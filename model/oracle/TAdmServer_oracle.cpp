#include "model/oracle/TAdmServer_oracle.h"

#include "access/DBSocketAddress.h"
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
    m_otherSchemas->removeAllSchemas();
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
    const TAdmObjectSpacePtr current = currentSchema();
    m_otherSchemas->removeAllSchemas();
    for (const TAdmObjectSpacePtr &space : m_schemas) {
        if (space != current) {
            if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(space))
                m_otherSchemas->addSchema(schema);
        }
    }
}

OtherSchemasGroup *TAdmServer_oracle::otherSchemasGroup() const
{
    return m_otherSchemas->numberOfSchemas() > 0 ? m_otherSchemas.get() : nullptr;
}

TAdmObjectSpacePtr TAdmServer_oracle::currentSchema() const
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return nullptr;
    // Without a schema chosen the session works in its user's schema (an unquoted, so upper-case,
    // name).
    QString name = connection->getDefaultSchema();
    if (name.isEmpty() && connection->address())
        name = connection->address()->login().toUpper();
    return name.isEmpty() ? nullptr : FindDatabase(name);
}

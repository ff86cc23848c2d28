#include "model/oracle/TAdmSynonym_oracle.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

int TAdmSynonym_oracle::entityTypeId() const
{
    const std::shared_ptr<SQLConnectionBase> c = connection();
    if (!c || c->serverType() != kServerTypeOracle)
        return -1;
    return m_isPublic ? 49 : 41;
}

std::shared_ptr<TAdmSynonym> TAdmSynonym_oracle::copySynonym() const
{
    auto copy = std::static_pointer_cast<TAdmSynonym_oracle>(TAdmSynonym::copySynonym());
    copy->m_isPublic = m_isPublic;
    copy->m_tableOwner = m_tableOwner;
    copy->m_tableName = m_tableName;
    copy->m_dbLink = m_dbLink;
    return copy;
}

bool TAdmSynonym_oracle::drop()
{
    const std::shared_ptr<TAdmObject> owner = holder();
    if (m_isPublic) {
        auto *server = dynamic_cast<TAdmServer *>(owner.get());
        return server &&
               server->DropEntity(FormatIdent(name(), connection().get()), QStringLiteral("public synonym"));
    }
    auto *schema = dynamic_cast<TAdmObjectSpace *>(owner.get());
    return schema && schema->DropEntity(ObjectIdentityInSchema(name(), schema), QStringLiteral("synonym"),
                                        QStringLiteral(""));
}

bool TAdmSynonym_oracle::rename(const QString &newName)
{
    auto *schema = dynamic_cast<TAdmObjectSpace *>(holder().get());
    if (newName == name() || m_isPublic || !schema)
        return false;
    return schema->RenameEntity(FormatIdent(name(), connection().get()), QStringLiteral("synonym"), newName,
                                QStringLiteral(""));
}

QStringList TAdmSynonym_oracle::getObjectLabels()
{
    QStringList labels;
    for (const char *key : {"synonymname", "tableowner", "tablename", "databaselink"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmSynonym_oracle::getObjectValues()
{
    return {name(), m_tableOwner, m_tableName, m_dbLink};
}

QString TAdmSynonym_oracle::getObjectDDL()
{
    const std::shared_ptr<TAdmObject> owner = holder();
    const auto *schema = dynamic_cast<const TAdmNamedObject *>(owner.get());
    return OracleObjectDDL(connection().get(), QStringLiteral("SYNONYM"), name(),
                           m_isPublic ? QStringLiteral("PUBLIC")
                                      : (schema ? schema->name() : QStringLiteral("")));
}

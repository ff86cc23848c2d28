/*
 * Builds and runs the PURGE and FLASHBACK statements for one recycle bin entry and lists its
 * details for display. Both actions take the same path: the statement is built from the holder's
 * name, the type and the object name, then run on the entry's connection. Holder and connection
 * must therefore be set before an action runs.
 */
#include "model/oracle/TAdmRecycleBinObject.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/TAdmObjectSpace.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

std::shared_ptr<TAdmRecycleBinObject>
TAdmRecycleBinObject::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmRecycleBinObject>(context);
}

bool TAdmRecycleBinObject::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    // An unconnected placeholder until the loader gives the schema's connection.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    return true;
}

std::shared_ptr<SQLContext> TAdmRecycleBinObject::contextForEntity() const
{
    return m_connection;
}

// The raw pointer carries no ownership: the holder is kept only weakly here, so the result is null
// once it is gone and valid only while something else keeps it alive.
TAdmObject *TAdmRecycleBinObject::parentNode() const
{
    return holder().get();
}

bool TAdmRecycleBinObject::drop()
{
    return runAlterAction(QStringLiteral("PURGE"));
}

QString TAdmRecycleBinObject::alterStatement(const QString &action) const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    // The entry is addressed by m_objectName, not by name(), which is the name from before the
    // drop.
    const QString qualified = FormatIdent(space ? space->name() : QString(), m_connection.get()) +
                              QLatin1Char('.') + FormatIdent(m_objectName, m_connection.get());
    if (action == QLatin1String("PURGE"))
        return QStringLiteral("PURGE %1 %2").arg(m_type, qualified);
    return QStringLiteral("FLASHBACK %1 %2 TO BEFORE DROP").arg(m_type, qualified);
}

bool TAdmRecycleBinObject::runAlterAction(const QString &action)
{
    return RunOracleAlterStatement(m_connection.get(), alterStatement(action));
}

QStringList TAdmRecycleBinObject::getObjectLabels()
{
    // Labels and the values of getObjectValues pair up by position, 15 each; a field added or
    // moved in one list must be added or moved in the other.
    QStringList labels;
    for (const char *key :
         {"name", "objectname", "operation", "type", "tablespacename", "createtime", "droptime", "dropscn",
          "partitionname", "canundrop", "canpurge", "related", "baseobject", "purgeobject", "sapce"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

QVariantList TAdmRecycleBinObject::getObjectValues()
{
    return {name(),       m_objectName, m_operation,  m_type,          m_tablespace,
            m_createTime, m_dropTime,   m_dropScn,    m_partitionName, m_canUndrop,
            m_canPurge,   m_related,    m_baseObject, m_purgeObject,   m_space};
}

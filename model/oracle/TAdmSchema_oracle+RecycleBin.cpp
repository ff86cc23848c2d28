// The loader of the schema's recycle bin: from 10.0 the entries of DBA_RECYCLEBIN for a user with
// DBA rights, else the connected user's USER_RECYCLEBIN, which belongs to the user's own schema only.

#include "access/SQLConnectionBase.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmSchema_oracle.h"

namespace {

const QString kRecycleBinQuery = QStringLiteral(
    "SELECT OBJECT_NAME, \t\tORIGINAL_NAME, \t\tOPERATION, \t\tTYPE, \t\tTS_NAME, \t\tCREATETIME, \t\tDROPTIME, "
    "\t\tDROPSCN, \t\tPARTITION_NAME, \t\tCAN_UNDROP, \t\tCAN_PURGE, \t\tRELATED, \t\tBASE_OBJECT, \t\tPURGE_OBJECT, "
    "\t\tSPACE FROM SYS.%1");

} // namespace

QString TAdmSchema_oracle::recycleBinStatement(bool dbaUser, const QString &owner)
{
    return kRecycleBinQuery.arg(dbaUser ? QStringLiteral("DBA_RECYCLEBIN WHERE OWNER = %1").arg(owner)
                                        : QStringLiteral("USER_RECYCLEBIN"));
}

TAdmNamedObjectPtr TAdmSchema_oracle::FindRecycleBinObject(const QString &binName) const
{
    for (const TAdmNamedObjectPtr &object : m_kinds[RecycleBinKind].internal) {
        auto *entry = dynamic_cast<TAdmRecycleBinObject *>(object.get());
        if (entry && entry->objectName() == binName)
            return object;
    }
    return nullptr;
}

void TAdmSchema_oracle::GetRecycleBinObjects(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return;
    const bool dba = dbaUser();
    // Without DBA rights only the connected user's own bin can be read; it is not another schema's.
    if (connection->version < 100000 ||
        (!dba && name() != OracleDictionary::loginAccount(connection.get()))) {
        setKindList(RecycleBinKind, {});
        return;
    }
    OracleDictionary::LoaderStart start;
    if (!OracleDictionary::startLoader(
            *this, [dba](int32_t, const QString &owner) { return recycleBinStatement(dba, owner); },
            showError, [this] { setKindList(RecycleBinKind, {}); }, &start,
            OracleDictionary::kLargeListBatchRows))
        return;
    const auto self = std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : start.rows) {
        const QVariantMap row = entry.toMap();
        using OracleDictionary::rowText;
        const QString binName = rowText(row, "OBJECT_NAME");
        auto object = std::dynamic_pointer_cast<TAdmRecycleBinObject>(FindRecycleBinObject(binName));
        if (!object)
            object = TAdmRecycleBinObject::GetInstanceByContext(connection);
        object->setName(rowText(row, "ORIGINAL_NAME"));
        object->setHolder(self);
        object->setConnection(connection);
        object->setObjectName(binName);
        object->setOperation(rowText(row, "OPERATION"));
        object->setType(rowText(row, "TYPE"));
        object->setTablespace(rowText(row, "TS_NAME"));
        object->setCreateTime(rowText(row, "CREATETIME"));
        object->setDropTime(rowText(row, "DROPTIME"));
        object->setDropScn(rowText(row, "DROPSCN"));
        object->setPartitionName(rowText(row, "PARTITION_NAME"));
        object->setCanUndrop(rowText(row, "CAN_UNDROP"));
        object->setCanPurge(rowText(row, "CAN_PURGE"));
        object->setRelated(rowText(row, "RELATED"));
        object->setBaseObject(rowText(row, "BASE_OBJECT"));
        object->setPurgeObject(rowText(row, "PURGE_OBJECT"));
        object->setSpace(rowText(row, "SPACE"));
        list.append(object);
    }
    setKindList(RecycleBinKind, list);
}

// What an Oracle table shows in the information pane (its properties by the server's release) and

#include "model/oracle/OracleDictionaryRows.h"
// in the DDL pane (the server's own text).

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Localized.h"

#include <climits>

namespace {

// A row of the information pane, shown on releases from `from` up to `until`.
struct TableInfoRow
{
    const char *key;
    int32_t from, until;
    QString value;
};

QString enabledDisabled(bool flag)
{
    return flag ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED");
}
QString parallel(int64_t count)
{
    return count == -1 ? QStringLiteral("DEFAULT") : QString::number(count);
}

QList<TableInfoRow> tableInfoRows(const TAdmTable_oracle &t)
{
    static const TAdmPhysicalAttributes none;
    const TAdmPhysicalAttributes &p = t.normalPhyAttrs() ? *t.normalPhyAttrs() : none;
    const int32_t always = 0, latest = INT32_MAX;
    return {
        {"tablename", always, latest, t.name()},
        {"tablespacename", always, latest, t.tableSpace()},
        {"clustername", always, latest, t.clusterName()},
        {"iotname", always, latest, t.IOTName()},
        {"pctfree", always, latest, p.pctFree()},
        {"pctused", always, latest, p.pctUsed()},
        {"initrans", always, latest, p.iniTrans()},
        {"maxtrans", always, latest, p.maxTrans()},
        {"initialextent", always, latest, p.initialExtent()},
        {"nextextent", always, latest, p.nextExtent()},
        {"minextents", always, latest, p.minExtents()},
        {"maxextents", always, latest, p.maxExtents()},
        {"pctincrease", always, latest, p.pctIncrease()},
        {"freelists", always, latest, p.freelists()},
        {"freelistgroups", always, latest, p.freelistGroups()},
        {"logging", always, latest, t.logging()},
        {"backedup", always, latest, OracleDictionary::yesNoText(t.backedUp())},
        {"numrows", always, latest, t.rows().toString()},
        {"blocks", always, latest, t.blocks()},
        {"emptyblocks", always, latest, t.emptyBlocks()},
        {"avgspace", always, latest, t.avgSpace()},
        {"chaincnt", always, latest, t.chainCnt()},
        {"avgrowlength", always, latest, t.avgRowLen()},
        {"avgspacefreelistblocks", always, latest, t.avgSpaceFreelistBlocks()},
        {"numfreelistblocks", always, latest, t.numberFreelistBlocks()},
        {"degree", always, latest, parallel(t.degree())},
        {"instances", always, latest, parallel(t.instances())},
        {"cache", always, latest, OracleDictionary::yesNoText(t.cache())},
        {"tablelock", always, latest, enabledDisabled(t.tableLock())},
        {"samplesize", always, latest, t.sampleSize()},
        {"lastanalyzed", always, latest, t.lastAnalyzed()},
        {"partitioned", always, latest, OracleDictionary::yesNoText(t.partitioned())},
        {"iottype", always, latest, t.IOTType()},
        {"temporary", always, latest, OracleDictionary::yesNoText(t.temporary())},
        {"secondary", always, latest, OracleDictionary::yesNoText(t.secondary())},
        {"nested", always, latest, OracleDictionary::yesNoText(t.nested())},
        {"bufferpool", always, latest, p.bufferPool()},
        {"rowmovement", always, latest, enabledDisabled(t.rowMovement())},
        {"globalstats", always, latest, t.globalStats()},
        {"userstats", always, latest, t.userStats()},
        {"duration", always, latest, t.duration()},
        {"skipcorrupt", always, latest, t.skipCorrupt()},
        {"monitoring", always, latest, OracleDictionary::yesNoText(t.monitoring())},
        {"comment", always, latest, t.comment()},
        {"clusterowner", 100000, latest, t.clusterOwner()},
        {"dependencies", 100000, latest, enabledDisabled(t.dependencies())},
        {"compression", 100000, 109999, t.compression()},
        {"compressfor", 110000, latest, t.compression()},
        {"dropstatus", 110000, latest, t.dropTableStatus()},
    };
}

} // namespace

SQLConnectionBase *TAdmTable_oracle::holderConnection() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->sharedConnection().get() : nullptr;
}

QList<QPair<QString, QString>> TAdmTable_oracle::informationRows() const
{
    SQLConnectionBase *connection = holderConnection();
    const int32_t version = connection ? connection->version : 0;
    QList<QPair<QString, QString>> rows;
    for (const TableInfoRow &row : tableInfoRows(*this))
        if (version >= row.from && version <= row.until)
            rows.append({Localized(QString::fromLatin1(row.key)), row.value});
    return rows;
}

QStringList TAdmTable_oracle::getObjectLabels()
{
    return InformationRowLabels(informationRows());
}

QVariantList TAdmTable_oracle::getObjectValues()
{
    return InformationRowValues(informationRows());
}

QString TAdmTable_oracle::getObjectDDL()
{
    SQLConnectionBase *connection = holderConnection();
    if (!connection)
        return QStringLiteral("");
    if (!connection->isConnected())
        connection->connect();
    return OracleObjectDDL(connection, QStringLiteral("TABLE"), name(), holderName());
}

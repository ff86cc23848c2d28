// What an Oracle table shows in the information pane (its properties by the server's release) and
// in the DDL pane (the server's own text).

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"

namespace {

// Gives a flag the wording of the server's dictionary, for rows such as tablelock and rowmovement;
// the flags that go through OracleDictionary::yesNoText get a yes/no wording instead.
QString enabledDisabled(bool flag)
{
    return flag ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED");
}
// Shows a degree or instance count as text. The value -1 stands for DEFAULT and every other number
// is printed as it is, so 4 gives "4" and 0 gives "0".
QString parallel(int64_t count)
{
    return count == -1 ? QStringLiteral("DEFAULT") : QString::number(count);
}

// Builds the rows in the order they are listed, each a label and a value. The numbers after some
// values are server releases: clusterowner starts at 100000. The list is not filtered here;
// informationRows() does that with the connection's version.
QList<OracleInformationRow> tableInfoRows(const TAdmTable_oracle &t)
{
    // Stands in when the table has no physical attributes, so that pctfree, bufferpool and the
    // like still get a row, with default values, and no null pointer is followed.
    static const TAdmPhysicalAttributes none;
    const TAdmPhysicalAttributes &p = t.normalPhyAttrs() ? *t.normalPhyAttrs() : none;
    return {
        {"tablename", t.name()},
        {"tablespacename", t.tableSpace()},
        {"clustername", t.clusterName()},
        {"iotname", t.IOTName()},
        {"pctfree", p.pctFree()},
        {"pctused", p.pctUsed()},
        {"initrans", p.iniTrans()},
        {"maxtrans", p.maxTrans()},
        {"initialextent", p.initialExtent()},
        {"nextextent", p.nextExtent()},
        {"minextents", p.minExtents()},
        {"maxextents", p.maxExtents()},
        {"pctincrease", p.pctIncrease()},
        {"freelists", p.freelists()},
        {"freelistgroups", p.freelistGroups()},
        {"logging", t.logging()},
        {"backedup", OracleDictionary::yesNoText(t.backedUp())},
        {"numrows", t.rows().toString()},
        {"blocks", t.blocks()},
        {"emptyblocks", t.emptyBlocks()},
        {"avgspace", t.avgSpace()},
        {"chaincnt", t.chainCnt()},
        {"avgrowlength", t.avgRowLen()},
        {"avgspacefreelistblocks", t.avgSpaceFreelistBlocks()},
        {"numfreelistblocks", t.numberFreelistBlocks()},
        {"degree", parallel(t.degree())},
        {"instances", parallel(t.instances())},
        {"cache", OracleDictionary::yesNoText(t.cache())},
        {"tablelock", enabledDisabled(t.tableLock())},
        {"samplesize", t.sampleSize()},
        {"lastanalyzed", t.lastAnalyzed()},
        {"partitioned", OracleDictionary::yesNoText(t.partitioned())},
        {"iottype", t.IOTType()},
        {"temporary", OracleDictionary::yesNoText(t.temporary())},
        {"secondary", OracleDictionary::yesNoText(t.secondary())},
        {"nested", OracleDictionary::yesNoText(t.nested())},
        {"bufferpool", p.bufferPool()},
        {"rowmovement", enabledDisabled(t.rowMovement())},
        {"globalstats", t.globalStats()},
        {"userstats", t.userStats()},
        {"duration", t.duration()},
        {"skipcorrupt", t.skipCorrupt()},
        {"monitoring", OracleDictionary::yesNoText(t.monitoring())},
        {"comment", t.comment()},
        {"clusterowner", t.clusterOwner(), 100000},
        {"dependencies", enabledDisabled(t.dependencies()), 100000},
        {"compression", t.compression(), 100000, 109999},
        {"compressfor", t.compression(), 110000},
        {"dropstatus", t.dropTableStatus(), 110000},
    };
}

} // namespace

// The result is a plain pointer that owns nothing: it stays valid only while something else holds
// the connection. It is null when the table has no schema or the schema has no connection, so
// callers test it before use.
SQLConnectionBase *TAdmTable_oracle::holderConnection() const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema ? schema->sharedConnection().get() : nullptr;
}

QList<QPair<QString, QString>> TAdmTable_oracle::informationRows() const
{
    SQLConnectionBase *connection = holderConnection();
    // Without a connection the release is passed as 0, so the rows can still be asked for offline.
    const int32_t version = connection ? connection->version : 0;
    return InformationRowsOfRelease(tableInfoRows(*this), version);
}

// Labels and values are two separate calls that both start from informationRows(). A row added to
// tableInfoRows() therefore reaches both, and the two lists are meant to be read side by side.
QStringList TAdmTable_oracle::getObjectLabels()
{
    return InformationRowLabels(informationRows());
}

QVariantList TAdmTable_oracle::getObjectValues()
{
    return InformationRowValues(informationRows());
}

// Asks the server for the text on each call and stores nothing in the table. Without a connection
// the answer is an empty string, not an error.
QString TAdmTable_oracle::getObjectDDL()
{
    SQLConnectionBase *connection = holderConnection();
    if (!connection)
        return QStringLiteral("");
    return OracleObjectDDL(connection, QStringLiteral("TABLE"), name(), holderName());
}

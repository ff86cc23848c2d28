// The catalog queries of indexes: the basic list with statistics, the definitions (one row per
// index column) and the join conditions of bitmap join indexes, for an index, a schema or a table.
#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmIndex_oracle.h"

namespace {

const char *const kBasicQuery =
    "SELECT OWNER, INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, UNIQUENESS, %1TABLESPACE_NAME, "
    "INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, PCT_THRESHOLD, "
    "INCLUDE_COLUMN, FREELISTS, FREELIST_GROUPS, PCT_FREE, LOGGING, BLEVEL, LEAF_BLOCKS, DISTINCT_KEYS, "
    "AVG_LEAF_BLOCKS_PER_KEY, AVG_DATA_BLOCKS_PER_KEY, CLUSTERING_FACTOR, STATUS, NUM_ROWS, SAMPLE_SIZE, "
    "LAST_ANALYZED, DEGREE, INSTANCES, PARTITIONED, TEMPORARY, GENERATED, %2BUFFER_POOL%3%4%5%6 FROM SYS.%7 "
    "WHERE %8 ORDER BY OWNER ASC, INDEX_NAME ASC";

const char *const kDesignQuery =
    "SELECT I.OWNER, I.INDEX_NAME, I.INDEX_TYPE, I.UNIQUENESS, %1I.TABLE_OWNER, I.TABLE_NAME, I.STATUS, "
    "I.TABLESPACE_NAME, %2I.DEGREE, I.LOGGING, %3I.INI_TRANS, I.MAX_TRANS, I.INITIAL_EXTENT, I.NEXT_EXTENT, "
    "I.MIN_EXTENTS, I.MAX_EXTENTS, I.PCT_INCREASE, I.BUFFER_POOL, I.FREELISTS, I.FREELIST_GROUPS, I.PCT_FREE, "
    "%4IC.TABLE_OWNER COLUMN_OWNER, IC.TABLE_NAME COLUMN_TABLE, IC.COLUMN_NAME%5 FROM SYS.%6 I, %7SYS.%8 IC%9 "
    "WHERE %10%11AND IC.INDEX_OWNER(+) = I.OWNER AND IC.INDEX_NAME(+) = I.INDEX_NAME %12"
    "ORDER BY I.OWNER, I.INDEX_NAME, IC.COLUMN_POSITION";

const char *const kTableJoinQuery =
    "SELECT J.INDEX_OWNER, J.INDEX_NAME, J.INNER_TABLE_OWNER, J.INNER_TABLE_NAME, J.INNER_TABLE_COLUMN, "
    "J.OUTER_TABLE_OWNER, J.OUTER_TABLE_NAME, J.OUTER_TABLE_COLUMN FROM %1 J, %2 I WHERE I.TABLE_OWNER = %3 AND "
    "I.TABLE_NAME = %4 AND I.OWNER(+) = J.INDEX_OWNER AND I.INDEX_NAME(+) = J.INDEX_NAME ORDER BY J.INDEX_OWNER, "
    "J.INDEX_NAME";

const char *const kJoinQuery =
    "SELECT INDEX_OWNER, INDEX_NAME, INNER_TABLE_OWNER, INNER_TABLE_NAME, INNER_TABLE_COLUMN, OUTER_TABLE_OWNER, "
    "OUTER_TABLE_NAME, OUTER_TABLE_COLUMN FROM %1 WHERE INDEX_OWNER = %2 %3ORDER BY INDEX_OWNER, INDEX_NAME";

// The object a query is about, with its active holder schema.
struct QueryTarget
{
    TAdmSchema *schema = nullptr;
    TAdmIndex_oracle *index = nullptr;
    TAdmTable *table = nullptr;
    SQLConnectionBase *connection = nullptr;
    int32_t version = 0;
    QString prefix; // "DBA_" or "ALL_"

    QString literal(const QString &value) const { return FormatValue(value, connection); }
    QString view(const char *name) const { return prefix + QLatin1String(name); }
    QString from(int32_t threshold, const char *piece) const
    {
        return version >= threshold ? QString::fromLatin1(piece) : QString();
    }
};

bool resolve(TAdmObject *object, QueryTarget *target)
{
    std::shared_ptr<TAdmSchema> holder;
    if ((target->index = dynamic_cast<TAdmIndex_oracle *>(object)))
        holder = target->index->holder();
    else if ((target->table = dynamic_cast<TAdmTable *>(object)))
        holder = target->table->holder();
    target->schema = holder ? holder.get() : dynamic_cast<TAdmSchema *>(object);
    if (!target->schema)
        return false;
    if (!target->schema->Active() && !target->schema->Activate())
        return false;
    target->connection = target->schema->sharedConnection().get();
    if (!target->connection)
        return false;
    target->version = target->connection->version;
    const TAdmServer *server = target->schema->serverObject();
    target->prefix = server && server->DBAUser() ? QStringLiteral("DBA_") : QStringLiteral("ALL_");
    return true;
}

} // namespace

QString TAdmIndex_oracle::GetBasicInfoQueryForObject(TAdmObject *object)
{
    QueryTarget t;
    if (!resolve(object, &t))
        return QStringLiteral("");
    const QString condition = t.index ? QStringLiteral("OWNER = %1 AND INDEX_NAME = %2")
                                            .arg(t.literal(t.index->owner()), t.literal(t.index->name()))
                              : t.table ? QStringLiteral("TABLE_OWNER = %1 AND TABLE_NAME = %2")
                                              .arg(t.literal(t.schema->name()), t.literal(t.table->name()))
                                        : QStringLiteral("OWNER = %1").arg(t.literal(t.schema->name()));
    return QString::fromLatin1(kBasicQuery)
        .arg(
            t.from(81000, "COMPRESSION, PREFIX_LENGTH, "), t.from(81000, "SECONDARY, "),
            t.from(81000, ", USER_STATS, DURATION, PCT_DIRECT_ACCESS"),
            t.from(
                81600,
                ", ITYP_OWNER, ITYP_NAME, PARAMETERS, GLOBAL_STATS, DOMIDX_STATUS, DOMIDX_OPSTATUS, FUNCIDX_STATUS"),
            t.from(100000, ", JOIN_INDEX, IOT_REDUNDANT_PKEY_ELIM"),
            t.from(110000, ", VISIBILITY, DOMIDX_MANAGEMENT"), t.view("INDEXES"), condition);
}

QString TAdmIndex_oracle::GetDesignInfoQueryForObject(TAdmObject *object, bool skipPrimaryKeyIndex)
{
    QueryTarget t;
    if (!resolve(object, &t))
        return QStringLiteral("");
    const QString condition = t.index ? QStringLiteral("I.OWNER = %1 AND I.INDEX_NAME = %2 ")
                                            .arg(t.literal(t.index->owner()), t.literal(t.index->name()))
                              : t.table ? QStringLiteral("I.TABLE_OWNER = %1 AND I.TABLE_NAME = %2 ")
                                              .arg(t.literal(t.schema->name()), t.literal(t.table->name()))
                                        : QStringLiteral("I.OWNER = %1 ").arg(t.literal(t.schema->name()));
    // Indexes named like a constraint of their table back that key and are left out.
    const bool withoutKeyIndexes = skipPrimaryKeyIndex || t.table;
    const QString constraints = withoutKeyIndexes ? t.view("CONSTRAINTS C, ") : QString();
    const QString constraintJoin =
        withoutKeyIndexes
            ? QStringLiteral("AND C.OWNER(+) = I.OWNER AND C.TABLE_NAME(+) = I.TABLE_NAME AND "
                             "C.CONSTRAINT_NAME(+) = I.INDEX_NAME AND C.CONSTRAINT_NAME IS NULL ")
            : QString();
    const bool expressions = t.version >= 81000;
    return QString::fromLatin1(kDesignQuery)
        .arg(t.from(100000, "I.JOIN_INDEX, "), t.from(81000, "I.COMPRESSION, I.PREFIX_LENGTH, "),
             t.from(110000, "I.VISIBILITY, "), t.from(81600, "I.ITYP_OWNER, I.ITYP_NAME, I.PARAMETERS, "),
             t.from(81000, ", IE.COLUMN_EXPRESSION, IC.DESCEND"), t.view("INDEXES"), constraints,
             t.view("IND_COLUMNS"),
             expressions ? QStringLiteral(", SYS.") + t.view("IND_EXPRESSIONS") + QStringLiteral(" IE")
                         : QString())
        .arg(condition, constraintJoin,
             t.from(81000, "AND IE.INDEX_OWNER(+) = IC.INDEX_OWNER AND IE.INDEX_NAME(+) = IC.INDEX_NAME AND "
                           "IE.COLUMN_POSITION(+) = IC.COLUMN_POSITION "));
}

QString TAdmIndex_oracle::GetJoinInfoQueryForObject(TAdmObject *object)
{
    QueryTarget t;
    if (!resolve(object, &t))
        return QStringLiteral("");
    if (t.table)
        return QString::fromLatin1(kTableJoinQuery)
            .arg(t.view("JOIN_IND_COLUMNS"), t.view("INDEXES"), t.literal(t.schema->name()),
                 t.literal(t.table->name()));
    const QString owner = t.index ? t.index->owner() : t.schema->name();
    const QString oneIndex =
        t.index ? QStringLiteral("AND INDEX_NAME = %1 ").arg(t.literal(t.index->name())) : QString();
    return QString::fromLatin1(kJoinQuery).arg(t.view("JOIN_IND_COLUMNS"), t.literal(owner), oneIndex);
}

#include "model/oracle/TAdmIndex_oracle.h"

#include "model/oracle/OracleDictionaryRows.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmTrigger_oracle.h" // SmartFormatColumnStr, SmartFormatIdentWithDot

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kIndexDesigner("IndexDesign");
} // namespace

namespace {
using OracleDictionary::rowText;

bool isNull(const QVariantMap &row, const char *column)
{
    return OracleDictionary::isSqlNull(row.value(QLatin1String(column)));
}

bool equals(const QVariantMap &row, const char *column, const char *word)
{
    return rowText(row, column) == QLatin1String(word);
}

int64_t integer(const QVariantMap &row, const char *column)
{
    return rowText(row, column).trimmed().toLongLong();
}

QVariantMap columnEntry(const QString &column, const QString &order)
{
    return {{QStringLiteral("column"), column}, {QStringLiteral("order"), order}};
}

QVariantMap joinEntry(const QString &schema, const QString &table, const QString &column)
{
    return {{QStringLiteral("schema"), schema},
            {QStringLiteral("table"), table},
            {QStringLiteral("column"), column}};
}
} // namespace

int32_t TAdmIndex_oracle::version() const
{
    if (const std::shared_ptr<SQLConnectionBase> c = connection())
        return c->version;
    return getSQLContext() ? getSQLContext()->version : 0;
}

void TAdmIndex_oracle::copyOraclePropertiesTo(TAdmIndex_oracle &target) const
{
#define KORVANE_COPY_INDEX_FIELD(field, Setter) target.m_##field = m_##field;
    KORVANE_ORACLE_INDEX_TEXTS(KORVANE_COPY_INDEX_FIELD)
    KORVANE_ORACLE_INDEX_FLAGS(KORVANE_COPY_INDEX_FIELD)
#undef KORVANE_COPY_INDEX_FIELD
    target.m_compress = m_compress;
    target.m_degree = m_degree;
    target.m_numRows = m_numRows;
    target.m_instances = m_instances;
    target.m_buildOptions = m_buildOptions;
    target.m_phyAttrs = m_phyAttrs;
    // Values: the copy owns its entries, so an edit in a designer never reaches this index.
    target.m_joinColumns = m_joinColumns;
    target.m_joinLeftColumns = m_joinLeftColumns;
    target.m_joinRightColumns = m_joinRightColumns;
}

void TAdmIndex_oracle::takeDefinitionOf(const TAdmIndex_oracle &source)
{
    const std::shared_ptr<TAdmSchema> space = holder();
    const std::shared_ptr<SQLConnectionBase> own = connection();
    source.copyIndexFieldsTo(*this);
    source.copyOraclePropertiesTo(*this);
    setHolder(space);
    setConnection(own);
    oldname = name();
    m_oldowner = m_owner;
}

std::shared_ptr<TAdmIndex> TAdmIndex_oracle::copy() const
{
    auto index = std::static_pointer_cast<TAdmIndex_oracle>(GetInstanceByContext(getSQLContext()));
    copyIndexFieldsTo(*index);
    copyOraclePropertiesTo(*index);
    return index;
}

std::shared_ptr<TAdmIndex>
TAdmIndex_oracle::cloneIndexWithConnection(const std::shared_ptr<SQLConnectionBase> &target) const
{
    auto index = std::static_pointer_cast<TAdmIndex_oracle>(GetInstanceByContext(target));
    copyIndexFieldsTo(*index);
    copyOraclePropertiesTo(*index);
    index->setConnection(target);
    index->m_oldowner = QStringLiteral("");
    index->status = -1;
    index->oldname = QStringLiteral("");
    return index;
}

void TAdmIndex_oracle::clearContent(bool newPhysicalAttributes)
{
    m_owner = m_tableSchema = m_tableName = m_indextypeSchema = m_indextypeName = m_indextypeParameters =
        m_tablespace = m_logging = m_visibility = QStringLiteral("");
    m_isJoin = m_unusable = m_reverse = false;
    m_buildOptions = IndexBuildOptions();
    columns.clear();
    m_joinColumns.clear();
    m_joinLeftColumns.clear();
    m_joinRightColumns.clear();
    m_compress = -1;
    m_degree = 1;
    if (newPhysicalAttributes) {
        m_phyAttrs = TAdmPhysicalAttributes();
        return;
    }
    m_phyAttrs.setBufferPool(QStringLiteral(""));
    m_tableType = m_lastAnalyzed = m_domainIndexStatus = m_domainIndexOPStatus = m_functionBasedIndexStatus =
        QStringLiteral("");
    m_pctThreshold = m_includeColumn = m_bLevel = m_leafBlocks = m_distinctKeys = m_avgLeafBlocksPerKey =
        m_avgDataBlocksPerKey = m_clusteringFactor = m_sampleSize = m_userStats = m_globalStats = m_duration =
            m_pctDirectAccess = m_domainIndexManagement = QStringLiteral("");
    m_valid = m_partitioned = m_temporary = m_generated = m_secondary = m_IOTRedundantPkeyElim = false;
    m_numRows = -1;
    m_instances = 0;
}

QString TAdmIndex_oracle::getListFromColumns() const
{
    const SQLContext *context =
        connection() ? static_cast<const SQLContext *>(connection().get()) : getSQLContext().get();
    QStringList parts;
    if (m_isJoin) {
        for (const QVariant &entry : m_joinColumns) {
            const QVariantMap e = entry.toMap();
            parts << SmartFormatIdentWithDot(e.value("schema").toString(), context) +
                         SmartFormatIdent(e.value("table").toString(), context) + QLatin1Char('.') +
                         SmartFormatColumnStr(e.value("column").toString(), context);
        }
    } else {
        for (const QVariant &entry : columns) {
            const QVariantMap e = entry.toMap();
            // A field chosen in the table designer is a name, whatever it holds; others may be
            // the dictionary's expressions.
            const QString column = e.value("column").toString();
            QString part = e.value("field").toBool() ? FormatIdent(column, context)
                                                     : SmartFormatColumnStr(column, context);
            const QString order = e.value("order").toString();
            if (!order.isEmpty() && type != 5 && type != 6) // bitmap and domain indexes have no order
                part += QLatin1Char(' ') + order;
            parts << part;
        }
    }
    return parts.join(QStringLiteral(", "));
}

void TAdmIndex_oracle::setColumnsWithList(const QString &list)
{
    columns.clear();
    if (list.isEmpty())
        return;
    for (const QString &rawPiece : list.split(QLatin1Char(','))) {
        const QString piece = trimSet(rawPiece, QStringLiteral(" \r\n"));
        if (piece.isEmpty())
            break;
        const QStringList parts = piece.split(QLatin1Char(' '));
        const QString order = parts.value(1);
        columns.append(columnEntry(
            parts.value(0),
            order == QLatin1String("ASC") || order == QLatin1String("DESC") ? order : QString("")));
    }
}

void TAdmIndex_oracle::setColumnsWithFieldNames(const QStringList &names)
{
    QVariantList entries;
    for (const QString &name : names)
        entries.append(m_isJoin ? joinEntry(m_tableSchema, m_tableName, name)
                                : columnEntry(name, QStringLiteral("")));
    (m_isJoin ? m_joinColumns : columns) = entries;
}

QStringList TAdmIndex_oracle::getFieldNamesFromColumns() const
{
    QStringList names;
    for (const QVariant &entry : m_isJoin ? m_joinColumns : columns)
        names << entry.toMap().value("column").toString();
    return names;
}

void TAdmIndex_oracle::_setCommonInfoForBasicAndDesign(const QVariantMap &row)
{
    const int32_t v = version();
    m_owner = rowText(row, "OWNER");
    m_oldowner = m_owner;
    setName(rowText(row, "INDEX_NAME"));
    oldname = name();
    const QString indexType = rowText(row, "INDEX_TYPE");
    if (indexType.contains(QLatin1String("NORMAL"))) {
        type = equals(row, "UNIQUENESS", "UNIQUE") ? 2 : 1;
    } else if (indexType.contains(QLatin1String("BITMAP"))) {
        type = 5;
        m_isJoin = v >= 100000 && equals(row, "JOIN_INDEX", "YES");
    } else if (indexType.contains(QLatin1String("DOMAIN"))) {
        if (v < 81600) {
            type = 254;
        } else {
            type = 6;
            m_indextypeSchema = rowText(row, "ITYP_OWNER");
            m_indextypeName = rowText(row, "ITYP_NAME");
            m_indextypeParameters = rowText(row, "PARAMETERS");
        }
    } else {
        const std::pair<const char *, int32_t> others[] = {{"CLUSTER", 7},      {"IOT - TOP", 8},
                                                           {"IOT - NESTED", 9}, {"SECONDARY", 10},
                                                           {"ANSI", 11},        {"LOB", 12}};
        type = 254;
        for (const auto &[word, number] : others) {
            if (indexType.contains(QLatin1String(word))) {
                type = number;
                break;
            }
        }
    }
    m_tableSchema = rowText(row, "TABLE_OWNER");
    m_tableName = rowText(row, "TABLE_NAME");
    m_unusable = equals(row, "STATUS", "UNUSABLE");
    m_tablespace = rowText(row, "TABLESPACE_NAME");
    m_compress = v >= 81000 && equals(row, "COMPRESSION", "ENABLED") ? integer(row, "PREFIX_LENGTH") : -1;
    m_degree = rowText(row, "DEGREE").trimmed() == QLatin1String("DEFAULT") ? 0 : integer(row, "DEGREE");
    m_reverse = indexType.endsWith(QLatin1String("/REV"));
    m_logging = isNull(row, "LOGGING")          ? QStringLiteral("")
                : equals(row, "LOGGING", "YES") ? QStringLiteral("LOGGING")
                                                : QStringLiteral("NOLOGGING");
    if (v >= 110000)
        m_visibility = rowText(row, "VISIBILITY");
    OracleDictionary::readPhysicalAttributes(&m_phyAttrs, row, "", false);
}

void TAdmIndex_oracle::setBasicInfo(const QVariantMap &row)
{
    _setCommonInfoForBasicAndDesign(row);
    const int32_t v = version();
    m_tableType = rowText(row, "TABLE_TYPE");
    m_pctThreshold = rowText(row, "PCT_THRESHOLD");
    m_includeColumn = rowText(row, "INCLUDE_COLUMN");
    m_bLevel = rowText(row, "BLEVEL");
    m_leafBlocks = rowText(row, "LEAF_BLOCKS");
    m_distinctKeys = rowText(row, "DISTINCT_KEYS");
    m_avgLeafBlocksPerKey = rowText(row, "AVG_LEAF_BLOCKS_PER_KEY");
    m_avgDataBlocksPerKey = rowText(row, "AVG_DATA_BLOCKS_PER_KEY");
    m_clusteringFactor = rowText(row, "CLUSTERING_FACTOR");
    m_valid = equals(row, "STATUS", "VALID");
    m_numRows = isNull(row, "NUM_ROWS") ? -1 : integer(row, "NUM_ROWS");
    m_sampleSize = rowText(row, "SAMPLE_SIZE");
    m_lastAnalyzed = rowText(row, "LAST_ANALYZED");
    m_instances =
        rowText(row, "INSTANCES").trimmed() == QLatin1String("DEFAULT") ? -1 : integer(row, "INSTANCES");
    m_partitioned = equals(row, "PARTITIONED", "YES");
    m_temporary = equals(row, "TEMPORARY", "Y");
    m_generated = equals(row, "GENERATED", "Y");
    const bool v81 = v >= 81000, v816 = v >= 81600;
    m_secondary = v81 && equals(row, "SECONDARY", "Y");
    m_userStats = v81 ? rowText(row, "USER_STATS") : QStringLiteral("");
    m_duration = v81 ? rowText(row, "DURATION") : QStringLiteral("");
    m_pctDirectAccess = v81 ? rowText(row, "PCT_DIRECT_ACCESS") : QStringLiteral("");
    m_globalStats = v816 ? rowText(row, "GLOBAL_STATS") : QStringLiteral("");
    m_domainIndexStatus = v816 ? rowText(row, "DOMIDX_STATUS") : QStringLiteral("");
    m_domainIndexOPStatus = v816 ? rowText(row, "DOMIDX_OPSTATUS") : QStringLiteral("");
    m_functionBasedIndexStatus = v816 ? rowText(row, "FUNCIDX_STATUS") : QStringLiteral("");
    m_IOTRedundantPkeyElim = v >= 100000 && equals(row, "IOT_REDUNDANT_PKEY_ELIM", "YES");
    m_domainIndexManagement = v >= 110000 ? rowText(row, "DOMIDX_MANAGEMENT") : QStringLiteral("");
}

void TAdmIndex_oracle::setDesignInfo(const QVariantMap &row)
{
    _setCommonInfoForBasicAndDesign(row);
    const int32_t v = version();
    const char *columnKey =
        v >= 81000 && !isNull(row, "COLUMN_EXPRESSION") ? "COLUMN_EXPRESSION" : "COLUMN_NAME";
    if (isNull(row, columnKey))
        return; // an index without columns
    const QString column = rowText(row, columnKey);
    // A 9.x dictionary has no JOIN_INDEX column: both lists are kept until the join rows decide.
    const bool nineX = v >= 90000 && v <= 99999;
    if (nineX || m_isJoin)
        m_joinColumns.append(joinEntry(rowText(row, "COLUMN_OWNER"), rowText(row, "COLUMN_TABLE"), column));
    if (nineX || !m_isJoin)
        columns.append(columnEntry(column, v >= 81000 ? rowText(row, "DESCEND") : QStringLiteral("")));
}

void TAdmIndex_oracle::addJoinInfo(const QVariantMap &row)
{
    m_joinLeftColumns.append(joinEntry(rowText(row, "INNER_TABLE_OWNER"), rowText(row, "INNER_TABLE_NAME"),
                                       rowText(row, "INNER_TABLE_COLUMN")));
    m_joinRightColumns.append(joinEntry(rowText(row, "OUTER_TABLE_OWNER"), rowText(row, "OUTER_TABLE_NAME"),
                                        rowText(row, "OUTER_TABLE_COLUMN")));
}

void TAdmIndex_oracle::afterSetDesignInfo()
{
    (m_isJoin ? columns : m_joinColumns).clear();
}

int64_t TAdmIndex_oracle::buildOptions() const
{
    return (m_buildOptions.online ? 1 : 0) | (m_buildOptions.noSort ? 1 << 8 : 0) |
           (m_buildOptions.computeStatistics ? 1 << 16 : 0);
}

void TAdmIndex_oracle::setBuildOptions(int64_t options)
{
    m_buildOptions.online = (options & 0xFF) != 0;
    m_buildOptions.noSort = (options & 0xFF00) != 0;
    m_buildOptions.computeStatistics = (options & 0xFF0000) != 0;
}

QString TAdmIndex_oracle::typeInString() const
{
    const bool functionBased = !m_functionBasedIndexStatus.isEmpty();
    switch (type) {
    case 1:
    case 2:
        return QString(functionBased ? "FUNCTION-BASED NORMAL" : "NORMAL") + (m_reverse ? "/REV" : "");
    case 5:
        return functionBased ? QStringLiteral("FUNCTION-BASED BITMAP") : QStringLiteral("BITMAP");
    case 6:
        return QStringLiteral("DOMAIN");
    case 7:
        return QStringLiteral("CLUSTER");
    case 8:
        return QStringLiteral("IOT - TOP");
    case 9:
        return QStringLiteral("IOT - NESTED");
    case 10:
        return QStringLiteral("SECONDARY");
    case 11:
        return QStringLiteral("ANSI");
    case 12:
        return QStringLiteral("LOB");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

bool TAdmIndex_oracle::IsIndexTypeSupport(int32_t type)
{
    return type == 1 || type == 2 || type == 5 || type == 6 || type == 7;
}

bool TAdmIndex_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kIndexDesigner, this);
}

bool TAdmIndex_oracle::openDesignView(QObject *)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return OpenOracleDesigner(
        {kIndexDesigner, shared_from_this(), schema ? schema->sharedConnection() : connection(), QString()});
}

namespace {

QList<OracleInformationRow> infoRows(const TAdmIndex_oracle &i)
{
    const TAdmPhysicalAttributes &p = i.phyAttrs();
    const auto number = [](int64_t n) { return QString::number(n); };
    return {
        {"indexname", i.name()},
        {"indextype", i.typeInString()},
        {"tableowner", i.tableSchema()},
        {"tablename", i.tableName()},
        {"tabletype", i.tableType()},
        {"uniqueness", i.type == 2 ? QStringLiteral("UNIQUE") : QStringLiteral("NONUNIQUE")},
        {"compression", i.compress() == -1 ? QStringLiteral("DISABLED") : QStringLiteral("ENABLED"), 81000},
        {"prefixlength", i.compress() == -1 ? QStringLiteral("") : number(i.compress()), 81000},
        {"tablespacename", i.tablespace()},
        {"initrans", p.iniTrans()},
        {"maxtrans", p.maxTrans()},
        {"initialextent", p.initialExtent()},
        {"nextextent", p.nextExtent()},
        {"minextents", p.minExtents()},
        {"maxextents", p.maxExtents()},
        {"pctincrease", p.pctIncrease()},
        {"pctthreshold", i.pctThreshold()},
        {"includecolumn", i.includeColumn()},
        {"freelists", p.freelists()},
        {"freelistgroups", p.freelistGroups()},
        {"pctfree", p.pctFree()},
        {"logging", i.logging()},
        {"blevel", i.bLevel()},
        {"numberofleafblocks", i.leafBlocks()},
        {"distinctkeys", i.distinctKeys()},
        {"avgleafblocksperkey", i.avgLeafBlocksPerKey()},
        {"avgdatablocksperkey", i.avgDataBlocksPerKey()},
        {"clusteringfactor", i.clusteringFactor()},
        {"status", i.valid() ? QStringLiteral("VALID") : QStringLiteral("INVALID")},
        {"numrows", i.numRows() == -1 ? QStringLiteral("") : number(i.numRows())},
        {"samplesize", i.sampleSize()},
        {"lastanalyzed", i.lastAnalyzed()},
        {"degree", i.degree() == 0 ? QStringLiteral("DEFAULT") : number(i.degree())},
        {"instances", i.instances() == -1 ? QStringLiteral("DEFAULT") : number(i.instances())},
        {"partitioned", OracleDictionary::yesNoText(i.partitioned())},
        {"temporary", OracleDictionary::yesNoText(i.temporary())},
        {"generated", OracleDictionary::yesNoText(i.generated())},
        {"secondary", OracleDictionary::yesNoText(i.secondary()), 81000},
        {"bufferpool", p.bufferPool()},
        {"userstats", i.userStats(), 81000},
        {"duration", i.duration(), 81000},
        {"pctdirectaccess", i.pctDirectAccess(), 81000},
        {"indextypeowner", i.indextypeSchema(), 81600},
        {"indextypename", i.indextypeName(), 81600},
        {"parameters", i.indextypeParameters(), 81600},
        {"globalstats", i.globalStats(), 81600},
        {"domainindexstatus", i.domainIndexStatus(), 81600},
        {"domainindexopstatus", i.domainIndexOPStatus(), 81600},
        {"functionbasedindexstatus", i.functionBasedIndexStatus(), 81600},
        {"joinindex", OracleDictionary::yesNoText(i.isJoin()), 100000},
        {"iotredundantpkeyelim", OracleDictionary::yesNoText(i.IOTRedundantPkeyElim()), 100000},
        {"visibility", i.visibility(), 110000},
        {"domainindexmanagement", i.domainIndexManagement(), 110000},
    };
}
} // namespace

QStringList TAdmIndex_oracle::getObjectLabels()
{
    if (connection() && !connection()->isConnected())
        connection()->connect();
    return InformationRowLabels(InformationRowsOfRelease(infoRows(*this), version()));
}

QVariantList TAdmIndex_oracle::getObjectValues()
{
    return InformationRowValues(InformationRowsOfRelease(infoRows(*this), version()));
}

QString TAdmIndex_oracle::getObjectDDL()
{
    return OracleObjectDDL(connection().get(), QStringLiteral("INDEX"), name(), holderName());
}

QVariantMap TAdmIndex_oracle::encodeWithCoder() const
{
    QVariantMap phyAttrs;
#define KORVANE_ARCHIVE_PHY(field, Setter) phyAttrs.insert(QStringLiteral(#field), m_phyAttrs.field());
    KORVANE_PHYSICAL_ATTRIBUTE_TEXTS(KORVANE_ARCHIVE_PHY)
#undef KORVANE_ARCHIVE_PHY
    phyAttrs.insert(QStringLiteral("bufferPool"), m_phyAttrs.bufferPool());
    return {{"name", name()},
            {"type", type},
            {"status", status},
            {"oldname", oldname},
            {"oldowner", m_oldowner},
            {"owner", m_owner},
            {"isJoin", m_isJoin},
            {"tableSchema", m_tableSchema},
            {"tableName", m_tableName},
            {"columns", columns},
            {"joinColumns", m_joinColumns},
            {"joinLeftColumns", m_joinLeftColumns},
            {"joinRightColumns", m_joinRightColumns},
            {"indextypeSchema", m_indextypeSchema},
            {"indextypeName", m_indextypeName},
            {"indextypeParameters", m_indextypeParameters},
            {"unusable", m_unusable},
            {"tablespace", m_tablespace},
            {"compress", QVariant::fromValue(m_compress)},
            {"degree", QVariant::fromValue(m_degree)},
            {"reverse", m_reverse},
            {"logging", m_logging},
            {"visibility", m_visibility},
            {"online", m_buildOptions.online},
            {"noSort", m_buildOptions.noSort},
            {"computeStatistics", m_buildOptions.computeStatistics},
            {"phyAttrs", phyAttrs}};
}

void TAdmIndex_oracle::initWithCoder(const QVariantMap &a)
{
    setName(a.value("name").toString());
    type = a.value("type").toInt();
    status = a.value("status").toInt();
    oldname = a.value("oldname").toString();
    m_oldowner = a.value("oldowner").toString();
    m_owner = a.value("owner").toString();
    m_isJoin = a.value("isJoin").toBool();
    m_tableSchema = a.value("tableSchema").toString();
    m_tableName = a.value("tableName").toString();
    columns = a.value("columns").toList();
    m_joinColumns = a.value("joinColumns").toList();
    m_joinLeftColumns = a.value("joinLeftColumns").toList();
    m_joinRightColumns = a.value("joinRightColumns").toList();
    m_indextypeSchema = a.value("indextypeSchema").toString();
    m_indextypeName = a.value("indextypeName").toString();
    m_indextypeParameters = a.value("indextypeParameters").toString();
    m_unusable = a.value("unusable").toBool();
    m_tablespace = a.value("tablespace").toString();
    m_compress = a.value("compress").toLongLong();
    m_degree = a.value("degree").toLongLong();
    m_reverse = a.value("reverse").toBool();
    m_logging = a.value("logging").toString();
    m_visibility = a.value("visibility").toString();
    m_buildOptions = {a.value("online").toBool(), a.value("noSort").toBool(),
                      a.value("computeStatistics").toBool()};
    const QVariantMap phyAttrs = a.value("phyAttrs").toMap();
#define KORVANE_RESTORE_PHY(field, Setter)                                                                   \
    m_phyAttrs.set##Setter(phyAttrs.value(QStringLiteral(#field)).toString());
    KORVANE_PHYSICAL_ATTRIBUTE_TEXTS(KORVANE_RESTORE_PHY)
#undef KORVANE_RESTORE_PHY
    m_phyAttrs.setBufferPool(phyAttrs.value(QStringLiteral("bufferPool")).toString());
}

bool TAdmIndex_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *session = connection().get();
    if (!session)
        return false;
    return RunOracleAlterOf(session, QStringLiteral("INDEX"), holderName(), name(), action);
}

// The list loaders of the schema's sequences, private synonyms, private database links,
// materialized views and materialized view logs. Each statement is a constant with its version
// pieces; a row finds its object again by its key or makes a new one.

#include "access/SQLConnectionBase.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmSynonym_oracle.h"

namespace {

const QString kSequencesQuery = QStringLiteral(
    "SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, LAST_NUMBER "
    "FROM SYS.ALL_SEQUENCES \t\t\tWHERE SEQUENCE_OWNER = %1 %2ORDER BY SEQUENCE_NAME ASC");
// From 12.1 an identity column's sequence is its table's, made and dropped with it: no sequence of its own.
const QString kNotIdentitySequence = QStringLiteral(
    "AND SEQUENCE_NAME NOT IN (SELECT SEQUENCE_NAME FROM SYS.ALL_TAB_IDENTITY_COLS WHERE OWNER = %1) ");
const QString kSynonymsQuery = QStringLiteral(
    "SELECT SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK FROM SYS.%1 WHERE OWNER = %2 ORDER BY SYNONYM_NAME ASC");
const QString kDatabaseLinksQuery =
    QStringLiteral("SELECT DB_LINK, USERNAME, HOST, CREATED FROM SYS.ALL_DB_LINKS WHERE OWNER = %1");

} // namespace

QString TAdmSchema_oracle::sequencesStatement(const QString &owner, int32_t version)
{
    return kSequencesQuery.arg(owner, version >= 120000 ? kNotIdentitySequence.arg(owner) : QString());
}

QString TAdmSchema_oracle::synonymsStatement(bool dbaUser, const QString &owner)
{
    return kSynonymsQuery.arg(dbaUser ? QStringLiteral("DBA_SYNONYMS") : QStringLiteral("ALL_SYNONYMS"),
                              owner);
}

QString TAdmSchema_oracle::databaseLinksStatement(const QString &owner)
{
    return kDatabaseLinksQuery.arg(owner);
}

bool TAdmSchema_oracle::dbaUser() const
{
    const TAdmServer *server = serverObject();
    return server && server->DBAUser();
}

template <class Object, class Statement, class Make, class Fill>
void TAdmSchema_oracle::loadKind(Kind kind, Statement statement, const char *keyColumn, bool showError,
                                 Make make, Fill fill)
{
    OracleDictionary::LoaderStart start;
    if (!OracleDictionary::startLoader(
            *this, statement, showError, [this, kind] { setKindList(kind, {}); }, &start))
        return;
    const QVariantList &rows = start.rows;
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString key = OracleDictionary::rowText(row, keyColumn);
        auto object = std::dynamic_pointer_cast<Object>(FindNamedObject(key, m_kinds[kind].internal));
        if (!object || object->name() != key)
            object = make();
        object->setName(key);
        fill(*object, row);
        list.append(object);
    }
    setKindList(kind, list);
}

void TAdmSchema_oracle::GetSequences(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const auto self = std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    loadKind<TAdmSequence>(
        SequenceKind,
        [](int32_t version, const QString &owner) { return sequencesStatement(owner, version); },
        "SEQUENCE_NAME", showError, [&] { return TAdmSequence::GetInstanceByContext(connection); },
        [&](TAdmSequence &sequence, const QVariantMap &row) {
            sequence.setOldName(sequence.name());
            sequence.setHolder(self);
            sequence.setOwner(name());
            sequence.setMinValue(OracleDictionary::rowText(row, "MIN_VALUE"));
            sequence.setMaxValue(OracleDictionary::rowText(row, "MAX_VALUE"));
            sequence.setIncrementBy(OracleDictionary::rowText(row, "INCREMENT_BY"));
            sequence.setCycle(OracleDictionary::rowFlag(row, "CYCLE_FLAG", "Y"));
            sequence.setOrder(OracleDictionary::rowFlag(row, "ORDER_FLAG", "Y"));
            sequence.setCache(OracleDictionary::rowText(row, "CACHE_SIZE"));
            sequence.setHasCache(sequence.cache() != QLatin1String("0"));
            sequence.setLastNumber(OracleDictionary::rowText(row, "LAST_NUMBER"));
        });
}

void TAdmSchema_oracle::GetSynonyms(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const auto self = std::static_pointer_cast<TAdmObject>(shared_from_this());
    loadKind<TAdmSynonym>(
        SynonymKind,
        [dba = dbaUser()](int32_t, const QString &owner) { return synonymsStatement(dba, owner); },
        "SYNONYM_NAME", showError, [&] { return TAdmSynonym::GetInstanceByContext(connection); },
        [&](TAdmSynonym &synonym, const QVariantMap &row) {
            synonym.setHolder(self);
            synonym.setConnection(connection);
            synonym.setPublic(false);
            synonym.setTableOwner(OracleDictionary::rowText(row, "TABLE_OWNER"));
            synonym.setTableName(OracleDictionary::rowText(row, "TABLE_NAME"));
            synonym.setDbLink(OracleDictionary::rowText(row, "DB_LINK"));
        });
}

void TAdmSchema_oracle::GetDatabaseLinks(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    const auto self = std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    loadKind<TAdmDatabaseLink>(
        DatabaseLinkKind, [](int32_t, const QString &owner) { return databaseLinksStatement(owner); },
        "DB_LINK", showError, [&] { return TAdmDatabaseLink::GetInstanceByContext(connection); },
        [&](TAdmDatabaseLink &link, const QVariantMap &row) {
            link.setHolder(self);
            link.setServer(nullptr);
            link.setConnection(connection);
            link.setOwner(name());
            link.setUserName(OracleDictionary::rowText(row, "USERNAME"));
            link.setHost(OracleDictionary::rowText(row, "HOST"));
            link.setCreated(OracleDictionary::rowText(row, "CREATED"));
        });
}

namespace {

const QString kMaterializedViewsQuery8 = QStringLiteral(
    "SELECT S.NAME, S.QUERY, S.UPDATABLE, S.UPDATE_LOG, S.MASTER_ROLLBACK_SEG, S.MASTER_LINK, S.TYPE, "
    "S.LAST_REFRESH, %1(SELECT MVC.COMMENTS FROM ALL_TAB_COMMENTS MVC WHERE MVC.OWNER = S.OWNER AND "
    "MVC.TABLE_NAME = S.NAME AND MVC.TABLE_TYPE = 'TABLE') COMMENTS FROM ALL_SNAPSHOTS S WHERE S.OWNER = %2 "
    "ORDER BY S.NAME ASC");
const QString kMaterializedViewsQuery = QStringLiteral(
    "SELECT MV.MVIEW_NAME, MV.CONTAINER_NAME, MV.QUERY, MV.QUERY_LEN, MV.UPDATABLE, MV.UPDATE_LOG, "
    "MV.MASTER_ROLLBACK_SEG, MV.MASTER_LINK, MV.REWRITE_ENABLED, MV.REWRITE_CAPABILITY, MV.REFRESH_MODE, "
    "MV.REFRESH_METHOD, MV.BUILD_MODE, MV.FAST_REFRESHABLE, MV.LAST_REFRESH_TYPE, MV.LAST_REFRESH_DATE, "
    "MV.STALENESS, MV.AFTER_FAST_REFRESH, %1%2MV.COMPILE_STATE, MV.USE_NO_INDEX, %3%4T.ROW_MOVEMENT, %5 COMMENTS "
    "FROM ALL_MVIEWS MV, ALL_TABLES T WHERE MV.OWNER = T.OWNER AND MV.MVIEW_NAME = T.TABLE_NAME AND MV.OWNER = "
    "%6 ORDER BY MV.MVIEW_NAME ASC");

QString fromRelease(int32_t version, int32_t release, const char *text)
{
    return version >= release ? QString::fromLatin1(text) : QStringLiteral("");
}

} // namespace

QString TAdmSchema_oracle::materializedViewsStatement(int32_t version, const QString &owner)
{
    if (version < 90000)
        return kMaterializedViewsQuery8.arg(
            fromRelease(
                version, 81000,
                "S.REFRESH_MODE, S.PREBUILT, (SELECT T.ROW_MOVEMENT FROM ALL_TABLES T WHERE T.OWNER = "
                "S.OWNER AND T.TABLE_NAME = S.NAME) ROW_MOVEMENT, "),
            owner);
    return kMaterializedViewsQuery.arg(
        fromRelease(version, 92000,
                    "MV.UNKNOWN_PREBUILT, MV.UNKNOWN_PLSQL_FUNC, MV.UNKNOWN_EXTERNAL_TABLE, "
                    "MV.UNKNOWN_CONSIDER_FRESH, MV.UNKNOWN_IMPORT, "),
        fromRelease(version, 100000, "MV.UNKNOWN_TRUSTED_FD, "),
        fromRelease(version, 100000, "MV.STALE_SINCE, "),
        fromRelease(version, 110000,
                    "MV.NUM_PCT_TABLES, MV.NUM_FRESH_PCT_REGIONS, MV.NUM_STALE_PCT_REGIONS, "),
        version >= 100000
            ? QStringLiteral("T.COMPRESSION, (SELECT MVC.COMMENTS FROM ALL_MVIEW_COMMENTS MVC WHERE "
                             "MVC.OWNER = MV.OWNER AND MVC.MVIEW_NAME = MV.MVIEW_NAME)")
            : QStringLiteral("(SELECT MVC.COMMENTS FROM ALL_TAB_COMMENTS MVC WHERE MVC.OWNER = "
                             "MV.OWNER AND MVC.TABLE_NAME = MV.MVIEW_NAME AND MVC.TABLE_TYPE = "
                             "'TABLE')"),
        owner);
}

void TAdmSchema_oracle::GetMaterializedViews(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return;
    const int32_t version = connection->version;
    const auto self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    loadKind<TAdmMaterializedView_oracle>(
        MaterializedViewKind, &TAdmSchema_oracle::materializedViewsStatement,
        version < 90000 ? "NAME" : "MVIEW_NAME", showError,
        [&] {
            auto view = std::make_shared<TAdmMaterializedView_oracle>();
            view->initWithHolder(self);
            return view;
        },
        [&](TAdmMaterializedView_oracle &view, const QVariantMap &row) {
            const auto text = [&](const char *column) { return OracleDictionary::rowText(row, column); };
            view.setConnection(connection);
            view.setText(text("QUERY"));
            view.setUpdateLog(text("UPDATE_LOG"));
            view.setMasterRollbackSeg(text("MASTER_ROLLBACK_SEG"));
            view.setMasterLink(text("MASTER_LINK"));
            if (version < 90000) {
                view.setUpdatable(text("UPDATABLE") == QLatin1String("YES"));
                view.setRefreshMethod(text("TYPE"));
                view.setLastRefreshDate(text("LAST_REFRESH"));
                if (version >= 81000) {
                    view.setRefreshMode(text("REFRESH_MODE"));
                    view.setBuildMode(text("PREBUILT") == QLatin1String("YES") ? QStringLiteral("PREBUILT")
                                                                               : QStringLiteral("IMMEDIATE"));
                    view.setRowMovement(text("ROW_MOVEMENT"));
                }
            } else {
                const auto from = [&](int32_t release, const char *column) {
                    return version >= release ? text(column) : QStringLiteral("");
                };
                view.setContainerName(text("CONTAINER_NAME"));
                view.setQueryLength(text("QUERY_LEN"));
                view.setUpdatable(text("UPDATABLE") == QLatin1String("Y"));
                view.setRewriteEnabled(text("REWRITE_ENABLED") == QLatin1String("Y"));
                view.setRewriteCapability(text("REWRITE_CAPABILITY"));
                view.setRefreshMode(text("REFRESH_MODE"));
                view.setRefreshMethod(text("REFRESH_METHOD"));
                view.setBuildMode(text("BUILD_MODE"));
                view.setFastRefreshable(text("FAST_REFRESHABLE"));
                view.setLastRefreshType(text("LAST_REFRESH_TYPE"));
                view.setLastRefreshDate(text("LAST_REFRESH_DATE"));
                view.setStaleness(text("STALENESS"));
                view.setAfterFastRefresh(text("AFTER_FAST_REFRESH"));
                view.setUnknownRebuilt(from(92000, "UNKNOWN_PREBUILT"));
                view.setUnknownPLSQLFunc(from(92000, "UNKNOWN_PLSQL_FUNC"));
                view.setUnknownExternalTable(from(92000, "UNKNOWN_EXTERNAL_TABLE"));
                view.setUnknownConsiderFresh(from(92000, "UNKNOWN_CONSIDER_FRESH"));
                view.setUnknownImport(from(92000, "UNKNOWN_IMPORT"));
                view.setUnknownTrustedFD(from(100000, "UNKNOWN_TRUSTED_FD"));
                view.setCompileState(text("COMPILE_STATE"));
                view.setUseIndex(version < 92000 || text("USE_NO_INDEX") != QLatin1String("Y"));
                view.setStaleSince(from(100000, "STALE_SINCE"));
                view.setNumPctTables(from(110000, "NUM_PCT_TABLES"));
                view.setNumFreshPctRegions(from(110000, "NUM_FRESH_PCT_REGIONS"));
                view.setNumStalePctRegions(from(110000, "NUM_STALE_PCT_REGIONS"));
                view.setRowMovement(text("ROW_MOVEMENT"));
                const QString compression = from(100000, "COMPRESSION");
                view.setCompress(compression.isEmpty()                     ? QStringLiteral("")
                                 : compression == QLatin1String("ENABLED") ? QStringLiteral("COMPRESS")
                                                                           : QStringLiteral("NOCOMPRESS"));
            }
            view.setComment(text("COMMENTS"));
        });
}

namespace {

// The first piece (from 9.0), the log view and the owner.
const QString kMaterializedViewLogsQuery = QStringLiteral(
    "SELECT ML.MASTER, ML.LOG_TABLE, ML.ROWIDS, ML.PRIMARY_KEY, ML.FILTER_COLUMNS, %1 T.TABLESPACE_NAME, "
    "%4T.CACHE, T.DEGREE, T.LOGGING, T.PCT_FREE, T.PCT_USED, T.INI_TRANS, T.MAX_TRANS, "
    "T.INITIAL_EXTENT, T.NEXT_EXTENT, T.MIN_EXTENTS, T.MAX_EXTENTS, T.PCT_INCREASE, T.BUFFER_POOL, "
    "T.FREELISTS, T.FREELIST_GROUPS FROM SYS.%2 ML, SYS.ALL_TABLES T WHERE ML.LOG_TABLE = T.TABLE_NAME "
    "AND ML.LOG_OWNER = T.OWNER AND ML.LOG_OWNER = %3");

} // namespace

QString TAdmSchema_oracle::materializedViewLogsStatement(int32_t version, const QString &owner)
{
    return kMaterializedViewLogsQuery.arg(
        fromRelease(version, 90000, "ML.SEQUENCE, ML.OBJECT_ID, ML.INCLUDE_NEW_VALUES, "),
        version >= 90000 ? QStringLiteral("ALL_MVIEW_LOGS") : QStringLiteral("ALL_SNAPSHOT_LOGS"), owner,
        // 8.0 tables have no row movement
        fromRelease(version, 81000, "T.ROW_MOVEMENT, "));
}

void TAdmSchema_oracle::GetMaterializedViewsLogs(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return;
    const int32_t version = connection->version;
    const auto self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    loadKind<TAdmMaterializedViewLog>(
        MaterializedViewLogKind, &TAdmSchema_oracle::materializedViewLogsStatement, "MASTER", showError,
        [&] { return TAdmMaterializedViewLog::GetInstanceByContext(connection); },
        [&](TAdmMaterializedViewLog &log, const QVariantMap &row) {
            const auto text = [&](const char *column) { return OracleDictionary::rowText(row, column); };
            const auto isSet = [&](const char *column) {
                return !OracleDictionary::isSqlNull(row.value(QString::fromLatin1(column)));
            };
            log.setHolder(self);
            log.setConnection(connection);
            log.setLogTableName(text("LOG_TABLE"));
            log.setRowId(OracleDictionary::rowFlag(row, "ROWIDS", "YES"));
            log.setPrimaryKey(OracleDictionary::rowFlag(row, "PRIMARY_KEY", "YES"));
            log.setHasFilterColumns(OracleDictionary::rowFlag(row, "FILTER_COLUMNS", "YES"));
            log.setRowMovement(text("ROW_MOVEMENT"));
            log.setObjectId(version >= 90000 && OracleDictionary::rowFlag(row, "OBJECT_ID", "YES"));
            log.setSequence(version >= 90000 && OracleDictionary::rowFlag(row, "SEQUENCE", "YES"));
            log.setNewValues(version >= 90000 && OracleDictionary::rowFlag(row, "INCLUDE_NEW_VALUES", "YES"));
            OracleDictionary::readPhysicalAttributes(log.phyAttrs(), row, "");
            if (isSet("CACHE"))
                log.setCache(text("CACHE").contains(QLatin1Char('Y')));
            if (isSet("TABLESPACE_NAME"))
                log.setTablespaceName(text("TABLESPACE_NAME"));
            log.setLogging(!isSet("LOGGING")                        ? QStringLiteral("")
                           : text("LOGGING") == QLatin1String("NO") ? QStringLiteral("NOLOGGING")
                                                                    : QStringLiteral("LOGGING"));
            log.setDegree(text("DEGREE").contains(QLatin1String("DEFAULT"))
                              ? -1
                              : text("DEGREE").trimmed().toLongLong());
        });
}

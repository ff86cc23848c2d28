/*
 * Loads the settings of a materialized view log from the Oracle dictionary, shows them in the
 * panes and passes drop, alter and design requests on. obtainObjectDetail picks a query by server
 * version and DBA rights and copies the rows into the fields, so getObjectValues has server data
 * only after it has run. The schema is held weakly: the lookups and actions lock it first and give
 * an empty or false answer once it is gone, while getObjectDDL falls back to the log's own
 * connection. The detail reload uses the log's own connection; the column list, the drop and the
 * alter actions go through the schema.
 */
#include "model/oracle/TAdmMaterializedViewLog.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

#include <QRegularExpression>

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kMaterializedViewLogDesigner("MaterializedViewLogDesign");
} // namespace

namespace {

// With DBA rights one row per filter column: the first piece, the qualified-name column, the log
// view, the filter-column view, owner and master.
const QString kLogDetailQueryDba = QStringLiteral(
    "SELECT ML.MASTER,\t\t\tML.LOG_TABLE,\t\t\tML.ROWIDS, \t\tML.PRIMARY_KEY, \t\tML.FILTER_COLUMNS, "
    "\t\t%1 \t\tT.CACHE, \t\tT.TABLESPACE_NAME, \t\tT.LOGGING, \t\tT.DEGREE, \t\tT.ROW_MOVEMENT, "
    "\t\t%2 \t\tFROM SYS.%3 ML, \t\tSYS.ALL_TABLES T, \t\tSYS.%4 FC \t\tWHERE ML.LOG_OWNER = T.OWNER "
    "\t\tAND ML.LOG_TABLE = T.TABLE_NAME \t\tAND ML.LOG_OWNER = FC.OWNER(+) \t\tAND ML.MASTER = "
    "FC.NAME(+) \t\tAND ML.LOG_OWNER = %5\t\t\tAND ML.MASTER = %6");
// Without DBA rights there is no filter-column view to join, so a log gives a single row. The
// pieces are the flag columns, the log view, the owner and the master. The first one stands
// between two select columns, so it must be empty or end in a comma.
const QString kLogDetailQuery = QStringLiteral(
    "SELECT ML.MASTER, \t\tML.LOG_TABLE,\t\t\tML.ROWIDS,\t\t\tML.PRIMARY_KEY,\t\t\tML.FILTER_COLUMNS,\t\t\t%1 "
    "\t\tT.CACHE,\t\t\tT.TABLESPACE_NAME,\t\t\tT.LOGGING,\t\t\tT.DEGREE, \t\tT.ROW_MOVEMENT \t\tFROM "
    "SYS.%2 ML,\t\t\tSYS.ALL_TABLES T\t\t\tWHERE ML.LOG_OWNER = T.OWNER\t\t\tAND ML.LOG_TABLE = "
    "T.TABLE_NAME\t\t\tAND ML.LOG_OWNER = %3\t\t\tAND ML.MASTER = %4");
// The qualified-name column, the column view, table, owner, owner, table.
const QString kLogColumnListQuery = QStringLiteral(
    "SELECT %1, SUB.COLUMN_POSITION PK\tFROM %2, \t\t(SELECT COLS.COLUMN_NAME COLUMN_NAME, COLS.POSITION "
    "COLUMN_POSITION FROM ALL_CONSTRAINTS CONS, ALL_CONS_COLUMNS COLS WHERE\t\t\tCONS.CONSTRAINT_TYPE "
    "= 'P' AND CONS.CONSTRAINT_NAME = COLS.CONSTRAINT_NAME AND CONS.OWNER = COLS.OWNER and COLS.TABLE_NAME "
    "= %3 \t\tAND CONS.OWNER = %4 ORDER BY COLS.TABLE_NAME, COLS.POSITION) SUB WHERE C.COLUMN_NAME "
    "= SUB.COLUMN_NAME(+) AND\t\t\tC.OWNER = %5 AND C.TABLE_NAME = %6  ORDER BY C.COLUMN_ID");

} // namespace

std::shared_ptr<TAdmMaterializedViewLog>
TAdmMaterializedViewLog::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmMaterializedViewLog>(context);
}

bool TAdmMaterializedViewLog::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    // A fresh, unconnected placeholder until the loader gives the schema's connection.
    m_connection = NewConnectionForServerType(kServerTypeOracle);
    return true;
}

// The pointer is not owned: it is null once the schema is gone, and it does not keep the schema
// alive for the caller.
TAdmObject *TAdmMaterializedViewLog::parentNode() const
{
    return holder().get();
}

QString TAdmMaterializedViewLog::detailStatement(int32_t version, bool dbaUser, const QString &owner,
                                                 const QString &master, const FormatContext *context)
{
    // Before 9.0 the dictionary speaks of snapshots and has no object id, sequence or new-values
    // columns. For a DBA on 8.1.5 (81500) this gives no extra flags, ALL_SNAPSHOT_LOGS,
    // DBA_SNAPSHOT_LOG_FILTER_COLS and the plain FC.COLUMN_NAME, and row movement stays in the
    // list.
    const bool old = version < 90000;
    const QString flags =
        old ? QStringLiteral("") : QStringLiteral("ML.OBJECT_ID, ML.SEQUENCE, ML.INCLUDE_NEW_VALUES, ");
    const QString logView = old ? QStringLiteral("ALL_SNAPSHOT_LOGS") : QStringLiteral("ALL_MVIEW_LOGS");
    QString statement;
    // Each branch fills its pieces in a single arg call, so a percent sign and digit inside an
    // owner or master name is not taken for a place marker. From 10.0 the DBA query looks up the
    // qualified column name in a subselect, but both forms answer as QCOLUMN_NAME, so the reader
    // needs no version test.
    if (!dbaUser)
        statement =
            kLogDetailQuery.arg(flags, logView, FormatValue(owner, context), FormatValue(master, context));
    else
        statement = kLogDetailQueryDba.arg(
            flags,
            version < 100000
                ? QStringLiteral("FC.COLUMN_NAME QCOLUMN_NAME")
                : QStringLiteral(
                      "(SELECT ATC.QUALIFIED_COL_NAME FROM SYS.ALL_TAB_COLS ATC WHERE ATC.OWNER = "
                      "FC.OWNER AND ATC.TABLE_NAME = FC.NAME AND ATC.COLUMN_NAME = FC.COLUMN_NAME) "
                      "QCOLUMN_NAME"),
            logView,
            old ? QStringLiteral("DBA_SNAPSHOT_LOG_FILTER_COLS")
                : QStringLiteral("DBA_MVIEW_LOG_FILTER_COLS"),
            FormatValue(owner, context), FormatValue(master, context));
    // 8.0 tables have no row movement
    if (version < 81000)
        statement.remove(QRegularExpression(QStringLiteral(",\\s*T\\.ROW_MOVEMENT")));
    return statement;
}

void TAdmMaterializedViewLog::obtainObjectDetail()
{
    // Emptied before the early returns, so a missing schema, a missing connection or a failed
    // query leaves no filter columns, while the other fields keep their former values.
    m_filterColumns.clear();
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!schema || !m_connection)
        return;
    const TAdmServer *server = schema->serverObject();
    // The same flag chooses the query and later guards QCOLUMN_NAME, which only the DBA query
    // selects.
    const bool dba = server && server->DBAUser();
    const int32_t version = m_connection->version;
    QVariantList rows;
    if (!OracleDictionary::fetchRows(
            m_connection.get(), detailStatement(version, dba, schema->name(), name(), m_connection.get()),
            false, &rows))
        return;
    // For a DBA, a log with filter columns A and B gives two rows: the settings are written twice
    // with the same values and the list grows to A, B. The outer join still gives one row for a
    // log without filter columns, with a null QCOLUMN_NAME that is skipped below.
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // A null flag column leaves the field as it was instead of turning it to false.
        const auto set = [&](const char *column) {
            return !OracleDictionary::isSqlNull(row.value(QString::fromLatin1(column)));
        };
        const auto yes = [&](const char *column) { return OracleDictionary::rowFlag(row, column, "YES"); };
        if (set("PRIMARY_KEY"))
            m_primaryKey = yes("PRIMARY_KEY");
        if (set("ROWIDS"))
            m_rowId = yes("ROWIDS");
        if (set("FILTER_COLUMNS"))
            m_hasFilterColumns = yes("FILTER_COLUMNS");
        if (set("LOG_TABLE"))
            m_logTableName = OracleDictionary::rowText(row, "LOG_TABLE");
        // These columns are in the select list only from 9.0, the same limit as in
        // detailStatement.
        if (version >= 90000) {
            if (set("OBJECT_ID"))
                m_objectId = yes("OBJECT_ID");
            if (set("SEQUENCE"))
                m_sequence = yes("SEQUENCE");
            if (set("INCLUDE_NEW_VALUES"))
                m_newValues = yes("INCLUDE_NEW_VALUES");
        }
        const QString degree = OracleDictionary::rowText(row, "DEGREE");
        // The server gives the degree as text: "DEFAULT" becomes -1, which getObjectValues turns
        // back into the word, a padded "  4" becomes 4, and text that is not a number becomes 0.
        m_degree = degree.contains(QLatin1String("DEFAULT")) ? -1 : degree.trimmed().toLongLong();
        // Searching for the letter instead of comparing the whole text lets a padded "    Y" count
        // as yes.
        if (set("CACHE"))
            m_cache = OracleDictionary::rowText(row, "CACHE").contains(QLatin1Char('Y'));
        // Stored as the SQL keyword, not as yes or no: "NO" becomes NOLOGGING, any other value
        // LOGGING, and null an empty text.
        m_logging = !set("LOGGING") ? QStringLiteral("")
                    : OracleDictionary::rowText(row, "LOGGING") == QLatin1String("NO")
                        ? QStringLiteral("NOLOGGING")
                        : QStringLiteral("LOGGING");
        m_tablespaceName = OracleDictionary::rowText(row, "TABLESPACE_NAME");
        m_rowMovement = OracleDictionary::rowText(row, "ROW_MOVEMENT");
        if (dba && set("QCOLUMN_NAME"))
            m_filterColumns << OracleDictionary::rowText(row, "QCOLUMN_NAME");
    }
}

// The outer join keeps columns outside the primary key, with a null PK. For a table with columns
// A, B, C and the key (B, A) the rows are A 2, B 1, C null. Before 10.0 the plain column name is
// given the alias QUALIFIED_COL_NAME, so GetColumnList reads one name on all servers. The view
// must carry the alias C, which the fixed query text uses.
QString TAdmMaterializedViewLog::columnListStatement(int32_t version, const QString &owner,
                                                     const QString &table, const FormatContext *context)
{
    const bool ten = version >= 100000;
    return kLogColumnListQuery.arg(
        ten ? QStringLiteral("C.QUALIFIED_COL_NAME") : QStringLiteral("C.COLUMN_NAME QUALIFIED_COL_NAME"),
        QStringLiteral("%1.%2 C").arg(
            FormatIdent(QStringLiteral("SYS"), context),
            FormatIdent(ten ? QStringLiteral("ALL_TAB_COLS") : QStringLiteral("ALL_TAB_COLUMNS"), context)),
        FormatValue(table, context), FormatValue(owner, context), FormatValue(owner, context),
        FormatValue(table, context));
}

// An empty list can mean no table name, no schema, no connection, a failed query or a table
// without rows in the view; the caller cannot tell these apart.
QList<std::shared_ptr<TAdmFieldDef>> TAdmMaterializedViewLog::GetColumnList(const QString &table) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (table.isEmpty() || !schema)
        return {};
    const std::shared_ptr<SQLConnectionBase> connection = schema->sharedConnection();
    QVariantList rows;
    if (!connection ||
        !OracleDictionary::fetchRows(
            connection.get(),
            columnListStatement(connection->version, schema->name(), table, connection.get()), false, &rows))
        return {};
    QList<std::shared_ptr<TAdmFieldDef>> columns;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        auto column = TAdmFieldDef::GetInstanceByContext(connection);
        column->setName(OracleDictionary::rowText(row, "QUALIFIED_COL_NAME"));
        // The name as read is also kept as the original key, and the status set below marks the
        // column as not edited.
        column->setOriginalKey(column->name());
        if (!OracleDictionary::isSqlNull(row.value(QStringLiteral("PK"))))
            column->setPrimaryKeyOrder(OracleDictionary::rowText(row, "PK").toInt());
        column->setChangeStatus(ChangeStatusUnchanged);
        columns << column;
    }
    return columns;
}

// The wording changes at 8.1, the dictionary views only at 9.0: on 8.1.5 the statements say
// materialized view log while detailStatement still reads the snapshot views. Without a connection
// the newer words are used.
QString TAdmMaterializedViewLog::kindWords() const
{
    return m_connection && m_connection->version < 81000 ? QStringLiteral("snapshot log on")
                                                         : QStringLiteral("materialized view log on");
}

// The words passed on end in "on" because a log is dropped through its master table, whose name is
// the log's name.
bool TAdmMaterializedViewLog::drop()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return schema &&
           schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()), kindWords(), QStringLiteral(""));
}

bool TAdmMaterializedViewLog::runAlterAction(const QString &clause)
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    if (!schema)
        return false;
    return RunOracleAlterOf(schema->sharedConnection().get(), kindWords(), schema->name(), name(), clause);
}

bool TAdmMaterializedViewLog::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kMaterializedViewLogDesigner, this);
}

// shared_from_this needs the log to be owned by a shared_ptr already, so this must not be called
// on a log that lives on the stack.
bool TAdmMaterializedViewLog::openDesignView(QObject *)
{
    return OpenOracleDesigner({kMaterializedViewLogDesigner, shared_from_this(), m_connection, {}});
}

// The order must match getObjectValues entry by entry: both have thirteen entries, and a new one
// has to go into the same place in both.
QStringList TAdmMaterializedViewLog::getObjectLabels()
{
    QStringList labels;
    for (const char *key :
         {"master", "logtablename", "rowids", "primarykey", "objectid", "filtercolumns", "sequence",
          "includenewvalues", "tablespacename", "rowmovement", "cache", "degree", "logging"})
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

// Row movement stays null until a detail reload sets it, so null is shown as an empty text here.
QVariantList TAdmMaterializedViewLog::getObjectValues()
{
    return {name(),
            m_logTableName,
            OracleDictionary::yesNoText(m_rowId),
            OracleDictionary::yesNoText(m_primaryKey),
            OracleDictionary::yesNoText(m_objectId),
            OracleDictionary::yesNoText(m_hasFilterColumns),
            OracleDictionary::yesNoText(m_sequence),
            OracleDictionary::yesNoText(m_newValues),
            m_tablespaceName,
            m_rowMovement.isNull() ? QStringLiteral("") : m_rowMovement,
            OracleDictionary::yesNoText(m_cache),
            m_degree == -1 ? QStringLiteral("DEFAULT") : QString::number(m_degree),
            m_logging};
}

// The log is asked for as a dependent object, by the name of its master table.
QString TAdmMaterializedViewLog::getObjectDDL()
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    return OracleDependentObjectDDL(schema ? schema->sharedConnection().get() : m_connection.get(),
                                    QStringLiteral("MATERIALIZED_VIEW_LOG"), name(),
                                    schema ? schema->name() : QStringLiteral(""));
}

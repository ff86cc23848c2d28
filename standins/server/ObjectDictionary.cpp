/*
 * Fills the data dictionary views that describe a schema's tables, columns, views, stored units,
 * types and comments, and runs the statements that change stored units and comments.
 * createObjectDictionary makes the stores and the views for one release. runCatalogStatement and
 * recordTypeStatement write STORED_UNITS and STORED_COMMENTS; refreshObjectDictionary rebuilds the
 * views' rows in one transaction from those stores, the schemas' catalogs and other records in
 * SYS. Source texts are read as tokens, by tableColumns for columns and by declaredSubprograms for
 * subprograms. unitDDL and triggerDDL turn stored texts back into CREATE statements.
 */
#include "standins/server/ObjectDictionary.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/DateArithmetic.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/MaterializedViews.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TemporaryTables.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/TypeMethods.h"
#include "standins/server/ViewStatements.h"
#include "standins/wire/OraErrors.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace standin {

namespace {

// A type's declaration lives in the type catalog, not among the stored units.
bool typeDeclared(const std::string &owner, const std::string &name)
{
    // The names are compared exactly, so the caller passes the name as identifierName gives it.
    for (const TypeSummary &type : schemaTypes(owner))
        if (type.name == name)
            return true;
    return false;
}

// The primary keys are also the conflict targets of the upserts in storeUnit and in the COMMENT
// statement, so a change of key has to be made there too. A table's own comment is a row of
// STORED_COMMENTS whose COLUMN_NAME is empty, which lets table and column comments share one
// store.
const char *const kStores =
    "CREATE TABLE IF NOT EXISTS STORED_UNITS (OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL,"
    " TYPE VARCHAR2(12) NOT NULL, SOURCE CLOB NOT NULL, CREATED DATE, LAST_DDL_TIME DATE,"
    " DEBUG VARCHAR2(5) DEFAULT 'FALSE', PRIMARY KEY (OWNER, NAME, TYPE));"
    "CREATE TABLE IF NOT EXISTS STORED_COMMENTS (OWNER VARCHAR2(128) NOT NULL, TABLE_NAME VARCHAR2(128) NOT NULL,"
    " COLUMN_NAME VARCHAR2(128) NOT NULL, COMMENTS VARCHAR2(4000), PRIMARY KEY (OWNER, TABLE_NAME, COLUMN_NAME));";

// The number that ends each entry is the release from which the column exists, in the same form as
// the version passed to createObjectDictionary; 0 marks a column of every release. ROW_MOVEMENT
// with 81000, for example, is missing from a dictionary made for an older release.
const ViewColumn kTablesColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"TABLESPACE_NAME", "VARCHAR2(30)", 0},
    {"CLUSTER_NAME", "VARCHAR2(128)", 0},
    {"IOT_NAME", "VARCHAR2(128)", 0},
    {"PCT_FREE", "NUMBER", 0},
    {"PCT_USED", "NUMBER", 0},
    {"INI_TRANS", "NUMBER", 0},
    {"MAX_TRANS", "NUMBER", 0},
    {"INITIAL_EXTENT", "NUMBER", 0},
    {"NEXT_EXTENT", "NUMBER", 0},
    {"MIN_EXTENTS", "NUMBER", 0},
    {"MAX_EXTENTS", "NUMBER", 0},
    {"PCT_INCREASE", "NUMBER", 0},
    {"FREELISTS", "NUMBER", 0},
    {"FREELIST_GROUPS", "NUMBER", 0},
    {"LOGGING", "VARCHAR2(3)", 0},
    {"BACKED_UP", "VARCHAR2(1)", 0},
    {"NUM_ROWS", "NUMBER", 0},
    {"BLOCKS", "NUMBER", 0},
    {"EMPTY_BLOCKS", "NUMBER", 0},
    {"AVG_SPACE", "NUMBER", 0},
    {"CHAIN_CNT", "NUMBER", 0},
    {"AVG_ROW_LEN", "NUMBER", 0},
    {"AVG_SPACE_FREELIST_BLOCKS", "NUMBER", 0},
    {"NUM_FREELIST_BLOCKS", "NUMBER", 0},
    {"DEGREE", "VARCHAR2(10)", 0},
    {"INSTANCES", "VARCHAR2(10)", 0},
    {"CACHE", "VARCHAR2(5)", 0},
    {"TABLE_LOCK", "VARCHAR2(8)", 0},
    {"SAMPLE_SIZE", "NUMBER", 0},
    {"LAST_ANALYZED", "DATE", 0},
    {"PARTITIONED", "VARCHAR2(3)", 0},
    {"IOT_TYPE", "VARCHAR2(12)", 0},
    {"TEMPORARY", "VARCHAR2(1)", 0},
    {"SECONDARY", "VARCHAR2(1)", 0},
    {"NESTED", "VARCHAR2(3)", 0},
    {"BUFFER_POOL", "VARCHAR2(7)", 0},
    {"ROW_MOVEMENT", "VARCHAR2(8)", 81000},
    {"GLOBAL_STATS", "VARCHAR2(3)", 81000},
    {"USER_STATS", "VARCHAR2(3)", 81000},
    {"DURATION", "VARCHAR2(15)", 81000},
    {"SKIP_CORRUPT", "VARCHAR2(8)", 81000},
    {"MONITORING", "VARCHAR2(3)", 0},
    {"CLUSTER_OWNER", "VARCHAR2(128)", 0},
    {"DEPENDENCIES", "VARCHAR2(8)", 100000},
    {"COMPRESSION", "VARCHAR2(8)", 100000},
    {"DROPPED", "VARCHAR2(3)", 100000},
    {"STATUS", "VARCHAR2(8)", 102000},
    {"COMPRESS_FOR", "VARCHAR2(18)", 110000},
};
const ViewColumn kTabCommentsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"TABLE_TYPE", "VARCHAR2(11)", 0},
    {"COMMENTS", "VARCHAR2(4000)", 0},
};
// Each column of a table or view gets a row here, and COMMENTS is simply left out of the row when
// nothing was stored for it.
const ViewColumn kColCommentsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(128)", 0},
    {"COMMENTS", "VARCHAR2(4000)", 0},
};
// ALL_TAB_COLS; ALL_TAB_COLUMNS has the same columns without the last, the qualified name.
const ViewColumn kTabColsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(128)", 0},
    {"DATA_TYPE", "VARCHAR2(128)", 0},
    {"DATA_TYPE_OWNER", "VARCHAR2(128)", 0},
    {"DATA_LENGTH", "NUMBER", 0},
    {"DATA_PRECISION", "NUMBER", 0},
    {"DATA_SCALE", "NUMBER", 0},
    {"NULLABLE", "VARCHAR2(1)", 0},
    {"COLUMN_ID", "NUMBER", 0},
    {"DATA_DEFAULT", "LONG", 0},
    {"CHAR_LENGTH", "NUMBER", 90000},
    {"CHAR_USED", "VARCHAR2(1)", 90000},
    {"DEFAULT_ON_NULL", "VARCHAR2(3)", 120000},
    {"IDENTITY_COLUMN", "VARCHAR2(3)", 120000},
    {"QUALIFIED_COL_NAME", "VARCHAR2(4000)", 100000},
};
// Filled while the columns of a table are inserted, and only for those that identityColumnsOf
// reports.
const ViewColumn kTabIdentityColsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},         {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(128)", 0},   {"GENERATION_TYPE", "VARCHAR2(10)", 0},
    {"SEQUENCE_NAME", "VARCHAR2(128)", 0}, {"IDENTITY_OPTIONS", "VARCHAR2(298)", 0},
};
// Materialized view logs and their filter columns (9.0 names; the snapshot names of every release).
const ViewColumn kMviewLogsColumns[] = {
    {"LOG_OWNER", "VARCHAR2(128)", 0},   {"MASTER", "VARCHAR2(128)", 0},
    {"LOG_TABLE", "VARCHAR2(128)", 0},   {"LOG_TRIGGER", "VARCHAR2(128)", 0},
    {"ROWIDS", "VARCHAR2(3)", 0},        {"PRIMARY_KEY", "VARCHAR2(3)", 0},
    {"OBJECT_ID", "VARCHAR2(3)", 90000}, {"FILTER_COLUMNS", "VARCHAR2(3)", 0},
    {"SEQUENCE", "VARCHAR2(3)", 90000},  {"INCLUDE_NEW_VALUES", "VARCHAR2(3)", 90000},
};
const ViewColumn kLogFilterColumnsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(128)", 0},
};
// NAMESPACE starts at 100000, the same release as the recycle bin. The statement that copies the
// bin's contents into ALL_OBJECTS names this column and runs only when the bin exists, so the two
// numbers belong together.
const ViewColumn kObjectsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"OBJECT_NAME", "VARCHAR2(128)", 0},
    {"SUBOBJECT_NAME", "VARCHAR2(128)", 0},
    {"OBJECT_ID", "NUMBER", 0},
    {"DATA_OBJECT_ID", "NUMBER", 0},
    {"OBJECT_TYPE", "VARCHAR2(23)", 0},
    {"CREATED", "DATE", 0},
    {"LAST_DDL_TIME", "DATE", 0},
    {"TIMESTAMP", "VARCHAR2(19)", 0},
    {"STATUS", "VARCHAR2(7)", 0},
    {"TEMPORARY", "VARCHAR2(1)", 0},
    {"GENERATED", "VARCHAR2(1)", 0},
    {"SECONDARY", "VARCHAR2(1)", 0},
    {"NAMESPACE", "NUMBER", 100000},
    {"EDITION_NAME", "VARCHAR2(128)", 110000},
};
// TEXT holds the query alone and TEXT_LENGTH its size in bytes, both taken from the same string
// during a refresh.
const ViewColumn kViewsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"VIEW_NAME", "VARCHAR2(128)", 0},
    {"TEXT_LENGTH", "NUMBER", 0},
    {"TEXT", "LONG", 0},
    {"TYPE_TEXT_LENGTH", "NUMBER", 0},
    {"TYPE_TEXT", "VARCHAR2(4000)", 0},
    {"OID_TEXT_LENGTH", "NUMBER", 0},
    {"OID_TEXT", "VARCHAR2(4000)", 0},
    {"VIEW_TYPE_OWNER", "VARCHAR2(128)", 0},
    {"VIEW_TYPE", "VARCHAR2(128)", 0},
    {"SUPERVIEW_NAME", "VARCHAR2(128)", 90000},
    {"EDITIONING_VIEW", "VARCHAR2(1)", 110000},
    {"READ_ONLY", "VARCHAR2(1)", 110000},
};
// The rows for these columns come ready made from materializedViewRows. The refresh only decides
// whether they are shown.
const ViewColumn kMviewsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"MVIEW_NAME", "VARCHAR2(128)", 0},
    {"CONTAINER_NAME", "VARCHAR2(128)", 0},
    {"QUERY", "LONG", 0},
    {"QUERY_LEN", "NUMBER", 90000},
    {"UPDATABLE", "VARCHAR2(1)", 90000},
    {"UPDATE_LOG", "VARCHAR2(128)", 90000},
    {"MASTER_ROLLBACK_SEG", "VARCHAR2(128)", 90000},
    {"MASTER_LINK", "VARCHAR2(128)", 90000},
    {"REWRITE_ENABLED", "VARCHAR2(1)", 90000},
    {"REWRITE_CAPABILITY", "VARCHAR2(9)", 90000},
    {"REFRESH_MODE", "VARCHAR2(6)", 90000},
    {"REFRESH_METHOD", "VARCHAR2(8)", 90000},
    {"BUILD_MODE", "VARCHAR2(9)", 90000},
    {"FAST_REFRESHABLE", "VARCHAR2(18)", 90000},
    {"LAST_REFRESH_TYPE", "VARCHAR2(8)", 90000},
    {"LAST_REFRESH_DATE", "DATE", 90000},
    {"STALENESS", "VARCHAR2(19)", 90000},
    {"AFTER_FAST_REFRESH", "VARCHAR2(19)", 90000},
    {"UNKNOWN_PREBUILT", "VARCHAR2(1)", 92000},
    {"UNKNOWN_PLSQL_FUNC", "VARCHAR2(1)", 92000},
    {"UNKNOWN_EXTERNAL_TABLE", "VARCHAR2(1)", 92000},
    {"UNKNOWN_CONSIDER_FRESH", "VARCHAR2(1)", 92000},
    {"UNKNOWN_IMPORT", "VARCHAR2(1)", 92000},
    {"UNKNOWN_TRUSTED_FD", "VARCHAR2(1)", 100000},
    {"COMPILE_STATE", "VARCHAR2(19)", 90000},
    {"USE_NO_INDEX", "VARCHAR2(1)", 90000},
    {"STALE_SINCE", "DATE", 100000},
    {"NUM_PCT_TABLES", "NUMBER", 110000},
    {"NUM_FRESH_PCT_REGIONS", "NUMBER", 110000},
    {"NUM_STALE_PCT_REGIONS", "NUMBER", 110000},
};
// The snapshots of every release.
const ViewColumn kSnapshotsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"NAME", "VARCHAR2(128)", 0},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"MASTER_VIEW", "VARCHAR2(128)", 0},
    {"MASTER_OWNER", "VARCHAR2(128)", 0},
    {"MASTER", "VARCHAR2(128)", 0},
    {"MASTER_LINK", "VARCHAR2(128)", 0},
    {"CAN_USE_LOG", "VARCHAR2(3)", 0},
    {"UPDATABLE", "VARCHAR2(3)", 0},
    {"REFRESH_METHOD", "VARCHAR2(11)", 0},
    {"LAST_REFRESH", "DATE", 0},
    {"ERROR", "NUMBER", 0},
    {"FR_OPERATIONS", "VARCHAR2(10)", 0},
    {"CR_OPERATIONS", "VARCHAR2(10)", 0},
    {"TYPE", "VARCHAR2(8)", 0},
    {"NEXT", "VARCHAR2(200)", 0},
    {"START_WITH", "DATE", 0},
    {"REFRESH_GROUP", "NUMBER", 0},
    {"UPDATE_TRIG", "VARCHAR2(128)", 0},
    {"UPDATE_LOG", "VARCHAR2(128)", 0},
    {"QUERY", "LONG", 0},
    {"MASTER_ROLLBACK_SEG", "VARCHAR2(128)", 0},
    {"STATUS", "VARCHAR2(7)", 81000},
    {"REFRESH_MODE", "VARCHAR2(8)", 81000},
    {"PREBUILT", "VARCHAR2(3)", 81000},
};
const ViewColumn kMviewCommentsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"MVIEW_NAME", "VARCHAR2(128)", 0},
    {"COMMENTS", "VARCHAR2(4000)", 0},
};
const ViewColumn kRefreshColumns[] = {
    {"ROWNER", "VARCHAR2(128)", 0},
    {"RNAME", "VARCHAR2(128)", 0},
    {"REFGROUP", "NUMBER", 0},
    {"IMPLICIT_DESTROY", "VARCHAR2(1)", 0},
    {"PUSH_DEFERRED_RPC", "VARCHAR2(1)", 0},
    {"REFRESH_AFTER_ERRORS", "VARCHAR2(1)", 0},
    {"ROLLBACK_SEG", "VARCHAR2(128)", 0},
    {"JOB", "NUMBER", 0},
    {"NEXT_DATE", "DATE", 0},
    {"INTERVAL", "VARCHAR2(200)", 0},
    {"BROKEN", "VARCHAR2(1)", 0},
};
// One row holds one line of a unit's source, with its newline kept, so joining the TEXT values in
// LINE order gives back the stored source.
const ViewColumn kSourceColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0}, {"NAME", "VARCHAR2(128)", 0},  {"TYPE", "VARCHAR2(12)", 0},
    {"LINE", "NUMBER", 0},         {"TEXT", "VARCHAR2(4000)", 0},
};
const ViewColumn kProceduresColumns[] = {
    {"OWNER", "VARCHAR2(128)", 90000},          {"OBJECT_NAME", "VARCHAR2(128)", 90000},
    {"PROCEDURE_NAME", "VARCHAR2(128)", 90000}, {"OBJECT_ID", "NUMBER", 110000},
    {"SUBPROGRAM_ID", "NUMBER", 110000},        {"OVERLOAD", "VARCHAR2(40)", 110000},
    {"OBJECT_TYPE", "VARCHAR2(13)", 110000},    {"AGGREGATE", "VARCHAR2(3)", 90000},
    {"PIPELINED", "VARCHAR2(3)", 90000},        {"IMPLTYPEOWNER", "VARCHAR2(128)", 90000},
    {"IMPLTYPENAME", "VARCHAR2(128)", 90000},   {"PARALLEL", "VARCHAR2(3)", 90000},
    {"INTERFACE", "VARCHAR2(3)", 90000},        {"DETERMINISTIC", "VARCHAR2(3)", 90000},
    {"AUTHID", "VARCHAR2(12)", 90000},
};
const ViewColumn kStoredSettingsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},      {"OBJECT_NAME", "VARCHAR2(128)", 0},
    {"OBJECT_ID", "NUMBER", 0},         {"OBJECT_TYPE", "VARCHAR2(12)", 0},
    {"PARAM_NAME", "VARCHAR2(128)", 0}, {"PARAM_VALUE", "VARCHAR2(4000)", 0},
};
// Shared by the subprograms of stored units and the methods of types. For a method PACKAGE_NAME
// holds the type's name, for a packaged subprogram the package's, and for a procedure or function
// that stands alone it is empty.
const ViewColumn kArgumentsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"OBJECT_NAME", "VARCHAR2(128)", 0},
    {"PACKAGE_NAME", "VARCHAR2(128)", 0},
    {"OBJECT_ID", "NUMBER", 0},
    {"OVERLOAD", "VARCHAR2(40)", 0},
    {"SUBPROGRAM_ID", "NUMBER", 100000},
    {"ARGUMENT_NAME", "VARCHAR2(128)", 0},
    {"POSITION", "NUMBER", 0},
    {"SEQUENCE", "NUMBER", 0},
    {"DATA_LEVEL", "NUMBER", 0},
    {"DATA_TYPE", "VARCHAR2(30)", 0},
    {"DEFAULT_VALUE", "LONG", 0},
    {"DEFAULT_LENGTH", "NUMBER", 0},
    {"DEFAULTED", "VARCHAR2(1)", 81000},
    {"IN_OUT", "VARCHAR2(9)", 0},
    {"DATA_LENGTH", "NUMBER", 0},
    {"DATA_PRECISION", "NUMBER", 0},
    {"DATA_SCALE", "NUMBER", 0},
    {"TYPE_OWNER", "VARCHAR2(128)", 0},
    {"TYPE_NAME", "VARCHAR2(128)", 0},
    {"TYPE_SUBNAME", "VARCHAR2(128)", 0},
    {"TYPE_LINK", "VARCHAR2(128)", 0},
    {"PLS_TYPE", "VARCHAR2(128)", 0},
};
const ViewColumn kTypesColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TYPE_NAME", "VARCHAR2(128)", 0},
    {"TYPE_OID", "RAW(16)", 0},
    {"TYPECODE", "VARCHAR2(128)", 0},
    {"ATTRIBUTES", "NUMBER", 0},
    {"METHODS", "NUMBER", 0},
    {"PREDEFINED", "VARCHAR2(3)", 0},
    {"INCOMPLETE", "VARCHAR2(3)", 0},
    {"FINAL", "VARCHAR2(3)", 90000},
    {"INSTANTIABLE", "VARCHAR2(3)", 90000},
    {"SUPERTYPE_OWNER", "VARCHAR2(128)", 90000},
    {"SUPERTYPE_NAME", "VARCHAR2(128)", 90000},
    {"LOCAL_ATTRIBUTES", "NUMBER", 90000},
    {"LOCAL_METHODS", "NUMBER", 90000},
};
const ViewColumn kTypeMethodsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TYPE_NAME", "VARCHAR2(128)", 0},
    {"METHOD_NAME", "VARCHAR2(128)", 0},
    {"METHOD_NO", "NUMBER", 0},
    {"METHOD_TYPE", "VARCHAR2(6)", 0},
    {"PARAMETERS", "NUMBER", 0},
    {"RESULTS", "NUMBER", 0},
    {"FINAL", "VARCHAR2(3)", 90000},
    {"INSTANTIABLE", "VARCHAR2(3)", 90000},
    {"OVERRIDING", "VARCHAR2(3)", 90000},
    {"INHERITED", "VARCHAR2(3)", 90000},
};
// PARAM_MODE is written "IN OUT" with a blank here, where IN_OUT in the arguments view has
// "IN/OUT". The refresh converts between the two spellings.
const ViewColumn kMethodParamsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TYPE_NAME", "VARCHAR2(128)", 0},
    {"METHOD_NAME", "VARCHAR2(128)", 0},
    {"METHOD_NO", "NUMBER", 0},
    {"PARAM_NAME", "VARCHAR2(128)", 0},
    {"PARAM_NO", "NUMBER", 0},
    {"PARAM_MODE", "VARCHAR2(6)", 0},
    {"PARAM_TYPE_MOD", "VARCHAR2(7)", 0},
    {"PARAM_TYPE_OWNER", "VARCHAR2(128)", 0},
    {"PARAM_TYPE_NAME", "VARCHAR2(128)", 0},
    {"CHARACTER_SET_NAME", "VARCHAR2(44)", 0},
};
const ViewColumn kMethodResultsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TYPE_NAME", "VARCHAR2(128)", 0},
    {"METHOD_NAME", "VARCHAR2(128)", 0},
    {"METHOD_NO", "NUMBER", 0},
    {"RESULT_TYPE_MOD", "VARCHAR2(7)", 0},
    {"RESULT_TYPE_OWNER", "VARCHAR2(128)", 0},
    {"RESULT_TYPE_NAME", "VARCHAR2(128)", 0},
    {"CHARACTER_SET_NAME", "VARCHAR2(44)", 0},
};
// There is no OWNER among these columns. createObjectDictionary adds one to the table behind the
// views and shows it in DBA_RECYCLEBIN only. CREATETIME and DROPTIME are 19 characters of text
// with a colon between date and time, a layout the refresh relies on when it cuts them apart.
const ViewColumn kRecycleBinColumns[] = {
    {"OBJECT_NAME", "VARCHAR2(128)", 0},
    {"ORIGINAL_NAME", "VARCHAR2(128)", 0},
    {"OPERATION", "VARCHAR2(9)", 0},
    {"TYPE", "VARCHAR2(25)", 0},
    {"TS_NAME", "VARCHAR2(30)", 0},
    {"CREATETIME", "VARCHAR2(19)", 0},
    {"DROPTIME", "VARCHAR2(19)", 0},
    {"DROPSCN", "NUMBER", 0},
    {"PARTITION_NAME", "VARCHAR2(128)", 0},
    {"CAN_UNDROP", "VARCHAR2(3)", 0},
    {"CAN_PURGE", "VARCHAR2(3)", 0},
    {"RELATED", "NUMBER", 0},
    {"BASE_OBJECT", "NUMBER", 0},
    {"PURGE_OBJECT", "NUMBER", 0},
    {"SPACE", "NUMBER", 0},
};

// Each value is the index of its view in kViews, so both lists have to keep the same order. An
// entry put in one place only would send rows to the wrong view. ViewCount has to stay last, as it
// sizes the array.
enum ViewIndex {
    Tables,
    AllTables,
    TabComments,
    ColComments,
    TabColumns,
    Objects,
    Views,
    Mviews,
    Source,
    Procedures,
    StoredSettings,
    Arguments,
    Types,
    RecycleBin,
    Snapshots,
    MviewComments,
    TabCols,
    MviewLogs,
    SnapshotLogs,
    MviewLogFilterCols,
    SnapshotLogFilterCols,
    Refresh,
    TypeMethods,
    MethodParams,
    MethodResults,
    TabIdentityCols,
    ViewCount
};
// SQL text put into a view as its row condition. It names OWNER and TABLE_NAME, so it fits only
// views that have both of these columns.
const char *const kSeesTable = "korvane_sees_table(OWNER, TABLE_NAME)";
const DictionaryView kViews[ViewCount] = {
    // A session sees the tables (and their columns and comments) it may read, as their constraints.
    {"TABLES", kTablesColumns, std::size(kTablesColumns), false, 0, kSeesTable},
    {"ALL_TABLES", kTablesColumns, std::size(kTablesColumns)},
    {"TAB_COMMENTS", kTabCommentsColumns, std::size(kTabCommentsColumns), false, 0, kSeesTable},
    {"COL_COMMENTS", kColCommentsColumns, std::size(kColCommentsColumns), false, 0, kSeesTable},
    {"TAB_COLUMNS", kTabColsColumns, std::size(kTabColsColumns) - 1, false, 0, kSeesTable},
    {"OBJECTS", kObjectsColumns, std::size(kObjectsColumns)},
    {"VIEWS", kViewsColumns, std::size(kViewsColumns)},
    {"MVIEWS", kMviewsColumns, std::size(kMviewsColumns)},
    // A session sees the source of the units it may run or debug.
    {"SOURCE", kSourceColumns, std::size(kSourceColumns), false, 0, "korvane_sees_unit(OWNER, NAME, TYPE)"},
    {"PROCEDURES", kProceduresColumns, std::size(kProceduresColumns)},
    {"STORED_SETTINGS", kStoredSettingsColumns, std::size(kStoredSettingsColumns)},
    {"ARGUMENTS", kArgumentsColumns, std::size(kArgumentsColumns)},
    {"TYPES", kTypesColumns, std::size(kTypesColumns)},
    {"RECYCLEBIN", kRecycleBinColumns, std::size(kRecycleBinColumns), true, 100000},
    {"SNAPSHOTS", kSnapshotsColumns, std::size(kSnapshotsColumns)},
    {"MVIEW_COMMENTS", kMviewCommentsColumns, std::size(kMviewCommentsColumns), false, 100000},
    {"TAB_COLS", kTabColsColumns, std::size(kTabColsColumns), false, 0, kSeesTable},
    {"MVIEW_LOGS", kMviewLogsColumns, std::size(kMviewLogsColumns), false, 90000},
    {"SNAPSHOT_LOGS", kMviewLogsColumns, std::size(kMviewLogsColumns)},
    {"MVIEW_LOG_FILTER_COLS", kLogFilterColumnsColumns, std::size(kLogFilterColumnsColumns), false, 90000},
    {"SNAPSHOT_LOG_FILTER_COLS", kLogFilterColumnsColumns, std::size(kLogFilterColumnsColumns)},
    {"REFRESH", kRefreshColumns, std::size(kRefreshColumns)},
    {"TYPE_METHODS", kTypeMethodsColumns, std::size(kTypeMethodsColumns)},
    {"METHOD_PARAMS", kMethodParamsColumns, std::size(kMethodParamsColumns)},
    {"METHOD_RESULTS", kMethodResultsColumns, std::size(kMethodResultsColumns)},
    {"TAB_IDENTITY_COLS", kTabIdentityColsColumns, std::size(kTabIdentityColsColumns), false, 120000},
};

// The unit kinds a CREATE or DROP statement names, with the word count of the kind.
std::string unitKind(const std::vector<Token> &t, const std::vector<size_t> &s, size_t at, size_t *words)
{
    *words = 0;
    // An index past the end gives an empty kind, so callers can pass the position after optional
    // words without checking it first.
    if (at >= s.size())
        return {};
    const std::string first = upperCase(t[s[at]].text);
    if (first != "PROCEDURE" && first != "FUNCTION" && first != "PACKAGE" && first != "TYPE")
        return {};
    *words = 1;
    // BODY counts only directly after PACKAGE or TYPE. "PACKAGE BODY P" gives "PACKAGE BODY" and
    // two words, while "PACKAGE P" gives "PACKAGE" and one. The caller adds the word count to its
    // position to reach the name.
    if ((first == "PACKAGE" || first == "TYPE") && at + 1 < s.size() && isWord(t[s[at + 1]], "BODY")) {
        *words = 2;
        return first + " BODY";
    }
    return first;
}

// [owner.]name at s[at]; answers the number of solid tokens it took (0: none).
size_t qualifiedName(const std::vector<Token> &t, const std::vector<size_t> &s, size_t at, std::string *owner,
                     std::string *name)
{
    // A token that is neither a word nor a quoted name cannot start a name, and 0 lets the caller
    // refuse the statement or pass it on.
    if (at >= s.size() || (t[s[at]].kind != Token::Word && t[s[at]].kind != Token::Quoted))
        return 0;
    if (at + 2 < s.size() && t[s[at + 1]].text == ".") {
        *owner = identifierName(t[s[at]]);
        *name = identifierName(t[s[at + 2]]);
        // HR.P takes three tokens: owner, dot and name. Without a dot *owner is left as it was,
        // which is how a caller's default schema stays in force. Callers also use the 3 to tell
        // that an owner was written.
        return 3;
    }
    *name = identifierName(t[s[at]]);
    return 1;
}

// Runs a single statement that gives no rows. Only SQLITE_DONE counts as success, so a SELECT that
// finds a row would be reported as a failure. The texts are bound to the placeholders in their
// order, and err may be null when the caller needs no message.
bool step(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts, std::string *err = nullptr)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) != SQLITE_OK) {
        if (err)
            *err = sqlite3_errmsg(sys);
        return false;
    }
    // SQLite numbers parameters from 1, the vector from 0. SQLITE_TRANSIENT makes SQLite copy the
    // text, so the bound strings need not outlive the call.
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    // The message is read before the statement is finalized, while it still belongs to the failed
    // step.
    if (!ok && err)
        *err = sqlite3_errmsg(sys);
    sqlite3_finalize(st);
    return ok;
}

// SQLite reports the rows touched by the latest INSERT, UPDATE or DELETE on the connection, so
// this has to be asked right after the statement in question, before another one writes.
int changes(sqlite3 *sys)
{
    return sqlite3_changes(sys);
}

// The type is the full kind, so "PACKAGE" and "PACKAGE BODY" of the same name are two different
// units.
bool unitExists(sqlite3 *sys, const std::string &owner, const std::string &name, const std::string &type)
{
    return exists(sys, "SELECT 1 FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
                  {owner, name, type});
}

// The source as the server keeps it: from the unit's kind word on, without trailing blanks. Comments
// before CREATE are no part of it.
std::string unitSource(const std::string &sql)
{
    // Skips blanks, line comments and block comments before CREATE, then the optional OR REPLACE
    // and EDITIONABLE words. The sixth group is the kind word, and its number is used below: a
    // group added before it would shift the place where the source starts.
    static const std::regex header(
        R"(^(\s|--[^\n]*(\n|$)|/\*[\s\S]*?\*/)*CREATE\s+(OR\s+REPLACE\s+)?((NON)?EDITIONABLE\s+)?(PROCEDURE|FUNCTION|PACKAGE|TYPE)\b)",
        std::regex::icase);
    std::smatch m;
    if (!std::regex_search(sql, m, header))
        return {};
    // "CREATE OR REPLACE PROCEDURE P IS ..." is kept from "PROCEDURE" on. unitDDL expects the
    // stored text to begin with that word.
    std::string source = sql.substr(static_cast<size_t>(m.position(6)));
    while (!source.empty() && isspace(static_cast<unsigned char>(source.back())))
        source.pop_back();
    return source;
}

// The server keeps a unit's source without the owner its CREATE statement named.
std::string withoutOwner(const std::string &source)
{
    // The first group holds the kind and the blanks after it, and only this group is written back.
    // "PROCEDURE HR.P IS" becomes "PROCEDURE P IS". A source without an owner does not match,
    // because the pattern needs the dot, and comes back unchanged.
    static const std::regex owned(
        R"(^((PROCEDURE|FUNCTION|PACKAGE(\s+BODY)?|TYPE(\s+BODY)?)\s+)("(?:[^"]|"")*"|[A-Za-z0-9_$#]+)\s*\.\s*)",
        std::regex::icase);
    return std::regex_replace(source, owned, "$1", std::regex_constants::format_first_only);
}

// The names are compared first, so the privilege is looked up only for an owner that is neither
// the user nor the schema passed in.
bool mayCreateUnitIn(sqlite3 *sys, const std::string &user, const std::string &schema,
                     const std::string &owner)
{
    return owner == user || owner == schema || hasPrivilege(sys, user, "CREATE ANY PROCEDURE");
}

// Creates a unit or replaces the one with the same owner, name and type. On a replacement only the
// source and LAST_DDL_TIME change, so CREATED keeps the time of the first CREATE and DEBUG keeps
// its setting. now is stored as text and has to be in the form "2026-01-01 00:00:00", since the
// refresh later writes into its eleventh character.
bool storeUnit(sqlite3 *sys, const std::string &owner, const std::string &name, const std::string &type,
               const std::string &source, const std::string &now)
{
    return step(
        sys,
        "INSERT INTO STORED_UNITS (OWNER, NAME, TYPE, SOURCE, CREATED, LAST_DDL_TIME) VALUES (?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (OWNER, NAME, TYPE) DO UPDATE SET SOURCE = excluded.SOURCE,"
        " LAST_DDL_TIME = excluded.LAST_DDL_TIME",
        {owner, name, type, source, now, now});
}

// One subprogram declared in a unit, with its arguments.
struct Subprogram
{
    // A result of a built-in type and one of a named type are kept apart, in returnType and
    // returnTypeName. The refresh calls a result an object when the first is empty and the second
    // is not.
    std::string kind, name, returnType, returnTypeName;
    std::vector<Argument> arguments;
    bool deterministic = false, pipelined = false;
};

// The PROCEDURE and FUNCTION declarations at the top level of a source; with firstOnly the
// unit's own header.
std::vector<Subprogram> declaredSubprograms(const std::string &source, bool firstOnly)
{
    // Spaces are dropped here, so that the next token is the next index in everything below.
    std::vector<Token> t;
    for (const Token &token : tokenize(source))
        if (token.kind != Token::Space)
            t.push_back(token);
    std::vector<Subprogram> list;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text == "(")
            ++depth;
        else if (t[i].text == ")")
            --depth;
        // Inside parentheses the words PROCEDURE and FUNCTION do not start a declaration. The last
        // test makes sure that a name follows, since the next step reads it without a further
        // check.
        if (depth != 0 || !(isWord(t[i], "PROCEDURE") || isWord(t[i], "FUNCTION")) || i + 1 >= t.size())
            continue;
        Subprogram sub;
        sub.kind = upperCase(t[i].text);
        sub.name = identifierName(t[++i]);
        size_t k = i + 1;
        if (k < t.size() && t[k].text == "(") {
            std::vector<std::vector<Token>> items(1);
            int inner = 0;
            // Splits the argument list at its outer commas. inner counts parentheses opened inside
            // the list, so the comma in a default such as NVL(1, 2) does not split the argument. A
            // closing parenthesis met while inner is 0 ends the list.
            for (++k; k < t.size(); ++k) {
                if (t[k].text == "(")
                    ++inner;
                else if (t[k].text == ")" && inner-- == 0)
                    break;
                if (t[k].text == "," && inner == 0)
                    items.emplace_back();
                else
                    items.back().push_back(t[k]);
            }
            for (const std::vector<Token> &item : items)
                if (!item.empty())
                    sub.arguments.push_back(argumentOf(item));
            ++k;
        }
        // The copy starts at the word RETURN, and typeOf is told to read from index 1, the first
        // token of the type.
        if (sub.kind == "FUNCTION" && k < t.size() && isWord(t[k], "RETURN")) {
            const std::vector<Token> rest(t.begin() + static_cast<long>(k), t.end());
            typeOf(rest, 1, &sub.returnType, &sub.returnTypeName);
        }
        // The properties stand between the arguments or the result and the semicolon, IS or AS.
        // Stopping there keeps words of the body from being taken as properties of the subprogram.
        for (size_t j = k; j < t.size() && t[j].text != ";" && !isWord(t[j], "IS") && !isWord(t[j], "AS");
             ++j) {
            sub.deterministic = sub.deterministic || isWord(t[j], "DETERMINISTIC");
            sub.pipelined = sub.pipelined || isWord(t[j], "PIPELINED");
        }
        // Moves the outer loop to the last token read, as its own step adds one. The closing
        // parenthesis of an argument list is passed over this way, together with its opening one,
        // so depth stays balanced.
        i = k > i ? k - 1 : i;
        list.push_back(sub);
        if (firstOnly)
            break;
    }
    return list;
}

// Looks for two words that follow each other with nothing but blanks or comments between them, as
// in AUTHID CURRENT_USER. Working on tokens keeps a match from being found inside a text literal.
bool hasWord(const std::string &source, const char *word, const char *next)
{
    const std::vector<Token> all = tokenize(source);
    const std::vector<size_t> s = solid(all);
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if (isWord(all[s[k]], word) && isWord(all[s[k + 1]], next))
            return true;
    return false;
}

struct Unit
{
    // The fields stand in the order of the columns that storedUnits selects, because each unit is
    // built from a plain list of values. A field added in the middle has to be added to the query
    // at the same place.
    std::string owner, name, type, source, created, lastDdl, debug;
};

// Reads the whole store into memory before the refresh starts writing rows. If the query cannot be
// prepared, the list is empty. The sort puts a package directly before its body.
std::vector<Unit> storedUnits(sqlite3 *sys)
{
    std::vector<Unit> units;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys,
                           "SELECT OWNER, NAME, TYPE, SOURCE, CREATED, LAST_DDL_TIME, DEBUG FROM STORED_UNITS"
                           " ORDER BY OWNER, NAME, TYPE",
                           -1, &st, nullptr) != SQLITE_OK)
        return units;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A null column becomes an empty text, which the refresh takes as not known; for a missing
        // CREATED or LAST_DDL_TIME it then uses a fixed date.
        const auto text = [&](int i) {
            const unsigned char *v = sqlite3_column_text(st, i);
            return v ? std::string(reinterpret_cast<const char *>(v)) : std::string();
        };
        units.push_back({text(0), text(1), text(2), text(3), text(4), text(5), text(6)});
    }
    sqlite3_finalize(st);
    return units;
}

// Gives the comments by (owner, table), then by column name. The entry with an empty column name
// is the comment of the table itself, which is what the lookups of an empty key in the refresh ask
// for.
std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> storedComments(sqlite3 *sys)
{
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> comments;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, "SELECT OWNER, TABLE_NAME, COLUMN_NAME, COMMENTS FROM STORED_COMMENTS", -1,
                           &st, nullptr) != SQLITE_OK)
        return comments;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [&](int i) {
            const unsigned char *v = sqlite3_column_text(st, i);
            return v ? std::string(reinterpret_cast<const char *>(v)) : std::string();
        };
        comments[{text(0), text(1)}][text(2)] = text(3);
    }
    sqlite3_finalize(st);
    return comments;
}

// The SELECT of a CREATE VIEW text, as ALL_VIEWS keeps it.
std::string viewQuery(const std::string &sql)
{
    static const std::regex as(R"(\bAS\s+)", std::regex::icase);
    std::smatch m;
    // Takes what follows the first word AS with a blank after it: "CREATE VIEW V AS SELECT 1 FROM
    // T" gives "SELECT 1 FROM T". A text without it is returned whole. The refresh uses this only
    // when no text was recorded for the view.
    if (!std::regex_search(sql, m, as))
        return sql;
    return sql.substr(static_cast<size_t>(m.position(0) + m.length(0)));
}

// One column of a CREATE TABLE text as the dictionary describes it.
struct TableColumn
{
    // Numbers are kept as text because the dictionary rows are text. An empty field means that the
    // server has no value there, as for the precision of a plain NUMBER.
    std::string name, type, length, precision, scale, charLength, charUsed, defaultValue;
    bool nullable = true;
};

// Bytes per character of the database character set (AL32UTF8).
const int kBytesPerChar = 4;

// A default the stand-in keeps in parentheses, as the user wrote it: the parentheses go and the
// engine's functions take the server's names again. *k moves past it.
std::string writtenDefault(const std::vector<Token> &item, size_t *k)
{
    // The engine's function names, each with its empty parentheses, and what the server's user
    // would have written.
    static const std::pair<const char *, const char *> kWritten[] = {
        {"korvane_sysdate()", "SYSDATE"},
        {"korvane_systimestamp()", "SYSTIMESTAMP"},
        {"korvane_user()", "USER"}};
    // A default whose dates the stand-in computes keeps the text as written beside it.
    if (const auto written = writtenDefaultText(item, *k + 2); written && written->second + 1 < item.size()) {
        *k = written->second + 1;
        // The recorded text is used as it stands, and *k moves to the token after it, so the
        // caller goes on behind the default.
        return written->first;
    }
    std::string text;
    int depth = 0;
    // *k starts at the word DEFAULT, so the first token read is the opening parenthesis, which
    // sets depth to 1. The loop ends at the parenthesis that brings it back to 0 and leaves *k
    // there.
    for (++*k; *k < item.size(); ++*k) {
        const Token &token = item[*k];
        depth += token.text == "(" ? 1 : token.text == ")" ? -1 : 0;
        if (depth == 0)
            break;
        // Drops only the outer parenthesis. One that belongs to the expression is read at depth 2
        // or deeper and is kept.
        if ((depth == 1 && token.text == "(" && text.empty()))
            continue;
        const bool wordy =
            token.kind == Token::Word || token.kind == Token::Quoted || token.kind == Token::Number;
        // The tokens are joined without blanks, so one is put back where two words, names or
        // numbers would otherwise run together. Next to an operator none is needed:
        // (korvane_sysdate() + 1) is first joined to "korvane_sysdate()+1" and then becomes
        // "SYSDATE+1".
        if (wordy && !text.empty() &&
            (std::isalnum(static_cast<unsigned char>(text.back())) || text.back() == '"'))
            text += ' ';
        text += token.text;
    }
    // Each search starts again from the beginning of the text. This ends because none of the
    // server's names contains the engine's text it replaces.
    for (const auto &[engine, server] : kWritten)
        for (size_t at; (at = text.find(engine)) != std::string::npos;)
            text.replace(at, std::string(engine).size(), server);
    return text;
}

// Describes the columns of a CREATE TABLE text in their order. The refresh also uses it for views,
// by building a column list in the same form. Table constraints give no column of their own, but a
// primary key among them makes the columns it names not nullable.
std::vector<TableColumn> tableColumns(const std::string &sql)
{
    static const std::set<std::string> constraintWords = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN",
                                                          "CHECK"};
    std::vector<TableColumn> columns;
    std::set<std::string> keyColumns;
    for (const std::vector<Token> &item : listItems(tokenize(sql), 0)) {
        if (item.size() >= 2 && item[0].kind == Token::Word &&
            constraintWords.count(upperCase(item[0].text))) {
            // The server makes the columns of a primary key NOT NULL.
            size_t k = 0;
            // Looks for the words PRIMARY KEY, which may follow CONSTRAINT and a name. In
            // "CONSTRAINT PK PRIMARY KEY (ID, NO)" k stops at 2, and reading starts at 4, the
            // opening parenthesis. For other constraints k ends at the last token, and adding 2
            // puts it past the end, so nothing is read.
            while (k + 1 < item.size() &&
                   !(upperCase(item[k].text) == "PRIMARY" && upperCase(item[k + 1].text) == "KEY"))
                ++k;
            for (k += 2; k < item.size() && item[k].text != ")"; ++k)
                if (item[k].kind == Token::Word || item[k].kind == Token::Quoted)
                    keyColumns.insert(identifierName(item[k]));
            continue;
        }
        if (item.size() < 2)
            continue;
        TableColumn c;
        c.name = identifierName(item[0]);
        size_t k = 1;
        // The type: its words up to a parenthesis or a column clause.
        static const std::set<std::string> clauseWords = {"DEFAULT", "NOT",    "NULL",  "CONSTRAINT",
                                                          "PRIMARY", "UNIQUE", "CHECK", "REFERENCES"};
        // A type may have several words, which are joined with one blank and in upper case:
        // "timestamp with time zone" becomes "TIMESTAMP WITH TIME ZONE". A parenthesis is not a
        // word and so ends the type as well.
        while (k < item.size() && item[k].kind == Token::Word && !clauseWords.count(upperCase(item[k].text)))
            c.type += (c.type.empty() ? "" : " ") + upperCase(item[k++].text);
        std::vector<std::string> sizes;
        std::string unit;
        if (k < item.size() && item[k].text == "(") {
            // Numbers are collected in order, as size, or precision and scale. A word among them,
            // such as CHAR or BYTE, is the unit of the length.
            for (++k; k < item.size() && item[k].text != ")"; ++k) {
                if (item[k].kind == Token::Number)
                    sizes.push_back(item[k].text);
                else if (item[k].kind == Token::Word)
                    unit = upperCase(item[k].text);
            }
            ++k;
        }
        const std::string &t = c.type;
        const bool character =
            t == "VARCHAR2" || t == "VARCHAR" || t == "CHAR" || t == "NCHAR" || t == "NVARCHAR2";
        if (character) {
            // A character type written without a length holds one character or byte, as CHAR does.
            const std::string n = sizes.empty() ? "1" : sizes[0];
            const bool national = t[0] == 'N';
            c.type = t == "VARCHAR" ? "VARCHAR2" : t;
            c.charLength = n;
            // The schema keeps "VARCHAR2(n CHAR)" as "VARCHAR2(n,1)".
            const bool characters = unit == "CHAR" || (sizes.size() > 1 && sizes[1] == "1");
            c.charUsed = national || characters ? "C" : "B";
            // The length is in bytes. VARCHAR2(10) gives 10, VARCHAR2(10 CHAR) gives 10 * 4 = 40,
            // and NVARCHAR2(10) gives 10 * 2 = 20. charLength stays 10 in each case.
            c.length = std::to_string(std::stoi(n) * (national ? 2 : c.charUsed == "C" ? kBytesPerChar : 1));
        } else if (t == "NUMBER" || t == "NUMERIC" || t == "DECIMAL" || t == "INTEGER" || t == "INT") {
            c.type = "NUMBER";
            c.length = "22";
            c.precision = sizes.empty() ? (t == "NUMBER" ? "" : "38") : sizes[0];
            // NUMBER(10,2) has the scale 2, and NUMBER(10) has 0 because a precision alone means
            // whole numbers. A plain NUMBER has no scale at all, which is not the same as 0.
            c.scale = sizes.size() > 1 ? sizes[1] : sizes.empty() && t == "NUMBER" ? "" : "0";
            c.charLength = "0";
        } else if (t == "DATE") {
            c.length = "7";
            c.charLength = "0";
        } else if (t == "INTERVAL DAY_TO_SECOND" || t == "INTERVAL YEAR_TO_MONTH") {
            // Taken before the type is rewritten, because t is a reference to c.type and would no
            // longer match afterwards, when the length is chosen.
            const bool day = t == "INTERVAL DAY_TO_SECOND";
            c.precision = sizes.empty() ? "2" : sizes[0];
            c.scale = day ? (sizes.size() > 1 ? sizes[1] : "6") : "0";
            // The schema's own name for the type is replaced by the server's, with the digits
            // filled in: an INTERVAL DAY_TO_SECOND without sizes is shown as "INTERVAL DAY(2) TO
            // SECOND(6)".
            c.type = day ? "INTERVAL DAY(" + c.precision + ") TO SECOND(" + c.scale + ")"
                         : "INTERVAL YEAR(" + c.precision + ") TO MONTH";
            c.length = day ? "11" : "5";
            c.charLength = "0";
        } else if (t.rfind("TIMESTAMP", 0) == 0) {
            c.length = "11";
            c.scale = sizes.empty() ? "6" : sizes[0];
            // What follows the nine letters of TIMESTAMP is kept, so "TIMESTAMP WITH TIME ZONE"
            // becomes "TIMESTAMP(6) WITH TIME ZONE". Six digits are the default when no size is
            // written.
            c.type = "TIMESTAMP(" + c.scale + ")" + t.substr(9);
            c.charLength = "0";
        } else {
            // Large objects are given a length of 4000. Another type shows its first size, so
            // RAW(16) has 16, and a type without a size, such as one the schema declared, has 0.
            c.length = t == "CLOB" || t == "BLOB" || t == "NCLOB" ? "4000" : sizes.empty() ? "0" : sizes[0];
            c.charLength = "0";
        }
        // Reads the column's clauses in whatever order they were written. A default in parentheses
        // goes to writtenDefault, which moves k past it so that its words are not read as clauses;
        // without parentheses the default is the one token after the word.
        for (; k < item.size(); ++k) {
            const std::string word = item[k].kind == Token::Word ? upperCase(item[k].text) : std::string();
            if (word == "NOT" && k + 1 < item.size() && upperCase(item[k + 1].text) == "NULL")
                c.nullable = false;
            else if (word == "PRIMARY")
                c.nullable = false;
            else if (word == "DEFAULT" && k + 1 < item.size() && item[k + 1].text == "(")
                c.defaultValue = writtenDefault(item, &k);
            else if (word == "DEFAULT" && k + 1 < item.size())
                c.defaultValue = item[++k].text;
        }
        columns.push_back(c);
    }
    // Done after the loop because a PRIMARY KEY constraint usually stands behind the columns it
    // names.
    for (TableColumn &c : columns)
        c.nullable = c.nullable && !keyColumns.count(c.name);
    return columns;
}

// The values a plain heap table shows when nothing else was recorded. Callers lay their own
// settings over this row, so it has to be made before applyTableSettings runs. Columns without a
// value here, such as NUM_ROWS, are left out.
DictionaryRow tableRow(const std::string &owner, const std::string &name, int version)
{
    return {{"OWNER", owner},
            {"TABLE_NAME", name},
            {"TABLESPACE_NAME", "USERS"},
            {"PCT_FREE", "10"},
            {"PCT_USED", "40"},
            {"INI_TRANS", "1"},
            {"MAX_TRANS", "255"},
            {"INITIAL_EXTENT", "65536"},
            {"NEXT_EXTENT", "1048576"},
            {"MIN_EXTENTS", "1"},
            {"MAX_EXTENTS", "2147483645"},
            {"FREELISTS", "1"},
            {"FREELIST_GROUPS", "1"},
            {"LOGGING", "YES"},
            {"BACKED_UP", "N"},
            {"DEGREE", padded("1")},
            {"INSTANCES", padded("1")},
            {"CACHE", "    N"},
            {"TABLE_LOCK", "ENABLED"},
            {"PARTITIONED", "NO"},
            {"TEMPORARY", "N"},
            {"SECONDARY", "N"},
            {"NESTED", "NO"},
            {"BUFFER_POOL", "DEFAULT"},
            {"ROW_MOVEMENT", "DISABLED"},
            {"GLOBAL_STATS", "NO"},
            {"USER_STATS", "NO"},
            {"SKIP_CORRUPT", "DISABLED"},
            {"MONITORING", version >= 100000 ? "YES" : "NO"},
            {"DEPENDENCIES", "DISABLED"},
            {"COMPRESSION", "DISABLED"},
            {"DROPPED", "NO"},
            {"STATUS", "VALID"}};
}

} // namespace

// Makes the stores and the views for one release, and stops at the first statement that fails with
// its message in err. It creates no rows for the views; refreshObjectDictionary does that.
bool createObjectDictionary(sqlite3 *sys, int version, std::string *err)
{
    // The unit and comment stores are created only when they are missing, so their rows survive
    // another call. The recycle bin's table and views are dropped and made anew, so what the bin
    // held is gone after this call.
    if (!runSql(sys, kStores, err) ||
        !runSql(sys,
                "DROP VIEW IF EXISTS RECYCLEBIN; DROP VIEW IF EXISTS USER_RECYCLEBIN; DROP VIEW IF EXISTS "
                "DBA_RECYCLEBIN; DROP TABLE IF EXISTS RECYCLEBIN_ALL",
                err))
        return false;
    // The recycle bin is left out because its views are not of the usual kind and are made by hand
    // below. It is recognised by its address in kViews.
    for (const DictionaryView &view : kViews)
        if (&view != &kViews[RecycleBin] && !createDictionaryView(sys, view, version, err))
            return false;
    // The bins of every user in one store (RecycleBin.h); RECYCLEBIN and USER_RECYCLEBIN show the
    // session user's, DBA_RECYCLEBIN every owner's. The store is made whole at once: adding its owner
    // and renaming it afterwards made the database read every view's definition again, twice (a fifth
    // of the server's start).
    if (viewExists(kViews[RecycleBin], version)) {
        // The column names without their types, for the SELECT lists of the bin's views. Naming
        // them keeps the added OWNER column out of RECYCLEBIN, where SELECT * would show it.
        std::string columns;
        for (const ViewColumn &column : kRecycleBinColumns)
            columns += std::string(columns.empty() ? "" : ", ") + column.name;
        // USER_RECYCLEBIN reads from RECYCLEBIN, which has to be created before it and carries the
        // condition on the session's user for both.
        return runSql(sys,
                      "CREATE TABLE RECYCLEBIN_ALL (" + dictionaryColumns(kViews[RecycleBin], version) +
                          ", OWNER VARCHAR2(128)); CREATE VIEW RECYCLEBIN AS SELECT " + columns +
                          " FROM RECYCLEBIN_ALL WHERE OWNER = korvane_user();" +
                          " CREATE VIEW USER_RECYCLEBIN AS SELECT * FROM RECYCLEBIN;" +
                          " CREATE VIEW DBA_RECYCLEBIN AS SELECT OWNER, " + columns + " FROM RECYCLEBIN_ALL",
                      err);
    }
    return true;
}

// Empties the dictionary tables and fills them again from the current state. The work runs in one
// transaction, so a failure leaves the rows of the last good refresh in place. The index views
// have to be refreshed before this is called, because the list of indexes is read from
// ALL_INDEXES.
bool refreshObjectDictionary(sqlite3 *sys, const std::vector<SchemaCatalog> &catalogs, int version,
                             std::string *err)
{
    const DictionaryStatementScope statements(sys);
    // SQLite does not nest transactions with BEGIN, so the connection must not have one open when
    // this is called.
    if (!runSql(sys, "BEGIN", err))
        return false;
    bool ok = true;
    // Views the release does not have are passed over, as they have no table. The recycle bin is
    // marked plain and keeps its rows, because they are the only record of what was dropped and
    // could not be built again.
    for (const DictionaryView &view : kViews)
        if (viewExists(view, version) && !view.plain)
            ok = ok && runSql(sys, "DELETE FROM " + view.table(), err);
    // ok stays false after the first failure, so later inserts do nothing and err keeps the
    // message that matters. A row for a view that the release lacks is skipped and counts as done,
    // which lets the code below insert without asking for the version.
    const auto insert = [&](ViewIndex view, const DictionaryRow &row) {
        ok = ok && (!viewExists(kViews[view], version) ||
                    insertDictionaryRow(sys, kViews[view], version, row, err));
    };
    // The source of each type is set aside by owner and name, because the types are listed from
    // the type catalog further down, which does not give the method count used there.
    const std::vector<Unit> units = storedUnits(sys);
    std::map<std::pair<std::string, std::string>, std::string> typeSources;
    for (const Unit &unit : units)
        if (unit.type == "TYPE")
            typeSources[{unit.owner, unit.name}] = unit.source;
    const auto comments = storedComments(sys);
    const std::string created = "2026-01-01 00:00:00";
    // The first object gets 70001 and the following ones count up in the order of this function.
    // The numbers are given out anew on every refresh, so an object's number may change when
    // others are created or dropped.
    int objectId = 70000;
    const auto invalid = invalidViews(sys);
    // A global temporary table is listed as one, with how long its rows last.
    std::map<std::pair<std::string, std::string>, std::string> temporary;
    // Collected before the object lambda is used, since it looks here to mark a table as
    // temporary. The duration goes into the row in the tables view.
    for (const SchemaCatalog &catalog : catalogs)
        for (const std::string &name : temporaryTablesOf(sys, catalog.schema))
            temporary[{catalog.schema, name}] = temporaryTableDuration(sys, catalog.schema, name);
    // Adds one row to the objects view and returns the number it gave out, which callers put into
    // their own rows so that the views can be joined on OBJECT_ID. Empty dates are replaced by the
    // fixed creation date.
    const auto object = [&](const std::string &owner, const std::string &name, const std::string &type,
                            const std::string &createdAt, const std::string &lastDdl, bool generated) {
        const std::string id = std::to_string(++objectId);
        std::string stamp = lastDdl.empty() ? created : lastDdl;
        // TIMESTAMP has a colon between date and time: "2026-01-01 00:00:00" becomes
        // "2026-01-01:00:00:00".
        stamp[10] = ':';
        // Only tables and indexes have storage of their own here, so for other kinds
        // DATA_OBJECT_ID stays empty.
        const bool segment = type == "TABLE" || type == "INDEX";
        insert(Objects, {{"OWNER", owner},
                         {"OBJECT_NAME", name},
                         {"OBJECT_ID", id},
                         {"DATA_OBJECT_ID", segment ? id : std::string()},
                         {"OBJECT_TYPE", type},
                         {"CREATED", createdAt.empty() ? created : createdAt},
                         {"LAST_DDL_TIME", lastDdl.empty() ? created : lastDdl},
                         {"TIMESTAMP", stamp},
                         {"STATUS", type == "VIEW" && invalid.count({owner, name}) ? "INVALID" : "VALID"},
                         {"TEMPORARY", type == "TABLE" && temporary.count({owner, name}) ? "Y" : "N"},
                         {"GENERATED", generated ? "Y" : "N"},
                         {"SECONDARY", "N"},
                         {"NAMESPACE", type == "INDEX"                          ? "4"
                                       : type.find("BODY") != std::string::npos ? "2"
                                                                                : "1"}});
        return id;
    };
    // The columns of a table or view, each with its comment row.
    const auto insertColumns = [&](const std::string &owner, const std::string &table,
                                   const std::vector<TableColumn> &columns) {
        // The comments of the whole table or view are looked up once; each column then looks for
        // its own name among them.
        const auto found = comments.find({owner, table});
        // A column of a type the schema declared names the type's owner.
        std::set<std::string> declaredTypes;
        for (const TypeSummary &type : schemaTypes(owner))
            declaredTypes.insert(type.name);
        // Identity columns are recorded apart from the table's text, so they are found by name and
        // not by a clause in it.
        const std::map<std::string, IdentityRecord> identities = identityColumnsOf(sys, owner, table);
        int columnId = 0;
        // COLUMN_ID is the position in the column list, counted from 1, so the order that
        // tableColumns returns is the order the session sees.
        for (const TableColumn &c : columns) {
            const auto identity = identities.find(c.name);
            DictionaryRow column = {{"OWNER", owner},
                                    {"TABLE_NAME", table},
                                    {"COLUMN_NAME", c.name},
                                    {"DATA_TYPE", c.type},
                                    {"DATA_TYPE_OWNER", declaredTypes.count(c.type) ? owner : std::string()},
                                    {"DATA_LENGTH", c.length},
                                    {"DATA_PRECISION", c.precision},
                                    {"DATA_SCALE", c.scale},
                                    {"NULLABLE", c.nullable ? "Y" : "N"},
                                    {"COLUMN_ID", std::to_string(++columnId)},
                                    {"DATA_DEFAULT", c.defaultValue},
                                    {"CHAR_LENGTH", c.charLength},
                                    {"CHAR_USED", c.charUsed},
                                    {"DEFAULT_ON_NULL", "NO"},
                                    {"IDENTITY_COLUMN", "NO"}};
            // An identity column overrides three of the values set above, so this has to come
            // after the row is built and before it is inserted. The sequence is written with its
            // owner, as in "HR"."SEQ".nextval.
            if (identity != identities.end()) {
                // The default the server gives it reads the column's own sequence.
                column["DATA_DEFAULT"] = "\"" + owner + "\".\"" + identity->second.sequence + "\".nextval";
                column["DEFAULT_ON_NULL"] = identity->second.onNull ? "YES" : "NO";
                column["IDENTITY_COLUMN"] = "YES";
                insert(TabIdentityCols, {{"OWNER", owner},
                                         {"TABLE_NAME", table},
                                         {"COLUMN_NAME", c.name},
                                         {"GENERATION_TYPE", identity->second.generation},
                                         {"SEQUENCE_NAME", identity->second.sequence},
                                         {"IDENTITY_OPTIONS", identity->second.options}});
            }
            // Inserted before the qualified name is added, because that column belongs to TAB_COLS
            // and is left out of TAB_COLUMNS.
            insert(TabColumns, column);
            // The stand-in has no object columns, so the qualified name is the column's own.
            column["QUALIFIED_COL_NAME"] = c.name;
            insert(TabCols, column);
            // Every column has its row, with or without a comment.
            DictionaryRow comment = {{"OWNER", owner}, {"TABLE_NAME", table}, {"COLUMN_NAME", c.name}};
            if (found != comments.end() && found->second.count(c.name))
                comment["COMMENTS"] = found->second.at(c.name);
            insert(ColComments, comment);
        }
    };
    // A type's methods, their parameters and results, and their arguments as a package's units'.
    const auto insertTypeMethods = [&](const std::string &owner, const std::string &type,
                                       const std::string &source) {
        const std::vector<TypeMethod> methods = declaredTypeMethods(source);
        // The names are counted before the rows are written, because the first of two methods with
        // one name already needs its overload number. If GET is declared twice, its rows get "1"
        // and "2"; a method declared once has an empty overload.
        std::map<std::string, int> declared, seen;
        for (const TypeMethod &m : methods)
            ++declared[m.name];
        int number = 0;
        for (const TypeMethod &m : methods) {
            const std::string no = std::to_string(++number);
            const bool function = m.kind == "FUNCTION";
            const bool constructor = m.form == "CONSTRUCTOR";
            insert(TypeMethods, {{"OWNER", owner},
                                 {"TYPE_NAME", type},
                                 {"METHOD_NAME", m.name},
                                 {"METHOD_NO", no},
                                 {"METHOD_TYPE", m.methodType},
                                 {"PARAMETERS", std::to_string(m.arguments.size() + (m.hasSelf() ? 1 : 0))},
                                 {"RESULTS", function ? "1" : "0"},
                                 {"FINAL", m.final ? "YES" : "NO"},
                                 {"INSTANTIABLE", m.instantiable ? "YES" : "NO"},
                                 {"OVERRIDING", "NO"},
                                 {"INHERITED", "NO"}});
            const std::string overload =
                declared[m.name] > 1 ? std::to_string(++seen[m.name]) : std::string();
            // SELF is IN for a member function, IN OUT for a member procedure and a constructor.
            const std::string selfMode = function && !constructor ? "IN" : "IN OUT";
            // Writes one parameter. A type without a built-in name but with a type name is taken
            // as an object type of the same owner; a built-in type is shown without an owner.
            const auto parameter = [&](const std::string &name, int position, const std::string &mode,
                                       const std::string &pls, const std::string &typeName) {
                const bool object = pls.empty() && !typeName.empty();
                insert(MethodParams, {{"OWNER", owner},
                                      {"TYPE_NAME", type},
                                      {"METHOD_NAME", m.name},
                                      {"METHOD_NO", no},
                                      {"PARAM_NAME", name},
                                      {"PARAM_NO", std::to_string(position)},
                                      {"PARAM_MODE", mode == "IN/OUT" ? "IN OUT" : mode},
                                      {"PARAM_TYPE_OWNER", object ? owner : std::string()},
                                      {"PARAM_TYPE_NAME", object ? typeName : pls}});
            };
            // Writes the same parameter into the arguments view, as if the type were a package. A
            // function's result has position 0 and sequence 1, so its first parameter has position
            // 1 and sequence 2. In a procedure position and sequence are equal.
            const auto argument = [&](const std::string &name, int position, const std::string &mode,
                                      const std::string &pls, const std::string &typeName) {
                const bool object = pls.empty() && !typeName.empty();
                insert(Arguments, {{"OWNER", owner},
                                   {"OBJECT_NAME", m.name},
                                   {"PACKAGE_NAME", type},
                                   {"OVERLOAD", overload},
                                   {"SUBPROGRAM_ID", no},
                                   {"ARGUMENT_NAME", name},
                                   {"POSITION", std::to_string(position)},
                                   {"SEQUENCE", std::to_string(position + (function ? 1 : 0))},
                                   {"DATA_LEVEL", "0"},
                                   {"DATA_TYPE", object ? std::string("OBJECT") : pls},
                                   {"DEFAULTED", "N"},
                                   {"IN_OUT", mode == "IN OUT" ? "IN/OUT" : mode},
                                   {"TYPE_OWNER", object ? owner : std::string()},
                                   {"TYPE_NAME", typeName},
                                   {"PLS_TYPE", pls}});
            };
            // Only functions have a result row. A constructor returns the type it belongs to,
            // whatever its declaration says, so the type's own name is used there.
            if (function) {
                const std::string resultType = constructor ? type : m.returnTypeName;
                const std::string resultPls = constructor ? std::string() : m.returnPls;
                insert(MethodResults, {{"OWNER", owner},
                                       {"TYPE_NAME", type},
                                       {"METHOD_NAME", m.name},
                                       {"METHOD_NO", no},
                                       {"RESULT_TYPE_OWNER", resultType.empty() ? std::string() : owner},
                                       {"RESULT_TYPE_NAME", resultType.empty() ? resultPls : resultType}});
                argument({}, 0, "OUT", resultPls, resultType);
            }
            // SELF takes position 1 when the method has it, and the declared parameters follow
            // from 2. The same count shows afterwards whether there were any parameters at all.
            int position = 0;
            if (m.hasSelf()) {
                parameter("SELF", ++position, selfMode, {}, type);
                argument("SELF", position, selfMode, {}, type);
            }
            for (const Argument &a : m.arguments) {
                parameter(a.name, ++position, a.mode, a.plsType, a.typeName);
                argument(a.name, position, a.mode, a.plsType, a.typeName);
            }
            // A procedure without arguments has one row without a name or a type.
            if (!function && position == 0)
                argument({}, 1, "IN", {}, {});
        }
    };
    for (const SchemaCatalog &catalog : catalogs) {
        const std::string &owner = catalog.schema;
        for (const SchemaCatalog::Object &table : catalog.tables) {
            // The object is listed first because its number becomes part of the names of the
            // overflow and mapping tables below.
            const std::string id = object(owner, table.name, "TABLE", {}, {}, false);
            DictionaryRow row = tableRow(owner, table.name, version);
            // Puts the recorded settings over the defaults of tableRow. The organization, overflow
            // and mapping values read below are expected in the row after this call.
            applyTableSettings(sys, &row);
            if (const auto found = temporary.find({owner, table.name}); found != temporary.end()) {
                row["TEMPORARY"] = "Y";
                row["DURATION"] = found->second;
            }
            // An external table has no segment; an index-organized one keeps its rows in its key's
            // index and, with an overflow segment or a mapping table, in tables of the server's own.
            const std::string organization = row["ORGANIZATION"];
            // An empty organization means an ordinary table, which keeps the storage values it
            // has. For the others they are cleared, since the table itself has no segment to
            // describe.
            if (!organization.empty()) {
                for (const char *column :
                     {"TABLESPACE_NAME", "PCT_FREE", "PCT_USED", "INI_TRANS", "MAX_TRANS", "INITIAL_EXTENT",
                      "NEXT_EXTENT", "MIN_EXTENTS", "MAX_EXTENTS", "PCT_INCREASE", "FREELISTS",
                      "FREELIST_GROUPS", "LOGGING", "BUFFER_POOL"})
                    row[column] = "";
                if (organization == "INDEX")
                    row["IOT_TYPE"] = "IOT";
                // Lists a table that the server would have made for an index-organized one. With
                // the object number 70001 the overflow table is named SYS_IOT_OVER_70001, and
                // IOT_NAME leads back to the user's table. These rows go to the table views only
                // and get no row in the objects view.
                const auto segmentRow = [&](const char *prefix, const char *type) {
                    DictionaryRow part = tableRow(owner, std::string(prefix) + id, version);
                    // The settings recorded with the prefix OVERFLOW. describe the overflow
                    // segment, so a mapping table keeps the defaults.
                    for (const auto &[column, value] :
                         prefixedTableSettings(sys, owner, table.name, "OVERFLOW."))
                        if (std::string(type) == "IOT_OVERFLOW")
                            part[column] = value;
                    part["IOT_NAME"] = table.name;
                    part["IOT_TYPE"] = type;
                    insert(Tables, part);
                    insert(AllTables, part);
                };
                if (organization == "INDEX" && row["OVERFLOW"] == "YES")
                    segmentRow("SYS_IOT_OVER_", "IOT_OVERFLOW");
                if (organization == "INDEX" && row["MAPPING"] == "YES")
                    segmentRow("SYS_IOT_MAP_", "IOT_MAPPING");
            }
            insert(Tables, row);
            insert(AllTables, row);
            const auto found = comments.find({owner, table.name});
            // Each table has its row, and COMMENTS is filled only when a comment on the table
            // itself was stored.
            DictionaryRow comment = {{"OWNER", owner}, {"TABLE_NAME", table.name}, {"TABLE_TYPE", "TABLE"}};
            if (found != comments.end() && found->second.count(""))
                comment["COMMENTS"] = found->second.at("");
            insert(TabComments, comment);
            insertColumns(owner, table.name, tableColumns(table.sql));
        }
        // The keys' indexes too: every index the index views (refreshed first) list.
        for (const std::string &index :
             query(sys, "SELECT GENERATED || INDEX_NAME FROM ALL_INDEXES WHERE OWNER = ? ORDER BY INDEX_NAME",
                   {owner}))
            object(owner, index.substr(1), "INDEX", {}, {}, index[0] == 'Y');
        const auto restrictions = viewRestrictions(sys);
        const auto texts = viewTexts(sys);
        for (const SchemaCatalog::Object &view : catalog.views) {
            object(owner, view.name, "VIEW", {}, {}, false);
            const auto written = texts.find({owner, view.name});
            // The text recorded when the view was created is preferred. The definition in the
            // catalog is only a substitute, from which the query has to be cut out.
            const std::string text = written != texts.end() ? written->second : viewQuery(view.sql);
            const auto restriction = restrictions.find({owner, view.name});
            // The restriction type O marks a view as read only; a view with another restriction,
            // or with none, is shown as N.
            const bool readOnly = restriction != restrictions.end() && restriction->second.type == 'O';
            insert(Views, {{"OWNER", owner},
                           {"VIEW_NAME", view.name},
                           {"TEXT_LENGTH", std::to_string(text.size())},
                           {"TEXT", text},
                           {"READ_ONLY", readOnly ? "Y" : "N"},
                           {"EDITIONING_VIEW", "N"}});
            DictionaryRow comment = {{"OWNER", owner}, {"TABLE_NAME", view.name}, {"TABLE_TYPE", "VIEW"}};
            const auto found = comments.find({owner, view.name});
            if (found != comments.end() && found->second.count(""))
                comment["COMMENTS"] = found->second.at("");
            insert(TabComments, comment);
            // The types the database derives for the view's columns, read as a table's would be; an
            // expression without one is text.
            std::string definition = "(";
            // Builds a column list such as ("ID" NUMBER, "LABEL" VARCHAR2(4000)), so that lengths
            // and precisions come out by the same rules as for a table. The definition is longer
            // than 1 as soon as a column follows the opening parenthesis, which decides about the
            // comma.
            for (const auto &[name, type] : view.columns)
                definition += (definition.size() > 1 ? ", " : "") + quotedIdentifier(name) + " " +
                              (type.empty() ? std::string("VARCHAR2(4000)") : type);
            insertColumns(owner, view.name, tableColumns(definition + ")"));
        }
        for (const TypeSummary &type : schemaTypes(owner)) {
            // The type is listed as an object here and not with the stored units, so that it
            // appears once even though its source is stored there too.
            object(owner, type.name, "TYPE", {}, {}, false);
            const auto declared = typeSources.find({owner, type.name});
            // Methods are counted in the stored source. A collection has none, and a type whose
            // source was not stored is shown with 0.
            const std::string methods = std::to_string(declared == typeSources.end() || type.collection
                                                           ? 0
                                                           : declaredTypeMethods(declared->second).size());
            insert(Types, {{"OWNER", owner},
                           {"TYPE_NAME", type.name},
                           {"TYPECODE", type.collection ? "COLLECTION" : "OBJECT"},
                           {"ATTRIBUTES", std::to_string(type.attributes)},
                           {"METHODS", methods},
                           {"PREDEFINED", "NO"},
                           {"INCOMPLETE", "NO"},
                           {"FINAL", "YES"},
                           {"INSTANTIABLE", "YES"},
                           {"LOCAL_ATTRIBUTES", type.collection ? "" : std::to_string(type.attributes)},
                           {"LOCAL_METHODS", type.collection ? "" : methods}});
        }
    }
    // Materialized view logs on the tables there are, each with its log table.
    std::set<std::pair<std::string, std::string>> tables;
    // Used below to leave out logs and materialized views whose table is no longer there, as their
    // records can outlast it.
    for (const SchemaCatalog &catalog : catalogs)
        for (const SchemaCatalog::Object &table : catalog.tables)
            tables.emplace(catalog.schema, table.name);
    sqlite3_stmt *logs = nullptr;
    if (sqlite3_prepare_v2(
            sys,
            "SELECT LOG_OWNER, MASTER, LOG_TABLE, ROWIDS, PRIMARY_KEY, OBJECT_ID, FILTER_COLUMNS,"
            " SEQUENCE, INCLUDE_NEW_VALUES FROM STORED_MVIEW_LOGS ORDER BY 1, 2",
            -1, &logs, nullptr) == SQLITE_OK) {
        // The rows are read to the end and the query is finalized before the loop below writes
        // anything.
        std::vector<DictionaryRow> rows;
        while (sqlite3_step(logs) == SQLITE_ROW) {
            DictionaryRow row;
            // The names of the selected columns become the keys of the row, so the query has to
            // use the names of the view's columns. Null values are left out of the row.
            for (int i = 0; i < sqlite3_column_count(logs); ++i)
                if (const unsigned char *v = sqlite3_column_text(logs, i))
                    row[sqlite3_column_name(logs, i)] = reinterpret_cast<const char *>(v);
            rows.push_back(row);
        }
        sqlite3_finalize(logs);
        // A log appears under both the materialized view name and the snapshot name. Its log table
        // is also listed as an object and as a table, since it is not among the tables of the
        // catalog.
        for (DictionaryRow &row : rows) {
            const std::string owner = row["LOG_OWNER"], master = row["MASTER"];
            if (!tables.count({owner, master}))
                continue;
            insert(MviewLogs, row);
            insert(SnapshotLogs, row);
            object(owner, row["LOG_TABLE"], "TABLE", {}, {}, false);
            DictionaryRow logTable = tableRow(owner, row["LOG_TABLE"], version);
            applyTableSettings(sys, &logTable);
            insert(Tables, logTable);
            insert(AllTables, logTable);
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(
                    sys,
                    "SELECT COLUMN_NAME FROM STORED_MVIEW_LOG_COLUMNS WHERE OWNER = ? AND NAME = ?"
                    " ORDER BY POSITION",
                    -1, &st, nullptr) == SQLITE_OK) {
                // The filter columns are looked up by the owner and the master table, not by the
                // name of the log table.
                sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, master.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const DictionaryRow column = {
                        {"OWNER", owner},
                        {"NAME", master},
                        {"COLUMN_NAME", reinterpret_cast<const char *>(sqlite3_column_text(st, 0))}};
                    insert(MviewLogFilterCols, column);
                    insert(SnapshotLogFilterCols, column);
                }
            }
            // Finalizing a null statement does nothing in SQLite, so this line is also right when
            // the query could not be prepared.
            sqlite3_finalize(st);
        }
    }
    // Materialized views whose container is there, with its comment.
    for (const MaterializedViewRows &view : materializedViewRows(sys)) {
        // A materialized view keeps its rows in a table of the same name, so the set of tables
        // tells whether it still exists. Its comment is the one stored for that table.
        const std::string &owner = view.mview.at("OWNER"), &name = view.mview.at("MVIEW_NAME");
        if (!tables.count({owner, name}))
            continue;
        insert(Mviews, view.mview);
        insert(Snapshots, view.snapshot);
        const auto found = comments.find({owner, name});
        insert(MviewComments,
               {{"OWNER", owner},
                {"MVIEW_NAME", name},
                {"COMMENTS",
                 found != comments.end() && found->second.count("") ? found->second.at("") : std::string()}});
        // An empty row means that there is nothing to show in the refresh view for this
        // materialized view.
        if (!view.refresh.empty())
            insert(Refresh, view.refresh);
    }
    for (const Unit &unit : units) {
        // A type's declaration (CREATE TYPE without BODY) is listed with the type catalog's types.
        const std::string id =
            unit.type == "TYPE" ? std::string()
                                : object(unit.owner, unit.name, unit.type, unit.created, unit.lastDdl, false);
        // Lines are counted from 1 for each unit.
        size_t line = 0;
        for (size_t from = 0; from < unit.source.size();) {
            size_t end = unit.source.find('\n', from);
            end = end == std::string::npos ? unit.source.size() : end + 1;
            insert(Source, {{"OWNER", unit.owner},
                            {"NAME", unit.name},
                            {"TYPE", unit.type},
                            {"LINE", std::to_string(++line)},
                            {"TEXT", unit.source.substr(from, end - from)}});
            from = end;
        }
        // The setting comes from the last ALTER ... COMPILE. A type has an empty object number
        // here, because its number was given out with the type catalog's types.
        insert(StoredSettings, {{"OWNER", unit.owner},
                                {"OBJECT_NAME", unit.name},
                                {"OBJECT_ID", id},
                                {"OBJECT_TYPE", unit.type},
                                {"PARAM_NAME", "plsql_debug"},
                                {"PARAM_VALUE", unit.debug}});
        if (unit.type == "TYPE") {
            insertTypeMethods(unit.owner, unit.name, unit.source);
            continue;
        }
        // Bodies stop here: their source and setting are listed, but the subprograms they contain
        // are described by the declaration.
        if (unit.type != "PROCEDURE" && unit.type != "FUNCTION" && unit.type != "PACKAGE")
            continue;
        const bool standAlone = unit.type != "PACKAGE";
        const std::string authid =
            hasWord(unit.source, "AUTHID", "CURRENT_USER") ? "CURRENT_USER" : "DEFINER";
        // For a procedure or function only its own header is read, so that subprograms declared
        // inside it are not listed. For a package all its top-level declarations are wanted.
        const std::vector<Subprogram> subs = declaredSubprograms(unit.source, standAlone);
        // Writes one row of the procedures view. sub may be null, as for a package's own row, and
        // then the unit is shown as neither pipelined nor deterministic.
        const auto procedureRow = [&](const std::string &name, const std::string &subprogram,
                                      const std::string &overload, const Subprogram *sub) {
            insert(Procedures, {{"OWNER", unit.owner},
                                {"OBJECT_NAME", unit.name},
                                {"PROCEDURE_NAME", name},
                                {"OBJECT_ID", id},
                                {"SUBPROGRAM_ID", subprogram},
                                {"OVERLOAD", overload},
                                {"OBJECT_TYPE", unit.type},
                                {"AGGREGATE", "NO"},
                                {"PIPELINED", sub && sub->pipelined ? "YES" : "NO"},
                                {"PARALLEL", "NO"},
                                {"INTERFACE", "NO"},
                                {"DETERMINISTIC", sub && sub->deterministic ? "YES" : "NO"},
                                {"AUTHID", authid}});
        };
        // The unit's own row carries no subprogram name.
        procedureRow({}, standAlone ? "1" : "0", {}, standAlone && !subs.empty() ? &subs[0] : nullptr);
        // As with type methods, the names are counted first. A package that declares GET, GET and
        // PUT has the subprograms 1, 2 and 3, where the two GET rows have the overloads "1" and
        // "2" and PUT has none.
        std::map<std::string, int> declared, seen;
        for (const Subprogram &sub : subs)
            ++declared[sub.name];
        int subprogramId = 0;
        for (const Subprogram &sub : subs) {
            ++subprogramId;
            const std::string overload =
                !standAlone && declared[sub.name] > 1 ? std::to_string(++seen[sub.name]) : std::string();
            if (!standAlone)
                procedureRow(sub.name, std::to_string(subprogramId), overload, &sub);
            const std::string objectName = standAlone ? unit.name : sub.name;
            const std::string packageName = standAlone ? std::string() : unit.name;
            const auto argumentRow = [&](const std::string &name, int position, const std::string &mode,
                                         const std::string &pls, const std::string &typeName,
                                         bool defaulted) {
                // DATA_TYPE shows the type the server bases the declared one on, while PLS_TYPE
                // keeps the declared name: a PLS_INTEGER argument has BINARY_INTEGER and
                // PLS_INTEGER. Types not named here are the same in both columns.
                std::string dataType = pls == "INTEGER" || pls == "PLS_INTEGER" || pls == "BINARY_INTEGER"
                                           ? std::string(pls == "INTEGER" ? "NUMBER" : "BINARY_INTEGER")
                                       : pls == "BOOLEAN" ? std::string("PL/SQL BOOLEAN")
                                                          : pls;
                // A named type has no built-in name, so the view calls it OBJECT and gives the
                // type in TYPE_NAME.
                if (pls.empty() && !typeName.empty())
                    dataType = "OBJECT";
                insert(Arguments, {{"OWNER", unit.owner},
                                   {"OBJECT_NAME", objectName},
                                   {"PACKAGE_NAME", packageName},
                                   {"OBJECT_ID", id},
                                   {"OVERLOAD", overload},
                                   {"SUBPROGRAM_ID", std::to_string(standAlone ? 1 : subprogramId)},
                                   {"ARGUMENT_NAME", name},
                                   {"POSITION", std::to_string(position)},
                                   {"SEQUENCE", std::to_string(position + (sub.kind == "FUNCTION" ? 1 : 0))},
                                   {"DATA_LEVEL", "0"},
                                   {"DATA_TYPE", dataType},
                                   {"DEFAULTED", defaulted ? "Y" : "N"},
                                   {"IN_OUT", mode},
                                   {"TYPE_OWNER", typeName.empty() ? std::string() : unit.owner},
                                   {"TYPE_NAME", typeName},
                                   {"PLS_TYPE", pls}});
            };
            // The result comes before the arguments as position 0 and has no name. A function
            // without arguments has this row alone.
            if (sub.kind == "FUNCTION")
                argumentRow({}, 0, "OUT", sub.returnType, sub.returnTypeName, false);
            int position = 0;
            for (const Argument &a : sub.arguments)
                argumentRow(a.name, ++position, a.mode, a.plsType, a.typeName, a.defaulted);
            // A procedure without arguments has one row without a name or a type.
            if (sub.kind == "PROCEDURE" && sub.arguments.empty())
                argumentRow({}, 1, "IN", {}, {}, false);
        }
    }
    // Directories are objects of SYS; sequences and materialized views are kept apart from the
    // schemas' catalogs.
    for (const std::string &directory : query(sys, "SELECT NAME FROM DIRECTORIES ORDER BY NAME", {}))
        object("SYS", directory, "DIRECTORY", {}, {}, false);
    for (const std::string &sequence :
         query(sys, "SELECT OWNER || '.' || NAME FROM STORED_SEQUENCES ORDER BY OWNER, NAME", {})) {
        // The first dot ends the owner, so a name that contains a dot itself is kept whole:
        // "HR.A.B" gives the owner HR and the name A.B.
        const size_t dot = sequence.find('.');
        object(sequence.substr(0, dot), sequence.substr(dot + 1), "SEQUENCE", {}, {}, false);
    }
    for (const std::string &synonym :
         query(sys, "SELECT OWNER || '.' || SYNONYM_NAME FROM STORED_SYNONYMS ORDER BY OWNER, SYNONYM_NAME",
               {})) {
        const size_t dot = synonym.find('.');
        object(synonym.substr(0, dot), synonym.substr(dot + 1), "SYNONYM", {}, {}, false);
    }
    // A materialized view is an object of its own beside its container table.
    for (const std::string &mview :
         query(sys, "SELECT OWNER || '.' || NAME FROM STORED_MVIEWS ORDER BY OWNER, NAME", {})) {
        const size_t dot = mview.find('.');
        object(mview.substr(0, dot), mview.substr(dot + 1), "MATERIALIZED VIEW", {}, {}, false);
    }
    // What the bins keep is still an object of its owner, under its name in the bin.
    if (ok && viewExists(kViews[RecycleBin], version))
        ok = runSql(
            sys,
            "INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, DATA_OBJECT_ID, OBJECT_TYPE, CREATED, "
            "LAST_DDL_TIME, TIMESTAMP, STATUS, TEMPORARY, GENERATED, SECONDARY, NAMESPACE) SELECT OWNER, "
            "OBJECT_NAME, PURGE_OBJECT, PURGE_OBJECT, TYPE, substr(CREATETIME, 1, 10) || ' ' || "
            "substr(CREATETIME, 12), substr(DROPTIME, 1, 10) || ' ' || substr(DROPTIME, 12), DROPTIME, "
            "'VALID', 'N', 'N', 'N', CASE TYPE WHEN 'INDEX' THEN 4 ELSE 1 END FROM RECYCLEBIN_ALL",
            err);
    // The transaction is always ended, with COMMIT only if every step went well. On a rollback no
    // message is asked for, so err keeps the one from the step that failed, and the answer stays
    // false even if the rollback itself succeeds.
    return runSql(sys, ok ? "COMMIT" : "ROLLBACK", ok ? err : nullptr) && ok;
}

bool namesObjectDictionary(const std::string &sql)
{
    // Built on the first call and kept, since kViews does not change. It holds the names that
    // viewNames gives for each entry, including views of releases other than the one in use.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> all;
        for (const DictionaryView &view : kViews)
            for (std::string &name : viewNames(view))
                all.insert(std::move(name));
        return all;
    }();
    return namesAnyOf(sql, names);
}

// Runs CREATE, DROP, ALTER ... COMPILE and COMMENT ON for the objects kept in these stores. False
// means that the statement is not one of them and nothing was done, so the caller can try
// elsewhere. Refused statements go through refuse with the server's error. now becomes the time of
// the change.
bool runCatalogStatement(sqlite3 *sys, const std::string &user, const std::string &schema,
                         const std::string &sql, const std::string &now, CatalogStatementResult *result,
                         const ColumnsOf &columnsOf)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    // Below, the first three tokens are read without a further check, so shorter statements are
    // sent back here.
    if (s.size() < 3)
        return false;
    const std::string first = upperCase(t[s[0]].text);
    // at points to the kind word. It is 1 directly after CREATE, DROP or ALTER and 3 after CREATE
    // OR REPLACE, and one more if EDITIONABLE or NONEDITIONABLE follows.
    size_t at = 1, kindWords = 0;
    std::string owner = schema, name;
    if (first == "CREATE") {
        bool replace = false;
        if (isWord(t[s[1]], "OR") && s.size() > 3 && isWord(t[s[2]], "REPLACE")) {
            replace = true;
            at = 3;
        }
        if (at < s.size() && (isWord(t[s[at]], "EDITIONABLE") || isWord(t[s[at]], "NONEDITIONABLE")))
            ++at;
        const std::string kind = unitKind(t, s, at, &kindWords);
        if (kind.empty() || kind == "TYPE")
            return false; // CREATE TYPE belongs to the type catalog
        at += kindWords;
        // owner starts as the session's schema and changes only when the statement names one.
        const size_t taken = qualifiedName(t, s, at, &owner, &name);
        if (!taken)
            return refuse(result, standin::oraError(900));
        if (!mayCreateUnitIn(sys, user, schema, owner))
            return refuse(result, standin::oraError(1031));
        // Without OR REPLACE an existing unit of the same kind is an error. The check that follows
        // applies with OR REPLACE too, because a procedure cannot take the place of a function of
        // that name.
        if (!replace && unitExists(sys, owner, name, kind))
            return refuse(result, standin::oraError(955));
        // Procedures, functions, packages and types share one namespace; bodies have their own.
        if (kind.find(" BODY") == std::string::npos)
            for (const char *other : {"PROCEDURE", "FUNCTION", "PACKAGE", "TYPE"})
                if (kind != other && unitExists(sys, owner, name, other))
                    return refuse(result, standin::oraError(955));
        std::string err;
        // The owner is cut out of the source only when one was written, which the three tokens
        // show. It is stored in its own column instead.
        const std::string source = taken == 3 ? withoutOwner(unitSource(sql)) : unitSource(sql);
        if (!storeUnit(sys, owner, name, kind, source, now))
            return refuse(result, standin::oraError(600, {err}));
        return true;
    }
    if (first == "DROP") {
        const std::string kind = unitKind(t, s, at, &kindWords);
        if (kind.empty() || kind == "TYPE")
            return false;
        if (!qualifiedName(t, s, at + kindWords, &owner, &name))
            return refuse(result, standin::oraError(900));
        // The number of deleted rows tells whether the unit existed, so it is asked before another
        // statement runs.
        step(sys, "DELETE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?", {owner, name, kind});
        if (changes(sys) == 0)
            return refuse(result, standin::oraError(4043, {name}));
        // Dropping a package drops its body.
        if (kind == "PACKAGE")
            step(sys, "DELETE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = 'PACKAGE BODY'",
                 {owner, name});
        return true;
    }
    if (first == "ALTER") {
        const std::string kind = unitKind(t, s, at, &kindWords);
        if (kind.empty())
            return false;
        const size_t taken = qualifiedName(t, s, at + kindWords, &owner, &name);
        size_t k = at + kindWords + taken;
        // Other forms of ALTER on these kinds are not for this function and are passed back.
        if (!taken || k >= s.size() || !isWord(t[s[k]], "COMPILE"))
            return false;
        // DEBUG counts only directly after COMPILE. A COMPILE without it sets the flag back to
        // FALSE, so the setting is always that of the last compilation.
        const bool debug = k + 1 < s.size() && isWord(t[s[k + 1]], "DEBUG");
        bool bodyOnly = false, specOnly = false;
        for (size_t j = k + 1; j < s.size(); ++j) {
            bodyOnly = bodyOnly || isWord(t[s[j]], "BODY");
            specOnly = specOnly || isWord(t[s[j]], "SPECIFICATION");
        }
        std::string sqlText =
            "UPDATE STORED_UNITS SET DEBUG = ?, LAST_DDL_TIME = ? WHERE OWNER = ? AND NAME = ? AND ";
        // COMPILE BODY and COMPILE SPECIFICATION touch one part. Without either word the pattern
        // "PACKAGE%" matches both "PACKAGE" and "PACKAGE BODY", so the two parts get the same
        // setting and time.
        if (kind == "PACKAGE" || kind == "TYPE")
            sqlText += bodyOnly   ? "TYPE = '" + kind + " BODY'"
                       : specOnly ? "TYPE = '" + kind + "'"
                                  : "TYPE LIKE '" + kind + "%'";
        else
            sqlText += "TYPE = '" + kind + "'";
        step(sys, sqlText.c_str(), {debug ? "TRUE" : "FALSE", now, owner, name});
        // A type may be known to the type catalog without a row in STORED_UNITS. Compiling it is
        // no error, although nothing was updated.
        if (changes(sys) == 0 && (kind != "TYPE" || !typeDeclared(owner, name)))
            return refuse(result, standin::oraError(4043, {name}));
        return true;
    }
    // The shortest form, COMMENT ON TABLE T IS 'text', has six tokens.
    if (first == "COMMENT" && isWord(t[s[1]], "ON") && s.size() > 5) {
        const bool column = isWord(t[s[2]], "COLUMN");
        if (!column && !isWord(t[s[2]], "TABLE"))
            return false;
        // [owner.]table[.column] IS 'text'
        std::vector<std::string> parts;
        size_t k = 3;
        for (; k < s.size() && !isWord(t[s[k]], "IS"); ++k)
            if (t[s[k]].text != ".")
                parts.push_back(identifierName(t[s[k]]));
        // A table may be written with one or two names and a column with two or three, because a
        // column has to be named with its table. What follows IS has to be a text literal.
        if (k + 1 >= s.size() || t[s[k + 1]].kind != Token::String || parts.empty() ||
            parts.size() > (column ? 3u : 2u) || (column && parts.size() < 2))
            return refuse(result, standin::oraError(900));
        // The column is the last name. For HR.EMP.SAL the names HR and EMP remain, so the owner is
        // HR; for EMP.SAL only EMP remains, and the owner stays the session's schema.
        std::string columnName = column ? parts.back() : std::string();
        if (column)
            parts.pop_back();
        if (parts.size() == 2)
            owner = parts[0];
        const std::string table = parts.back();
        // The caller can leave columnsOf empty, and then neither table nor column is checked. No
        // value from it means that there is no such table, which is a different error from a
        // missing column.
        if (columnsOf) {
            const std::optional<std::vector<std::string>> columns = columnsOf(owner, table);
            if (!columns)
                return refuse(result, standin::oraError(942));
            if (column && std::find(columns->begin(), columns->end(), columnName) == columns->end())
                return refuse(result, standin::oraError(904, {"\"" + columnName + "\""}));
        }
        const std::string text = literalValue(t[s[k + 1]]);
        // An empty text removes the comment, since the server does not tell an empty text from
        // null. The row is deleted, so the refresh finds no comment there.
        if (text.empty())
            step(sys, "DELETE FROM STORED_COMMENTS WHERE OWNER = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?",
                 {owner, table, columnName});
        else
            step(
                sys,
                "INSERT INTO STORED_COMMENTS VALUES (?, ?, ?, ?) ON CONFLICT (OWNER, TABLE_NAME, COLUMN_NAME)"
                " DO UPDATE SET COMMENTS = excluded.COMMENTS",
                {owner, table, columnName, text});
        return true;
    }
    return false;
}

// Builds the CREATE statement for a unit from its stored source, or an empty text when there is no
// such unit or its source does not start as expected.
std::string unitDDL(sqlite3 *sys, const std::string &owner, const std::string &name, const std::string &type)
{
    const std::vector<std::string> sources =
        query(sys, "SELECT SOURCE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
              {owner, name, type});
    const std::string source = sources.empty() ? std::string() : sources.front();
    // The stored text reads "PROCEDURE name ..." (or PACKAGE, TYPE, with BODY for a body): the server
    // writes the quoted owner and name and a space in its place and keeps the rest as stored.
    static const std::regex head(
        R"(^(PROCEDURE|FUNCTION|PACKAGE\s+BODY|PACKAGE|TYPE\s+BODY|TYPE)\s+("(?:[^"]|"")*"|[A-Za-z0-9_$#]+))",
        std::regex::icase);
    std::smatch m;
    // In the pattern the kinds with BODY stand before the short ones. Otherwise "PACKAGE BODY P"
    // would match as a package named BODY. The match starts at the beginning of the text, so its
    // length is also where the rest begins.
    if (!std::regex_search(source, m, head))
        return {};
    std::string text = "\n  CREATE OR REPLACE " + type + " " + quotedIdentifier(owner) + "." +
                       quotedIdentifier(name) + " " + source.substr(static_cast<size_t>(m.length(0)));
    // A package's or a type's DDL holds its body after the declaration, as the server's does.
    if (type == "PACKAGE" || type == "TYPE") {
        // The call for the body cannot go on calling itself, because its type ends in BODY and no
        // longer passes the test above. A package without a body gives an empty text, and then no
        // separator is added.
        const std::string body = unitDDL(sys, owner, name, type + " BODY");
        if (!body.empty())
            text += "\n/\n" + body;
    }
    return text;
}

std::string triggerDDL(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    // Runs a query for one value of the trigger and keeps "no such row" apart from an empty value.
    // The first decides whether the trigger exists, the second is a normal answer.
    const auto column = [&](const char *sql) {
        const std::vector<std::string> v = query(sys, sql, {owner, name});
        return v.empty() ? std::optional<std::string>() : std::optional<std::string>(v.front());
    };
    const std::optional<std::string> description =
        column("SELECT DESCRIPTION FROM STORED_TRIGGERS WHERE OWNER = ? AND TRIGGER_NAME = ?");
    if (!description)
        return {};
    // COALESCE turns a missing body into an empty text, so a trigger without one still gives a
    // statement.
    const std::string body =
        column("SELECT COALESCE(TRIGGER_BODY, '') FROM STORED_TRIGGERS WHERE OWNER = ? AND TRIGGER_NAME = ?")
            .value_or(std::string());
    const bool disabled =
        column("SELECT STATUS FROM STORED_TRIGGERS WHERE OWNER = ? AND TRIGGER_NAME = ?").value_or("") ==
        "DISABLED";
    // The description starts with the trigger's name, which the server writes quoted with its owner.
    const size_t blank = description->find_first_of(" \t\n");
    // The rest starts behind the first blank: "EMP_BI BEFORE INSERT ON EMP" leaves "BEFORE INSERT
    // ON EMP", which follows the quoted name. The last line of the result sets the state, and a
    // status other than DISABLED is written as ENABLE.
    const std::string rest = blank == std::string::npos ? std::string() : description->substr(blank + 1);
    const std::string qualified = quotedIdentifier(owner) + "." + quotedIdentifier(name);
    return "\n  CREATE OR REPLACE TRIGGER " + qualified + " " + rest + body + "\n/\nALTER TRIGGER " +
           qualified + (disabled ? " DISABLE" : " ENABLE");
}

// Keeps the source of types in step with the type catalog, which runs the statements themselves.
// Statements that are neither CREATE TYPE nor DROP TYPE are ignored, and no failure is reported to
// the caller.
void recordTypeStatement(sqlite3 *sys, const std::string &schema, const std::string &sql,
                         const std::string &now)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    std::string owner = schema, name;
    if (s.size() > 2 && isWord(t[s[0]], "DROP") && isWord(t[s[1]], "TYPE") &&
        qualifiedName(t, s, 2, &owner, &name)) {
        // The pattern matches both "TYPE" and "TYPE BODY", so dropping a type removes its body as
        // well.
        step(sys, "DELETE FROM STORED_UNITS WHERE OWNER = ? AND NAME = ? AND TYPE LIKE 'TYPE%'",
             {owner, name});
        return;
    }
    // The word TYPE is at 1 in CREATE TYPE and at 3 in CREATE OR REPLACE TYPE. Storing again
    // replaces the old source, so the refresh reads the methods of the latest declaration.
    size_t at = s.size() > 3 && isWord(t[s[1]], "OR") ? 3 : 1;
    if (at + 1 < s.size() && isWord(t[s[0]], "CREATE") && isWord(t[s[at]], "TYPE") &&
        qualifiedName(t, s, at + 1, &owner, &name))
        storeUnit(sys, owner, name, "TYPE", unitSource(sql), now);
}

std::vector<std::string> declaredColumnNames(const std::string &createTable)
{
    // Uses the same reading of the text as the dictionary, so the names come in the order of
    // COLUMN_ID and table constraints are not taken for columns.
    std::vector<std::string> names;
    for (const TableColumn &column : tableColumns(createTable))
        names.push_back(column.name);
    return names;
}

} // namespace standin

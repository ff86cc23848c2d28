// The list loaders of the main object kinds of an Oracle schema: tables, views, stand-alone
// procedures and functions, packages with their bodies and members, and object types with their
// bodies. Each statement is a constant with its version pieces; each row fills its object through a
// table of column rules.

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/OracleIdentityClause.h"
#include "model/oracle/OracleLoaderStart.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/NullValue.h"
#include "platform/Task.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// A piece of a statement that the server has from a release on.
struct VersionPiece
{
    // The lowest server version that has the piece. It is compared as a plain number with the
    // connection's version, so 100000 stands before 102000, and a piece marked 81000 goes to both.
    int32_t from;
    // SQL text that goes into a placeholder as it stands. It must bring its own commas and spaces,
    // because the same placeholder has to leave a valid statement when the piece is empty.
    const char *text;
};
QString versionPiece(const VersionPiece &p, int32_t version)
{
    // The bound is inclusive: at 102000 a piece from 102000 is put in and one from 110000 becomes
    // an empty text. Empty text rather than no argument keeps the numbered placeholders of every
    // statement filled.
    return version >= p.from ? QString::fromLatin1(p.text) : QStringLiteral("");
}

// Index-organized overflow segments, nested tables, secondary tables and the tables behind
// materialized views are filtered out, so they never reach the table list. The outer join to the
// comments keeps a table that has no comment row. STATUS and GENERATED come from subqueries on
// ALL_OBJECTS, limited to the TABLE entry of that name. The statement sorts nothing, so tables
// come in the order the server gives them.
const QString kTablesQuery = QStringLiteral(
    "SELECT T.TABLE_NAME, T.TABLESPACE_NAME, T.CLUSTER_NAME, T.IOT_NAME, T.PCT_FREE, T.PCT_USED, T.INI_TRANS, "
    "T.MAX_TRANS, T.INITIAL_EXTENT, T.NEXT_EXTENT, T.MIN_EXTENTS, T.MAX_EXTENTS, T.PCT_INCREASE, T.FREELISTS, "
    "T.FREELIST_GROUPS, T.LOGGING, T.BACKED_UP, T.NUM_ROWS, T.BLOCKS, T.EMPTY_BLOCKS, T.AVG_SPACE, T.CHAIN_CNT, "
    "T.AVG_ROW_LEN, T.AVG_SPACE_FREELIST_BLOCKS, T.NUM_FREELIST_BLOCKS, T.DEGREE, T.INSTANCES, T.CACHE, "
    "T.TABLE_LOCK, T.SAMPLE_SIZE, T.LAST_ANALYZED, T.PARTITIONED, T.IOT_TYPE, T.TEMPORARY, T.SECONDARY, T.NESTED, "
    "T.BUFFER_POOL, T.MONITORING, T.CLUSTER_OWNER, TC.COMMENTS, %1%2%3%4 (SELECT STATUS FROM ALL_OBJECTS O WHERE "
    "O.OWNER = T.OWNER AND O.OBJECT_NAME = T.TABLE_NAME AND OBJECT_TYPE = 'TABLE') STATUS, (SELECT GENERATED FROM "
    "ALL_OBJECTS O WHERE O.OWNER = T.OWNER AND O.OBJECT_NAME = T.TABLE_NAME AND OBJECT_TYPE = 'TABLE') GENERATED "
    "FROM SYS.%5 T, SYS.ALL_TAB_COMMENTS TC WHERE T.OWNER = %6 AND T.IOT_NAME IS NULL AND T.NESTED = 'NO' AND "
    "T.SECONDARY = 'N' AND NOT EXISTS (SELECT 1 FROM SYS.ALL_MVIEWS MV WHERE MV.OWNER = T.OWNER AND MV.MVIEW_NAME "
    "= T.TABLE_NAME) AND TC.OWNER(+) = T.OWNER AND TC.TABLE_NAME(+) = T.TABLE_NAME");
// Filled into %1 to %4 in this order. Every piece ends with a comma because a subquery column
// follows the placeholders. At 102000 the first three are present and the last is empty. A rule in
// kTableRules that reads one of these columns needs a version no lower than the piece's.
const VersionPiece kTablePieces[] = {
    {81000, "T.GLOBAL_STATS, T.USER_STATS, T.DURATION, T.SKIP_CORRUPT, T.ROW_MOVEMENT, "},
    {100000, "T.DEPENDENCIES, T.COMPRESSION, "},
    {102000, "T.STATUS DROP_STATUS, "},
    {110000, "T.COMPRESS_FOR, "},
};

// The inner join to ALL_OBJECTS supplies the status, while the comment is outer joined so that a
// view without one still appears. The optional columns stand at the end of the select list.
const QString kViewsQuery = QStringLiteral(
    "SELECT V.VIEW_NAME, V.TEXT_LENGTH, V.TEXT, V.TYPE_TEXT_LENGTH, V.TYPE_TEXT, V.OID_TEXT_LENGTH, V.OID_TEXT, "
    "V.VIEW_TYPE_OWNER, V.VIEW_TYPE, O.STATUS, TC.COMMENTS %1%2 FROM SYS.ALL_VIEWS V, SYS.ALL_OBJECTS O, "
    "SYS.ALL_TAB_COMMENTS TC WHERE V.OWNER = %3 AND O.OWNER = V.OWNER AND O.OBJECT_NAME = V.VIEW_NAME AND "
    "O.OBJECT_TYPE = 'VIEW' AND TC.OWNER(+) = V.OWNER AND TC.TABLE_NAME(+) = V.VIEW_NAME");
// These pieces start with a comma instead of ending with one, because FROM follows the
// placeholders directly.
const VersionPiece kViewPieces[] = {{90000, ", V.SUPERVIEW_NAME"},
                                    {110000, ", V.EDITIONING_VIEW, V.READ_ONLY"}};

// Release 8 form: ALL_OBJECTS alone, without the joins for routine properties and stored settings.
// setRoutineTexts gives the properties empty texts for these versions instead of reading them.
const QString kRoutinesQuery8 = QStringLiteral(
    "SELECT O.OBJECT_NAME, O.OBJECT_TYPE, O.STATUS, O.DATA_OBJECT_ID, O.CREATED, O.LAST_DDL_TIME, O.TIMESTAMP FROM "
    "SYS.ALL_OBJECTS O WHERE O.OWNER = %1 AND O.OBJECT_TYPE IN ('PROCEDURE', 'FUNCTION') ORDER BY O.OBJECT_NAME ASC");
// Both joined views are outer joined, so a routine that lacks a row in ALL_PROCEDURES or has no
// stored debug setting is still listed. The condition on PARAM_NAME carries the outer join mark
// too; without it, a routine with no such setting would drop out. PARAM_VALUE is therefore the
// plsql_debug value or NULL.
const QString kRoutinesQuery = QStringLiteral(
    "SELECT O.OBJECT_NAME, O.OBJECT_TYPE, O.STATUS, O.DATA_OBJECT_ID, O.CREATED, O.LAST_DDL_TIME, O.TIMESTAMP, "
    "P.AGGREGATE, P.PIPELINED, P.IMPLTYPEOWNER, P.IMPLTYPENAME, P.PARALLEL, P.INTERFACE, P.DETERMINISTIC, P.AUTHID, "
    "S.PARAM_VALUE %1 FROM SYS.ALL_OBJECTS O, SYS.ALL_PROCEDURES P, SYS.ALL_STORED_SETTINGS S WHERE O.OWNER = %2 "
    "AND O.OBJECT_TYPE IN ('PROCEDURE', 'FUNCTION') %3AND P.OWNER(+) = O.OWNER AND P.OBJECT_NAME(+) = "
    "O.OBJECT_NAME AND S.OBJECT_NAME(+) = O.OBJECT_NAME AND S.OWNER(+) = O.OWNER AND S.PARAM_NAME(+) = "
    "'plsql_debug' ORDER BY O.OBJECT_NAME ASC");
// Shared by the stand-alone and the package routine statements. Both use the alias P for
// ALL_PROCEDURES, which this piece relies on.
const VersionPiece kRoutineSubprogram = {110000, ", P.OBJECT_ID, P.SUBPROGRAM_ID, P.OVERLOAD"};
// Keeps dropped objects that still sit in the recycle bin out of the list. The text ends with a
// parenthesis, so the AND that follows the placeholder without a space still parses as a separate
// word.
const VersionPiece kNotInRecycleBin = {100000,
                                       "AND O.OBJECT_ID NOT IN ( SELECT PURGE_OBJECT FROM RECYCLEBIN )"};

// SUBOBJECT_NAME IS NULL holds each status subquery to the one unversioned entry of the type. A
// scalar subquery that returned two rows would make the whole statement fail. BODY_STATUS is NULL
// for a type without a body, and keepBody decides by that.
const QString kTypesQuery = QStringLiteral(
    "SELECT\tT.TYPE_NAME, T.TYPECODE, T.PREDEFINED, T.INCOMPLETE, T.ATTRIBUTES, T.METHODS, %1 (SELECT STATUS FROM "
    "SYS.ALL_OBJECTS WHERE OWNER = T.OWNER AND OBJECT_NAME = T.TYPE_NAME AND OBJECT_TYPE = 'TYPE' AND "
    "SUBOBJECT_NAME IS NULL) AS SPEC_STATUS, (SELECT STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = T.OWNER AND "
    "OBJECT_NAME = T.TYPE_NAME AND OBJECT_TYPE = 'TYPE BODY' AND SUBOBJECT_NAME IS NULL) AS BODY_STATUS FROM "
    "SYS.ALL_TYPES T WHERE T.OWNER = %2 ORDER BY T.TYPE_NAME");
const VersionPiece kTypePiece = {
    90000,
    "T.INSTANTIABLE, T.FINAL, T.SUPERTYPE_OWNER, T.SUPERTYPE_NAME, T.LOCAL_ATTRIBUTES, T.LOCAL_METHODS,"};

// The package itself is the driving row and its body shows only as BODY_STATUS, NULL when there is
// none. Placeholders stand in the select list, the FROM list and the WHERE clause, since the debug
// setting needs a part in each.
const QString kPackagesQuery = QStringLiteral(
    "SELECT P.OBJECT_NAME, P.STATUS, P.OBJECT_ID, P.DATA_OBJECT_ID, P.CREATED, P.LAST_DDL_TIME, P.TIMESTAMP, "
    "P.TEMPORARY, P.GENERATED, %1%2 (SELECT STATUS FROM SYS.ALL_OBJECTS WHERE OWNER = P.OWNER AND OBJECT_NAME = "
    "P.OBJECT_NAME AND OBJECT_TYPE = 'PACKAGE BODY' AND SUBOBJECT_NAME IS NULL) AS BODY_STATUS FROM SYS.ALL_OBJECTS "
    "P%3 WHERE P.OWNER = %4 AND P.OBJECT_TYPE = 'PACKAGE' AND P.SUBOBJECT_NAME IS NULL%5%6 ORDER BY P.OBJECT_NAME");
// Listed in placeholder order, with the owner standing between the third and fourth as %4. The
// three 90000 pieces belong together: the first selects from alias S, the third adds S to FROM,
// and the fifth joins it. If one had another version, the statement would name an alias that is
// not there or join without a condition.
const VersionPiece kPackagePieces[] = {
    {90000, "S.PARAM_VALUE, "},
    {110000, "P.EDITION_NAME, P.NAMESPACE,"},
    {90000, ", SYS.ALL_STORED_SETTINGS S"},
    {100000, " AND P.OBJECT_ID NOT IN ( SELECT PURGE_OBJECT FROM RECYCLEBIN )"},
    {90000,
     " AND S.OWNER(+) = P.OWNER AND S.OBJECT_NAME(+) = P.OBJECT_NAME AND S.PARAM_NAME(+) = 'plsql_debug' AND "
     "S.OBJECT_TYPE(+) = 'PACKAGE BODY'"},
};

// ALL_ARGUMENTS holds a row per argument, so DISTINCT folds them to one row per routine and
// overload. The name column is OBJECT_NAME here but PROCEDURE_NAME in the later statement, and
// GetStoredProcsInPackage picks between them by version.
const QString kPackageRoutinesQuery8 = QStringLiteral(
    "SELECT DISTINCT OBJECT_NAME, OVERLOAD FROM SYS.ALL_ARGUMENTS WHERE OWNER = %1 AND PACKAGE_NAME = "
    "%2 ORDER BY OBJECT_NAME ASC, OVERLOAD ASC");
const QString kPackageRoutinesQuery = QStringLiteral(
    "SELECT P.PROCEDURE_NAME, P.AGGREGATE, P.PIPELINED, P.IMPLTYPEOWNER, P.IMPLTYPENAME, P.PARALLEL, P.INTERFACE, "
    "P.DETERMINISTIC, P.AUTHID %1 FROM SYS.ALL_PROCEDURES P WHERE P.OWNER = %2 AND P.OBJECT_NAME = %3 ORDER BY "
    "P.PROCEDURE_NAME ASC");
// DATA_LEVEL = 0 keeps whole arguments and leaves out the elements inside records and collections.
// The sort order is part of the contract: GetStoredProcsInPackage compares each row only with the
// last group, so rows of one overload must stand next to each other and in position order.
const QString kPackageArgumentsQuery = QStringLiteral(
    "SELECT OBJECT_NAME, OVERLOAD, ARGUMENT_NAME, IN_OUT, TYPE_OWNER, TYPE_NAME, TYPE_SUBNAME, TYPE_LINK, PLS_TYPE "
    "FROM SYS.ALL_ARGUMENTS WHERE OWNER = %1 AND PACKAGE_NAME = %2 AND DATA_LEVEL = 0 ORDER BY OBJECT_NAME, "
    "OVERLOAD, POSITION");

// %1 takes optional columns that end with a comma, and %3 takes a table filter that ends with AND,
// or nothing for the whole schema. Sorting by COLUMN_ID within the table makes GetTableFields add
// the fields in column order.
const QString kTableFieldsQuery = QStringLiteral(
    "SELECT C.TABLE_NAME, C.COLUMN_NAME, C.DATA_TYPE, C.DATA_TYPE_OWNER, C.DATA_LENGTH, C.DATA_PRECISION, "
    "C.DATA_SCALE, C.NULLABLE, C.COLUMN_ID, C.DATA_DEFAULT, %1 COM.COMMENTS FROM \"SYS\".\"ALL_TAB_COLUMNS\" C, "
    "\"SYS\".\"ALL_COL_COMMENTS\" COM WHERE C.OWNER = %2 AND %3 COM.OWNER = C.OWNER AND COM.TABLE_NAME = "
    "C.TABLE_NAME AND COM.COLUMN_NAME = C.COLUMN_NAME ORDER BY C.TABLE_NAME, C.COLUMN_ID");
// The order by name and line is what lets GetStoredProcDetails join the source by simple appending
// and notice the end of a routine when the name changes.
const QString kRoutineSourcesQuery = QStringLiteral(
    "SELECT NAME, TEXT FROM SYS.ALL_SOURCE WHERE OWNER = %1 AND TYPE IN ('PROCEDURE', 'FUNCTION') ORDER BY NAME, LINE");
// POSITION > 0 leaves out a function's return value, which has position 0, and the NULL package
// name limits the rows to stand-alone routines. The order by position gives the parameter order.
const QString kRoutineParametersQuery =
    QStringLiteral("SELECT OBJECT_NAME, PLS_TYPE, IN_OUT, TYPE_OWNER, TYPE_NAME FROM SYS.ALL_ARGUMENTS WHERE "
                   "POSITION > 0 AND OWNER = %1 AND PACKAGE_NAME is NULL ORDER BY OBJECT_NAME, POSITION");
// Length in characters and the unit the column was declared with. setColumnSize needs both to tell
// a character length from a byte length.
const VersionPiece kCharacterLength = {90000, "C.CHAR_LENGTH, C.CHAR_USED,"};
// An identity column's generation, options and its sequence's next number (12.1 on).
const VersionPiece kIdentityColumn = {
    120000,
    "C.IDENTITY_COLUMN, C.DEFAULT_ON_NULL, (SELECT I.GENERATION_TYPE FROM SYS.ALL_TAB_IDENTITY_COLS I WHERE "
    "I.OWNER = C.OWNER AND I.TABLE_NAME = C.TABLE_NAME AND I.COLUMN_NAME = C.COLUMN_NAME) IDENTITY_GENERATION, "
    "(SELECT I.IDENTITY_OPTIONS FROM SYS.ALL_TAB_IDENTITY_COLS I WHERE I.OWNER = C.OWNER AND I.TABLE_NAME = "
    "C.TABLE_NAME AND I.COLUMN_NAME = C.COLUMN_NAME) IDENTITY_OPTIONS, (SELECT S.LAST_NUMBER FROM "
    "SYS.ALL_TAB_IDENTITY_COLS I, SYS.ALL_SEQUENCES S WHERE I.OWNER = C.OWNER AND I.TABLE_NAME = C.TABLE_NAME "
    "AND I.COLUMN_NAME = C.COLUMN_NAME AND S.SEQUENCE_OWNER = I.OWNER AND S.SEQUENCE_NAME = I.SEQUENCE_NAME) "
    "IDENTITY_NEXT,"};

using OracleDictionary::fetchRows;
using OracleDictionary::isSqlNull;
using OracleDictionary::LoaderStart;
using OracleDictionary::rowFlag;
using OracleDictionary::rowText;
using OracleDictionary::startLoader;

// The leading integer of an object id as a 64-bit number; none for NULL.
QVariant rowObjectId(const QVariantMap &row, const char *column)
{
    // toString and a pattern are used rather than a direct conversion, so an id that arrives with
    // decimals still works: "73412.0" gives 73412. Text without leading digits gives 0, which
    // differs from the invalid value returned for NULL.
    const QVariant value = row.value(QString::fromLatin1(column));
    if (isSqlNull(value))
        return QVariant();
    // Static, so the pattern is compiled once and not for each row.
    static const QRegularExpression leading(QStringLiteral("^\\s*(-?\\d+)"));
    const QRegularExpressionMatch m = leading.match(value.toString());
    return QVariant::fromValue<qlonglong>(m.hasMatch() ? m.captured(1).toLongLong() : 0);
}

// Column rules of a table row, applied in order.
struct TableRule
{
    // The lowest server version the rule runs at; 0 means every version. A skipped rule leaves the
    // table's present value untouched, which matters for tables kept across a reload.
    int32_t from;
    // A plain function pointer. The lambdas in the table convert to it only because they capture
    // nothing, so a rule can work from the table and the row alone.
    void (*apply)(TAdmTable &table, const QVariantMap &row);
};
// The four macros build one entry each from the tail of a setter's name and a column name. They
// are undefined after the array, so they stay local to it.
#define KORVANE_TABLE_TEXT(Setter, column)                                                                   \
    {                                                                                                        \
        0, [](TAdmTable &t, const QVariantMap &r) { t.set##Setter(rowText(r, column)); }                     \
    }
#define KORVANE_TABLE_FLAG(Setter, column, expected)                                                         \
    {                                                                                                        \
        0, [](TAdmTable &t, const QVariantMap &r) { t.set##Setter(rowFlag(r, column, expected)); }           \
    }
// Writes through normalPhyAttrs() without a check. RealGetTables therefore makes the attributes
// object before it runs the rules.
#define KORVANE_TABLE_ATTRIBUTE(Setter, column)                                                              \
    {                                                                                                        \
        0, [](TAdmTable &t, const QVariantMap &r) { t.normalPhyAttrs()->set##Setter(rowText(r, column)); }   \
    }
#define KORVANE_TABLE_TEXT_FROM(version, Setter, column)                                                     \
    {                                                                                                        \
        version, [](TAdmTable &t, const QVariantMap &r) { t.set##Setter(rowText(r, column)); }               \
    }
// The order counts where two rules set the same property: the 110000 rule for COMPRESS_FOR must
// come after the 100000 rule for COMPRESSION, because the later write wins. Other entries set
// separate properties and can stand in any order.
const TableRule kTableRules[] = {
    KORVANE_TABLE_TEXT(Status, "STATUS"),
    {0,
     [](TAdmTable &t, const QVariantMap &r) {
         // Text that is not a number converts to 0, so a table without statistics gets a row count
         // of 0 and not a missing value.
         t.setRows(QVariant::fromValue<qlonglong>(rowText(r, "NUM_ROWS").toLongLong()));
     }},
    {0,
     [](TAdmTable &t, const QVariantMap &r) {
         // The dictionary's YES or NO becomes the keyword of the clause. NULL stays apart as an
         // empty text, since the server then states no logging mode for the table itself.
         const QVariant v = r.value("LOGGING");
         t.setLogging(isSqlNull(v)                          ? QStringLiteral("")
                      : v.toString() == QLatin1String("NO") ? QStringLiteral("NOLOGGING")
                                                            : QStringLiteral("LOGGING"));
     }},
    KORVANE_TABLE_FLAG(TableLock, "TABLE_LOCK", "ENABLED"),
    KORVANE_TABLE_TEXT(Comment, "COMMENTS"),
    KORVANE_TABLE_TEXT(TableSpace, "TABLESPACE_NAME"),
    KORVANE_TABLE_TEXT(ClusterName, "CLUSTER_NAME"),
    KORVANE_TABLE_TEXT(IOTName, "IOT_NAME"),
    KORVANE_TABLE_FLAG(BackedUp, "BACKED_UP", "Y"),
    {0,
     [](TAdmTable &t, const QVariantMap &r) {
         // The server pads these columns with blanks and may store the word DEFAULT in place of a
         // number. So "         4" gives 4 after trimming, and "   DEFAULT" gives -1, found by
         // contains because of the padding. INSTANCES is treated in the same way.
         const QString degree = rowText(r, "DEGREE");
         t.setDegree(degree.contains(QLatin1String("DEFAULT")) ? -1 : degree.trimmed().toLongLong());
         const QString instances = rowText(r, "INSTANCES");
         t.setInstances(instances.contains(QLatin1String("DEFAULT")) ? -1 : instances.trimmed().toLongLong());
     }},
    {0,
     [](TAdmTable &t, const QVariantMap &r) {
         // NULL leaves the setting as it was. The column is padded too, so the test looks for the
         // letter Y anywhere in the text instead of comparing the whole value.
         if (!isSqlNull(r.value("CACHE")))
             t.setCache(rowText(r, "CACHE").contains(QLatin1Char('Y')));
     }},
    KORVANE_TABLE_TEXT(LastAnalyzed, "LAST_ANALYZED"),
    KORVANE_TABLE_FLAG(Partitioned, "PARTITIONED", "YES"),
    KORVANE_TABLE_TEXT(IOTType, "IOT_TYPE"),
    KORVANE_TABLE_FLAG(Temporary, "TEMPORARY", "Y"),
    {0,
     [](TAdmTable &t, const QVariantMap &r) {
         // Only exact Y and N are turned into YES and NO. Any other text passes through unchanged,
         // and NULL becomes an empty text.
         const QVariant v = r.value("GENERATED");
         const QString g = isSqlNull(v) ? QStringLiteral("") : v.toString();
         t.setGenerated(g == QLatin1String("Y")   ? QStringLiteral("YES")
                        : g == QLatin1String("N") ? QStringLiteral("NO")
                                                  : g);
     }},
    KORVANE_TABLE_FLAG(Secondary, "SECONDARY", "Y"),
    KORVANE_TABLE_FLAG(Nested, "NESTED", "YES"),
    {0, [](TAdmTable &t,
           const QVariantMap &r) { t.normalPhyAttrs()->setBufferPool(rowText(r, "BUFFER_POOL")); }},
    KORVANE_TABLE_FLAG(Monitoring, "MONITORING", "YES"),
    KORVANE_TABLE_ATTRIBUTE(PctFree, "PCT_FREE"),
    KORVANE_TABLE_ATTRIBUTE(PctUsed, "PCT_USED"),
    KORVANE_TABLE_ATTRIBUTE(IniTrans, "INI_TRANS"),
    KORVANE_TABLE_ATTRIBUTE(MaxTrans, "MAX_TRANS"),
    KORVANE_TABLE_ATTRIBUTE(InitialExtent, "INITIAL_EXTENT"),
    KORVANE_TABLE_ATTRIBUTE(NextExtent, "NEXT_EXTENT"),
    KORVANE_TABLE_ATTRIBUTE(MinExtents, "MIN_EXTENTS"),
    KORVANE_TABLE_ATTRIBUTE(MaxExtents, "MAX_EXTENTS"),
    KORVANE_TABLE_ATTRIBUTE(PctIncrease, "PCT_INCREASE"),
    KORVANE_TABLE_ATTRIBUTE(Freelists, "FREELISTS"),
    KORVANE_TABLE_ATTRIBUTE(FreelistGroups, "FREELIST_GROUPS"),
    KORVANE_TABLE_TEXT(Blocks, "BLOCKS"),
    KORVANE_TABLE_TEXT(EmptyBlocks, "EMPTY_BLOCKS"),
    KORVANE_TABLE_TEXT(AvgSpace, "AVG_SPACE"),
    KORVANE_TABLE_TEXT(ChainCnt, "CHAIN_CNT"),
    KORVANE_TABLE_TEXT(AvgRowLen, "AVG_ROW_LEN"),
    KORVANE_TABLE_TEXT(AvgSpaceFreelistBlocks, "AVG_SPACE_FREELIST_BLOCKS"),
    KORVANE_TABLE_TEXT(NumberFreelistBlocks, "NUM_FREELIST_BLOCKS"),
    KORVANE_TABLE_TEXT(SampleSize, "SAMPLE_SIZE"),
    {81000,
     [](TAdmTable &t, const QVariantMap &r) { t.setRowMovement(rowFlag(r, "ROW_MOVEMENT", "ENABLED")); }},
    KORVANE_TABLE_TEXT_FROM(81000, GlobalStats, "GLOBAL_STATS"),
    KORVANE_TABLE_TEXT_FROM(81000, UserStats, "USER_STATS"),
    KORVANE_TABLE_TEXT_FROM(81000, Duration, "DURATION"),
    KORVANE_TABLE_TEXT_FROM(81000, SkipCorrupt, "SKIP_CORRUPT"),
    KORVANE_TABLE_TEXT_FROM(102000, DropTableStatus, "DROP_STATUS"),
    {100000,
     [](TAdmTable &t, const QVariantMap &r) {
         // Same pattern as LOGGING: NULL gives an empty text, ENABLED gives COMPRESS and any other
         // value gives NOCOMPRESS. From 110000 on, the next rule may replace the result.
         const QVariant v = r.value("COMPRESSION");
         t.setCompression(isSqlNull(v)                               ? QStringLiteral("")
                          : v.toString() == QLatin1String("ENABLED") ? QStringLiteral("COMPRESS")
                                                                     : QStringLiteral("NOCOMPRESS"));
     }},
    {110000,
     [](TAdmTable &t, const QVariantMap &r) {
         // Returning here keeps what the COMPRESSION rule has just set. With a value present, the
         // more exact clause takes its place: for "FOR ALL OPERATIONS" the plain COMPRESS becomes
         // COMPRESS FOR ALL OPERATIONS.
         if (isSqlNull(r.value("COMPRESS_FOR")))
             return;
         t.setCompression(rowFlag(r, "COMPRESS_FOR", "FOR ALL OPERATIONS")
                              ? QStringLiteral("COMPRESS FOR ALL OPERATIONS")
                              : QStringLiteral("COMPRESS FOR DIRECT_LOAD OPERATIONS"));
     }},
    KORVANE_TABLE_TEXT_FROM(100000, ClusterOwner, "CLUSTER_OWNER"),
    {100000,
     [](TAdmTable &t, const QVariantMap &r) { t.setDependencies(rowFlag(r, "DEPENDENCIES", "ENABLED")); }},
};
#undef KORVANE_TABLE_TEXT
#undef KORVANE_TABLE_FLAG
#undef KORVANE_TABLE_ATTRIBUTE
#undef KORVANE_TABLE_TEXT_FROM

// The table type id by the rules in order, a later one overriding an earlier one.
int32_t tableTypeId(const QVariantMap &row)
{
    // Each test below may overwrite the one before, so the last match decides. A row with IOT_TYPE
    // "IOT" and TEMPORARY "Y" first becomes index-organized and then ends as temporary. Moving a
    // test changes the result for rows that match several.
    int32_t type = kTableTypeNormal;
    // A missing buffer pool alone is not enough, because partitioned and index-organized tables
    // also have none at table level. The other two conditions rule these out. Temporary tables can
    // still pass here and are put right by the last test.
    if (isSqlNull(row.value("BUFFER_POOL")) && rowText(row, "PARTITIONED").toUpper() == QLatin1String("NO") &&
        isSqlNull(row.value("IOT_TYPE")))
        type = kTableTypeExternal;
    if (!isSqlNull(row.value("CLUSTER_NAME")))
        type = kTableTypeClustered;
    // A prefix test, so longer values that begin with IOT count as well.
    if (rowText(row, "IOT_TYPE").startsWith(QLatin1String("IOT")))
        type = kTableTypeIndexOrganized;
    if (rowFlag(row, "TEMPORARY", "Y"))
        type = kTableTypeTemporary;
    return type;
}

// The counterpart of TableRule for views, with the same meaning of version and function;
// RealGetViews applies the rules.
struct ViewRule
{
    int32_t from;
    void (*apply)(TAdmView &view, const QVariantMap &row);
};
#define KORVANE_VIEW_TEXT(from, Setter, column)                                                              \
    {                                                                                                        \
        from, [](TAdmView &v, const QVariantMap &r) { v.set##Setter(rowText(r, column)); }                   \
    }
// Every rule sets a different property, so their order has no effect on the result.
const ViewRule kViewRules[] = {
    KORVANE_VIEW_TEXT(0, Status, "STATUS"),
    KORVANE_VIEW_TEXT(0, Comment, "COMMENTS"),
    KORVANE_VIEW_TEXT(0, TypeTextLengthWithString, "TYPE_TEXT_LENGTH"),
    KORVANE_VIEW_TEXT(0, TypeText, "TYPE_TEXT"),
    KORVANE_VIEW_TEXT(0, OIDTextLengthWithString, "OID_TEXT_LENGTH"),
    KORVANE_VIEW_TEXT(0, OIDText, "OID_TEXT"),
    KORVANE_VIEW_TEXT(0, ViewTypeOwner, "VIEW_TYPE_OWNER"),
    KORVANE_VIEW_TEXT(0, ViewType, "VIEW_TYPE"),
    KORVANE_VIEW_TEXT(0, Text, "TEXT"),
    KORVANE_VIEW_TEXT(0, TextLengthWithString, "TEXT_LENGTH"),
    KORVANE_VIEW_TEXT(0, SuperviewName, "SUPERVIEW_NAME"),
    KORVANE_VIEW_TEXT(0, ReadOnly, "READ_ONLY"),
    KORVANE_VIEW_TEXT(110000, EditioningView, "EDITIONING_VIEW"),
};
#undef KORVANE_VIEW_TEXT

// The dictionary texts of a routine: from 9.0 on (the release 8 statements have none of them).
void setRoutineTexts(TAdmStoredProc &routine, const QVariantMap &row, int32_t version)
{
    // Below 90000 the lambda answers with an empty text without looking at the row. The setters
    // still run, so a routine object kept from an earlier load does not hold on to old values.
    const auto value = [&](const char *column) {
        return version >= 90000 ? rowText(row, column) : QString("");
    };
    routine.setAggregate(value("AGGREGATE"));
    routine.setPipelined(value("PIPELINED"));
    routine.setParallel(value("PARALLEL"));
    routine.setInterface(value("INTERFACE"));
    routine.setDeterministicString(value("DETERMINISTIC"));
    routine.setAuthID(value("AUTHID"));
    routine.setImplementationTypeOwner(value("IMPLTYPEOWNER"));
    routine.setImplementationTypeName(value("IMPLTYPENAME"));
    // The id, subprogram number and overload come with kRoutineSubprogram, hence the higher bound.
    // Below it the overload is cleared, also for release 8, so a caller that has an overload from
    // another statement must set it after this function. GetStoredProcsInPackage does so.
    routine.setOid(version >= 110000 ? rowObjectId(row, "OBJECT_ID") : QVariant());
    routine.setSubprogramID(version >= 110000 ? rowText(row, "SUBPROGRAM_ID") : QString(""));
    routine.setOverload(version >= 110000 ? rowText(row, "OVERLOAD") : QString(""));
}

// Name, holder, server, connection and owner of a PL/SQL unit of the schema.
void bindUnit(TAdmOracleSource &unit, const QString &name, const std::shared_ptr<TAdmObjectSpace> &holder,
              const std::shared_ptr<TAdmServer> &server, const std::shared_ptr<SQLConnectionBase> &connection)
{
    // The name is set first among the shared properties of packages, types and their bodies. The
    // owner is the holder's name, or a null text when there is no holder.
    unit.setName(name);
    unit.setHolder(holder);
    unit.setServer(server);
    unit.setConnection(connection);
    unit.setOwner(holder ? holder->name() : QString());
}

// The body of a package or type as BODY_STATUS reports it: made and tied to its unit when new,
// dropped when the server has none.
template <class Body, class Unit>
std::shared_ptr<Body> keepBody(const std::shared_ptr<Unit> &unit, const QVariantMap &row,
                               const std::shared_ptr<TAdmObjectSpace> &holder,
                               const std::shared_ptr<TAdmServer> &server,
                               const std::shared_ptr<SQLConnectionBase> &connection)
{
    // BODY_STATUS is NULL exactly when the subquery finds no body entry, so a body that exists but
    // is invalid still counts as present.
    const bool hasBody = !isSqlNull(row.value("BODY_STATUS"));
    unit->setHasBody(hasBody);
    if (!hasBody) {
        unit->setBody(nullptr);
        return nullptr;
    }
    // A body already attached is kept, so other holders of it see the new status instead of being
    // left with an outdated object. Only a new one is bound and linked both ways. Its name comes
    // from the unit, which must therefore be bound before this function is called.
    std::shared_ptr<Body> body = unit->body();
    if (!body) {
        body = Body::GetInstanceByContext(connection);
        bindUnit(*body, unit->name(), holder, server, connection);
        body->setInterface(unit);
        unit->setBody(body);
    }
    // These two run for kept and new bodies alike, since the status may have changed between
    // loads.
    body->setValid(rowFlag(row, "BODY_STATUS", "VALID"));
    body->setStatus(rowText(row, "BODY_STATUS"));
    return body;
}

std::shared_ptr<TAdmServer> sharedServerOf(TAdmServer *server)
{
    // shared_from_this needs an object that a shared pointer already owns. The null test comes
    // first because a schema may have no server object.
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

} // namespace

QString TAdmSchema_oracle::tablesStatement(int32_t version, bool withObjectTables, const QString &owner)
{
    // The owner is put after T.OWNER = without quotes, so callers pass a finished SQL literal and
    // not a bare name. All values go in with a single arg call, which replaces the placeholders in
    // one pass; chained calls could take a percent sign with a digit inside a name for a
    // placeholder. ALL_ALL_TABLES lists object tables besides the relational ones.
    return kTablesQuery.arg(
        versionPiece(kTablePieces[0], version), versionPiece(kTablePieces[1], version),
        versionPiece(kTablePieces[2], version), versionPiece(kTablePieces[3], version),
        withObjectTables ? QStringLiteral("ALL_ALL_TABLES") : QStringLiteral("ALL_TABLES"), owner);
}

QString TAdmSchema_oracle::viewsStatement(int32_t version, const QString &owner)
{
    // The two pieces and the owner literal fill the placeholders in order. The signature, version
    // and owner, is the one startLoader is given, so the method can be passed by address.
    return kViewsQuery.arg(versionPiece(kViewPieces[0], version), versionPiece(kViewPieces[1], version),
                           owner);
}

QString TAdmSchema_oracle::routinesStatement(int32_t version, const QString &owner)
{
    // A separate statement and not another piece, because the joins to ALL_PROCEDURES and
    // ALL_STORED_SETTINGS run through the select list, FROM and WHERE.
    if (version < 90000)
        return kRoutinesQuery8.arg(owner);
    // The recycle bin condition comes last in the arguments although it starts at a lower version:
    // the order here follows the placeholders, not the releases.
    return kRoutinesQuery.arg(versionPiece(kRoutineSubprogram, version), owner,
                              versionPiece(kNotInRecycleBin, version));
}

QString TAdmSchema_oracle::typesStatement(int32_t version, const QString &owner)
{
    // Below 90000 the piece is empty and the row lacks the six inheritance columns; GetTypes
    // guards their reading with the same bound.
    return kTypesQuery.arg(versionPiece(kTypePiece, version), owner);
}

QString TAdmSchema_oracle::packagesStatement(int32_t version, const QString &owner)
{
    // The owner is the fourth argument, between pieces two and three, so the indexes of
    // kPackagePieces do not run in step with the placeholder numbers after it.
    return kPackagesQuery.arg(
        versionPiece(kPackagePieces[0], version), versionPiece(kPackagePieces[1], version),
        versionPiece(kPackagePieces[2], version), owner, versionPiece(kPackagePieces[3], version),
        versionPiece(kPackagePieces[4], version));
}

QString TAdmSchema_oracle::packageRoutinesStatement(int32_t version, const QString &owner,
                                                    const QString &package)
{
    // Both names must be ready SQL literals. The two statements differ in their name column and in
    // what they say about overloads, so a change here has to be matched in
    // GetStoredProcsInPackage.
    if (version < 90000)
        return kPackageRoutinesQuery8.arg(owner, package);
    return kPackageRoutinesQuery.arg(versionPiece(kRoutineSubprogram, version), owner, package);
}

QString TAdmSchema_oracle::tableFieldsStatement(int32_t version, const QString &owner, const QString &table)
{
    // An empty table name leaves out the filter and reads the columns of the whole schema. The
    // name goes into the filter first and the filter then into the statement in one pass, so a
    // percent sign in the name is not replaced again.
    return kTableFieldsQuery.arg(
        versionPiece(kCharacterLength, version) + versionPiece(kIdentityColumn, version), owner,
        table.isEmpty() ? QStringLiteral("") : QStringLiteral("C.TABLE_NAME = %1 AND").arg(table));
}

QString TAdmSchema_oracle::packageArgumentsStatement(const QString &owner, const QString &package)
{
    return kPackageArgumentsQuery.arg(owner, package);
}

bool TAdmSchema_oracle::RealGetTables(bool details, bool showError)
{
    // The short form includes object tables. The two overloads differ only by the middle flag, so
    // a call with a forgotten argument still compiles and means something else.
    return RealGetTables(details, true, showError);
}

bool TAdmSchema_oracle::GetTablesWithDetailsAndReloadCategories(bool details, bool showError)
{
    // Activating switches the session to this schema once; a load itself never does, so a schema
    // the user set since stays.
    if (!Active() && !Activate()) {
        queueConnectionErrorAlert();
        return false;
    }
    // The outcome of the load is not passed on: true tells that the schema was active or could be
    // activated.
    RealGetTables(details, showError);
    return true;
}

bool TAdmSchema_oracle::RealGetTables(bool, bool withObjectTables, bool showError)
{
    LoaderStart start;
    // startLoader gets the statement builder, since the version and owner are known only there,
    // and a callback that empties the table list. On success the connection, version and rows are
    // all in start; on false nothing more is done here.
    if (!startLoader(
            *this,
            [withObjectTables](int32_t version, const QString &owner) {
                return tablesStatement(version, withObjectTables, owner);
            },
            showError, [this] { setTables({}); }, &start))
        return false;
    const std::shared_ptr<SQLConnectionBase> &connection = start.connection;
    const int32_t version = start.version;
    const QVariantList &rows = start.rows;
    const TAdmSchemaPtr self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    // Objects other windows hold stay the same objects across a reload; found by name in one step, as
    // a schema may hold tens of thousands.
    QHash<QString, TAdmTablePtr> previous;
    // The hash holds shared pointers, so the earlier tables live until this method ends even if
    // the schema's list changes meanwhile. Lookup is by exact name, which fits Oracle, where
    // quoted names may differ only in case.
    for (const TAdmTablePtr &table : allTables())
        if (table)
            previous.insert(table->name(), table);
    QList<TAdmTablePtr> tables;
    for (const QVariant &entry : rows) {
        KeepEventLoopAnswering();
        const QVariantMap row = entry.toMap();
        const QString tableName = rowText(row, "TABLE_NAME");
        TAdmTablePtr table = previous.value(tableName);
        if (!table)
            table = TAdmTable::GetInstanceByContext(connection);
        table->setName(tableName);
        table->setHolder(self);
        table->setConnection(connection);
        table->setOwner(name());
        // The type is worked out from the raw row, not from the table's properties, so it does not
        // depend on the rules having run.
        table->setTableTypeID(tableTypeId(row));
        // Must come before the rules, because the storage rules dereference this object. An
        // existing one is reused and overwritten.
        if (!table->normalPhyAttrs())
            table->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        // A rule for a later release is passed over, since its column may be absent from the row.
        // At 100000, for instance, the COMPRESSION rule runs and the COMPRESS_FOR rule does not.
        for (const TableRule &rule : kTableRules)
            if (version >= rule.from)
                rule.apply(*table, row);
        tables.append(table);
    }
    // The finished list replaces the old one in a single step. Tables the server no longer reports
    // are left out simply because no row put them in.
    setTables(tables);
    return true;
}

bool TAdmSchema_oracle::RealGetViews(bool, bool showError)
{
    LoaderStart start;
    if (!startLoader(
            *this, &TAdmSchema_oracle::viewsStatement, showError, [this] { setViews({}); }, &start))
        return false;
    const std::shared_ptr<SQLConnectionBase> &connection = start.connection;
    const int32_t version = start.version;
    const QVariantList &rows = start.rows;
    const TAdmSchemaPtr self = std::static_pointer_cast<TAdmSchema>(shared_from_this());
    // Taken before the loop as a list of its own, so the search for kept views works on the state
    // before the reload.
    const QList<TAdmNamedObjectPtr> previous = views();
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString viewName = rowText(row, "VIEW_NAME");
        // The found object is reused only if its name matches exactly. Two views such as EMP and
        // "Emp" can exist side by side, and a looser match would let both rows write into one
        // object.
        std::shared_ptr<TAdmView> view = std::dynamic_pointer_cast<TAdmView>(FindView(viewName, previous));
        if (!view || view->name() != viewName)
            view = TAdmView::GetInstanceByContext(connection);
        view->setName(viewName);
        view->setHolder(self);
        view->setConnection(connection);
        view->setOwner(name());
        // Runs after name, holder and connection are set, with the same version test as for
        // tables.
        for (const ViewRule &rule : kViewRules)
            if (version >= rule.from)
                rule.apply(*view, row);
        list.append(view);
    }
    setViews(list);
    return true;
}

bool TAdmSchema_oracle::RealGetStoredProcs(bool showError)
{
    LoaderStart start;
    if (!startLoader(
            *this, &TAdmSchema_oracle::routinesStatement, showError, [this] { setStoredProcs({}); }, &start))
        return false;
    const std::shared_ptr<SQLConnectionBase> &connection = start.connection;
    const int32_t version = start.version;
    const QVariantList &rows = start.rows;
    const std::shared_ptr<TAdmObjectSpace> self =
        std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    TAdmServer *server = serverObject();
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString routineName = rowText(row, "OBJECT_NAME"), kind = rowText(row, "OBJECT_TYPE");
        // The kind takes part in the search, so a name that was a procedure at the last load and
        // is a function now is looked up as a function. The exact name check after it serves the
        // same purpose as for views.
        auto routine =
            std::dynamic_pointer_cast<TAdmStoredProc>(FindStoredProcOfProcedureType(routineName, kind));
        if (!routine || routine->name() != routineName)
            routine = TAdmStoredProc::GetInstanceByContext(connection);
        routine->setHolder(self);
        if (server)
            routine->setServer(std::static_pointer_cast<TAdmServer>(server->shared_from_this()));
        routine->setDb(name());
        routine->setProcedureType(kind);
        routine->setName(routineName);
        // The status is kept twice: as a flag that is true only for VALID, and as the server's own
        // text.
        routine->setValid(rowFlag(row, "STATUS", "VALID"));
        routine->setStatus(rowText(row, "STATUS"));
        routine->setCreateDate(rowText(row, "CREATED"));
        routine->setLastDDLTime(rowText(row, "LAST_DDL_TIME"));
        routine->setTimestamp(rowText(row, "TIMESTAMP"));
        // Fills the properties that depend on the release. The two lines after it follow the same
        // habit of writing an empty text below 90000, so no old value stays in a reused routine.
        setRoutineTexts(*routine, row, version);
        routine->setDataObjectID(version >= 90000 ? rowText(row, "DATA_OBJECT_ID") : QString(""));
        routine->setCompiledDebug(version >= 90000 ? rowText(row, "PARAM_VALUE") : QString(""));
        list.append(routine);
    }
    setStoredProcs(list);
    return true;
}

// The common loader for packages and types. The caller gives the statement, the column that holds
// the name and a fill function; the loop finds or makes each unit, binds it, lets fill read the
// rest of the row and finally replaces the list of that kind.
template <class Unit, class Fill>
void TAdmSchema_oracle::loadUnitKind(Kind kind, QString (*statement)(int32_t, const QString &),
                                     const char *keyColumn, bool showError, Fill fill)
{
    LoaderStart start;
    if (!startLoader(
            *this, statement, showError, [this, kind] { setKindList(kind, {}); }, &start))
        return;
    const std::shared_ptr<SQLConnectionBase> &connection = start.connection;
    const int32_t version = start.version;
    const QVariantList &rows = start.rows;
    const std::shared_ptr<TAdmObjectSpace> self =
        std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    const std::shared_ptr<TAdmServer> sharedServer = sharedServerOf(serverObject());
    QList<TAdmNamedObjectPtr> list;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString unitName = rowText(row, keyColumn);
        // The search goes through the list of this kind as it stands, which stays in place until
        // setKindList after the loop. Units are thus kept across a reload, again only when the
        // name is the same to the letter.
        auto unit = std::dynamic_pointer_cast<Unit>(FindNamedObject(unitName, m_kinds[kind].internal));
        if (!unit || unit->name() != unitName)
            unit = Unit::GetInstanceByContext(connection);
        // Binding has to come before fill, because the fill functions call keepBody, and a new
        // body takes its name from the unit.
        bindUnit(*unit, unitName, self, sharedServer, connection);
        fill(unit, row, version, self, sharedServer);
        list.append(unit);
    }
    setKindList(kind, list);
}

void TAdmSchema_oracle::GetTypes(bool showError)
{
    // Held in a local variable for the whole call. The lambda captures it by reference, which is
    // sound because loadUnitKind runs the lambda only while it is itself running and does not
    // store it.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    loadUnitKind<TAdmType_oracle>(
        TypeKind, &TAdmSchema_oracle::typesStatement, "TYPE_NAME", showError,
        [&connection](const std::shared_ptr<TAdmType_oracle> &type, const QVariantMap &row, int32_t version,
                      const std::shared_ptr<TAdmObjectSpace> &self,
                      const std::shared_ptr<TAdmServer> &server) {
            type->setTypecode(rowText(row, "TYPECODE"));
            // Every type code other than COLLECTION counts as an object type.
            type->setIsObjectType(rowText(row, "TYPECODE") != QLatin1String("COLLECTION"));
            type->setPredefined(rowFlag(row, "PREDEFINED", "YES"));
            type->setIncomplete(rowFlag(row, "INCOMPLETE", "YES"));
            type->setAttributesWithString(rowText(row, "ATTRIBUTES"));
            type->setMethodsWithString(rowText(row, "METHODS"));
            // The bound must stay equal to that of kTypePiece, which brings these columns into the
            // row.
            if (version >= 90000) {
                type->setInstantiable(rowFlag(row, "INSTANTIABLE", "YES"));
                type->setFinal(rowFlag(row, "FINAL", "YES"));
                type->setSupertypeOwner(rowText(row, "SUPERTYPE_OWNER"));
                type->setSupertypeName(rowText(row, "SUPERTYPE_NAME"));
                type->setLocalAttributesWithString(rowText(row, "LOCAL_ATTRIBUTES"));
                type->setLocalMethodsWithString(rowText(row, "LOCAL_METHODS"));
            }
            // The type's own state comes from SPEC_STATUS, while BODY_STATUS goes to the body
            // through keepBody. One can be valid while the other is not.
            type->setValid(rowFlag(row, "SPEC_STATUS", "VALID"));
            type->setStatus(rowText(row, "SPEC_STATUS"));
            keepBody<TAdmObjectTypeBody>(type, row, self, server, connection);
        });
}

void TAdmSchema_oracle::GetPackages(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    loadUnitKind<TAdmPackage>(PackageKind, &TAdmSchema_oracle::packagesStatement, "OBJECT_NAME", showError,
                              [&connection](const std::shared_ptr<TAdmPackage> &package,
                                            const QVariantMap &row, int32_t version,
                                            const std::shared_ptr<TAdmObjectSpace> &self,
                                            const std::shared_ptr<TAdmServer> &server) {
                                  package->setValid(rowFlag(row, "STATUS", "VALID"));
                                  package->setStatus(rowText(row, "STATUS"));
                                  package->setCreated(rowText(row, "CREATED"));
                                  package->setLastDDLTime(rowText(row, "LAST_DDL_TIME"));
                                  package->setTimestamp(rowText(row, "TIMESTAMP"));
                                  package->setOid(rowObjectId(row, "OBJECT_ID"));
                                  package->setDataObjectID(rowText(row, "DATA_OBJECT_ID"));
                                  package->setTemporary(rowFlag(row, "TEMPORARY", "Y"));
                                  package->setGenerated(rowFlag(row, "GENERATED", "Y"));
                                  // Matches the 110000 piece of kPackagePieces. Below it the row
                                  // has neither column, and the package keeps what it had.
                                  if (version >= 110000) {
                                      package->setNameSpace(rowText(row, "NAMESPACE"));
                                      package->setEditionName(rowText(row, "EDITION_NAME"));
                                  }
                                  // keepBody returns null for a package without a body, for
                                  // example one that holds only constants, so the result is tested
                                  // before use.
                                  const std::shared_ptr<TAdmPackageBody> body =
                                      keepBody<TAdmPackageBody>(package, row, self, server, connection);
                                  // The stored setting is joined for the PACKAGE BODY entry, so
                                  // the debug flag belongs to the body and not to the package. The
                                  // column is selected from 90000 on.
                                  if (body && version >= 90000)
                                      body->setCompiledDebug(rowText(row, "PARAM_VALUE"));
                              });
}

void TAdmSchema_oracle::GetStoredProcsInPackage(TAdmPackage *package, bool showError)
{
    // The members are built in two passes. The first makes a routine for each row of the routine
    // statement; the second reads the arguments, gathers them into one group per overload and
    // gives each group to a matching routine, which then learns its parameters, return type and
    // kind.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!package || package->name().isEmpty() || !connection)
        return;
    if (!Active() && !Activate())
        return;
    const int32_t version = connection->version;
    // FormatValue turns both names into the form the statements take, and the same two texts serve
    // the routine and the argument statement.
    const QString owner = FormatValue(name(), connection.get());
    const QString packageName = FormatValue(package->name(), connection.get());
    QVariantList rows;
    if (!fetchRows(connection.get(), packageRoutinesStatement(version, owner, packageName), showError,
                   &rows)) {
        // After a failure without messages the package shows no members; when the error is shown,
        // the earlier list stays.
        if (!showError)
            package->setFunctions({});
        return;
    }
    const std::shared_ptr<TAdmObjectSpace> self =
        std::static_pointer_cast<TAdmObjectSpace>(shared_from_this());
    TAdmServer *server = serverObject();
    QList<TAdmStoredProcPtr> routines;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // Members are new objects on every call, unlike stand-alone routines, which are searched
        // for and kept.
        TAdmStoredProcPtr routine = TAdmStoredProc::GetInstanceByContext(connection);
        routine->setHolder(self);
        if (server)
            routine->setServer(std::static_pointer_cast<TAdmServer>(server->shared_from_this()));
        routine->setDb(name());
        // Follows the choice of statement in packageRoutinesStatement, so both bounds must be the
        // same.
        routine->setName(rowText(row, version >= 90000 ? "PROCEDURE_NAME" : "OBJECT_NAME"));
        setRoutineTexts(*routine, row, version);
        // Must follow setRoutineTexts, which clears the overload below 110000. The release 8
        // statement does supply one, and the matching further down compares it.
        if (version < 90000)
            routine->setOverload(rowText(row, "OVERLOAD"));
        routines.append(routine);
    }
    if (!routines.isEmpty()) {
        QVariantList arguments;
        if (!fetchRows(connection.get(), packageArgumentsStatement(owner, packageName), showError,
                       &arguments)) {
            // With the error shown, the method stops before setFunctions and the package keeps its
            // earlier members. Otherwise it goes on without arguments, and the routines appear
            // with names but no signature.
            if (showError)
                return;
            arguments.clear();
        }
        // Argument groups belong to the routine of the same name (and overload); the unit's own
        // row of ALL_PROCEDURES, which has no name, takes none.
        struct Group
        {
            // Collected for one overload: parameters holds the type names, each followed by a
            // comma and a blank, and returnType stays empty for a procedure.
            QString name, overload, parameters, returnType;
        };
        QList<Group> groups;
        for (const QVariant &entry : arguments) {
            const QVariantMap row = entry.toMap();
            const QString objectName = rowText(row, "OBJECT_NAME"), overload = rowText(row, "OVERLOAD");
            // Looks only at the last group, relying on the order of the rows. Rows P/1, P/1, P/2
            // give two groups, the first with two arguments. Rows of P without an overload number
            // all fall into one group.
            if (groups.isEmpty() || groups.last().name != objectName ||
                (!groups.last().overload.isEmpty() && groups.last().overload != overload))
                groups.append({objectName, overload, QString(), QString()});
            Group &group = groups.last();
            const QVariant plsType = row.value("PLS_TYPE");
            // An argument without a name is the return value of a function. If it has no PL/SQL
            // type either, it adds nothing, but its group exists and the routine still finds a
            // match.
            if (isSqlNull(row.value("ARGUMENT_NAME"))) {
                if (!isSqlNull(plsType))
                    group.returnType = plsType.toString();
            } else {
                // An argument of a named type has no PL/SQL type: it shows its type name.
                const QString type = !isSqlNull(plsType)                       ? plsType.toString()
                                     : !rowText(row, "TYPE_SUBNAME").isEmpty() ? rowText(row, "TYPE_SUBNAME")
                                                                               : rowText(row, "TYPE_NAME");
                group.parameters += type + QStringLiteral(", ");
            }
        }
        // Marks groups already given away, so that each serves one routine at most.
        QList<bool> used(groups.size(), false);
        for (TAdmStoredProcPtr &routine : routines) {
            if (routine->name().isEmpty())
                continue;
            for (qsizetype g = 0; g < groups.size(); ++g) {
                // From 9.0 up to 11.0 the routine rows carry no overload, so the name alone
                // decides and groups are handed out in order: the first P takes P/1 and, as that
                // is used, the second takes P/2. In other releases the overload texts must be
                // equal as well, both empty for a routine that is not overloaded.
                const bool sameOverload = version < 110000 && version >= 90000
                                              ? true
                                              : groups[g].overload == routine->overload().toString();
                if (used[g] || groups[g].name != routine->name() || !sameOverload)
                    continue;
                used[g] = true;
                // The signature goes onto a copy, which then takes the routine's place in the
                // list, since the loop variable is a reference.
                TAdmStoredProcPtr copy = routine->copyProc();
                copy->setAggregate(routine->aggregate());
                // Cuts the separator left after the last type: "NUMBER, VARCHAR2, " becomes
                // "NUMBER, VARCHAR2". The test for empty text keeps chopped from being asked for
                // more characters than there are.
                if (!groups[g].parameters.isEmpty())
                    copy->setParam(groups[g].parameters.chopped(2));
                // The routine statements for packages give no kind, so it is derived here: a group
                // with a return type makes a function, any other a procedure. A routine that finds
                // no group is not given a kind by this method.
                if (!groups[g].returnType.isEmpty()) {
                    copy->setProcedureType(QStringLiteral("FUNCTION"));
                    copy->setRettype(groups[g].returnType);
                } else {
                    copy->setProcedureType(QStringLiteral("PROCEDURE"));
                }
                routine = copy;
                // One group per routine. Going on would let a routine without a distinct overload
                // take the groups meant for its namesakes.
                break;
            }
        }
    }
    package->setFunctions(routines);
}

namespace {
// DATA_TYPE without its parenthesised parts: "TIMESTAMP(6) WITH TIME ZONE" is "TIMESTAMP WITH TIME ZONE".
QString typeWithoutParentheses(QString type)
{
    // Each pass removes at least the opening parenthesis it found, so the loop ends. "INTERVAL
    // DAY(2) TO SECOND(6)" becomes "INTERVAL DAY TO SECOND(6)" and then "INTERVAL DAY TO SECOND".
    // If no closing one follows, the rest of the text is cut off.
    for (qsizetype open = type.indexOf(QLatin1Char('(')); open >= 0; open = type.indexOf(QLatin1Char('('))) {
        const qsizetype close = type.indexOf(QLatin1Char(')'), open);
        type = type.left(open) + (close < 0 ? QString() : type.mid(close + 1));
    }
    return type;
}

int32_t rowNumber(const QVariantMap &row, const char *column)
{
    // Text that is no whole number gives 0, so a NUMBER column declared without precision gets
    // length 0.
    return rowText(row, column).trimmed().toInt();
}

// The size settings of a column by its type (the numbers of TAdmFieldDef_oracle's type table).
void setColumnSize(TAdmFieldDef &field, const QVariantMap &row, int32_t version)
{
    // The number depends on the field's type, so the type must be set before this function is
    // called.
    switch (field.GetOracleFieldNumber()) {
    case 16: // NUMBER, NUMERIC, DECIMAL
        // For NUMBER(10,2) the precision 10 becomes the length and the scale 2 the decimals.
        field.setLength(rowNumber(row, "DATA_PRECISION"), true);
        field.setDecimals(static_cast<int16_t>(rowNumber(row, "DATA_SCALE")), false);
        break;
    case 7: // FLOAT
        field.setLength(rowNumber(row, "DATA_PRECISION"), true);
        break;
    case 20:
    case 21:
    case 22: // TIMESTAMP and its time zone forms
        // Oracle reports the digits of the fractional seconds as the scale: TIMESTAMP(6) has
        // DATA_SCALE 6.
        field.setFractionalSecondPrecision(rowNumber(row, "DATA_SCALE"));
        break;
    case 10: // INTERVAL DAY TO SECOND
        // Two precisions in two columns: INTERVAL DAY(2) TO SECOND(6) has precision 2 for the days
        // and scale 6 for the seconds.
        field.setDayPrecision(rowNumber(row, "DATA_PRECISION"));
        field.setFractionalSecondPrecision(rowNumber(row, "DATA_SCALE"));
        break;
    case 11: // INTERVAL YEAR TO MONTH
        field.setYearPrecision(rowNumber(row, "DATA_PRECISION"));
        break;
    case 4:
    case 23: // CHAR and VARCHAR2
        // A column declared VARCHAR2(20 CHAR) may report DATA_LENGTH 80 in a character set of up
        // to four bytes. Reading CHAR_LENGTH gives back the declared 20, and the unit is kept so
        // that 20 is not taken for bytes.
        if (rowFlag(row, "CHAR_USED", "C")) {
            field.setLength(rowNumber(row, "CHAR_LENGTH"), true);
            field.setSizeUnit(QStringLiteral("CHAR"));
        } else {
            field.setLength(rowNumber(row, "DATA_LENGTH"), true);
            // A zero length gets no unit, as there is no size for it to belong to.
            if (field.getLength() != 0)
                field.setSizeUnit(QStringLiteral("BYTE"));
        }
        break;
    default:
        // National character types are declared in characters, while DATA_LENGTH counts bytes:
        // NVARCHAR2(10) may report 20 there. CHAR_LENGTH is selected only from 90000 on, so older
        // servers fall back to DATA_LENGTH, as do all other types.
        field.setLength(
            rowNumber(row, version >= 90000 && field.isNCharType() ? "CHAR_LENGTH" : "DATA_LENGTH"), true);
        break;
    }
}
} // namespace

DefinitionRead TAdmSchema_oracle::GetTableFields(TAdmTable *table, bool showError)
{
    // With a table, reads that table's columns; with null, reads those of the whole schema in one
    // statement and sorts them out by name. The fields are only added, so this method does not
    // empty a list a table already has.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate()))
        return DefinitionRead::failed(unopenedError());
    const int32_t version = connection->version;
    const TAdmSchemaPtr tableHolder = table ? table->holder() : nullptr;
    // The table's holder decides the owner, so a table of another schema is read under that
    // schema's name.
    const QString owner = table && tableHolder ? tableHolder->name() : name();
    QVariantList rows;
    const RowsOutcome read = OracleDictionary::readRows(
        connection.get(),
        tableFieldsStatement(version, FormatValue(owner, connection.get()),
                             table ? FormatValue(table->name(), connection.get()) : QString()),
        showError, &rows);
    // An incomplete read returns before any field is made, so a table is not filled with only part
    // of its columns.
    if (!read.isComplete())
        return DefinitionRead::of(read);
    const QStringList available = getAvailableFieldTypes();
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        TAdmTable *target = table;
        TAdmTablePtr found;
        if (!target) {
            // ALL_TAB_COLUMNS also lists the columns of views. For these no table is found, the
            // cast below gives null and the row is passed over.
            found = FindTable(rowText(row, "TABLE_NAME"));
            target = found.get();
        }
        auto *oracleTable = dynamic_cast<TAdmTable_oracle *>(target);
        if (!oracleTable)
            continue;
        TAdmFieldDefPtr field = TAdmFieldDef::GetInstanceByContext(connection);
        const QString columnName = rowText(row, "COLUMN_NAME");
        field->setName(columnName);
        field->setOriginalKey(columnName);
        field->setFieldHolder(oracleTable->shared_from_this());
        const QString type = typeWithoutParentheses(rowText(row, "DATA_TYPE"));
        // The comparison is made without parentheses, since the list is searched for a plain type
        // name. A name that is not in it, such as SDO_GEOMETRY, is stored as a user-defined type
        // along with the schema that owns it.
        if (available.contains(type)) {
            field->setType(type);
        } else {
            field->setType(QStringLiteral("(USER-DEFINED)"));
            field->setUserDefinedType(type);
            field->setTypeSchema(rowText(row, "DATA_TYPE_OWNER"));
        }
        const QVariant defaultValue = row.value("DATA_DEFAULT");
        auto *oracleField = dynamic_cast<TAdmFieldDef_oracle *>(field.get());
        // Must be tested before the ordinary default, because an identity column has a
        // DATA_DEFAULT too and would otherwise be shown with a default expression.
        if (rowFlag(row, "IDENTITY_COLUMN", "YES") && oracleField) {
            // Its default reads its own sequence, which the clause makes again with the table.
            oracleField->setIdentityClause(OracleIdentityClause(
                rowText(row, "IDENTITY_GENERATION"), rowFlag(row, "DEFAULT_ON_NULL", "YES"),
                rowText(row, "IDENTITY_OPTIONS"), rowText(row, "IDENTITY_NEXT")));
        } else if (!isSqlNull(defaultValue)) {
            // The server returns the default as it was typed, often with trailing blanks, hence
            // the trimming. A default of NULL is kept as a flag with no text, so it can be told
            // from a column that has no default at all.
            const bool isNullDefault = defaultValue.toString().trimmed() == QLatin1String("NULL");
            field->setDefaultValue(isNullDefault ? QString() : defaultValue.toString(), !isNullDefault);
            field->setDefaultNull(isNullDefault);
        }
        // Comes after the type is set, as the size settings are chosen by it.
        setColumnSize(*field, row, version);
        const bool nullable = rowFlag(row, "NULLABLE", "Y");
        // The same value is stored as the current and the original state, so the field starts
        // without a difference between them.
        field->setAllowNull(nullable);
        field->setAllowNullOriginally(nullable);
        if (!isSqlNull(row.value("COMMENTS")))
            field->setComment(rowText(row, "COMMENTS"));
        field->setChangeStatus(-1);
        oracleTable->addField(field);
    }
    return DefinitionRead::whole();
}

void TAdmSchema_oracle::GetStoredProcDetails(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate()))
        return;
    QVariantList rows;
    // Sources of all stand-alone routines of the schema are read with one statement and shared out
    // by name. The routines must be loaded before, since this method only fills existing ones.
    if (!fetchRows(connection.get(), kRoutineSourcesQuery.arg(FormatValue(name(), connection.get())),
                   showError, &rows))
        return;
    // A null name means that no row has been read yet. It keeps the first row from writing an
    // empty definition.
    QString current, text;
    const auto flush = [&]() {
        // Source whose routine is not in the list is dropped without a message.
        if (auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(FindStoredProc(current)))
            routine->setDefinition(text);
    };
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString routineName = rowText(row, "NAME");
        // Runs before current is changed, so flush still uses the name the gathered text belongs
        // to.
        if (routineName != current && !current.isNull()) {
            flush();
            text.clear();
        }
        current = routineName;
        // Source lines carry their own line ends, so they are joined without a separator.
        text += rowText(row, "TEXT");
    }
    // The last routine has no following row to trigger the flush, and with no rows at all nothing
    // is written.
    if (!current.isNull())
        flush();
}

void TAdmSchema_oracle::GetStoredProcParameters(bool showError)
{
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection || (!Active() && !Activate()))
        return;
    QVariantList rows;
    if (!fetchRows(connection.get(), kRoutineParametersQuery.arg(FormatValue(name(), connection.get())),
                   showError, &rows))
        return;
    // Each routine's text starts empty, so that reading again gives the same text.
    QSet<TAdmStoredProc *> started;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        // Parameters are written straight into loaded routines; a row without one is skipped.
        auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(FindStoredProc(rowText(row, "OBJECT_NAME")));
        if (!routine)
            continue;
        // The set holds plain addresses, used only to recognise a routine already met in this
        // call. The schema keeps the objects themselves.
        if (!started.contains(routine.get())) {
            started.insert(routine.get());
            routine->setParam(QStringLiteral(""));
        }
        // The separator goes before every type but the first, so nothing needs cutting at the end:
        // NUMBER, then NUMBER, DATE.
        const QString separator = routine->param().isEmpty() ? QStringLiteral("") : QStringLiteral(", ");
        // A parameter of a named type has no PL/SQL type, so it is shown with its owner, as in
        // SCOTT.ADDRESS_T.
        const QString type = isSqlNull(row.value("PLS_TYPE"))
                                 ? rowText(row, "TYPE_OWNER") + QLatin1Char('.') + rowText(row, "TYPE_NAME")
                                 : rowText(row, "PLS_TYPE");
        routine->setParam(routine->param() + separator + type);
    }
}

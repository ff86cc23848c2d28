// The settings only some Oracle tables have, each read with a statement of its own: an external
// table's access settings and locations, and an index-organized table's key compression, overflow
// segment and mapping table. Errors are not shown: a failed statement reads as no rows.

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"

namespace {

using OracleDictionary::isSqlNull;
using OracleDictionary::rowText;

// The table's settings repeat on each row and only the location columns differ. The outer join
// keeps a table without locations as one row whose location columns are NULL.
const QString kExternalTableQuery = QStringLiteral(
    "SELECT T.TYPE_NAME, \t\tT.ACCESS_TYPE, \t\tT.DEFAULT_DIRECTORY_NAME, \t\tT.REJECT_LIMIT, "
    "\t\tT.ACCESS_PARAMETERS, \t\tL.DIRECTORY_NAME, \t\tL.LOCATION \t\tFROM SYS.ALL_EXTERNAL_TABLES T, "
    "\t\tSYS.ALL_EXTERNAL_LOCATIONS L \t\tWHERE \t\tT.OWNER = L.OWNER(+) \t\tAND T.TABLE_NAME = "
    "L.TABLE_NAME(+) \t\tAND T.OWNER = %1 \t\tAND T.TABLE_NAME = %2");

// One statement fetches the table and its helper segments. The table itself matches by TABLE_NAME,
// while its overflow segment and mapping table have names of their own and match by IOT_NAME, so a
// table with both gives three rows. TABLE_ aliases come from the top index and OVERFLOW_ aliases
// from ALL_TABLES. Rows without an index pass through the outer join and the IS NULL test. The
// subquery turns the INCLUDE_COLUMN number into a column name.
const QString kIndexOrganizedTableQuery = QStringLiteral(
    "SELECT \t\tAT.IOT_TYPE, \t\tAI.PREFIX_LENGTH, \t\tAI.TABLESPACE_NAME TABLE_TABLESPACE, "
    "\t\tAI.LOGGING TABLE_LOGGING, \t\tAI.PCT_FREE TABLE_PCT_FREE, \t\tAI.INI_TRANS TABLE_INI_TRANS, "
    "\t\tAI.MAX_TRANS TABLE_MAX_TRANS, \t\tAI.INITIAL_EXTENT TABLE_INITIAL_EXTENT, \t\tAI.NEXT_EXTENT "
    "TABLE_NEXT_EXTENT, \t\tAI.MIN_EXTENTS TABLE_MIN_EXTENTS, \t\tAI.MAX_EXTENTS TABLE_MAX_EXTENTS, "
    "\t\tAI.PCT_INCREASE TABLE_PCT_INCREASE, \t\tAI.BUFFER_POOL TABLE_BUFFER_POOL, \t\tAI.FREELISTS "
    "TABLE_FREELISTS, \t\tAI.FREELIST_GROUPS TABLE_FREELIST_GROUPS, \t\tAI.PCT_THRESHOLD, "
    "\t\tAT.TABLESPACE_NAME OVERFLOW_TABLESPACE, \t\tAT.LOGGING OVERFLOW_LOGGING, \t\tAT.PCT_FREE "
    "OVERFLOW_PCT_FREE, \t\tAT.PCT_USED OVERFLOW_PCT_USED, \t\tAT.INI_TRANS OVERFLOW_INI_TRANS, "
    "\t\tAT.MAX_TRANS OVERFLOW_MAX_TRANS, \t\tAT.INITIAL_EXTENT OVERFLOW_INITIAL_EXTENT, "
    "\t\tAT.NEXT_EXTENT OVERFLOW_NEXT_EXTENT, \t\tAT.MIN_EXTENTS OVERFLOW_MIN_EXTENTS, "
    "\t\tAT.MAX_EXTENTS OVERFLOW_MAX_EXTENTS, \t\tAT.PCT_INCREASE OVERFLOW_PCT_INCREASE, "
    "\t\tAT.BUFFER_POOL OVERFLOW_BUFFER_POOL, \t\tAT.FREELISTS OVERFLOW_FREELISTS, "
    "\t\tAT.FREELIST_GROUPS OVERFLOW_FREELIST_GROUPS, \t\t(SELECT ATC.COLUMN_NAME \t\tFROM "
    "SYS.ALL_TAB_COLUMNS ATC \t\tWHERE ATC.TABLE_NAME = AI.TABLE_NAME \t\tAND ATC.OWNER = AI.OWNER "
    "\t\tAND ATC.COLUMN_ID = AI.INCLUDE_COLUMN) LAST_COLUMN \t\tFROM \t\tSYS.ALL_INDEXES AI, "
    "\t\tSYS.ALL_TABLES AT \t\tWHERE AT.OWNER = AI.OWNER(+) \t\tAND AT.TABLE_NAME = AI.TABLE_NAME(+) "
    "\t\tAND (AI.INDEX_TYPE = 'IOT - TOP' OR AI.INDEX_TYPE IS NULL) \t\tAND AT.OWNER = %1 \t\tAND "
    "(AT.IOT_NAME = %2 OR AT.TABLE_NAME = %3)");

// LOGGING as the clause word: NO is NOLOGGING, NULL the empty text.
QString loggingWord(const QVariantMap &row, const char *column)
{
    // NULL is tested first because the comparison below turns any text other than NO into LOGGING.
    if (isSqlNull(row.value(QString::fromLatin1(column))))
        return QStringLiteral("");
    return rowText(row, column) == QLatin1String("NO") ? QStringLiteral("NOLOGGING")
                                                       : QStringLiteral("LOGGING");
}

} // namespace

QString TAdmTable_oracle::externalTableStatement(const QString &owner, const QString &table)
{
    return kExternalTableQuery.arg(owner, table);
}

// The table name is passed twice, once to match IOT_NAME and once to match TABLE_NAME.
QString TAdmTable_oracle::indexOrganizedTableStatement(const QString &owner, const QString &table)
{
    return kIndexOrganizedTableQuery.arg(owner, table, table);
}

// Shared by both readers below, which differ only in the statement they pass. The parameter is a
// plain function pointer, so a builder must be a static member taking owner and table. Both
// arguments reach it already formatted as SQL literals. Callers check for an empty table name
// first; a missing schema or connection is reported as a failure and leaves rows untouched.
DefinitionRead TAdmTable_oracle::settingsRows(QString (*statement)(const QString &, const QString &),
                                              QVariantList *rows) const
{
    const std::shared_ptr<TAdmSchema> schema = holder();
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!schema || !connection)
        return DefinitionRead::failed(
            QStringLiteral("The table %1 has no schema to read it from.").arg(name()));
    connection->connect();
    return DefinitionRead::of(OracleDictionary::readRows(
        connection.get(),
        statement(FormatValue(schema->name(), connection.get()), FormatValue(name(), connection.get())),
        false, rows));
}

// Nothing in the table changes unless the read is whole. Two locations give two rows: the settings
// are written twice with the same values, and two locations are collected.
DefinitionRead TAdmTable_oracle::GetExternalTable()
{
    if (name().isEmpty())
        return DefinitionRead::whole();
    QVariantList rows;
    const DefinitionRead read = settingsRows(&TAdmTable_oracle::externalTableStatement, &rows);
    if (!read.isWhole())
        return read;
    QVariantList locations;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        setAccessDriverType(rowText(row, "TYPE_NAME"));
        setAccessType(rowText(row, "ACCESS_TYPE"));
        setDefaultDirectoryName(rowText(row, "DEFAULT_DIRECTORY_NAME"));
        setRejectLimit(rowText(row, "REJECT_LIMIT"));
        setAccessParameters(rowText(row, "ACCESS_PARAMETERS"));
        // A table without locations has one row with none: it keeps one empty location.
        auto location = std::make_shared<TAdmLocation>();
        location->setDirectory(rowText(row, "DIRECTORY_NAME"));
        location->setLocationSpec(rowText(row, "LOCATION"));
        locations.append(QVariant::fromValue(location));
    }
    // The list is built apart and replaced in one step, so repeated reads do not pile up
    // locations. When no row comes back the list becomes empty, while the other settings keep
    // their earlier values.
    setLocationList(locations);
    return read;
}

// Each row describes one segment, and its IOT_TYPE decides which settings it fills. The branches
// write separate settings, so the order of the rows, which the statement does not fix, makes no
// difference. A row of another type is ignored.
DefinitionRead TAdmTable_oracle::GetIndexOrganizedTable()
{
    if (name().isEmpty())
        return DefinitionRead::whole();
    // Created before the read, so the overflow attributes exist after this point even if the read
    // fails or the table has no overflow segment. The overflow branch relies on that.
    if (!overflowPhyAttrs())
        setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    QVariantList rows;
    const DefinitionRead read = settingsRows(&TAdmTable_oracle::indexOrganizedTableStatement, &rows);
    if (!read.isWhole())
        return read;
    // The rows can only switch these flags on, so they are reset first; otherwise an overflow
    // segment or mapping table dropped since the last read would still show. The reset follows the
    // check above, so a failed read keeps the old flags.
    setOverflow(false);
    setMapping(false);
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        const QString type = rowText(row, "IOT_TYPE");
        if (type == QLatin1String("IOT_MAPPING")) {
            setMapping(true);
        } else if (type == QLatin1String("IOT_OVERFLOW")) {
            setOverflow(true);
            setOverflowTablespace(rowText(row, "OVERFLOW_TABLESPACE"));
            setOverflowLogging(loggingWord(row, "OVERFLOW_LOGGING"));
            // The prefix matches the aliases in the statement, so these values come from the
            // overflow segment's own row and not from the table's index.
            OracleDictionary::readPhysicalAttributes(overflowPhyAttrs().get(), row, "OVERFLOW_", true);
        } else if (type == QLatin1String("IOT")) {
            bool isNumber = false;
            const int64_t prefix = rowText(row, "PREFIX_LENGTH").toLongLong(&isNumber);
            // The value -1 means no prefix length, for NULL as well as for text that is not a
            // number; a length of 2 is stored as 2. Without this test a failed conversion would be
            // stored as 0.
            setKeyCompress(isSqlNull(row.value("PREFIX_LENGTH")) || !isNumber ? -1 : prefix);
            setPctThreshold(rowText(row, "PCT_THRESHOLD"));
            setLastIndexColumn(rowText(row, "LAST_COLUMN"));
            // An index-organized table keeps its rows in its primary key index, so tablespace,
            // logging and storage are taken from the index columns and replace what the table held
            // before.
            setTableSpace(rowText(row, "TABLE_TABLESPACE"));
            setLogging(loggingWord(row, "TABLE_LOGGING"));
            // Existing attributes are refilled in place; a new object is made only when the table
            // has none, since the call below needs one to write to.
            if (!normalPhyAttrs())
                setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
            OracleDictionary::readPhysicalAttributes(normalPhyAttrs().get(), row, "TABLE_", false);
        }
    }
    return read;
}

/*
 * Builds the SQL of a maintenance command from a menu tag and a server type, without running
 * anything. The tag picks a row in one of two constant tables, which holds the format or option
 * per dialect and the title key; the names put into it are quoted for the dialect first. Some
 * SQLite commands are built in code instead of from a column. An unknown tag, another server type
 * or a command the dialect lacks gives a default result, whose empty sql means there is nothing to
 * run.
 */
#include "mainwindow/TableMaintenance.h"

#include "Common/ServerType.h"

#include <QStringList>

namespace {

// A null format makes TableMaintenanceSQL answer an empty result for that dialect, apart from
// SQLite's tag 221, which is handled before its column is read. In the PostgreSQL and SQLite
// formats %1 is the quoted holder and %2 the quoted name; in the MySQL ones %1 is the whole joined
// list.
struct TableRow
{
    int tag;
    const char *postgres, *mysql, *sqlite, *titleKey;
};
// The statement formats by tag: PostgreSQL and SQLite per table (schema, table), MySQL once over
// the list of tables. SQLite's analyze (221) is built apart.
const TableRow kTableRows[] = {
    {221, "analyze verbose %1.%2;", "analyze table %1", nullptr, "analyzetableresult"},
    {222, nullptr, "check table %1", nullptr, "checktableresult"},
    {223, nullptr, "check table %1 quick", nullptr, "checktableresult"},
    {224, nullptr, "check table %1 fast", nullptr, "checktableresult"},
    {225, nullptr, "check table %1 changed", nullptr, "checktableresult"},
    {226, nullptr, "check table %1 extended", nullptr, "checktableresult"},
    {227, nullptr, "optimize table %1", nullptr, "optimizetableresult"},
    {228, nullptr, "repair table %1 quick", nullptr, "repairtableresult"},
    {229, nullptr, "repair table %1 extended", nullptr, "repairtableresult"},
    {231, "vacuum verbose %1.%2;", nullptr, nullptr, "vacuumtableresult"},
    {232, "vacuum full verbose %1.%2;", nullptr, nullptr, "vacuumtableresult"},
    {233, "vacuum freeze verbose %1.%2;", nullptr, nullptr, "vacuumtableresult"},
    {234, "vacuum analyze verbose %1.%2;", nullptr, nullptr, "vacuumtableresult"},
    {235, "vacuum full analyze verbose %1.%2;", nullptr, nullptr, "vacuumtableresult"},
    {236, "vacuum freeze analyze verbose %1.%2;", nullptr, nullptr, "vacuumtableresult"},
    {237, "reindex table %1.%2;", nullptr, "REINDEX %1.%2;", "reindextableresult"},
};

// There is no SQLite column: DatabaseMaintenanceSQL writes those statements itself for tags 151,
// 152 and 158 and takes only the title key from the row.
struct DatabaseRow
{
    int tag;
    const char *postgres, *sqlServerOption, *titleKey;
};
const DatabaseRow kDatabaseRows[] = {
    {151, "analyze verbose;", nullptr, "analyzedbresult"},
    {152, "vacuum verbose;", nullptr, "vacuumdbresult"},
    {153, "vacuum full verbose;", nullptr, "vacuumdbresult"},
    {154, "vacuum freeze verbose;", nullptr, "vacuumdbresult"},
    {155, "vacuum analyze verbose;", nullptr, "vacuumdbresult"},
    {156, "vacuum full analyze verbose;", nullptr, "vacuumdbresult"},
    {157, "vacuum freeze analyze verbose;", nullptr, "vacuumdbresult"},
    {158, "reindex database %1;", nullptr, "reindexdbresult"},
    {159, nullptr, "READ_WRITE", "setupdatabilitydbresult"},
    {160, nullptr, "READ_ONLY", "setupdatabilitydbresult"},
    {161, nullptr, "ONLINE", "setstatedbresult"},
    {162, nullptr, "OFFLINE", "setstatedbresult"},
    {163, nullptr, "EMERGENCY", "setstatedbresult"},
    {164, nullptr, "MULTI_USER", "setrestrictaccessdbresult"},
    {165, nullptr, "SINGLE_USER", "setrestrictaccessdbresult"},
    {166, nullptr, "RESTRICTED_USER", "setrestrictaccessdbresult"},
};

// A string literal: the sqlite_stat1 table keeps table names as text.
QString QuoteLiteral(const QString &text)
{
    QString quoted = text;
    // Doubling keeps an inner quote from ending the literal: it's becomes 'it''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// N is deduced from the array, so a row added to a table is searched without a count to update.
// The answer points into the constant table and stays valid; it is null for an unknown tag.
template <class Row, size_t N> const Row *RowOfTag(const Row (&rows)[N], int tag)
{
    for (const Row &row : rows) {
        if (row.tag == tag)
            return &row;
    }
    return nullptr;
}

// Empty SQL drops the title and the row flag too, so a loop over no objects ends as nothing to
// run. runFirst is left empty here; the SQLite analyze branches fill it afterwards.
MaintenanceStatements Built(const QString &sql, const char *titleKey, bool showRows)
{
    if (sql.isEmpty())
        return {};
    return {sql, QString::fromLatin1(titleKey), showRows, {}};
}

} // namespace

QString QuoteMaintenanceName(int serverType, const QString &name)
{
    QChar open = QLatin1Char('"'), close = QLatin1Char('"');
    if (serverType == kServerTypeMySQL || serverType == kServerTypeMariaDB)
        open = close = QLatin1Char('`');
    else if (serverType == kServerTypeSQLServer)
        open = QLatin1Char('['), close = QLatin1Char(']');
    QString quoted = name;
    // Only the closing character needs doubling: for SQL Server a]b[c becomes [a]]b[c].
    quoted.replace(close, QString(2, close));
    return open + quoted + close;
}

MaintenanceStatements TableMaintenanceSQL(int serverType, int tag, const QList<MaintainedObject> &tables,
                                          const QString &database)
{
    const TableRow *row = RowOfTag(kTableRows, tag);
    if (!row)
        return {};
    const auto q = [serverType](const QString &name) { return QuoteMaintenanceName(serverType, name); };
    QString sql;
    switch (serverType) {
    case kServerTypePostgreSQL:
        if (!row->postgres)
            return {};
        // Each table adds a complete statement with its own semicolon: tag 237 on s.a and s.b
        // gives reindex table "s"."a";reindex table "s"."b";. Both names go in with one arg call,
        // so a %2 inside a holder's name is not taken for a placeholder.
        for (const MaintainedObject &table : tables)
            sql += QString::fromLatin1(row->postgres).arg(q(table.holder), q(table.name));
        return Built(sql, row->titleKey, false);
    case kServerTypeMySQL:
    case kServerTypeMariaDB: {
        // The empty list is caught here because the format alone would still give text, such as
        // "check table ", which Built would accept.
        if (!row->mysql || tables.isEmpty())
            return {};
        QStringList names;
        // The holder is not used, so the server looks for the tables in the session's current
        // database.
        for (const MaintainedObject &table : tables)
            names << q(table.name);
        // Tag 223 on a and b gives check table `a`, `b` quick. MySQL answers these commands with
        // result rows, hence showRows.
        return Built(QString::fromLatin1(row->mysql).arg(names.join(QLatin1String(", "))), row->titleKey,
                     true);
    }
    case kServerTypeSQLite:
        // This must come before the null check on the sqlite column, which is null for 221 and
        // would end the call.
        if (tag == 221) {
            QString analyze;
            QStringList names;
            for (const MaintainedObject &table : tables) {
                analyze += QStringLiteral("ANALYZE %1.%2;").arg(q(table.holder), q(table.name));
                names << QuoteLiteral(table.name);
            }
            // Without tables the SELECT would still be non-empty text with an empty IN list, so
            // Built could not catch this case.
            if (analyze.isEmpty())
                return {};
            // ANALYZE returns no rows itself; it fills sqlite_stat1, which the SELECT then reads.
            // ANALYZE uses each table's holder and the SELECT uses database, so the two have to
            // name the same database for the rows to appear.
            MaintenanceStatements built =
                Built(QStringLiteral("SELECT * FROM %1.sqlite_stat1 WHERE tbl IN (%2);")
                          .arg(q(database), names.join(QLatin1Char(','))),
                      row->titleKey, true);
            built.runFirst = analyze;
            return built;
        }
        if (!row->sqlite)
            return {};
        for (const MaintainedObject &table : tables)
            sql += QString::fromLatin1(row->sqlite).arg(q(table.holder), q(table.name));
        return Built(sql, row->titleKey, false);
    default:
        return {};
    }
}

MaintenanceStatements DatabaseMaintenanceSQL(int serverType, int tag, const QString &database,
                                             const QList<MaintainedObject> &indexes)
{
    const DatabaseRow *row = RowOfTag(kDatabaseRows, tag);
    if (!row)
        return {};
    const auto q = [serverType](const QString &name) { return QuoteMaintenanceName(serverType, name); };
    switch (serverType) {
    case kServerTypePostgreSQL:
        if (!row->postgres)
            return {};
        // Only the format of 158 has a placeholder; arg on the others would find nothing to
        // replace and print a Qt warning.
        return Built(tag == 158 ? QString::fromLatin1(row->postgres).arg(q(database))
                                : QString::fromLatin1(row->postgres),
                     row->titleKey, false);
    case kServerTypeSQLite:
        if (tag == 151) {
            MaintenanceStatements built =
                Built(QStringLiteral("SELECT * FROM %1.sqlite_stat1;").arg(q(database)), row->titleKey, true);
            built.runFirst = QStringLiteral("ANALYZE %1").arg(q(database));
            return built;
        }
        // VACUUM without a name works on the connection's main database, so the database argument
        // plays no part here.
        if (tag == 152)
            return Built(QStringLiteral("VACUUM;"), row->titleKey, false);
        if (tag == 158) {
            QString sql;
            // With the default empty index list no statement is added and Built answers an empty
            // result.
            for (const MaintainedObject &index : indexes)
                sql += QStringLiteral("REINDEX %1.%2;").arg(q(index.holder), q(index.name));
            return Built(sql, row->titleKey, false);
        }
        return {};
    case kServerTypeSQLServer:
        if (!row->sqlServerOption)
            return {};
        // NO_WAIT makes the change fail at once if it would have to wait for other transactions.
        // Tag 160 on Sales gives ALTER DATABASE [Sales] SET READ_ONLY WITH NO_WAIT.
        return Built(QStringLiteral("ALTER DATABASE %1 SET %2 WITH NO_WAIT")
                         .arg(q(database), QString::fromLatin1(row->sqlServerOption)),
                     row->titleKey, false);
    default:
        return {};
    }
}

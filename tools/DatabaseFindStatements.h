#pragma once

// The statements of the find-in-database window, as pure functions of the connection's server type
// and version (read from the format context), the schema and the user's search: the catalogue of
// tables and views with their columns, one search condition per column, and the counting and detail
// statement of one object. Server types: 1 MySQL and 6 MariaDB, 2 PostgreSQL, 3 Oracle, 4 SQLite,
// 5 SQL Server; any other gives no statement.

#include "model/format/FormatContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace DatabaseFind {

enum Mode { kContains = 0, kStartsWith = 1, kWholeValue = 2, kRegularExpression = 3 };

struct Field
{
    QString name;
    QString type; // as the catalogue gives it; empty for view columns of PostgreSQL, Oracle, SQLite
    bool operator==(const Field &) const = default;
};

struct Object
{
    QString name;
    bool view = false;
    QList<Field> fields;
    bool operator==(const Object &) const = default;
};

struct Search
{
    QString schema;
    QString text;
    int mode = kContains;
    bool ignoreCase = false;
    bool pgDateCast = false; // PostgreSQL can cast a date to text
    // Ignore case in the statement itself, for a session that has not the search's letter-case rule.
    bool foldCase = false;
};

struct TypeClasses
{
    QStringList text;
    QStringList numeric;
    QStringList date;
};

TypeClasses CompatibleDataTypes(int serverType);

// Names in search statements: quoted on every server type, inner quotes doubled.
QString QuotedName(const QString &name, const FormatContext *connection);

// What the window offers on this server and version.
bool OffersRegularExpression(const FormatContext *connection);
bool ShowsCaseBox(const FormatContext *connection);
bool ChecksCaseBoxAtStart(const FormatContext *connection);
bool ShowsEscapeNote(const FormatContext *connection, int mode);

// Statements that set the session's letter-case rule before a search (none on most servers).
QStringList SessionStatements(const FormatContext *connection, bool ignoreCase);

// Catalogue statements. Tables: one row per column (table name, column name, type), grouped by
// GroupRows; on MySQL the names come from TableNamesStatement and the columns from
// ColumnsStatement. Views: one row per view name; their columns from ViewColumnsStatement.
QString TablesStatement(const FormatContext *connection, const QString &schema);
QString TableNamesStatement(const FormatContext *connection, bool tables);
QString ColumnsStatement(const FormatContext *connection, const QString &schema, const QString &table);
QString ViewsStatement(const FormatContext *connection, const QString &schema);
QString ViewColumnsStatement(const FormatContext *connection, const QString &schema, const QString &view);
QString DateCastProbeStatement();

// Rows of (object name, column name, column type) in catalogue order into objects. A table without a
// typed column is left out; views (SQL Server's grouped view rows) are kept without fields.
QList<Object> GroupRows(const QList<QVariantList> &rows, bool views);
// SQLite's rows of (table name, CREATE text): each text read by the query analyser for its columns.
// A row without text gives no object; a table the analyser cannot read is kept without fields.
QList<Object> SQLiteTables(const QList<QVariantList> &rows);
// The date-cast probe's rows as dictionaries: YES when the catalogue's text function takes a date.
bool DateCastFound(const QList<QVariantMap> &rows);
// A failed count that no other object would pass either: the regular expression itself is wrong.
bool IsPatternError(const QString &serverError, int mode);

// The condition of one column, or an empty text when the column is not searched.
QString FieldCondition(const Field &field, bool table, const Search &search, const TypeClasses &classes,
                       const FormatContext *connection);
// "select count(*)" (or "*" for the detail) of the object's matching rows; empty when no column
// of it is searched.
QString ObjectStatement(const Object &object, bool detail, const Search &search, const TypeClasses &classes,
                        const FormatContext *connection);

} // namespace DatabaseFind

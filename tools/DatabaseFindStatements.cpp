/*
 * Builds the SQL text of a schema search and turns the catalogue's rows back into objects, without
 * sending anything to a server itself. Rows of the catalogue statements become Object lists
 * through GroupRows or SQLiteTables; ObjectStatement then asks FieldCondition for one condition
 * per field, which in turn asks KindOf how the column's type can be compared. An empty string or
 * list is the common answer for "nothing to run here", so callers test for it before executing.
 * Nothing is kept between calls: type and version are read from the connection each time. On
 * Oracle and SQLite the counting statements carry no letter-case rule of their own, so
 * SessionStatements has to be run on the session first.
 */
#include "tools/DatabaseFindStatements.h"

#include "Common/ServerType.h"
#include "model/format/FormatIdent.h"
#include "platform/NullValue.h"

#include <QRegularExpression>

#include "DParser/src/common/dparser.h"
#include "DParser/src/sqlite/dparser_sqlite.h"

namespace DatabaseFind {

namespace {

// A null can arrive as an invalid variant, a null variant or the application's own null marker.
// All three are tested because toString() on a null would pass for an ordinary empty name.
bool IsNull(const QVariant &value)
{
    return !value.isValid() || value.isNull() || IsNullValue(value);
}

// Without a connection the type is 0, which matches no server, so the switches below fall to their
// default.
int TypeOf(const FormatContext *connection)
{
    return connection ? connection->serverType() : 0;
}

// Without a connection the version is 0, which the version tests below take as older than any
// threshold.
int VersionOf(const FormatContext *connection)
{
    return connection ? connection->serverVersion() : 0;
}

// Schema names, view names and search patterns are quoted here, by the rules of the connection's
// server.
QString Literal(const QString &text, const FormatContext *connection)
{
    return FormatValue(QVariant(text), connection);
}

// Each argument takes the first %@ still in the text, so the list must follow the order of the
// placeholders. Surplus arguments are ignored, and a placeholder without an argument stays in the
// statement.
QString Arg(QString format, const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        const qsizetype at = format.indexOf(QLatin1String("%@"));
        if (at < 0)
            break;
        format.replace(at, 2, argument);
    }
    return format;
}

// Below 3.1 SQLite knows no ESCAPE clause.
bool HasEscapeClause(const FormatContext *connection)
{
    return !(TypeOf(connection) == kServerTypeSQLite && VersionOf(connection) < 3001000);
}

// How a column is compared: not at all, by pattern, or by equality with a number.
enum class Kind { None, Text, Number };

// The order of the tests decides the result, the first match winning. Type names are compared
// exactly, letter case included, with the lists of CompatibleDataTypes.
Kind KindOf(const Field &field, bool table, const Search &search, const TypeClasses &classes, int type)
{
    // View columns mostly come without a type, so each one is searched as text.
    if (!table)
        return Kind::Text;
    // Length and precision are cut off before the lookup: "varchar(255)" becomes "varchar" and
    // "decimal(10,2)" becomes "decimal".
    const QString cut = field.type.section(QLatin1Char('('), 0, 0);
    // This has to precede the next test, which would accept the date column as text and give the
    // server a pattern match it cannot apply to a date.
    if (type == kServerTypePostgreSQL && classes.date.contains(cut) && !search.pgDateCast)
        return Kind::None;
    if (classes.text.contains(cut) || classes.date.contains(cut))
        return Kind::Text;
    if (classes.numeric.contains(cut))
        return Kind::Number;
    // MySQL and SQLite convert values for a pattern match, so a type in none of the lists, such as
    // MySQL's json or an SQLite column declared without a type, is still searched. Elsewhere such
    // a column, for example PostgreSQL's bytea, is left out, as one refused condition would fail
    // the count of the whole table.
    if (IsMySQLFamily(type) || type == kServerTypeSQLite)
        return Kind::Text;
    return Kind::None;
}

} // namespace

// The names are spelled as the catalogue statements return them, since KindOf compares them
// exactly: PostgreSQL by its internal names (int4, bpchar), Oracle in capitals. A new entry must
// keep that spelling. Binary types stand among the text types where they are to be searched by
// pattern. An unknown server gets three empty lists, with which KindOf finds no searchable table
// column.
TypeClasses CompatibleDataTypes(int serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return {{"char", "varchar", "binary", "varbinary", "tinyblob", "blob", "mediumblob", "longblob",
                 "tinytext", "text", "mediumtext", "longtext", "enum", "set"},
                {"bit", "tinyint", "smallint", "mediumint", "int", "integer", "bigint", "real", "double",
                 "float", "decimal", "numeric"},
                {"date", "time", "datetime", "timestamp", "year"}};
    case kServerTypePostgreSQL:
        return {{"bpchar", "char", "text", "varchar", "name"},
                {"int2", "int4", "int8", "numeric", "float4", "float8", "serial", "bigserial"},
                {"date", "timestamp", "timestamptz", "time", "timetz", "interval"}};
    case kServerTypeOracle:
        return {{"CHAR", "NCHAR", "VARCHAR", "VARCHAR2", "NVARCHAR2"},
                {"NUMBER", "FLOAT", "BINARY_FLOAT", "BINARY_DOUBLE"},
                {"DATE", "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "TIMESTAMP WITH LOCAL TIME ZONE",
                 "INTERVAL DAY TO SECOND", "INTERVAL YEAR TO MONTH"}};
    case kServerTypeSQLite:
        // There is no date list for SQLite: a column declared "date" reaches KindOf's fallback and
        // is searched as text.
        return {{"text", "blob"}, {"integer", "real"}, {}};
    case kServerTypeSQLServer:
        return {{"char", "text", "varchar", "nchar", "ntext", "nvarchar", "binary", "varbinary",
                 "uniqueidentifier", "sysname"},
                {"bigint", "bit", "decimal", "int", "money", "numeric", "smallint", "smallmoney", "tinyint",
                 "float", "real", "sql_variant"},
                {"date", "datetime", "datetime2", "datetimeoffset", "smalldatetime", "time"}};
    default:
        return {};
    }
}

// The closing quote character is doubled inside the name, so it cannot end the identifier early:
// a`b becomes `a``b` on MySQL, and a]b becomes [a]]b] on SQL Server. The replacement works on a
// copy because QString::replace changes the string in place. Other servers are left to
// FormatIdent.
QString QuotedName(const QString &name, const FormatContext *connection)
{
    const int type = TypeOf(connection);
    if (IsMySQLFamily(type))
        return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QLatin1String("``")) +
               QLatin1Char('`');
    if (type == kServerTypeSQLServer)
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) +
               QLatin1Char(']');
    return FormatIdent(name, connection);
}

// The window removes the last search mode when this is false. An Oracle connection whose version
// reads 0 counts as too old and is not offered it.
bool OffersRegularExpression(const FormatContext *connection)
{
    const int type = TypeOf(connection);
    if (type == kServerTypeSQLite || type == kServerTypeSQLServer)
        return false;
    return !(type == kServerTypeOracle && VersionOf(connection) <= 99999);
}

// The box is shown only where the choice can be carried out: PostgreSQL has operators for it in
// FieldCondition, while Oracle and SQLite rely on SessionStatements. Their version limits must
// stay equal to the ones there, or the box would have no effect.
bool ShowsCaseBox(const FormatContext *connection)
{
    switch (TypeOf(connection)) {
    case kServerTypePostgreSQL:
        return true;
    case kServerTypeOracle:
        return VersionOf(connection) >= 102000;
    case kServerTypeSQLite:
        return VersionOf(connection) >= 3000000;
    default:
        return false;
    }
}

// SQLite's LIKE ignores the case of ASCII letters by default, so the box starts ticked to agree
// with it.
bool ChecksCaseBoxAtStart(const FormatContext *connection)
{
    return TypeOf(connection) == kServerTypeSQLite && ShowsCaseBox(connection);
}

// The note is about escaping LIKE's wildcards, which has no meaning for a regular expression.
bool ShowsEscapeNote(const FormatContext *connection, int mode)
{
    return HasEscapeClause(connection) && mode != kRegularExpression;
}

// Both choices produce statements, not just ignoreCase: the setting lasts as long as the session,
// so a case-sensitive search must undo what an earlier one on the same connection set. The window
// also tests this list for emptiness to decide on foldCase, so a server added here changes its
// detail statement too.
QStringList SessionStatements(const FormatContext *connection, bool ignoreCase)
{
    const int type = TypeOf(connection);
    // NLS_COMP makes comparisons and LIKE follow NLS_SORT, and NLS_SORT then picks the rule.
    // Neither setting is enough without the other.
    if (type == kServerTypeOracle && VersionOf(connection) >= 102000)
        return {QStringLiteral("alter session set NLS_COMP = LINGUISTIC"),
                QStringLiteral("alter session set NLS_SORT = ") +
                    (ignoreCase ? QStringLiteral("BINARY_CI") : QStringLiteral("BINARY"))};
    if (type == kServerTypeSQLite && VersionOf(connection) >= 3000000)
        return {QStringLiteral("PRAGMA case_sensitive_like = ") +
                (ignoreCase ? QStringLiteral("off") : QStringLiteral("on"))};
    return {};
}

// MySQL and MariaDB get an empty text here because their names and columns come from two separate
// SHOW statements.
QString TablesStatement(const FormatContext *connection, const QString &schema)
{
    const QString literal = Literal(schema, connection);
    const int version = VersionOf(connection);
    switch (TypeOf(connection)) {
    case kServerTypePostgreSQL:
        // udt_name gives the internal type name, such as int4, which is what CompatibleDataTypes
        // lists. The ORDER BY keeps the rows of one table together, and GroupRows depends on that.
        // A column whose table row is not found drops out as well, since null != 'VIEW' is not
        // true.
        if (version > 70399)
            return Arg(
                "SELECT c.table_name, c.column_name, c.udt_name AS column_type FROM information_schema.columns AS c "
                "LEFT JOIN information_schema.tables AS t ON c.table_schema = t.table_schema AND c.table_name = "
                "t.table_name WHERE c.table_schema = %@ AND t.table_type != 'VIEW' ORDER BY c.table_name, "
                "c.ordinal_position",
                {literal});
        // attnum > 0 leaves out system columns such as ctid, and relkind 'r' keeps ordinary tables
        // only.
        return Arg(
            "SELECT c.relname AS table_name, a.attname AS column_name, t.typname AS column_type FROM pg_class c "
            "JOIN pg_attribute a ON c.oid = a.attrelid LEFT JOIN pg_type t ON a.atttypid = t.oid LEFT JOIN "
            "pg_namespace nsc ON c.relnamespace = nsc.oid WHERE nsc.nspname = %@ AND a.attnum > 0 AND "
            "(c.relkind = 'r'::\"char\") ORDER BY c.relname, a.attnum",
            {literal});
    case kServerTypeOracle:
        // The left join returns a table without visible columns as one row with null column and
        // type, which GroupRows then discards.
        return Arg(
            "SELECT t.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE FROM SYS.ALL_TABLES t LEFT JOIN SYS.ALL_TAB_COLUMNS c "
            "ON t.OWNER = c.OWNER AND t.TABLE_NAME = c.TABLE_NAME WHERE t.OWNER = %@ ORDER BY t.TABLE_NAME, "
            "c.COLUMN_ID",
            {literal});
    case kServerTypeSQLite:
        // These rows are a name and its CREATE text, not one per column, so they belong to
        // SQLiteTables and not to GroupRows. SQLite accepts the quoted literal as the database
        // name in front of the dot.
        return Arg("SELECT name, sql FROM %@.sqlite_master WHERE type = 'table' ORDER BY name", {literal});
    case kServerTypeSQLServer:
        // Type S adds system tables to the user tables of type U. The older form below has the
        // object's owner in place of a schema.
        if (version >= 9000000)
            return Arg(
                "SELECT o.name AS table_name, c.name AS column_name, t.name AS type_name FROM sys.objects o LEFT "
                "JOIN sys.columns c ON c.object_id = o.object_id LEFT JOIN sys.types t ON c.user_type_id = "
                "t.user_type_id LEFT JOIN sys.schemas s ON s.schema_id = o.schema_id WHERE s.name = %@ AND "
                "o.type IN('S', 'U')",
                {literal});
        return Arg(
            "SELECT o.name AS table_name, c.name AS column_name, t.name AS type_name FROM sysobjects o LEFT JOIN "
            "syscolumns c ON c.id = o.id LEFT JOIN systypes t ON c.xusertype = t.xusertype LEFT JOIN sysusers u "
            "ON u.uid = o.uid WHERE u.name = %@ AND o.type IN('S', 'U')",
            {literal});
    default:
        return {};
    }
}

// SHOW TABLES names no schema, so it lists the session's current database; the default schema must
// be set on the connection beforehand.
QString TableNamesStatement(const FormatContext *connection, bool tables)
{
    if (!IsMySQLFamily(TypeOf(connection)))
        return {};
    // Servers this old have no views, so the plain list holds tables only and the request for
    // views gets no statement.
    if (VersionOf(connection) < 50000)
        return tables ? QStringLiteral("SHOW TABLES") : QString();
    return Arg("SHOW FULL TABLES WHERE Table_Type %@ 'VIEW'",
               {tables ? QStringLiteral("!=") : QStringLiteral("=")});
}

// Works for a view as well as a table, and ViewColumnsStatement uses it that way. The server
// answers with the column's name first and its type second.
QString ColumnsStatement(const FormatContext *connection, const QString &schema, const QString &table)
{
    if (!IsMySQLFamily(TypeOf(connection)))
        return {};
    return QStringLiteral("show columns from ") + QuotedName(schema, connection) + QLatin1Char('.') +
           QuotedName(table, connection);
}

// The row shape differs by server: SQL Server returns view, column and type in one go, ready for
// GroupRows, while the others return names whose columns are then asked for with
// ViewColumnsStatement.
QString ViewsStatement(const FormatContext *connection, const QString &schema)
{
    const QString literal = Literal(schema, connection);
    switch (TypeOf(connection)) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return TableNamesStatement(connection, false);
    case kServerTypePostgreSQL:
        return Arg("SELECT viewname FROM pg_views WHERE schemaname = %@ ORDER BY schemaname, viewname",
                   {literal});
    case kServerTypeOracle:
        // Dropped objects in the recycle bin are excluded by their object id. The older form below
        // does not mention RECYCLEBIN, which those releases do not have.
        if (VersionOf(connection) > 99999)
            return Arg(
                "SELECT OBJECT_NAME FROM SYS.ALL_OBJECTS WHERE OWNER = %@ AND OBJECT_TYPE = 'VIEW' AND "
                "SUBOBJECT_NAME IS NULL AND OBJECT_ID NOT IN ( SELECT PURGE_OBJECT FROM RECYCLEBIN ) ORDER BY "
                "OBJECT_NAME",
                {literal});
        return Arg("SELECT OBJECT_NAME FROM SYS.ALL_OBJECTS WHERE OWNER = %@ AND OBJECT_TYPE = 'VIEW' AND "
                   "SUBOBJECT_NAME IS NULL ORDER BY OBJECT_NAME",
                   {literal});
    case kServerTypeSQLite:
        return Arg("SELECT name FROM %@.sqlite_master WHERE type = 'view' ORDER BY name", {literal});
    case kServerTypeSQLServer:
        if (VersionOf(connection) >= 9000000)
            return Arg(
                "SELECT v.name AS view_name, c.name AS column_name, t.name AS type_name FROM sys.all_views v LEFT "
                "JOIN sys.columns c ON c.object_id = v.object_id LEFT JOIN sys.types t ON c.user_type_id = "
                "t.user_type_id WHERE v.schema_id = SCHEMA_ID(%@) AND v.type = 'V'",
                {literal});
        return Arg(
            "SELECT o.name AS view_name, c.name AS column_name, t.name AS type_name FROM sysobjects o LEFT JOIN "
            "syscolumns c ON c.id = o.id LEFT JOIN systypes t ON c.xusertype = t.xusertype LEFT JOIN sysusers u "
            "ON u.uid = o.uid WHERE u.name = %@ AND o.type = 'V'",
            {literal});
    default:
        return {};
    }
}

// SQL Server has no case here since ViewsStatement already delivers its view columns. Except on
// MySQL no type is asked for, and KindOf needs none for a view.
QString ViewColumnsStatement(const FormatContext *connection, const QString &schema, const QString &view)
{
    const QString schemaLiteral = Literal(schema, connection);
    const QString viewLiteral = Literal(view, connection);
    const int version = VersionOf(connection);
    switch (TypeOf(connection)) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return ColumnsStatement(connection, schema, view);
    case kServerTypePostgreSQL:
        if (version >= 70400)
            return Arg(
                "SELECT column_name FROM information_schema.columns WHERE table_schema = %@ AND table_name = %@ "
                "ORDER BY ordinal_position",
                {schemaLiteral, viewLiteral});
        return Arg(
            "SELECT a.attname as column_name FROM pg_attribute a JOIN pg_class c ON a.attrelid = c.oid JOIN "
            "pg_namespace s ON c.relnamespace = s.oid WHERE s.nspname = %@ AND c.relname =  %@ AND a.attnum > 0 "
            "ORDER BY a.attnum",
            {schemaLiteral, viewLiteral});
    case kServerTypeOracle:
        return Arg(
            "SELECT COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = %@ AND TABLE_NAME = %@ ORDER BY COLUMN_ID",
            {schemaLiteral, viewLiteral});
    case kServerTypeSQLite:
        return Arg("PRAGMA %@table_info(%@)",
                   {version >= 3000000 ? schemaLiteral + QLatin1Char('.') : QString(), viewLiteral});
    default:
        return {};
    }
}

// Lists every cast and leaves the choice to DateCastFound, which reads the columns by these
// aliases, so renaming one here breaks the check there. The left join on pg_proc keeps casts that
// have no function; their proname is null.
QString DateCastProbeStatement()
{
    return QStringLiteral(
        "SELECT c.oid,     st.oid AS source_typoid, st.typname AS source_typname, sn.nspname AS source_schemaname,     "
        "tt.typname AS target_typname, tn.nspname AS target_schemaname, pr.proname, pn.nspname AS pro_schemaname,     "
        "pr.pronargs, c.castcontext, obj_description(c.oid) AS comment FROM pg_cast c INNER JOIN pg_type st ON "
        "st.oid=c.castsource INNER JOIN pg_namespace sn ON sn.oid=st.typnamespace INNER JOIN pg_type tt ON "
        "tt.oid=c.casttarget INNER JOIN pg_namespace tn ON tn.oid=tt.typnamespace LEFT JOIN pg_proc pr ON "
        "pr.oid=castfunc LEFT JOIN pg_namespace pn ON pn.oid=pr.pronamespace");
}

// Only neighbouring rows are merged, so the rows of one object must arrive together. The rows (a,
// id, int4), (a, t, text), (b, null, null) give a with two fields and b with none; b is then
// removed from a list of tables but kept in a list of views.
QList<Object> GroupRows(const QList<QVariantList> &rows, bool views)
{
    QList<Object> objects;
    for (const QVariantList &row : rows) {
        // This test guards the three index accesses below; a row without a name cannot be assigned
        // to any object.
        if (row.size() < 3 || IsNull(row[0]))
            continue;
        const QString name = row[0].toString();
        if (objects.isEmpty() || objects.last().name != name)
            objects.append({name, views, {}});
        if (!IsNull(row[1]) && !IsNull(row[2]))
            objects.last().fields.append({row[1].toString(), row[2].toString()});
    }
    if (!views)
        objects.removeIf([](const Object &object) { return object.fields.isEmpty(); });
    return objects;
}

QList<Object> SQLiteTables(const QList<QVariantList> &rows)
{
    QList<Object> objects;
    for (const QVariantList &row : rows) {
        if (row.size() < 2 || IsNull(row[0]) || IsNull(row[1]))
            continue;
        Object object{row[0].toString(), false, {}};
        // Both byte arrays are named variables so that the pointers handed to the parser stay
        // valid until it is freed.
        const QByteArray text = row[1].toString().toUtf8(), name = object.name.toUtf8();
        DParser *parser = dparser_create(kServerTypeSQLite, text.constData(), 0);
        // When the table is not found in the parsed text the object keeps an empty field list, and
        // ObjectStatement later gives no statement for it.
        if (DParserSQLiteTable *table = dparser_sqlite_find_table(parser, name.constData())) {
            const int columns = dparser_sqlite_table_number_of_columns(table);
            for (int i = 0; i < columns; ++i) {
                DParserSQLiteColumn *column = dparser_sqlite_table_column_at(table, static_cast<unsigned>(i));
                const char *columnName = dparser_sqlite_column_name(column);
                const char *columnType = dparser_sqlite_column_type(column);
                // A column declared without a type gets an empty one, which KindOf treats as text.
                // fromUtf8 copies the strings, so the fields outlast the parser.
                object.fields.append(
                    {QString::fromUtf8(columnName ? columnName : ""),
                     QString::fromUtf8(columnType ? columnType : "").section(QLatin1Char('('), 0, 0)});
            }
        }
        // Table and column pointers belong to the parser, so it is freed only after the last of
        // them has been read.
        dparser_free(parser);
        objects << object;
    }
    return objects;
}

// All the conditions must hold in one row: the source is pg_catalog's date and the cast goes
// through a one-argument function called text. pronargs is read by way of its text, so it may
// arrive as a number or a string; a null counts as 0 and fails.
bool DateCastFound(const QList<QVariantMap> &rows)
{
    for (const QVariantMap &row : rows) {
        const QVariant proname = row.value(QStringLiteral("proname"));
        if (row.value(QStringLiteral("source_typname")).toString() == QLatin1String("date") &&
            row.value(QStringLiteral("source_schemaname")).toString() == QLatin1String("pg_catalog") &&
            row.value(QStringLiteral("pronargs")).toString().toInt() == 1 && !IsNull(proname) &&
            proname.toString() == QLatin1String("text"))
            return true;
    }
    return false;
}

bool IsPatternError(const QString &serverError, int mode)
{
    // ORA-12725 to ORA-12733: the expression's own syntax, not the object's columns.
    // PostgreSQL and MySQL name the expression in their message.
    static const QRegularExpression wrong(
        QStringLiteral("^ORA-127(2[5-9]|3[0-3])\\b|invalid regular expression|from regexp"),
        QRegularExpression::CaseInsensitiveOption);
    // The ^ belongs to the ORA alternative alone, so an Oracle message must begin with the code,
    // while the other two phrases may stand anywhere. "ORA-12726: ..." matches and "ORA-12734:
    // ..." does not. In the LIKE modes the answer is always false, so the search is not ended by
    // such a text.
    return mode == kRegularExpression && wrong.match(serverError).hasMatch();
}

// Handles regular expressions first, then numbers, then LIKE patterns. With the text ab and mode
// kContains, a MySQL column c yields `c` like '%ab%'. Letter case is written into the condition
// only for PostgreSQL or, with foldCase, for Oracle; otherwise the session's rule applies.
QString FieldCondition(const Field &field, bool table, const Search &search, const TypeClasses &classes,
                       const FormatContext *connection)
{
    const int type = TypeOf(connection);
    const Kind kind = KindOf(field, table, search, classes, type);
    if (kind == Kind::None)
        return {};
    const QString name = QuotedName(field.name, connection);
    if (search.mode == kRegularExpression) {
        const QString pattern = Literal(search.text, connection);
        if (IsMySQLFamily(type))
            return name + QStringLiteral(" regexp ") + pattern;
        // PostgreSQL's ~ operators take text only, so numeric columns are left out; MySQL and
        // Oracle convert the number and search it too.
        if (type == kServerTypePostgreSQL)
            return kind == Kind::Number
                       ? QString()
                       : name + (search.ignoreCase ? QStringLiteral(" ~* ") : QStringLiteral(" ~ ")) +
                             pattern;
        // The 'i' flag is added only for foldCase; without it the session's NLS settings decide.
        if (type == kServerTypeOracle)
            return QStringLiteral("regexp_like (") + name + QStringLiteral(", ") + pattern +
                   (search.foldCase ? QStringLiteral(", 'i')") : QStringLiteral(")"));
        // Servers without regular expressions get no condition, so the LIKE code below never sees
        // this mode.
        return {};
    }
    // A combo box without a selection reports -1, which ends here as "not searched".
    if (search.mode < kContains || search.mode > kWholeValue)
        return {};
    // Numbers are compared by equality in all three remaining modes: 12 finds 12 but not 123, even
    // with kContains. A text that is no number drops the column. It goes into the statement
    // without quotes, so isNumericValue has to be asked first.
    if (kind == Kind::Number)
        return isNumericValue(search.text) ? name + QStringLiteral(" = ") + search.text : QString();
    // Per cent signs and underscores in the text are LIKE's wildcards; a backslash the user typed
    // escapes them, so a text holding one carries the escape clause where the server knows it. The
    // text only ever reaches the statement as a quoted literal.
    const QString &text = search.text;
    // The text ab becomes %ab%, ab% or, for kWholeValue, plain ab. The last still goes through
    // LIKE, so wildcards in the text keep their effect there.
    QString pattern = text;
    if (search.mode == kContains)
        pattern = QLatin1Char('%') + text + QLatin1Char('%');
    else if (search.mode == kStartsWith)
        pattern = text + QLatin1Char('%');
    // For the text 50\% and kContains the pattern is %50\%%, where the escape clause makes the
    // middle per cent sign a plain character. The backslash itself goes through Literal because
    // servers differ in how they write it in a string.
    const QString escapeClause = HasEscapeClause(connection) && text.contains(QLatin1Char('\\'))
                                     ? QStringLiteral("escape ") + Literal(QStringLiteral("\\"), connection)
                                     : QString();
    const QString op =
        type == kServerTypePostgreSQL && search.ignoreCase ? QStringLiteral("ilike") : QStringLiteral("like");
    // The query tab's session lacks the NLS settings, so both sides are raised to capitals
    // instead. On SQLite foldCase changes nothing here, as a fresh session's LIKE already ignores
    // ASCII case.
    if (search.foldCase && type == kServerTypeOracle)
        return QStringLiteral("upper(") + name + QStringLiteral(") ") + op + QStringLiteral(" upper(") +
               Literal(pattern, connection) + QStringLiteral(") ") + escapeClause;
    return name + QLatin1Char(' ') + op + QLatin1Char(' ') + Literal(pattern, connection) + QLatin1Char(' ') +
           escapeClause;
}

// The count and the detail share one where clause, so the same Search selects the same rows in
// both. The conditions are joined by "or", so a row that matches in three columns is counted once.
QString ObjectStatement(const Object &object, bool detail, const Search &search, const TypeClasses &classes,
                        const FormatContext *connection)
{
    QStringList conditions;
    for (const Field &field : object.fields) {
        const QString condition = FieldCondition(field, !object.view, search, classes, connection);
        if (!condition.isEmpty())
            conditions << condition;
    }
    // Without a condition the statement would end in a bare "where"; the empty text tells the
    // caller to skip this object.
    if (conditions.isEmpty())
        return {};
    return QStringLiteral("select ") + (detail ? QStringLiteral("*") : QStringLiteral("count(*)")) +
           QStringLiteral(" from ") + QuotedName(search.schema, connection) + QLatin1Char('.') +
           QuotedName(object.name, connection) + QStringLiteral(" where ") +
           conditions.join(QStringLiteral(" or "));
}

} // namespace DatabaseFind

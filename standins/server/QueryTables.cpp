#include "standins/server/QueryTables.h"

#include "standins/server/RewriterTokens.h"
#include "standins/server/SqliteResults.h"

#include <vector>

namespace standin {

namespace {

// The query after AS of CREATE TABLE [db.]name AS query; empty for another statement.
std::string queryOfTable(const std::string &sql)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    if (s.size() < 5 || !isWord(t[s[0]], "CREATE") || !isWord(t[s[1]], "TABLE"))
        return {};
    const size_t as = s.size() > 6 && t[s[3]].text == "." ? 5 : 3;
    if (!isWord(t[s[as]], "AS"))
        return {};
    std::string query;
    for (size_t k = s[as + 1]; k < t.size(); ++k)
        query += t[k].text;
    return query;
}

// The declaration of result column i of the query st, as the server would declare it; kind is
// TEXT when the column holds text.
std::string declaration(sqlite3 *db, sqlite3_stmt *st, int i, const std::string &kind)
{
    const char *declared = sqlite3_column_decltype(st, i);
    // An expression: SQLite tells only what it computed.
    if (!declared)
        return upperCase(kind) == "TEXT" ? "VARCHAR2(4000)" : "NUMBER";
    const std::string out = declared;
    const char *database = sqlite3_column_database_name(st, i);
    const char *table = sqlite3_column_table_name(st, i);
    const char *origin = sqlite3_column_origin_name(st, i);
    int notNull = 0, key = 0;
    if (database && table && origin)
        sqlite3_table_column_metadata(db, database, table, origin, nullptr, nullptr, &notNull, &key, nullptr);
    return notNull || key ? out + " NOT NULL" : out;
}

bool exec(sqlite3 *db, const std::string &sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

OraError declareQueryTableTypes(sqlite3 *db, const std::string &dbName, const std::string &table,
                                const std::string &sqliteSql)
{
    const std::string query = queryOfTable(sqliteSql);
    if (query.empty())
        return {};
    const std::string path = quotedIdentifier(dbName) + "." + quotedIdentifier(table);
    // The table's first row tells what an expression computed (the query is not run again: it may
    // draw from a sequence); without one, the kind SQLite declared.
    std::vector<std::string> names, kinds;
    {
        sqlite3_stmt *first = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT * FROM " + path + " LIMIT 1").c_str(), -1, &first, nullptr) ==
            SQLITE_OK) {
            const bool row = sqlite3_step(first) == SQLITE_ROW;
            for (int i = 0; i < sqlite3_column_count(first); ++i) {
                const char *kind = sqlite3_column_decltype(first, i);
                names.push_back(sqlite3_column_name(first, i));
                kinds.push_back(row    ? (sqlite3_column_type(first, i) == SQLITE_TEXT ? "TEXT" : "")
                                : kind ? kind
                                       : "");
            }
        }
        sqlite3_finalize(first);
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const OraError e = server::mapSqliteError(db, sqlite3_errcode(db));
        sqlite3_finalize(st);
        return e;
    }
    if (sqlite3_column_count(st) != static_cast<int>(names.size())) {
        sqlite3_finalize(st);
        return oraError(600, {"the columns of " + table + " are not its query's"});
    }
    std::vector<std::string> declarations;
    for (size_t i = 0; i < names.size(); ++i)
        declarations.push_back(declaration(db, st, static_cast<int>(i), kinds[i]));
    sqlite3_finalize(st);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + quotedIdentifier(names[i]) + " " + declarations[i];
    const std::string made = quotedIdentifier(dbName) + ".\"KORVANE$QUERY_TABLE\"";
    // The rename leaves the views and triggers of the schema as they are, broken ones too.
    const bool done = exec(db, "SAVEPOINT query_table") &&
                      exec(db, "CREATE TABLE " + made + " (" + list + ")") &&
                      exec(db, "INSERT INTO " + made + " SELECT * FROM " + path) &&
                      exec(db, "DROP TABLE " + path) && exec(db, "PRAGMA legacy_alter_table = ON") &&
                      exec(db, "ALTER TABLE " + made + " RENAME TO " + quotedIdentifier(table));
    const OraError e = done ? OraError{} : server::mapSqliteError(db, sqlite3_errcode(db));
    exec(db, "PRAGMA legacy_alter_table = OFF");
    if (!done)
        exec(db, "ROLLBACK TO query_table");
    exec(db, "RELEASE query_table");
    return e;
}

} // namespace standin

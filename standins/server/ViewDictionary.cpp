/*
 * Fills the ALL_UPDATABLE_COLUMNS table of the sys database from the schemas' own SQLite files. A
 * refresh opens each file read-only, lists its tables and views, and writes one row per column
 * with the same answer for update, insert and delete. The table must be created first, since a
 * refresh begins by deleting its rows.
 */
#include "standins/server/ViewDictionary.h"

#include "standins/server/Dictionary.h"
#include "standins/server/JsonFunctions.h"
#include "standins/server/PseudoColumns.h"
#include "standins/server/RewriterTokens.h"

#include <cctype>
#include <unistd.h>
#include <vector>

namespace standin {

bool createUpdatableColumnsDictionary(sqlite3 *sys, std::string *err)
{
    return runSql(
        sys,
        "CREATE TABLE IF NOT EXISTS ALL_UPDATABLE_COLUMNS (OWNER VARCHAR2(128) NOT NULL, TABLE_NAME "
        "VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL, UPDATABLE VARCHAR2(3), INSERTABLE "
        "VARCHAR2(3), DELETABLE VARCHAR2(3))",
        err);
}

bool refreshUpdatableColumns(sqlite3 *sys, const std::set<std::string> &schemas,
                             std::string (*pathOfSchema)(const std::string &), std::string *err)
{
    // The whole refill is gathered as text and touches sys only at the end, after the schema files
    // are closed.
    std::string sql = "DELETE FROM ALL_UPDATABLE_COLUMNS;";
    for (const std::string &schema : schemas) {
        const std::string path = pathOfSchema(schema);
        if (schema == "SYS" || access(path.c_str(), F_OK) != 0)
            continue;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails, so it is closed here
            // too.
            sqlite3_close(db);
            continue;
        }
        // Reading a view's columns makes SQLite resolve its query, which fails on a function this
        // connection lacks.
        installJsonFunctions(db);
        sqlite3_stmt *objects = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT "
            "LIKE 'sqlite_%' ORDER BY name",
            -1, &objects, nullptr);
        while (objects && sqlite3_step(objects) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(objects, 0));
            const bool view =
                std::string(reinterpret_cast<const char *>(sqlite3_column_text(objects, 1))) == "view";
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(objects, 2));
            // A table is updatable without a look at its text; a view grouping its rows gives 'NO'
            // in all three columns.
            const bool updatable = !view || viewShapeOfCreateText(text ? text : "") == ViewShape::SingleTable;
            const std::string yes = updatable ? "'YES'" : "'NO'";
            sqlite3_stmt *columns = nullptr;
            sqlite3_prepare_v2(db, ("PRAGMA table_info(" + stringLiteral(name) + ")").c_str(), -1, &columns,
                               nullptr);
            while (columns && sqlite3_step(columns) == SQLITE_ROW)
                sql += "INSERT INTO ALL_UPDATABLE_COLUMNS VALUES (" + stringLiteral(schema) + ", " +
                       stringLiteral(name) + ", " +
                       stringLiteral(reinterpret_cast<const char *>(sqlite3_column_text(columns, 1))) + ", " +
                       yes + ", " + yes + ", " + yes + ");";
            sqlite3_finalize(columns);
        }
        sqlite3_finalize(objects);
        sqlite3_close(db);
    }
    // One transaction covers the delete and all inserts, so sys must not already be inside one.
    return runSql(sys, "BEGIN;" + sql + "COMMIT;", err);
}

// A plain search in any letter case, so the name inside a literal or comment counts too.
bool namesUpdatableColumns(const std::string &sql)
{
    std::string upper = sql;
    for (char &c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper.find("ALL_UPDATABLE_COLUMNS") != std::string::npos;
}

} // namespace standin

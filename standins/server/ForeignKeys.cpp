/*
 * Finds the broken key by running the failed statement once more inside a savepoint with key
 * checks deferred, and comparing what foreign_key_check lists before and after. The first new
 * orphan gives the table and, through keyColumns, the columns. Its key values are read while the
 * change stands and again after the rollback, and the comparison tells a child without its parent
 * from a parent that went.
 */
#include "standins/server/ForeignKeys.h"

#include <set>
#include <tuple>

namespace standin {
namespace key_probe {

std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string columnText(sqlite3_stmt *st, int i)
{
    const unsigned char *text = sqlite3_column_text(st, i);
    return text ? reinterpret_cast<const char *>(text) : "";
}

void exec(sqlite3 *db, const std::string &sql)
{
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// (database, table, rowid, key id) of every row whose key finds no parent. The dictionary's own
// database holds no keys.
using Orphan = std::tuple<std::string, std::string, sqlite3_int64, sqlite3_int64>;
std::set<Orphan> orphans(sqlite3 *db)
{
    std::vector<std::string> databases;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const std::string name = columnText(st, 1); name != "temp" && name != "SYS")
                databases.push_back(name);
    sqlite3_finalize(st);
    std::set<Orphan> found;
    for (const std::string &database : databases) {
        // foreign_key_check answers table, rowid, parent and key id. The rowid is NULL for a
        // WITHOUT ROWID table and is kept as -1, which probe takes as no row to compare.
        st = nullptr;
        if (sqlite3_prepare_v2(db, ("PRAGMA " + quoted(database) + ".foreign_key_check").c_str(), -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                found.emplace(database, columnText(st, 0),
                              sqlite3_column_type(st, 1) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 1),
                              sqlite3_column_int64(st, 3));
        sqlite3_finalize(st);
    }
    return found;
}

std::vector<std::string> keyColumns(sqlite3 *db, const std::string &database, const std::string &table,
                                    sqlite3_int64 id)
{
    std::vector<std::string> columns;
    sqlite3_stmt *st = nullptr;
    const std::string sql = "PRAGMA " + quoted(database) + ".foreign_key_list(" + quoted(table) + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int64(st, 0) == id)
                columns.push_back(columnText(st, 3));
    sqlite3_finalize(st);
    return columns;
}

// The key's values of the row as SQL literals, empty when the row is not there.
std::vector<std::string> keyValues(sqlite3 *db, const ForeignKeyBreach &breach, sqlite3_int64 rowid)
{
    // quote() writes each value as a literal, so NULL, 1 and '1' stay distinct when two lists are
    // compared.
    std::string select;
    for (const std::string &column : breach.columns)
        select += (select.empty() ? "" : ", ") + std::string("quote(") + quoted(column) + ")";
    const std::string sql = "SELECT " + select + " FROM " + quoted(breach.database) + "." +
                            quoted(breach.table) + " WHERE rowid = ?1";
    std::vector<std::string> values;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                values.push_back(columnText(st, i));
    }
    sqlite3_finalize(st);
    return values;
}

ForeignKeyBreach probe(sqlite3 *db, sqlite3_stmt *st, bool deletes)
{
    ForeignKeyBreach breach;
    exec(db, "SAVEPOINT korvane_key_probe");
    // Taken before the rerun, so that orphans already there are not blamed on this statement.
    const std::set<Orphan> before = orphans(db);
    // Deferred checks let the statement finish and leave its orphans in the tables for the second
    // look.
    exec(db, "PRAGMA defer_foreign_keys = ON");
    // A reset keeps the bound parameters, so the rerun uses the same values.
    sqlite3_reset(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_reset(st);
    sqlite3_int64 rowid = -1;
    std::vector<std::string> after;
    if (rc == SQLITE_DONE)
        for (const Orphan &orphan : orphans(db)) {
            if (before.count(orphan))
                continue;
            breach.found = true;
            breach.database = std::get<0>(orphan);
            breach.table = std::get<1>(orphan);
            rowid = std::get<2>(orphan);
            breach.columns = keyColumns(db, breach.database, breach.table, std::get<3>(orphan));
            if (rowid >= 0)
                after = keyValues(db, breach, rowid);
            break;
        }
    // ROLLBACK TO undoes the change but leaves the savepoint open, so RELEASE must follow. From
    // here keyValues sees the old row. If parent 10 of child row 5 was deleted, the child's key
    // reads 10 both times and parentMissing is false; if the child was inserted, there is no old
    // row and it is true.
    exec(db, "ROLLBACK TO korvane_key_probe");
    exec(db, "RELEASE korvane_key_probe");
    exec(db, "PRAGMA defer_foreign_keys = OFF");
    // A row that held the same key before lost its parent; a new or changed one never had it.
    if (breach.found)
        breach.parentMissing = rowid >= 0 ? keyValues(db, breach, rowid) != after : !deletes;
    return breach;
}

} // namespace key_probe

ForeignKeyBreach findForeignKeyBreach(sqlite3 *db, sqlite3_stmt *st, bool deletes)
{
    return key_probe::probe(db, st, deletes);
}

} // namespace standin

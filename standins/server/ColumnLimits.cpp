#include "standins/server/ColumnLimits.h"

#include "standins/server/RewriterTokens.h"
#include "standins/server/ScalarFunctions.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace standin {

namespace {

constexpr long kMaxTextBytes = 32767;
constexpr const char *kPrefix = "korvane$limit$";
constexpr const char *kTooLargeFunction = "korvane_too_large";

std::vector<std::string> column(sqlite3_stmt *st, int count)
{
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < count; ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            row += std::string(text ? text : "") + '\t';
        }
        out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
}

// Number columns: a text the engine could not read as a number stays text, where the server answers
// ORA-01722.
constexpr const char *kNumberTypes[] = {
    "NUMBER", "INTEGER",      "INT",           "SMALLINT", "DECIMAL",         "NUMERIC",
    "FLOAT",  "BINARY_FLOAT", "BINARY_DOUBLE", "REAL",     "DOUBLE PRECISION"};

// A check to be written: the trigger's name, its table's, and its text.
struct PendingCheck
{
    std::string trigger, table, sql;
};

// The table that gets checks: its database as the connection names it, its owner. Given `pending`,
// the checks are gathered there to be written at once instead of made one by one.
struct LimitedTable
{
    std::string database, owner, name;
    std::vector<PendingCheck> *pending = nullptr;
    // Makes the trigger of that name whose text follows its name.
    void make(sqlite3 *db, const std::string &trigger, const std::string &rest) const
    {
        if (pending) {
            pending->push_back({trigger, name, "CREATE TRIGGER " + quotedIdentifier(trigger) + rest});
            return;
        }
        const std::string sql = "CREATE TRIGGER IF NOT EXISTS " + quotedIdentifier(database) + "." +
                                quotedIdentifier(trigger) + rest;
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
};

// A trigger that refuses a text value of the column when `when` holds, by evaluating `refusal`.
void createCheck(sqlite3 *db, const LimitedTable &table, const std::string &name, const std::string &when,
                 const std::string &refusal)
{
    const std::string value = "NEW." + quotedIdentifier(name);
    for (const char *op : {"INSERT", "UPDATE"}) {
        const std::string trigger = std::string(kPrefix) + table.name + "$" + name + "$" + op;
        // An update that leaves the column alone keeps a value that was checked when it was written.
        const std::string event = std::string(op) == "UPDATE" ? "UPDATE OF " + quotedIdentifier(name) : op;
        table.make(db, trigger,
                   " BEFORE " + event + " ON " + quotedIdentifier(table.name) + " WHEN " + value +
                       " IS NOT NULL AND typeof(" + value + ") = 'text' AND " + when + " BEGIN SELECT " +
                       refusal + "; END");
    }
}

// A TIMESTAMP(p) column keeps p digits of a second: a value written with more is rounded once stored.
void roundFractions(sqlite3 *db, const LimitedTable &table, const std::string &name,
                    const std::string &declared)
{
    const size_t open = declared.find('(');
    const long digits = open == std::string::npos ? 6 : strtol(declared.c_str() + open + 1, nullptr, 10);
    if (digits >= 9)
        return;
    const std::string column = quotedIdentifier(name), value = "NEW." + quotedIdentifier(name);
    const std::string rounded =
        std::string(kFractionsFunction) + "(" + value + ", " + std::to_string(digits) + ")";
    for (const char *op : {"INSERT", "UPDATE"}) {
        const std::string trigger = std::string(kPrefix) + table.name + "$" + name + "$" + op + "$FRACTIONS";
        const std::string event = std::string(op) == "UPDATE" ? "UPDATE OF " + column : op;
        table.make(db, trigger,
                   " AFTER " + event + " ON " + quotedIdentifier(table.name) + " WHEN typeof(" + value +
                       ") = 'text' AND " + value + " <> " + rounded + " BEGIN UPDATE " +
                       quotedIdentifier(table.name) + " SET " + column + " = " + rounded +
                       " WHERE rowid = NEW.rowid; END");
    }
}

void refuseNonNumbers(sqlite3 *db, const LimitedTable &table, const std::string &name)
{
    createCheck(db, table, name, "1", "RAISE(ABORT, " + stringLiteral(standin::oraError(1722).text) + ")");
}

// The checks of one column: its declared type "VARCHAR2(n)", "VARCHAR2(n,1)" (characters) or "CHAR(n)".
void limitColumn(sqlite3 *db, const LimitedTable &table, const std::string &name, const std::string &declared)
{
    const std::string d = upperCase(declared);
    std::string base = d.substr(0, d.find('('));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    const bool national = base == "NVARCHAR2" || base == "NCHAR";
    if (std::find(std::begin(kNumberTypes), std::end(kNumberTypes), base) != std::end(kNumberTypes)) {
        refuseNonNumbers(db, table, name);
        return;
    }
    if (base.rfind("TIMESTAMP", 0) == 0) {
        roundFractions(db, table, name, d);
        return;
    }
    if (base != "VARCHAR2" && base != "VARCHAR" && base != "CHAR" && !national)
        return;
    const size_t open = d.find('(');
    long size = open == std::string::npos ? (base.find("CHAR") == 0 ? 1 : 4000)
                                          : strtol(d.c_str() + open + 1, nullptr, 10);
    const size_t comma = d.find(',', open == std::string::npos ? d.size() : open);
    const bool characters =
        national || (comma != std::string::npos && strtol(d.c_str() + comma + 1, nullptr, 10) == 1);
    const std::string value = "NEW." + quotedIdentifier(name);
    const std::string bytes = "length(CAST(" + value + " AS BLOB))";
    const long maximum = characters ? size : std::min(size, kMaxTextBytes);
    std::string tooLong = characters ? "(length(" + value + ") > " + std::to_string(size) + " OR " + bytes +
                                           " > " + std::to_string(kMaxTextBytes) + ")"
                                     : bytes + " > " + std::to_string(maximum);
    // The error tells the length the value has, in the column's measure.
    const std::string column = "\"" + table.owner + "\".\"" + table.name + "\".\"" + name + "\"";
    createCheck(db, table, name, tooLong,
                std::string(kTooLargeFunction) + "(" + stringLiteral(column) + ", " +
                    (characters ? "length(" + value + ")" : bytes) + ", " + std::to_string(maximum) + ")");
}

void dropTriggers(sqlite3 *db, const std::string &database, const std::string &query)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return;
    for (std::string trigger : column(st, 1)) {
        trigger.pop_back();
        sqlite3_exec(
            db,
            ("DROP TRIGGER IF EXISTS " + quotedIdentifier(database) + "." + quotedIdentifier(trigger))
                .c_str(),
            nullptr, nullptr, nullptr);
    }
}

// ORA-12899 naming the column and the value's length; a function, as a trigger's RAISE takes a
// constant text only.
void fnTooLarge(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *column = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string text =
        standin::oraError(12899, {column ? column : "", std::to_string(sqlite3_value_int64(argv[1])),
                                  std::to_string(sqlite3_value_int64(argv[2]))})
            .text;
    sqlite3_result_error(ctx, text.c_str(), -1);
}

// Writes the gathered checks of a database no other connection has open into its catalog at once:
// made one by one, SQLite reads its whole catalog again after each, which for a schema of thousands of
// tables took minutes. Read back as SQLite reads it; false (nothing written) when it does not read.
bool writeChecksAtOnce(sqlite3 *db, const std::vector<PendingCheck> &checks)
{
    const auto run = [db](const std::string &sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    sqlite3_stmt *st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA main.schema_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    st = nullptr;
    bool ok = run("BEGIN IMMEDIATE") && run("PRAGMA writable_schema = ON") &&
              sqlite3_prepare_v2(db,
                                 "INSERT INTO main.sqlite_master (type, name, tbl_name, rootpage, sql) "
                                 "VALUES ('trigger', ?1, ?2, 0, ?3)",
                                 -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < checks.size(); ++i) {
        sqlite3_bind_text(st, 1, checks[i].trigger.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, checks[i].table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, checks[i].sql.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The new version makes the connection read its catalog again, as the next statement does here.
    ok = ok && run("PRAGMA main.schema_version = " + std::to_string(version + 1)) &&
         run("PRAGMA writable_schema = RESET") && run("SELECT COUNT(*) FROM main.sqlite_master");
    if (!ok) {
        run("ROLLBACK");
        run("PRAGMA writable_schema = RESET");
        return false;
    }
    return run("COMMIT");
}

// The checks of every table of the database that has none yet, made one by one or written at once.
void addLimits(sqlite3 *db, const std::string &database, const std::string &owner, bool atOnce)
{
    const std::string master = quotedIdentifier(database) + ".sqlite_master";
    const std::string prefix = kPrefix;
    // A table renamed (by ALTER TABLE ... RENAME or into the recycle bin) keeps its checks under the
    // old name, whose bodies still name the old table: they are made again for the name it has now.
    dropTriggers(db, database,
                 "SELECT name FROM " + master + " WHERE type = 'trigger' AND substr(name, 1, " +
                     std::to_string(prefix.size()) + ") = " + stringLiteral(prefix) +
                     " AND substr(name, 1, " + std::to_string(prefix.size()) +
                     " + length(tbl_name) + 1) <> " + stringLiteral(prefix) + " || tbl_name || '$'");
    // Checks made before their error named the owner and the value's length are made again.
    dropTriggers(db, database,
                 "SELECT name FROM " + master + " WHERE type = 'trigger' AND name LIKE '" + prefix +
                     "%' AND tbl_name IN (SELECT tbl_name FROM " + master +
                     " WHERE type = 'trigger' AND name LIKE '" + prefix +
                     "%' AND sql LIKE '%''ORA-12899:%')");
    sqlite3_stmt *st = nullptr;
    const std::string tables = "SELECT name FROM " + master +
                               " WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT IN (SELECT "
                               "tbl_name FROM " +
                               master + " WHERE type = 'trigger' AND name LIKE '" + prefix + "%')";
    if (sqlite3_prepare_v2(db, tables.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return;
    std::vector<PendingCheck> pending;
    for (std::string table : column(st, 1)) {
        table.pop_back();
        if (sqlite3_prepare_v2(
                db,
                ("PRAGMA " + quotedIdentifier(database) + ".table_info(" + quotedIdentifier(table) + ")")
                    .c_str(),
                -1, &st, nullptr) != SQLITE_OK)
            continue;
        // cid, name, type, ...
        for (const std::string &row : column(st, 3)) {
            const size_t t1 = row.find('\t'), t2 = row.find('\t', t1 + 1), t3 = row.find('\t', t2 + 1);
            limitColumn(db, {database, owner, table, atOnce ? &pending : nullptr},
                        row.substr(t1 + 1, t2 - t1 - 1), row.substr(t2 + 1, t3 - t2 - 1));
        }
    }
    // Checks SQLite did not read back are made one by one after all.
    if (!pending.empty() && !writeChecksAtOnce(db, pending))
        for (const PendingCheck &check : pending)
            sqlite3_exec(db, check.sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace

void installColumnLimitFunctions(sqlite3 *db)
{
    sqlite3_create_function(db, kTooLargeFunction, 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnTooLarge,
                            nullptr, nullptr);
}

void addColumnLimits(sqlite3 *db, const std::string &database, const std::string &owner)
{
    addLimits(db, database, owner, false);
}

void addColumnLimitsAtOnce(sqlite3 *db, const std::string &owner)
{
    addLimits(db, "main", owner, true);
}

} // namespace standin

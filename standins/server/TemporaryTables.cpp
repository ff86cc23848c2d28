/*
 * Parses and records global temporary tables, and tracks which sessions hold rows in them.
 * Definitions live in the SYS table TEMPORARY_TABLES, while row holders live only in process
 * memory, behind a mutex shared by all sessions. A parsed CREATE yields the plain statement for
 * the schema and the row duration to register. Before a statement runs, its references to these
 * tables in "main" are turned to "temp", and the returned names tell which tables it touches.
 */
#include "standins/server/TemporaryTables.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

namespace standin {

namespace {

std::mutex g_temporaryRowsLock;
// Keyed by owner and table name, with the ids of the sessions holding rows. An entry with an empty
// set means the same as no entry.
std::map<std::pair<std::string, std::string>, std::set<uint64_t>> g_temporaryRowHolders;

} // namespace

// The column is looked up first because SQLite has no ADD COLUMN IF NOT EXISTS, and adding it
// twice would fail. The && and || chain stops at the first failure, leaving its message in err.
bool createTemporaryTableCatalog(sqlite3 *sys, std::string *err)
{
    // A catalog made before the rows of a transaction were kept lists tables of the session's rows.
    return runSql(
               sys,
               "CREATE TABLE IF NOT EXISTS TEMPORARY_TABLES (OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), "
               "PRIMARY KEY (OWNER, TABLE_NAME))",
               err) &&
           (exists(sys, "SELECT 1 FROM pragma_table_info('TEMPORARY_TABLES') WHERE name = 'DURATION'", {}) ||
            runSql(sys,
                   "ALTER TABLE TEMPORARY_TABLES ADD COLUMN DURATION TEXT NOT NULL DEFAULT 'SYS$SESSION'",
                   err));
}

TemporaryTableCreate parseTemporaryTableCreate(const std::string &sql, const std::string &schema)
{
    TemporaryTableCreate out;
    Cursor c = cursorOf(sql);
    if (!c.take("CREATE") || !c.take("GLOBAL") || !c.take("TEMPORARY") || !c.take("TABLE"))
        return out;
    // From here on the statement counts as this kind, so a later syntax error is returned in error
    // and not as an unmatched statement.
    out.matched = true;
    out.owner = schema;
    if (!c.name(&out.owner, &out.name) || c.atEnd() || c.at().text != "(") {
        out.error = oraError(903);
        return out;
    }
    // The column list up to its closing parenthesis, as written.
    const size_t open = c.k;
    // The first token is the opening parenthesis, so depth reaches 0 only at its partner: for (ID
    // NUMBER(10)) it runs 1, 2, 1, 0. The break leaves c.k on that closing parenthesis, which the
    // copy below includes.
    int depth = 0;
    for (; !c.atEnd(); ++c.k) {
        depth += c.at().text == "(" ? 1 : c.at().text == ")" ? -1 : 0;
        if (depth == 0)
            break;
    }
    if (c.atEnd()) {
        out.error = oraError(907);
        return out;
    }
    // c.s maps cursor positions to indexes in tokens. Walking tokens itself also copies whatever
    // lies between two cursor positions.
    std::string columns;
    for (size_t k = c.s[open]; k <= c.s[c.k]; ++k)
        columns += c.tokens[k].text;
    ++c.k;
    // Without the clause the rows last for the transaction.
    if (!c.atEnd()) {
        if (!c.take("ON") || !c.take("COMMIT")) {
            out.error = oraError(922);
            return out;
        }
        out.preserveRows = c.take("PRESERVE");
        if (!out.preserveRows && !c.take("DELETE")) {
            out.error = oraError(905);
            return out;
        }
        if (!c.take("ROWS") || !c.atEnd()) {
            out.error = oraError(922);
            return out;
        }
    }
    out.plainSql =
        "CREATE TABLE " + quotedIdentifier(out.owner) + "." + quotedIdentifier(out.name) + " " + columns;
    return out;
}

// Only the start of the statement is read, so a trailing PURGE does not matter. The owner is
// overwritten even when the result is false.
bool parseDropTable(const std::string &sql, const std::string &schema, std::string *owner, std::string *name)
{
    Cursor c = cursorOf(sql);
    *owner = schema;
    return c.take("DROP") && c.take("TABLE") && c.name(owner, name);
}

bool isTemporaryTable(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    return exists(sys, "SELECT 1 FROM TEMPORARY_TABLES WHERE OWNER = ? AND TABLE_NAME = ?", {owner, name});
}

std::vector<std::string> temporaryTablesOf(sqlite3 *sys, const std::string &owner)
{
    return query(sys, "SELECT TABLE_NAME FROM TEMPORARY_TABLES WHERE OWNER = ?", {owner});
}

std::vector<std::string> transactionTemporaryTablesOf(sqlite3 *sys, const std::string &owner)
{
    return query(sys,
                 "SELECT TABLE_NAME FROM TEMPORARY_TABLES WHERE OWNER = ? AND DURATION = 'SYS$TRANSACTION'",
                 {owner});
}

std::string temporaryTableDuration(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    const std::vector<std::string> found =
        query(sys, "SELECT DURATION FROM TEMPORARY_TABLES WHERE OWNER = ? AND TABLE_NAME = ?", {owner, name});
    return found.empty() ? std::string() : found[0];
}

// A table already listed keeps the duration it has, because OR IGNORE skips the insert on the
// primary key.
void registerTemporaryTable(sqlite3 *sys, const std::string &owner, const std::string &name,
                            bool preserveRows)
{
    query(sys, "INSERT OR IGNORE INTO TEMPORARY_TABLES (OWNER, TABLE_NAME, DURATION) VALUES (?, ?, ?)",
          {owner, name, preserveRows ? "SYS$SESSION" : "SYS$TRANSACTION"});
}

// The holders go with the definition, so a table created later under the same name does not
// inherit them and appear to be in use.
void forgetTemporaryTable(sqlite3 *sys, const std::string &owner, const std::string &name)
{
    query(sys, "DELETE FROM TEMPORARY_TABLES WHERE OWNER = ? AND TABLE_NAME = ?", {owner, name});
    std::lock_guard<std::mutex> lock(g_temporaryRowsLock);
    g_temporaryRowHolders.erase({owner, name});
}

// Scans the statement once, left to right, editing it in place. Unquoted names are upper-cased
// before the lookup and quoted ones are compared as written, so names must hold the stored
// spelling. The result is sorted and lists a table once however often it occurs.
std::vector<std::string> redirectTemporaryTables(std::string *sqliteSql,
                                                 const std::vector<std::string> &names)
{
    if (names.empty())
        return {};
    std::string &sql = *sqliteSql;
    const auto wordChar = [](char c) {
        return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    };
    std::set<std::string> found;
    for (size_t i = 0; i < sql.size(); ++i) {
        // String literals are skipped so that a table name inside one is not taken for a
        // reference. A doubled quote, as in 'it''s', simply reads as two literals side by side.
        if (sql[i] == '\'') {
            const size_t end = sql.find('\'', i + 1);
            if (end == std::string::npos)
                break;
            i = end;
            continue;
        }
        // A name can start only where no word character or double quote comes before it; otherwise
        // the tail of MY_T would match a table T.
        if (i > 0 && (wordChar(sql[i - 1]) || sql[i - 1] == '"'))
            continue;
        // [main.]name or [main.]"name", the name not followed by a dot (a column of it).
        size_t at = i;
        const bool inMain = sql.compare(at, 5, "main.") == 0 || sql.compare(at, 5, "MAIN.") == 0;
        if (inMain)
            at += 5;
        std::string name;
        size_t end = at;
        if (at < sql.size() && sql[at] == '"') {
            end = sql.find('"', at + 1);
            if (end == std::string::npos)
                break;
            name = sql.substr(at + 1, end - at - 1);
            ++end;
        } else {
            while (end < sql.size() && wordChar(sql[end]))
                ++end;
            name = upperCase(sql.substr(at, end - at));
        }
        if (name.empty() || (end < sql.size() && sql[end] == '.') ||
            std::find(names.begin(), names.end(), name) == names.end()) {
            // The whole quoted identifier is passed over, or the words inside it would be tested
            // as unquoted names.
            if (sql[i] == '"') {
                const size_t close = sql.find('"', i + 1);
                if (close == std::string::npos)
                    break;
                i = close;
            }
            continue;
        }
        found.insert(name);
        // "main" and "temp" are equally long, so end stays valid after the replacement. In main.T,
        // end is 6, i becomes 5, and the loop resumes at 6.
        if (inMain)
            sql.replace(i, 4, "temp");
        i = end - 1;
    }
    return {found.begin(), found.end()};
}

// Works as a switch, so repeating the same report is harmless. Reporting no rows may still create
// an empty entry, which is why temporaryRowsHeld also tests for an empty set.
void noteTemporaryRows(const std::string &owner, const std::string &name, uint64_t sid, bool holds)
{
    std::lock_guard<std::mutex> lock(g_temporaryRowsLock);
    std::set<uint64_t> &holders = g_temporaryRowHolders[{owner, name}];
    if (holds)
        holders.insert(sid);
    else
        holders.erase(sid);
}

bool temporaryRowsHeld(const std::string &owner, const std::string &name)
{
    std::lock_guard<std::mutex> lock(g_temporaryRowsLock);
    const auto found = g_temporaryRowHolders.find({owner, name});
    return found != g_temporaryRowHolders.end() && !found->second.empty();
}

void forgetTemporaryRowsOf(uint64_t sid)
{
    std::lock_guard<std::mutex> lock(g_temporaryRowsLock);
    for (auto &[table, holders] : g_temporaryRowHolders)
        holders.erase(sid);
}

} // namespace standin

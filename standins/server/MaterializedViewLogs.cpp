/*
 * Reads CREATE, ALTER and DROP of a materialized view log and keeps what they say in two SYS
 * tables, one row per log and one per filter column. A statement goes through a token cursor:
 * first its kind, then the master, then the table clauses, the recorded options and the NEW VALUES
 * clause. The stores change only after all of it has been read and checked. The log table's own
 * settings are recorded apart, under the name MLOG$_ plus the master, and the DDL text is built
 * back from the two stores.
 */
#include "standins/server/MaterializedViewLogs.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/TableDefinition.h"
#include "standins/server/TableMaintenance.h"

namespace standin {

namespace {

// The keys carry rules the code relies on: a master has at most one log, and a log names a column
// at most once, which lets INSERT OR IGNORE drop repeats.
const char *const kStores =
    "CREATE TABLE IF NOT EXISTS STORED_MVIEW_LOGS (LOG_OWNER VARCHAR2(128) NOT NULL,"
    " MASTER VARCHAR2(128) NOT NULL, LOG_TABLE VARCHAR2(128) NOT NULL, ROWIDS VARCHAR2(3),"
    " PRIMARY_KEY VARCHAR2(3), OBJECT_ID VARCHAR2(3), FILTER_COLUMNS VARCHAR2(3), SEQUENCE VARCHAR2(3),"
    " INCLUDE_NEW_VALUES VARCHAR2(3), PRIMARY KEY (LOG_OWNER, MASTER));"
    "CREATE TABLE IF NOT EXISTS STORED_MVIEW_LOG_COLUMNS (OWNER VARCHAR2(128) NOT NULL,"
    " NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL, POSITION NUMBER NOT NULL,"
    " PRIMARY KEY (OWNER, NAME, COLUMN_NAME))";

std::string quoted(const std::string &name)
{
    return quotedIdentifier(name);
}

bool logExists(sqlite3 *sys, const std::string &owner, const std::string &master)
{
    return exists(sys, "SELECT 1 FROM STORED_MVIEW_LOGS WHERE LOG_OWNER = ? AND MASTER = ?", {owner, master});
}

// What a log records: the options of WITH (or of ALTER's ADD) and its filter columns.
struct Recorded
{
    // named is set by an option word only, not by a column list, so WITH (A) still gets the
    // default PRIMARY KEY in runCreate.
    bool rowids = false, key = false, objectId = false, sequence = false, named = false;
    std::vector<std::string> filter;
};

// The options and the parenthesised filter columns after WITH or ADD, each column one of the master's.
OraError readRecorded(Cursor &c, const std::vector<std::string> &columns, Recorded *r)
{
    // The options end at the column list or at the NEW VALUES clause, which readNewValues takes
    // afterwards. Any other word is refused with 922.
    while (!c.atEnd() && c.at().text != "(" && !isWord(c.at(), "INCLUDING") && !isWord(c.at(), "EXCLUDING")) {
        if (c.take("PRIMARY")) {
            if (!c.take("KEY"))
                return oraError(905);
            r->key = true;
        } else if (c.take("ROWID")) {
            r->rowids = true;
        } else if (c.take("OBJECT")) {
            if (!c.take("ID"))
                return oraError(905);
            r->objectId = true;
        } else if (c.take("SEQUENCE")) {
            r->sequence = true;
        } else {
            return oraError(922);
        }
        r->named = true;
        if (!c.atEnd() && c.at().text == ",")
            ++c.k;
    }
    if (!c.atEnd() && c.at().text == "(") {
        const size_t close = closingParenthesis(c.tokens, c.s, c.k);
        // An index past the last solid token means the parenthesis is never closed.
        if (close >= c.s.size())
            return oraError(907);
        for (size_t j = c.k + 1; j < close; ++j) {
            const Token &tok = c.tokens[c.s[j]];
            if (tok.text == ",")
                continue;
            const std::string column = identifierName(tok);
            // A column the master lacks refuses the whole statement. Nothing has been stored at
            // this point, so nothing needs undoing.
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                return oraError(904, {quoted(column)});
            r->filter.push_back(column);
        }
        c.k = close + 1;
    }
    return {};
}

// {INCLUDING | EXCLUDING} NEW VALUES, when there: *given and *including say which.
OraError readNewValues(Cursor &c, bool *given, bool *including)
{
    *given = c.take("INCLUDING") || c.take("EXCLUDING");
    // With neither word there, *including is left alone and the caller's false stands.
    if (!*given)
        return {};
    *including = isWord(c.tokens[c.s[c.k - 1]], "INCLUDING");
    if (!c.take("NEW") || !c.take("VALUES"))
        return oraError(922);
    return {};
}

// The table clauses of the log table run up to the first of these words.
size_t endOfTableClauses(const Cursor &c, std::initializer_list<const char *> words)
{
    // Without a stop word the clauses run to the last token. When a stop word comes first, the
    // result equals c.k and the range is empty.
    size_t end = c.k;
    const auto stops = [&](const Token &t) {
        for (const char *w : words)
            if (isWord(t, w))
                return true;
        return t.text == ";";
    };
    while (end < c.s.size() && !stops(c.tokens[c.s[end]]))
        ++end;
    return end;
}

// The stores hold flags as the words YES and NO, which the SQL of ALTER and of the DDL compares
// with.
const auto yes = [](bool flag) { return std::string(flag ? "YES" : "NO"); };

bool runCreate(sqlite3 *sys, Cursor &c, const std::string &owner, const std::string &master,
               const std::string &createText, CatalogStatementResult *result)
{
    // One log per master: a second CREATE is refused before its clauses are read.
    if (logExists(sys, owner, master))
        return refuse(result, oraError(12000, {master}));
    const std::vector<std::string> columns = definedColumns(createText);
    const size_t end = endOfTableClauses(c, {"WITH", "INCLUDING", "EXCLUDING"});
    TableSettings settings;
    if (const OraError e = readTableClauses(c.tokens, c.s, c.k, end, false, &settings); e.code)
        return refuse(result, e);
    c.k = end;
    Recorded r;
    if (c.take("WITH"))
        if (const OraError e = readRecorded(c, columns, &r); e.code)
            return refuse(result, e);
    bool given = false, newValues = false;
    if (const OraError e = readNewValues(c, &given, &newValues); e.code)
        return refuse(result, e);
    // Whatever the readers above did not take is no part of the statement.
    if (!c.atEnd())
        return refuse(result, oraError(922));
    // No option word means PRIMARY KEY. This must come before the next check, so a plain CREATE on
    // a master without a primary key is refused with 12014 as well.
    if (!r.named)
        r.key = true;
    if (r.key && !hasPrimaryKey(createText))
        return refuse(result, oraError(12014, {master}));
    const std::string logTable = "MLOG$_" + master;
    bool ok = false;
    query(sys,
          "INSERT INTO STORED_MVIEW_LOGS (LOG_OWNER, MASTER, LOG_TABLE, ROWIDS, PRIMARY_KEY, OBJECT_ID,"
          " FILTER_COLUMNS, SEQUENCE, INCLUDE_NEW_VALUES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {owner, master, logTable, yes(r.rowids), yes(r.key), yes(r.objectId), yes(!r.filter.empty()),
           yes(r.sequence), yes(newValues)},
          &ok);
    // Positions count from 1 in the order written. For (A, B, A) the rows are A at 1 and B at 2;
    // the third is ignored because A is already there.
    for (size_t i = 0; ok && i < r.filter.size(); ++i)
        query(sys, "INSERT OR IGNORE INTO STORED_MVIEW_LOG_COLUMNS VALUES (?, ?, ?, ?)",
              {owner, master, r.filter[i], std::to_string(i + 1)}, &ok);
    ok = ok && recordTableSettings(sys, owner, logTable, settings, true);
    // The text of the last SQLite error goes out as the argument of 600.
    return ok ? true : refuse(result, oraError(600, {sqlite3_errmsg(sys)}));
}

} // namespace

bool createMaterializedViewLogStore(sqlite3 *sys, std::string *err)
{
    return runSql(sys, kStores, err);
}

bool runMaterializedViewLogStatement(
    sqlite3 *sys, const std::string &schema, const std::string &sql, int version,
    const std::function<std::string(const std::string &owner, const std::string &table)> &storedTable,
    CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    const bool create = c.take("CREATE");
    const bool alter = !create && c.take("ALTER");
    // Until the word LOG is seen, a mismatch answers false, leaving the statement to other
    // readers. After it, errors go into the result.
    if (!create && !alter && !c.take("DROP"))
        return false;
    const size_t kind = c.k;
    const bool snapshot = c.take("SNAPSHOT");
    if (!snapshot && !(c.take("MATERIALIZED") && c.take("VIEW")))
        return false;
    if (!c.take("LOG"))
        return false; // the materialized view itself
    // The words of the release: SNAPSHOT LOG before 8.1, MATERIALIZED VIEW LOG after.
    if (!snapshot && version < 81000) {
        c.k = kind;
        return refuse(result, oraError(900));
    }
    // The session's schema stands in for an owner the statement does not name.
    std::string owner = schema, master;
    if (!c.take("ON") || !c.name(&owner, &master))
        return refuse(result, oraError(905));
    // The master comes first: a missing one gives 942 for CREATE, ALTER and DROP alike, before the
    // log itself is looked for.
    const std::string createText = storedTable(owner, master);
    if (createText.empty())
        return refuse(result, oraError(942));
    if (create)
        return runCreate(sys, c, owner, master, createText, result);
    if (!logExists(sys, owner, master))
        return refuse(result, oraError(12002, {quoted(owner) + "." + quoted(master)}));
    const std::string logTable = "MLOG$_" + master;
    if (!alter) {
        if (!c.atEnd())
            return refuse(result, oraError(933));
        return forgetMaterializedViewLog(sys, owner, master)
                   ? true
                   : refuse(result, oraError(600, {sqlite3_errmsg(sys)}));
    }
    TableSettings settings;
    if (c.take("SHRINK")) {
        if (!c.take("SPACE") || !c.atEnd())
            return refuse(result, oraError(922));
        // The row is filled with the settings recorded for the log table. SHRINK SPACE only asks
        // whether row movement is enabled there and changes nothing.
        DictionaryRow row = {{"OWNER", owner}, {"TABLE_NAME", logTable}};
        applyTableSettings(sys, &row);
        return row["ROW_MOVEMENT"] == "ENABLED" ? true : refuse(result, oraError(10636));
    }
    const size_t end = endOfTableClauses(c, {"ADD", "INCLUDING", "EXCLUDING"});
    if (const OraError e = readTableClauses(c.tokens, c.s, c.k, end, true, &settings); e.code)
        return refuse(result, e);
    c.k = end;
    Recorded r;
    if (c.take("ADD")) {
        if (const OraError e = readRecorded(c, definedColumns(createText), &r); e.code)
            return refuse(result, e);
        // ADD needs at least one option or one column after it.
        if (!r.named && r.filter.empty())
            return refuse(result, oraError(922));
    }
    bool given = false, newValues = false;
    if (const OraError e = readNewValues(c, &given, &newValues); e.code)
        return refuse(result, e);
    if (!c.atEnd())
        return refuse(result, oraError(922));
    // Unlike CREATE, ALTER has no default option, so this matters only when ADD names PRIMARY KEY
    // itself.
    if (r.key && !hasPrimaryKey(createText))
        return refuse(result, oraError(12014, {master}));
    // What a log records can be added to, never taken away.
    bool ok = recordTableSettings(sys, owner, logTable, settings, false);
    // A flag bound as NO keeps the stored value, so ADD ROWID leaves a recorded PRIMARY KEY as it
    // is. NEW VALUES binds two: whether the clause was given, and its value. EXCLUDING can
    // therefore turn YES into NO, while leaving the clause out changes nothing.
    if (ok)
        query(sys,
              "UPDATE STORED_MVIEW_LOGS SET ROWIDS = CASE WHEN ? = 'YES' THEN 'YES' ELSE ROWIDS END,"
              " PRIMARY_KEY = CASE WHEN ? = 'YES' THEN 'YES' ELSE PRIMARY_KEY END,"
              " OBJECT_ID = CASE WHEN ? = 'YES' THEN 'YES' ELSE OBJECT_ID END,"
              " SEQUENCE = CASE WHEN ? = 'YES' THEN 'YES' ELSE SEQUENCE END,"
              " FILTER_COLUMNS = CASE WHEN ? = 'YES' THEN 'YES' ELSE FILTER_COLUMNS END,"
              " INCLUDE_NEW_VALUES = CASE WHEN ? = 'YES' THEN ? ELSE INCLUDE_NEW_VALUES END"
              " WHERE LOG_OWNER = ? AND MASTER = ?",
              {yes(r.rowids), yes(r.key), yes(r.objectId), yes(r.sequence), yes(!r.filter.empty()),
               yes(given), yes(newValues), owner, master},
              &ok);
    // New columns go after those already kept. With A and B stored, ADD (B, C) ignores B and puts
    // C at COUNT 2 + 1 = 3.
    for (const std::string &column : r.filter)
        if (ok)
            query(sys,
                  "INSERT OR IGNORE INTO STORED_MVIEW_LOG_COLUMNS SELECT ?, ?, ?, COUNT(*) + 1"
                  " FROM STORED_MVIEW_LOG_COLUMNS WHERE OWNER = ? AND NAME = ?",
                  {owner, master, column, owner, master}, &ok);
    return ok ? true : refuse(result, oraError(600, {sqlite3_errmsg(sys)}));
}

std::string materializedViewLogDDL(sqlite3 *sys, const std::string &owner, const std::string &master)
{
    // Each option brings its own leading comma and blank, and TRIM strips those at the ends. A log
    // with PRIMARY KEY and ROWID and without new values reads PRIMARY KEY, ROWID|NO.
    const std::vector<std::string> flags = query(
        sys,
        "SELECT TRIM((CASE PRIMARY_KEY WHEN 'YES' THEN ', PRIMARY KEY' ELSE '' END) ||"
        " (CASE ROWIDS WHEN 'YES' THEN ', ROWID' ELSE '' END) || (CASE OBJECT_ID WHEN 'YES' THEN ', OBJECT ID'"
        " ELSE '' END) || (CASE SEQUENCE WHEN 'YES' THEN ', SEQUENCE' ELSE '' END), ', ') || '|' ||"
        " INCLUDE_NEW_VALUES FROM STORED_MVIEW_LOGS WHERE LOG_OWNER = ? AND MASTER = ?",
        {owner, master});
    if (flags.empty())
        return {};
    std::string columns;
    for (
        const std::string &column : query(
            sys,
            "SELECT COLUMN_NAME FROM STORED_MVIEW_LOG_COLUMNS WHERE OWNER = ? AND NAME = ? ORDER BY POSITION",
            {owner, master}))
        columns += (columns.empty() ? "" : ", ") + quoted(column);
    // The bar parts the option list from the NEW VALUES flag; no option contains one.
    const size_t bar = flags[0].find('|');
    std::string text = "CREATE MATERIALIZED VIEW LOG ON " + quoted(owner) + "." + quoted(master) + " WITH " +
                       flags[0].substr(0, bar);
    if (!columns.empty())
        text += " (" + columns + ")";
    return text + (flags[0].substr(bar + 1) == "YES" ? " INCLUDING NEW VALUES" : " EXCLUDING NEW VALUES");
}

// DROP comes through here too. The log's row goes first, then its columns, then the settings of
// the log table, each step only if the one before succeeded. A master without a log just matches
// no rows.
bool forgetMaterializedViewLog(sqlite3 *sys, const std::string &owner, const std::string &master)
{
    bool ok = false;
    query(sys, "DELETE FROM STORED_MVIEW_LOGS WHERE LOG_OWNER = ? AND MASTER = ?", {owner, master}, &ok);
    if (ok)
        query(sys, "DELETE FROM STORED_MVIEW_LOG_COLUMNS WHERE OWNER = ? AND NAME = ?", {owner, master}, &ok);
    return ok && recordTableSettings(sys, owner, "MLOG$_" + master, {}, true);
}

} // namespace standin

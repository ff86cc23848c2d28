/*
 * Runs table maintenance, statistics and materialized view refresh statements by matching their
 * tokens, and keeps the values they set in tables of the SYS database. createTableSettingsStore
 * must have run first, as the other functions rely on its tables. STORED_TABLE_SETTINGS has a
 * column for each maintenance value, while the CLAUSES tables hold a row for each name and value;
 * the apply functions lay them over a dictionary row. The statement runners answer false for a
 * statement they do not know and true for one they handled, with a refusal left in the result.
 */
#include "standins/server/TableMaintenance.h"

#include "standins/server/Dictionary.h"
#include "standins/server/MaterializedViews.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <map>
#include <vector>

namespace standin {

namespace {

// The ALL_TABLES column and value each ALTER TABLE clause sets; an empty column changes nothing.
const std::map<std::string, std::pair<const char *, const char *>> kClauses = {
    {"ENABLE TABLE LOCK", {"TABLE_LOCK", "ENABLED"}},
    {"DISABLE TABLE LOCK", {"TABLE_LOCK", "DISABLED"}},
    {"ENABLE ROW MOVEMENT", {"ROW_MOVEMENT", "ENABLED"}},
    {"DISABLE ROW MOVEMENT", {"ROW_MOVEMENT", "DISABLED"}},
    {"SHRINK SPACE", {"", ""}},
    {"MOVE", {"", ""}},
};

// Binds the texts in order; answers the first column of the first row, or "" (no row or NULL).
std::string query(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts, bool *ok = nullptr)
{
    // Runs a single step, which is enough for one row or for a whole INSERT, UPDATE or DELETE. The
    // text is copied before sqlite3_finalize, which frees the column's memory. A failure also
    // answers "", so a caller that must tell it from an empty value passes ok.
    sqlite3_stmt *st = nullptr;
    std::string value;
    bool done = sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; done && i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    if (done) {
        const int rc = sqlite3_step(st);
        done = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    if (ok)
        *ok = done;
    return value;
}

bool setSetting(sqlite3 *sys, const std::string &owner, const std::string &table, const std::string &column,
                const std::string &value)
{
    bool ok = false;
    // The row is made first because the UPDATE alone would succeed without changing anything for a
    // table that has none; an existing row keeps its other values. The column name is part of the
    // SQL text, since a name cannot be bound, so it must come from the fixed names in this code
    // and not from a statement.
    query(sys, "INSERT OR IGNORE INTO STORED_TABLE_SETTINGS (OWNER, TABLE_NAME) VALUES (?, ?)",
          {owner, table}, &ok);
    const std::string sql =
        "UPDATE STORED_TABLE_SETTINGS SET " + column + " = ? WHERE OWNER = ? AND TABLE_NAME = ?";
    if (ok)
        query(sys, sql.c_str(), {value, owner, table}, &ok);
    return ok;
}

bool refuse(CatalogStatementResult *result, const OraError &error)
{
    result->code = error.code;
    result->text = error.text;
    return true;
}

// [owner.]table at s[at]; answers the index after it, or 0 when there is no name.
size_t tableName(const std::vector<Token> &t, const std::vector<size_t> &s, size_t at, std::string *owner,
                 std::string *table)
{
    const auto isName = [&](size_t k) {
        return k < s.size() && (t[s[k]].kind == Token::Word || t[s[k]].kind == Token::Quoted);
    };
    if (!isName(at))
        return 0;
    // The owner is written only for a qualified name, so the caller sets its default beforehand. A
    // name ends at at + 1 or later, which leaves 0 free to mean that there is none.
    if (at + 2 < s.size() && t[s[at + 1]].text == "." && isName(at + 2)) {
        *owner = identifierName(t[s[at]]);
        *table = identifierName(t[s[at + 2]]);
        return at + 3;
    }
    *table = identifierName(t[s[at]]);
    return at + 1;
}

// The upper-case words from s[at] on, joined by blanks; "" when anything else stands there.
std::string clauseWords(const std::vector<Token> &t, const std::vector<size_t> &s, size_t at)
{
    // A clause must match in full: MOVE TABLESPACE USERS gives those three words, which kClauses
    // does not hold, so runTableMaintenance leaves the statement to its caller.
    std::string words;
    for (size_t k = at; k < s.size(); ++k) {
        if (t[s[k]].kind != Token::Word)
            return {};
        words += (words.empty() ? "" : " ") + upperCase(t[s[k]].text);
    }
    return words;
}

// Whether the solid tokens are these words and marks, "'" standing for any string literal.
bool hasShape(const std::vector<Token> &t, const std::vector<size_t> &s, const char *const *shape,
              size_t size)
{
    if (s.size() != size)
        return false;
    for (size_t k = 0; k < size; ++k) {
        const Token &token = t[s[k]];
        const bool literal = shape[k][0] == '\'';
        if (literal ? token.kind != Token::String : upperCase(token.text) != shape[k])
            return false;
    }
    return true;
}

// A DBMS_STATS name literal: a quoted name as written, else in capitals.
std::string statsName(const Token &literal)
{
    const std::string v = literalValue(literal);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return v.substr(1, v.size() - 2);
    return upperCase(v);
}

} // namespace

bool createTableSettingsStore(sqlite3 *sys, std::string *err)
{
    // The primary keys carry the writes below: INSERT OR IGNORE and INSERT OR REPLACE find an
    // existing row by them. IF NOT EXISTS keeps what the database already holds.
    return runSql(
        sys,
        "CREATE TABLE IF NOT EXISTS STORED_TABLE_SETTINGS (OWNER VARCHAR2(128) NOT NULL,"
        " TABLE_NAME VARCHAR2(128) NOT NULL, TABLE_LOCK VARCHAR2(8), ROW_MOVEMENT VARCHAR2(8),"
        " LAST_ANALYZED DATE, PRIMARY KEY (OWNER, TABLE_NAME));"
        "CREATE TABLE IF NOT EXISTS STORED_TABLE_CLAUSES (OWNER VARCHAR2(128) NOT NULL,"
        " TABLE_NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL, VALUE VARCHAR2(128),"
        " PRIMARY KEY (OWNER, TABLE_NAME, COLUMN_NAME));"
        "CREATE TABLE IF NOT EXISTS STORED_INDEX_CLAUSES (OWNER VARCHAR2(128) NOT NULL,"
        " INDEX_NAME VARCHAR2(128) NOT NULL, COLUMN_NAME VARCHAR2(128) NOT NULL, VALUE VARCHAR2(128),"
        " PRIMARY KEY (OWNER, INDEX_NAME, COLUMN_NAME))",
        err);
}

bool runTableMaintenance(sqlite3 *sys, const std::string &schema, const std::string &sql,
                         const std::string &now,
                         const std::function<bool(const std::string &, const std::string &)> &exists,
                         const std::function<long long(const std::string &, const std::string &)> &rowCount,
                         CatalogStatementResult *result)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    if (s.size() < 3)
        return false;
    const std::string first = upperCase(t[s[0]].text);
    std::string owner = schema, table;
    if ((first == "ALTER" || first == "ANALYZE") && upperCase(t[s[1]].text) == "TABLE") {
        const size_t next = tableName(t, s, 2, &owner, &table);
        // Without a table name the clause stays empty, which matches neither VALIDATE STRUCTURE
        // nor a key of kClauses, so the statement counts as unknown.
        const std::string clause = next ? clauseWords(t, s, next) : std::string();
        // The form is checked before the table, so an ALTER TABLE with other clauses is passed
        // back even when its table does not exist.
        if (first == "ANALYZE" ? clause != "VALIDATE STRUCTURE" : !kClauses.count(clause))
            return false;
        if (!exists(owner, table))
            return refuse(result, oraError(942));
        // Only a recorded ENABLED lets the shrink through; a table without a settings row reads as
        // "" and gets 10636, as does one that was disabled.
        if (clause == "SHRINK SPACE" &&
            query(sys, "SELECT ROW_MOVEMENT FROM STORED_TABLE_SETTINGS WHERE OWNER = ? AND TABLE_NAME = ?",
                  {owner, table}) != "ENABLED")
            return refuse(result, oraError(10636));
        // VALIDATE STRUCTURE is not in kClauses, and SHRINK SPACE and MOVE have an empty column,
        // so these three succeed without storing anything.
        const auto change = kClauses.find(clause);
        if (change != kClauses.end() && *change->second.first &&
            !setSetting(sys, owner, table, change->second.first, change->second.second))
            return refuse(result, oraError(600, {sqlite3_errmsg(sys)}));
        // Success writes nothing to the result, so the caller must hand it over with its code at
        // 0.
        return true;
    }
    // BEGIN DBMS_STATS.GATHER_TABLE_STATS('owner', 'table'); END; the owner may also be USER.
    static const char *const shape[] = {
        "BEGIN", "DBMS_STATS", ".", "GATHER_TABLE_STATS", "(", "'", ",", "'", ")", ";", "END", ";"};
    static const char *const userShape[] = {
        "BEGIN", "DBMS_STATS", ".", "GATHER_TABLE_STATS", "(", "USER", ",", "'", ")", ";", "END", ";"};
    // Both shapes have the owner at s[5] and the table at s[7], so the lines below serve both;
    // USER is answered with schema.
    const bool ofUser = hasShape(t, s, userShape, std::size(userShape));
    if (!ofUser && !hasShape(t, s, shape, std::size(shape)))
        return false;
    owner = ofUser ? schema : statsName(t[s[5]]);
    table = statsName(t[s[7]]);
    if (!exists(owner, table))
        return refuse(result, oraError(20000, {"Unable to analyze TABLE \"" + owner + "\".\"" + table +
                                               "\", insufficient privileges or does not exist"}));
    // An empty table records NUM_ROWS 0, while a negative count leaves the earlier NUM_ROWS in
    // place. fresh is false below so that the table's other recorded values stay.
    const long long rows = rowCount ? rowCount(owner, table) : -1;
    if (!setSetting(sys, owner, table, "LAST_ANALYZED", now) ||
        (rows >= 0 && !recordTableSettings(sys, owner, table, {{"NUM_ROWS", std::to_string(rows)}}, false)))
        return refuse(result, oraError(600, {sqlite3_errmsg(sys)}));
    return true;
}

namespace {

// One name of a refresh list: "quoted" as written, else in capitals.
std::string listName(std::string part)
{
    const size_t first = part.find_first_not_of(" \t"), last = part.find_last_not_of(" \t");
    part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
        return part.substr(1, part.size() - 2);
    return upperCase(part);
}

// Splits at the character outside double quotes.
std::vector<std::string> splitOutsideQuotes(const std::string &text, char at)
{
    // Starting with one part keeps parts.back() valid and gives an empty text one empty part. The
    // quotes stay in the parts, because listName needs them to tell Emp from EMP: emp,"A,b" splits
    // into emp and "A,b".
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == at && !quoted)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

bool runMaterializedViewRefresh(sqlite3 *sys, const std::string &schema, const std::string &sql,
                                std::vector<std::pair<std::string, std::string>> *made,
                                CatalogStatementResult *result)
{
    static const char *const shape[] = {"BEGIN", "DBMS_MVIEW", ".", "REFRESH", "(",
                                        "'",     ")",          ";", "END",     ";"};
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    if (!hasShape(t, s, shape, std::size(shape)))
        return false;
    // Names are taken from left to right, and the first unknown one ends the loop, so made can
    // already hold earlier names when the result carries an error.
    for (const std::string &entry : splitOutsideQuotes(literalValue(t[s[5]]), ',')) {
        const std::vector<std::string> parts = splitOutsideQuotes(entry, '.');
        if (parts.size() > 2)
            return refuse(result, oraError(23401, {"\"" + listName(entry) + "\""}));
        const std::string owner = parts.size() == 2 ? listName(parts[0]) : schema;
        const std::string name = listName(parts.back());
        if (isMaterializedView(sys, owner, name))
            made->emplace_back(owner, name);
        else if (query(sys, "SELECT 1 FROM ALL_MVIEWS WHERE OWNER = ? AND MVIEW_NAME = ?", {owner, name}) !=
                 "1")
            return refuse(result, oraError(23401, {"\"" + owner + "\".\"" + name + "\""}));
    }
    return true;
}

bool recordTableSettings(sqlite3 *sys, const std::string &owner, const std::string &table,
                         const std::map<std::string, std::string> &settings, bool fresh)
{
    // A fresh table clears both stores, so that values of a dropped table of the same name do not
    // show up on the new one. Otherwise the settings are merged, and a value not in the map stays
    // as it was, apart from the external locations.
    bool ok = true;
    if (fresh) {
        query(sys, "DELETE FROM STORED_TABLE_CLAUSES WHERE OWNER = ? AND TABLE_NAME = ?", {owner, table},
              &ok);
        if (ok)
            query(sys, "DELETE FROM STORED_TABLE_SETTINGS WHERE OWNER = ? AND TABLE_NAME = ?", {owner, table},
                  &ok);
    }
    // A LOCATION clause replaces every location.
    if (ok && settings.count("EXTERNAL.LOCATIONS"))
        query(sys,
              "DELETE FROM STORED_TABLE_CLAUSES WHERE OWNER = ? AND TABLE_NAME = ? AND"
              " COLUMN_NAME LIKE 'EXTERNAL.LOCATION.%'",
              {owner, table}, &ok);
    // The deletes above must come first, or they would remove rows written here. The first failure
    // stops the loop, and rows already written are undone only if the caller opened a transaction
    // and rolls it back.
    for (const auto &[column, value] : settings) {
        if (!ok)
            break;
        // ROW_MOVEMENT has its column in the maintenance settings, which ALL_TABLES reads last.
        if (column == "ROW_MOVEMENT")
            ok = setSetting(sys, owner, table, column, value);
        else
            query(sys,
                  "INSERT OR REPLACE INTO STORED_TABLE_CLAUSES (OWNER, TABLE_NAME, COLUMN_NAME, VALUE) "
                  "VALUES (?, ?, ?, ?)",
                  {owner, table, column, value}, &ok);
    }
    return ok;
}

namespace {

// Sets into the row each (COLUMN_NAME, VALUE) the statement selects for the row's owner and name.
void overlayRecorded(sqlite3 *sys, const char *sql, const char *nameColumn, DictionaryRow *row)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) == SQLITE_OK) {
        // SQLITE_TRANSIENT has SQLite copy both texts, so the bindings stay valid while the loop
        // changes the row they came from.
        sqlite3_bind_text(st, 1, (*row)["OWNER"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, (*row)[nameColumn].c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char *column = sqlite3_column_text(st, 0), *value = sqlite3_column_text(st, 1);
            if (column && value)
                (*row)[reinterpret_cast<const char *>(column)] = reinterpret_cast<const char *>(value);
        }
    }
    sqlite3_finalize(st);
}

} // namespace

void applyTableSettings(sqlite3 *sys, DictionaryRow *row)
{
    // Order matters: the maintenance settings come second and win over a clause recorded under the
    // same column. Every clause row with a value is laid over the row, including those with a
    // dotted name, such as the ones under IOT.
    overlayRecorded(sys,
                    "SELECT COLUMN_NAME, VALUE FROM STORED_TABLE_CLAUSES WHERE OWNER = ? AND TABLE_NAME = ?",
                    "TABLE_NAME", row);
    for (const char *column : {"TABLE_LOCK", "ROW_MOVEMENT", "LAST_ANALYZED"}) {
        const std::string sql = std::string("SELECT ") + column +
                                " FROM STORED_TABLE_SETTINGS WHERE OWNER = ? AND TABLE_NAME = ?";
        const std::string value = query(sys, sql.c_str(), {(*row)["OWNER"], (*row)["TABLE_NAME"]});
        if (!value.empty())
            (*row)[column] = value;
    }
}

std::string tableOrganization(sqlite3 *sys, const std::string &owner, const std::string &table)
{
    return query(sys,
                 "SELECT VALUE FROM STORED_TABLE_CLAUSES WHERE OWNER = ? AND TABLE_NAME = ? AND"
                 " COLUMN_NAME = 'ORGANIZATION'",
                 {owner, table});
}

std::map<std::string, std::string> prefixedTableSettings(sqlite3 *sys, const std::string &owner,
                                                         const std::string &table, const std::string &prefix)
{
    std::map<std::string, std::string> values;
    sqlite3_stmt *st = nullptr;
    // The prefix is compared with SUBSTR and not LIKE, so case counts and a % or _ in it has no
    // special meaning. With "IOT.", of length 4, a column IOT.LOGGING is cut from character 5 on
    // and answered as LOGGING.
    if (sqlite3_prepare_v2(sys,
                           "SELECT SUBSTR(COLUMN_NAME, LENGTH(?3) + 1), VALUE FROM STORED_TABLE_CLAUSES"
                           " WHERE OWNER = ?1 AND TABLE_NAME = ?2 AND SUBSTR(COLUMN_NAME, 1, LENGTH(?3)) = ?3"
                           " ORDER BY COLUMN_NAME",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, prefix.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char *column = sqlite3_column_text(st, 0), *value = sqlite3_column_text(st, 1);
            if (column && value)
                values[reinterpret_cast<const char *>(column)] = reinterpret_cast<const char *>(value);
        }
    }
    sqlite3_finalize(st);
    return values;
}

bool recordIndexSettings(sqlite3 *sys, const std::string &owner, const std::string &index,
                         const std::map<std::string, std::string> &settings)
{
    bool ok = true;
    // The old rows go first, since a clause missing from the new statement must not keep its
    // earlier value; an empty map just clears the index.
    query(sys, "DELETE FROM STORED_INDEX_CLAUSES WHERE OWNER = ? AND INDEX_NAME = ?", {owner, index}, &ok);
    for (const auto &[column, value] : settings) {
        if (!ok)
            break;
        query(sys,
              "INSERT OR REPLACE INTO STORED_INDEX_CLAUSES (OWNER, INDEX_NAME, COLUMN_NAME, VALUE) "
              "VALUES (?, ?, ?, ?)",
              {owner, index, column, value}, &ok);
    }
    return ok;
}

bool renameTableSettings(sqlite3 *sys, const std::string &owner, const std::string &table,
                         const std::string &newName)
{
    bool ok = true;
    // createTableSettingsStore does not make STORED_COMMENTS, so that table must exist too or the
    // rename answers false. A store without rows for the table still counts as success. Rows
    // already kept under newName can break a primary key, which also answers false.
    for (const char *store : {"STORED_TABLE_CLAUSES", "STORED_TABLE_SETTINGS", "STORED_COMMENTS"}) {
        const std::string rename =
            std::string("UPDATE ") + store + " SET TABLE_NAME = ? WHERE OWNER = ? AND TABLE_NAME = ?";
        if (ok)
            query(sys, rename.c_str(), {newName, owner, table}, &ok);
    }
    return ok;
}

bool renameIndexSettings(sqlite3 *sys, const std::string &owner, const std::string &index,
                         const std::string &newName)
{
    bool ok = true;
    // Rows left from an earlier index called newName are cleared, as the UPDATE could otherwise
    // run into the primary key. newName must differ from index, or this delete takes the rows that
    // are to be moved.
    query(sys, "DELETE FROM STORED_INDEX_CLAUSES WHERE OWNER = ? AND INDEX_NAME = ?", {owner, newName}, &ok);
    if (ok)
        query(sys, "UPDATE STORED_INDEX_CLAUSES SET INDEX_NAME = ? WHERE OWNER = ? AND INDEX_NAME = ?",
              {newName, owner, index}, &ok);
    return ok;
}

void applyIndexSettings(sqlite3 *sys, DictionaryRow *row)
{
    overlayRecorded(sys,
                    "SELECT COLUMN_NAME, VALUE FROM STORED_INDEX_CLAUSES WHERE OWNER = ? AND INDEX_NAME = ?",
                    "INDEX_NAME", row);
}

} // namespace standin

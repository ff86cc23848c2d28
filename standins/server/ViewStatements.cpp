#include "standins/server/ViewStatements.h"

#include "standins/server/CatalogStatements.h"

#include <cstring>

namespace standin {

namespace {

const char kRestrictionsTable[] =
    "CREATE TABLE IF NOT EXISTS STORED_VIEW_RESTRICTIONS (OWNER TEXT NOT NULL, VIEW_NAME TEXT NOT NULL,"
    " CONSTRAINT_TYPE TEXT NOT NULL, CONSTRAINT_NAME TEXT NOT NULL, PRIMARY KEY (OWNER, VIEW_NAME))";

// The query of each view as written: the database itself keeps the rewritten one.
const char kTextsTable[] =
    "CREATE TABLE IF NOT EXISTS STORED_VIEW_TEXTS (OWNER TEXT NOT NULL, VIEW_NAME TEXT NOT NULL,"
    " TEXT TEXT NOT NULL, PRIMARY KEY (OWNER, VIEW_NAME))";

// The views made with FORCE that could not read their tables: invalid, as the server lists them.
const char kInvalidTable[] = "CREATE TABLE IF NOT EXISTS STORED_INVALID_VIEWS (OWNER TEXT NOT NULL,"
                             " VIEW_NAME TEXT NOT NULL, PRIMARY KEY (OWNER, VIEW_NAME))";

bool exec(sqlite3 *db, const std::string &sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The view's query with DUAL as a query of its own: the session's DUAL is a temporary view, which
// a view of a schema cannot name.
std::string withDualInline(const std::string &sql)
{
    std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    static const char *const kFollowing[] = {"WHERE",   "GROUP",   "ORDER", "UNION",  "INTERSECT", "MINUS",
                                             "EXCEPT",  "CONNECT", "START", "HAVING", "JOIN",      "CROSS",
                                             "NATURAL", "INNER",   "LEFT",  "RIGHT",  "FULL",      "WITH"};
    for (size_t k = 1; k < s.size(); ++k) {
        Token &token = t[s[k]];
        const Token &before = t[s[k - 1]];
        if ((token.kind != Token::Word && token.kind != Token::Quoted) || identifierName(token) != "DUAL" ||
            !(isWord(before, "FROM") || isWord(before, "JOIN") || before.text == ","))
            continue;
        bool aliased = k + 1 < s.size() && t[s[k + 1]].kind == Token::Word;
        for (const char *word : kFollowing)
            aliased = aliased && !isWord(t[s[k + 1]], word);
        token = {Token::Word, std::string("(SELECT 'X' AS DUMMY)") + (aliased ? "" : " AS DUAL")};
    }
    std::string out;
    for (const Token &token : t)
        out += token.text;
    return out;
}

// The kind ("table", "view", ...) of the object of that name in the database, empty for none.
std::string objectKind(sqlite3 *db, const std::string &dbName, const std::string &name)
{
    sqlite3_stmt *st = nullptr;
    const std::string sql = "SELECT type FROM " + quotedIdentifier(dbName) + ".sqlite_master WHERE name = ?";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return {};
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    std::string kind;
    if (sqlite3_step(st) == SQLITE_ROW)
        kind = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return kind;
}

void recordRestriction(sqlite3 *sys, const std::string &owner, const std::string &view, char type,
                       std::string name)
{
    exec(sys, kRestrictionsTable);
    sqlite3_stmt *st = nullptr;
    if (type == 0) {
        sqlite3_prepare_v2(sys, "DELETE FROM STORED_VIEW_RESTRICTIONS WHERE OWNER = ? AND VIEW_NAME = ?", -1,
                           &st, nullptr);
    } else {
        // An unnamed restriction gets a system name, as the server names it once.
        if (name.empty()) {
            sqlite3_stmt *count = nullptr;
            int next = 1;
            if (sqlite3_prepare_v2(sys, "SELECT COUNT(*) FROM STORED_VIEW_RESTRICTIONS", -1, &count,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW)
                next += sqlite3_column_int(count, 0);
            sqlite3_finalize(count);
            char generated[32];
            snprintf(generated, sizeof generated, "SYS_C%07d", 90000 + next);
            name = generated;
        }
        sqlite3_prepare_v2(sys, "INSERT OR REPLACE INTO STORED_VIEW_RESTRICTIONS VALUES (?, ?, ?, ?)", -1,
                           &st, nullptr);
        const std::string kind(1, type);
        sqlite3_bind_text(st, 3, kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, view.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// Calls row(text) for each row of sql on db; text(i) is column i (NOT NULL columns only).
template <class Row> void eachRow(sqlite3 *db, const char *sql, Row row)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return;
    const auto text = [&st](int i) {
        return std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
    };
    while (sqlite3_step(st) == SQLITE_ROW)
        row(text);
    sqlite3_finalize(st);
}

// The view's query with the qualifier of its own database dropped: SQLite keeps a view's text as
// given and reads it again whenever the file is opened, as "main" by the schema's own sessions and
// under the schema's name by others, and a qualifier that names the database another way then makes
// the whole file unreadable.
std::string withOwnDatabaseUnqualified(const std::string &sql, const std::string &dbName)
{
    std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    // The query follows the first AS outside the column list.
    size_t as = 0;
    for (int depth = 0; as < s.size() && (depth != 0 || !isWord(t[s[as]], "AS")); ++as)
        depth += t[s[as]].text == "(" ? 1 : t[s[as]].text == ")" ? -1 : 0;
    const auto ownDatabase = [&dbName](const Token &token) {
        return dbName == "main" ? token.kind == Token::Word && upperCase(token.text) == "MAIN"
                                : isName(token) && identifierName(token) == dbName;
    };
    for (size_t k = as + 1; k + 1 < s.size(); ++k) {
        if (t[s[k - 1]].text == "." || t[s[k + 1]].text != "." || !ownDatabase(t[s[k]]))
            continue;
        t[s[k]] = {Token::Space, ""};
        t[s[k + 1]] = {Token::Space, ""};
    }
    std::string out;
    for (const Token &token : t)
        out += token.text;
    return out;
}

// Whether a view's stored text names one of the databases (in capitals): the file would not open
// without it.
bool namesADatabase(const std::set<std::string> &databases, const std::string &stored)
{
    const std::vector<Token> t = tokenize(stored);
    const std::vector<size_t> s = solid(t);
    for (size_t k = 0; k + 1 < s.size(); ++k)
        if ((k == 0 || t[s[k - 1]].text != ".") && t[s[k + 1]].text == "." && isName(t[s[k]]) &&
            databases.count(upperCase(identifierName(t[s[k]]))))
            return true;
    return false;
}

// Whether a view's stored text still names a database of the connection.
bool namesADatabase(sqlite3 *db, const std::string &stored)
{
    std::set<std::string> databases;
    eachRow(db, "SELECT name FROM pragma_database_list",
            [&databases](const auto &text) { databases.insert(upperCase(text(0))); });
    return namesADatabase(databases, stored);
}

// Whether the schema's file opens under both its names: as "main" for the schema's own sessions and
// attached under the schema's name for every other.
bool opensUnderBothNames(const std::string &path, const std::string &schema)
{
    sqlite3 *own = nullptr, *other = nullptr;
    const bool ok =
        sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        exec(own, "SELECT COUNT(*) FROM sqlite_master") && sqlite3_open(":memory:", &other) == SQLITE_OK &&
        exec(other, "ATTACH DATABASE " + stringLiteral(path) + " AS " + quotedIdentifier(schema)) &&
        exec(other, "SELECT COUNT(*) FROM " + quotedIdentifier(schema) + ".sqlite_master");
    sqlite3_close(own);
    sqlite3_close(other);
    return ok;
}

// The CREATE text SQLite keeps for the view, empty for none.
std::string storedViewText(sqlite3 *db, const std::string &dbName, const std::string &name)
{
    sqlite3_stmt *st = nullptr;
    const std::string sql =
        "SELECT sql FROM " + quotedIdentifier(dbName) + ".sqlite_master WHERE type = 'view' AND name = ?";
    std::string stored;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            stored = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    return stored;
}

void recordText(sqlite3 *sys, const std::string &owner, const std::string &view, const std::string &text)
{
    exec(sys, kTextsTable);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(sys, "INSERT OR REPLACE INTO STORED_VIEW_TEXTS VALUES (?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, view.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void recordValidity(sqlite3 *sys, const std::string &owner, const std::string &view, bool valid)
{
    exec(sys, kInvalidTable);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(sys,
                       valid ? "DELETE FROM STORED_INVALID_VIEWS WHERE OWNER = ? AND VIEW_NAME = ?"
                             : "INSERT OR REPLACE INTO STORED_INVALID_VIEWS VALUES (?, ?)",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, view.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

} // namespace

std::set<std::pair<std::string, std::string>> invalidViews(sqlite3 *sys)
{
    std::set<std::pair<std::string, std::string>> found;
    exec(sys, kInvalidTable);
    eachRow(sys, "SELECT OWNER, VIEW_NAME FROM STORED_INVALID_VIEWS", [&found](const auto &text) {
        found.insert({text(0), text(1)});
    });
    return found;
}

void invalidateView(sqlite3 *sys, const std::string &owner, const std::string &view)
{
    recordValidity(sys, owner, view, false);
}

bool namesAColumnTwice(sqlite3 *db, const std::string &path)
{
    sqlite3_stmt *st = nullptr;
    std::vector<std::string> names;
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + path).c_str(), -1, &st, nullptr) == SQLITE_OK)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            names.push_back(upperCase(sqlite3_column_name(st, i)));
    sqlite3_finalize(st);
    const std::set<std::string> distinct(names.begin(), names.end());
    for (const std::string &name : names) {
        const size_t colon = name.rfind(':');
        if (colon != std::string::npos && colon + 1 < name.size() &&
            name.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
            distinct.count(name.substr(0, colon)))
            return true;
    }
    return false;
}

bool isView(sqlite3 *db, const std::string &dbName, const std::string &name)
{
    return objectKind(db, dbName, name) == "view";
}

OraError renameView(sqlite3 *db, const std::string &dbName, sqlite3 *sys, const std::string &owner,
                    const std::string &from, const std::string &to,
                    const std::function<OraError(sqlite3 *, int)> &mapError)
{
    if (!objectKind(db, dbName, to).empty())
        return oraError(955);
    const std::string stored = storedViewText(db, dbName, from);
    // The stored text names the view after VIEW, perhaps with its database: the new name takes its
    // place, in the view's own database.
    const std::vector<Token> t = tokenize(stored);
    const std::vector<size_t> s = solid(t);
    size_t at = 0;
    while (at < s.size() && !isWord(t[s[at]], "VIEW"))
        ++at;
    if (at + 1 >= s.size())
        return oraError(942);
    size_t end = at + 2;
    if (end + 1 < s.size() && t[s[end]].text == ".")
        end += 2;
    std::string renamed;
    for (size_t k = 0; k < t.size(); ++k) {
        if (k == s[at + 1])
            renamed += quotedIdentifier(dbName) + "." + quotedIdentifier(to) + " ";
        else if (k < s[at + 1] || k >= (end < s.size() ? s[end] : t.size()))
            renamed += t[k].text;
    }
    if (!exec(db, "SAVEPOINT rename_view"))
        return mapError(db, sqlite3_errcode(db));
    if (!exec(db, "DROP VIEW " + quotedIdentifier(dbName) + "." + quotedIdentifier(from)) ||
        !exec(db, renamed)) {
        const OraError e = mapError(db, sqlite3_errcode(db));
        exec(db, "ROLLBACK TO rename_view");
        exec(db, "RELEASE rename_view");
        return e;
    }
    exec(db, "RELEASE rename_view");
    for (const char *table : {kRestrictionsTable, kTextsTable, kInvalidTable})
        exec(sys, table);
    for (const char *update :
         {"UPDATE STORED_VIEW_RESTRICTIONS SET VIEW_NAME = ?3 WHERE OWNER = ?1 AND VIEW_NAME = ?2",
          "UPDATE STORED_VIEW_TEXTS SET VIEW_NAME = ?3 WHERE OWNER = ?1 AND VIEW_NAME = ?2",
          "UPDATE STORED_INVALID_VIEWS SET VIEW_NAME = ?3 WHERE OWNER = ?1 AND VIEW_NAME = ?2"}) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(sys, update, -1, &st, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    return {};
}

OraError createView(sqlite3 *db, const std::string &dbName, sqlite3 *sys, const std::string &owner,
                    const Rewritten &r, const std::function<OraError(sqlite3 *, int)> &mapError,
                    OraError *warning)
{
    const std::string kind = objectKind(db, dbName, r.tableName);
    if (!kind.empty() && (!r.replacesView || kind != "view"))
        return oraError(955);
    // One savepoint: a view that fails leaves the one it would replace.
    if (!exec(db, "SAVEPOINT create_view"))
        return mapError(db, sqlite3_errcode(db));
    const auto undo = [db](const OraError &e) {
        exec(db, "ROLLBACK TO create_view");
        exec(db, "RELEASE create_view");
        return e;
    };
    const std::string path = quotedIdentifier(dbName) + "." + quotedIdentifier(r.tableName);
    if (!kind.empty() && !exec(db, "DROP VIEW " + path))
        return undo(mapError(db, sqlite3_errcode(db)));
    if (!exec(db, withOwnDatabaseUnqualified(withDualInline(r.sql), dbName))) {
        // SQLite keeps no view over another database's tables, which the server takes.
        if (strstr(sqlite3_errmsg(db), "cannot reference objects in database"))
            return undo(oraError(3001));
        return undo(mapError(db, sqlite3_errcode(db)));
    }
    // Never a view the file could not be opened with again.
    if (namesADatabase(db, storedViewText(db, dbName, r.tableName)))
        return undo(oraError(3001));
    // SQLite reads a view's tables only when it is used.
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db, ("SELECT * FROM " + path).c_str(), -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        const OraError failed = mapError(db, rc);
        if (!r.forcesView)
            return undo(failed);
        *warning = oraError(24344);
    } else if (namesAColumnTwice(db, path)) {
        return undo(oraError(957));
    }
    if (!exec(db, "RELEASE create_view"))
        return undo(mapError(db, sqlite3_errcode(db)));
    recordRestriction(sys, owner, r.tableName, r.viewRestriction, r.viewConstraint);
    recordText(sys, owner, r.tableName, r.viewText);
    recordValidity(sys, owner, r.tableName, rc == SQLITE_OK);
    return {};
}

std::map<std::pair<std::string, std::string>, ViewRestriction> viewRestrictions(sqlite3 *sys)
{
    std::map<std::pair<std::string, std::string>, ViewRestriction> found;
    exec(sys, kRestrictionsTable);
    eachRow(sys, "SELECT OWNER, VIEW_NAME, CONSTRAINT_TYPE, CONSTRAINT_NAME FROM STORED_VIEW_RESTRICTIONS",
            [&found](const auto &text) {
                found[{text(0), text(1)}] = {text(2)[0], text(3)};
            });
    return found;
}

std::map<std::pair<std::string, std::string>, std::string> viewTexts(sqlite3 *sys)
{
    std::map<std::pair<std::string, std::string>, std::string> found;
    exec(sys, kTextsTable);
    eachRow(sys, "SELECT OWNER, VIEW_NAME, TEXT FROM STORED_VIEW_TEXTS", [&found](const auto &text) {
        found[{text(0), text(1)}] = text(2);
    });
    return found;
}

std::string viewDDL(sqlite3 *sys, const std::string &owner, const std::string &view,
                    const std::vector<std::string> &columns)
{
    const auto texts = viewTexts(sys);
    const auto text = texts.find({owner, view});
    if (text == texts.end())
        return {};
    std::string list;
    for (const std::string &column : columns)
        list += (list.empty() ? "" : ", ") + quotedIdentifier(column);
    std::string ddl = "\n  CREATE OR REPLACE FORCE VIEW " + quotedIdentifier(owner) + "." +
                      quotedIdentifier(view) + " (" + list + ") AS \n  " + text->second;
    const auto restrictions = viewRestrictions(sys);
    if (const auto r = restrictions.find({owner, view}); r != restrictions.end()) {
        ddl += r->second.type == 'O' ? "\n  WITH READ ONLY" : "\n  WITH CHECK OPTION";
        // A name of the server's own is not written.
        if (r->second.constraintName.rfind("SYS_C", 0) != 0)
            ddl += " CONSTRAINT " + quotedIdentifier(r->second.constraintName);
    }
    return ddl;
}

bool runAlterViewStatement(sqlite3 *sys, const std::string &schema, const std::string &sql,
                           const std::function<bool(const std::string &, const std::string &)> &viewExists,
                           const std::function<bool(const std::string &, const std::string &)> &readsNow,
                           CatalogStatementResult *result)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 2 || !isWord(t[s[0]], "ALTER") || !isWord(t[s[1]], "VIEW"))
        return false;
    size_t k = 2;
    const auto nameAt = [&](size_t at) { return at < s.size() && isName(t[s[at]]); };
    if (!nameAt(k))
        return refuse(result, oraError(903));
    std::string owner = schema, name = identifierName(t[s[k]]);
    if (k + 2 < s.size() && t[s[k + 1]].text == ".") {
        if (!nameAt(k + 2))
            return refuse(result, oraError(903));
        owner = name;
        name = identifierName(t[s[k + 2]]);
        k += 2;
    }
    ++k;
    if (k + 1 != s.size() || !isWord(t[s[k]], "COMPILE"))
        return refuse(result, oraError(922));
    if (!viewExists(owner, name))
        return refuse(result, oraError(942));
    recordValidity(sys, owner, name, readsNow(owner, name));
    result->code = 0;
    return true;
}

std::vector<std::string> mendStoredViews(const std::string &path, const std::string &schema,
                                         const std::set<std::string> &schemas)
{
    if (opensUnderBothNames(path, schema))
        return {};
    std::set<std::string> databases = schemas;
    databases.insert({"MAIN", "TEMP", schema});
    // A schema error is no failure while the schema is writable, so the file opens to be mended.
    sqlite3 *db = nullptr;
    std::vector<std::string> log;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        !exec(db, "PRAGMA writable_schema = ON")) {
        sqlite3_close(db);
        return {"schema " + schema + ": cannot open " + path + " to mend its views"};
    }
    std::vector<std::pair<std::string, std::string>> mended; // the view and its text, empty to drop
    eachRow(db, "SELECT name, sql FROM sqlite_master WHERE type = 'view' AND sql IS NOT NULL",
            [&](const auto &text) {
                if (!namesADatabase(databases, text(1)))
                    return;
                const std::string own =
                    withOwnDatabaseUnqualified(withOwnDatabaseUnqualified(text(1), "main"), schema);
                mended.emplace_back(text(0), namesADatabase(databases, own) ? std::string() : own);
            });
    // A view's triggers go with it and come back after it: SQLite reads its catalog in the order it
    // was written, and a trigger read before its view would leave the file unreadable again.
    std::vector<std::pair<std::string, std::string>> triggers; // the view and the trigger's text
    for (const auto &mendedView : mended)
        eachRow(db,
                ("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND sql IS NOT NULL AND tbl_name = " +
                 stringLiteral(mendedView.first))
                    .c_str(),
                [&](const auto &text) { triggers.emplace_back(mendedView.first, text(0)); });
    int version = 0;
    eachRow(db, "PRAGMA schema_version", [&version](const auto &text) { version = std::stoi(text(0)); });
    bool ok = exec(db, "BEGIN");
    for (const auto &[view, text] : mended) {
        sqlite3_stmt *st = nullptr;
        ok = ok && sqlite3_prepare_v2(
                       db, "DELETE FROM sqlite_master WHERE type IN ('view', 'trigger') AND tbl_name = ?", -1,
                       &st, nullptr) == SQLITE_OK;
        if (st)
            sqlite3_bind_text(st, 1, view.c_str(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    // The schema changed under SQLite's feet: a new version makes every connection read it again.
    ok = ok && exec(db, "PRAGMA schema_version = " + std::to_string(version + 1)) && exec(db, "COMMIT");
    sqlite3_close(db);
    if (!ok)
        return {"schema " + schema + ": its views naming a database could not be mended"};
    // Made again as a CREATE VIEW of today would make them, in the file opened as SQLite opens it.
    db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (const auto &[view, text] : mended) {
        const std::string name = schema + "." + view;
        if (text.empty())
            log.push_back("view " + name +
                          " named another schema's database, which no view here reads: dropped");
        else if (exec(db, text)) {
            log.push_back("view " + name + " named its own schema's database: made again without it");
            for (const auto &[on, trigger] : triggers)
                if (on == view && !exec(db, trigger))
                    log.push_back("a trigger of view " + name + " could not be made again: dropped");
        } else
            log.push_back("view " + name +
                          " named its own schema's database and reads nothing without it: dropped");
    }
    sqlite3_close(db);
    if (!opensUnderBothNames(path, schema))
        log.push_back("schema " + schema + ": " + path + " still does not open under both its names");
    return log;
}

} // namespace standin

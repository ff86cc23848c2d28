#include "standins/server/UnitErrors.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/ViewStatements.h"

#include <unordered_set>

namespace standin {

namespace {

bool run(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

} // namespace

bool createUnitErrorStore(sqlite3 *sys, int version, std::string *err)
{
    const std::string columns = std::string("OWNER, NAME, TYPE, SEQUENCE, LINE, POSITION, TEXT") +
                                (version >= 100000 ? ", ATTRIBUTE, MESSAGE_NUMBER" : "");
    return runSql(
        sys,
        "CREATE TABLE IF NOT EXISTS STORED_ERRORS (OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL,"
        " TYPE VARCHAR2(12) NOT NULL, SEQUENCE NUMBER NOT NULL, LINE NUMBER NOT NULL, POSITION NUMBER NOT "
        "NULL, TEXT VARCHAR2(4000) NOT NULL, ATTRIBUTE VARCHAR2(9), MESSAGE_NUMBER NUMBER,"
        " PRIMARY KEY (OWNER, NAME, TYPE, SEQUENCE));"
        "DROP VIEW IF EXISTS ALL_ERRORS; DROP VIEW IF EXISTS USER_ERRORS; DROP VIEW IF EXISTS DBA_ERRORS;"
        "CREATE VIEW ALL_ERRORS AS SELECT " +
            columns +
            " FROM STORED_ERRORS;"
            "CREATE VIEW DBA_ERRORS AS SELECT * FROM ALL_ERRORS;"
            "CREATE VIEW USER_ERRORS AS SELECT " +
            columns.substr(7) +
            " FROM ALL_ERRORS WHERE OWNER = korvane_user();"
            "CREATE TABLE IF NOT EXISTS STORED_INVALIDATED (OWNER TEXT NOT NULL, NAME TEXT NOT NULL, TYPE TEXT "
            "NOT NULL, PRIMARY KEY (OWNER, NAME, TYPE));",
        err);
}

bool recordUnitErrors(sqlite3 *sys, const std::string &owner, const std::string &name,
                      const std::string &type, const std::vector<plsql::CompileError> &errors)
{
    bool ok = run(sys, "DELETE FROM STORED_ERRORS WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
                  {owner, name, type}) &&
              run(sys, "DELETE FROM STORED_INVALIDATED WHERE OWNER = ? AND NAME = ? AND TYPE = ?",
                  {owner, name, type});
    int sequence = 0;
    for (const plsql::CompileError &e : errors)
        ok = ok &&
             run(sys,
                 "INSERT INTO STORED_ERRORS (OWNER, NAME, TYPE, SEQUENCE, LINE, POSITION, TEXT, ATTRIBUTE,"
                 " MESSAGE_NUMBER) VALUES (?, ?, ?, ?, ?, ?, ?, 'ERROR', ?)",
                 {owner, name, type, std::to_string(++sequence), std::to_string(e.line),
                  std::to_string(e.column), e.text, std::to_string(e.number)});
    return ok;
}

bool unitIsValid(sqlite3 *sys, const std::string &owner, const std::string &name, const std::string &type)
{
    return !exists(
        sys,
        "SELECT 1 FROM STORED_ERRORS WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = ?3 AND ATTRIBUTE = "
        "'ERROR' UNION ALL SELECT 1 FROM STORED_INVALIDATED WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = ?3",
        {owner, name, type});
}

bool invalidateDependents(sqlite3 *sys, const std::string &object)
{
    const std::unordered_set<std::string> names = {object};
    std::vector<std::vector<std::string>> dependents;
    sqlite3_stmt *st = nullptr;
    // The stored units and triggers whose source names it.
    if (sqlite3_prepare_v2(
            sys,
            "SELECT OWNER, NAME, TYPE, SOURCE FROM STORED_UNITS WHERE TYPE NOT LIKE 'JAVA%' UNION ALL "
            "SELECT OWNER, TRIGGER_NAME, 'TRIGGER', TRIGGER_BODY FROM STORED_TRIGGERS",
            -1, &st, nullptr) != SQLITE_OK)
        return false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [&](int i) {
            const unsigned char *v = sqlite3_column_text(st, i);
            return v ? std::string(reinterpret_cast<const char *>(v)) : std::string();
        };
        if (text(1) != object && namesAnyOf(text(3), names))
            dependents.push_back({text(0), text(1), text(2)});
    }
    sqlite3_finalize(st);
    bool ok = true;
    for (const std::vector<std::string> &d : dependents)
        ok = ok && run(sys, "INSERT OR IGNORE INTO STORED_INVALIDATED VALUES (?, ?, ?)", d);
    // The views as their texts were written.
    for (const auto &[view, text] : viewTexts(sys))
        if (view.second != object && namesAnyOf(text, names))
            invalidateView(sys, view.first, view.second);
    return ok;
}

bool alterationInvalidates(const std::string &alterTableSql)
{
    const std::vector<Token> t = tokenize(alterTableSql);
    const std::vector<size_t> s = solid(t);
    for (size_t k = 3; k < s.size(); ++k) {
        const bool constraint =
            k + 1 < s.size() && (isWord(t[s[k + 1]], "CONSTRAINT") || isWord(t[s[k + 1]], "PRIMARY") ||
                                 isWord(t[s[k + 1]], "UNIQUE") || isWord(t[s[k + 1]], "PARTITION") ||
                                 isWord(t[s[k + 1]], "FOREIGN"));
        if (((isWord(t[s[k]], "DROP") || isWord(t[s[k]], "MODIFY")) && !constraint) ||
            isWord(t[s[k]], "RENAME") ||
            (isWord(t[s[k]], "SET") && k + 1 < s.size() && isWord(t[s[k + 1]], "UNUSED")))
            return true;
    }
    return false;
}

bool markInvalidObjects(sqlite3 *sys, std::string *err)
{
    return runSql(
        sys,
        "UPDATE ALL_OBJECTS SET STATUS = 'INVALID' WHERE EXISTS (SELECT 1 FROM STORED_ERRORS e WHERE "
        "e.OWNER = ALL_OBJECTS.OWNER AND e.NAME = ALL_OBJECTS.OBJECT_NAME AND e.TYPE = "
        "ALL_OBJECTS.OBJECT_TYPE AND e.ATTRIBUTE = 'ERROR') OR EXISTS (SELECT 1 FROM STORED_INVALIDATED i "
        "WHERE i.OWNER = ALL_OBJECTS.OWNER AND i.NAME = ALL_OBJECTS.OBJECT_NAME AND i.TYPE = "
        "ALL_OBJECTS.OBJECT_TYPE)",
        err);
}

bool forgetDroppedUnitErrors(sqlite3 *sys)
{
    std::string err;
    return runSql(
        sys,
        "DELETE FROM STORED_ERRORS WHERE (TYPE <> 'TRIGGER' AND NOT EXISTS (SELECT 1 FROM STORED_UNITS u "
        "WHERE u.OWNER = STORED_ERRORS.OWNER AND u.NAME = STORED_ERRORS.NAME AND u.TYPE = "
        "STORED_ERRORS.TYPE)) OR (TYPE = 'TRIGGER' AND NOT EXISTS (SELECT 1 FROM STORED_TRIGGERS t WHERE "
        "t.OWNER = STORED_ERRORS.OWNER AND t.TRIGGER_NAME = STORED_ERRORS.NAME))",
        &err);
}

std::vector<CompiledUnit> compiledUnits(const std::string &sql, const std::string &schema)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    size_t k = 0;
    const auto word = [&](const char *w) {
        if (k < s.size() && isWord(t[s[k]], w)) {
            ++k;
            return true;
        }
        return false;
    };
    const bool create = word("CREATE");
    if (!create && !word("ALTER"))
        return {};
    if (create && word("OR") && !word("REPLACE"))
        return {};
    if (create && !word("EDITIONABLE"))
        word("NONEDITIONABLE");
    std::string type;
    for (const char *kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"})
        if (word(kind))
            type = kind;
    if (type.empty())
        return {};
    const bool body = (type == "PACKAGE" || type == "TYPE") && word("BODY");
    // A type's declaration is the type catalog's; its body is checked against it when created.
    if (type == "TYPE" && (!body || !create))
        return {};
    if (k >= s.size() || (t[s[k]].kind != Token::Word && t[s[k]].kind != Token::Quoted))
        return {};
    CompiledUnit unit{schema, identifierName(t[s[k]]), body ? type + " BODY" : type};
    ++k;
    if (k + 1 < s.size() && t[s[k]].text == ".") {
        unit.owner = unit.name;
        unit.name = identifierName(t[s[k + 1]]);
        k += 2;
    }
    if (create)
        return {unit};
    if (!word("COMPILE"))
        return {};
    word("DEBUG");
    if (type != "PACKAGE")
        return {unit};
    if (word("BODY"))
        return {{unit.owner, unit.name, "PACKAGE BODY"}};
    if (word("SPECIFICATION"))
        return {unit};
    return {unit, {unit.owner, unit.name, "PACKAGE BODY"}};
}

} // namespace standin

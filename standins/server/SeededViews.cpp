#include "standins/server/SeededViews.h"

#include "standins/server/Dictionary.h"
#include "standins/server/RewriterTokens.h"

#include <array>
#include <functional>
#include <map>
#include <set>

namespace standin {

namespace {

// USER_SEGMENTS reads the session user through the session's own function. BYTES is a FLOAT so that
// dividing it gives a fraction, as NUMBER division does on the server.
const char *const kStores =
    "CREATE TABLE IF NOT EXISTS STORED_DEPENDENCIES (OWNER VARCHAR2(128) NOT NULL, NAME VARCHAR2(128) NOT NULL,"
    " TYPE VARCHAR2(19), REFERENCED_OWNER VARCHAR2(128), REFERENCED_NAME VARCHAR2(128),"
    " REFERENCED_TYPE VARCHAR2(19), REFERENCED_LINK_NAME VARCHAR2(128), DEPENDENCY_TYPE VARCHAR2(4));"
    "CREATE VIEW IF NOT EXISTS ALL_DEPENDENCIES AS SELECT OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME,"
    " REFERENCED_TYPE, REFERENCED_LINK_NAME, DEPENDENCY_TYPE FROM STORED_DEPENDENCIES;"
    "CREATE VIEW IF NOT EXISTS DBA_DEPENDENCIES AS SELECT * FROM ALL_DEPENDENCIES;"
    "CREATE TABLE IF NOT EXISTS STORED_SEGMENTS (OWNER VARCHAR2(128) NOT NULL, SEGMENT_NAME VARCHAR2(128) NOT NULL,"
    " PARTITION_NAME VARCHAR2(128), SEGMENT_TYPE VARCHAR2(18), TABLESPACE_NAME VARCHAR2(30), BYTES FLOAT,"
    " BLOCKS NUMBER, EXTENTS NUMBER);"
    "CREATE VIEW IF NOT EXISTS DBA_SEGMENTS AS SELECT OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE,"
    " TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS FROM STORED_SEGMENTS;"
    "CREATE VIEW IF NOT EXISTS USER_SEGMENTS AS SELECT SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE,"
    " TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS FROM STORED_SEGMENTS WHERE OWNER = korvane_user();";

bool namesOneOf(const std::string &sql, std::initializer_list<const char *> views)
{
    for (const Token &token : tokenize(sql)) {
        if (token.kind != Token::Word && token.kind != Token::Quoted)
            continue;
        const std::string name = identifierName(token);
        for (const char *view : views)
            if (name == view)
                return true;
    }
    return false;
}

// Each row of a query over the SYS database, its columns as texts ("" for NULL).
bool eachRow(sqlite3 *sys, const char *sql, int columns,
             const std::function<void(const std::vector<std::string> &)> &row, std::string *err)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        return false;
    }
    std::vector<std::string> values(static_cast<size_t>(columns));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            const unsigned char *v = sqlite3_column_text(st, i);
            values[static_cast<size_t>(i)] = v ? reinterpret_cast<const char *>(v) : "";
        }
        row(values);
    }
    if (rc != SQLITE_DONE)
        *err = sqlite3_errmsg(sys);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME, REFERENCED_TYPE.
using Dependency = std::array<std::string, 6>;

// The objects a text can use, by (owner, name): their type. Bodies are used through their headers.
const char *const kUsable = "SELECT OWNER, OBJECT_NAME, OBJECT_TYPE FROM ALL_OBJECTS WHERE OBJECT_TYPE IN"
                            " ('TABLE', 'VIEW', 'SEQUENCE', 'SYNONYM', 'PROCEDURE', 'FUNCTION', 'PACKAGE',"
                            " 'TYPE', 'MATERIALIZED VIEW')";
// The texts that use objects: views' queries, stored units' sources, triggers' bodies.
const char *const kUsingTexts =
    "SELECT OWNER, VIEW_NAME, 'VIEW', TEXT FROM ALL_VIEWS UNION ALL SELECT OWNER, NAME, TYPE, SOURCE FROM"
    " STORED_UNITS WHERE TYPE NOT LIKE 'JAVA%' UNION ALL SELECT OWNER, TRIGGER_NAME, 'TRIGGER', TRIGGER_BODY"
    " FROM STORED_TRIGGERS";
// A trigger depends on the table or view it fires on.
const char *const kTriggerTables =
    "SELECT OWNER, TRIGGER_NAME, 'TRIGGER', TABLE_OWNER, TABLE_NAME, BASE_OBJECT_TYPE FROM STORED_TRIGGERS"
    " WHERE TABLE_NAME IS NOT NULL AND BASE_OBJECT_TYPE IN ('TABLE', 'VIEW')";
const char *const kSynonymTargets =
    "SELECT OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME FROM STORED_SYNONYMS WHERE DB_LINK IS NULL";
// A new segment's first extent: 8 blocks of 8 KB. Temporary, external and index-organized tables keep
// no table segment of their own.
const char *const kSegments =
    "DELETE FROM STORED_SEGMENTS;"
    "INSERT INTO STORED_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES,"
    " BLOCKS, EXTENTS) SELECT OWNER, TABLE_NAME, NULL, 'TABLE', TABLESPACE_NAME, 65536, 8, 1 FROM ALL_TABLES"
    " T WHERE TABLESPACE_NAME IS NOT NULL AND IOT_TYPE IS NULL AND NOT EXISTS (SELECT 1 FROM TEMPORARY_TABLES G"
    " WHERE G.OWNER = T.OWNER AND G.TABLE_NAME = T.TABLE_NAME) AND NOT EXISTS (SELECT 1 FROM"
    " STORED_TABLE_CLAUSES C WHERE C.OWNER = T.OWNER AND C.TABLE_NAME = T.TABLE_NAME AND C.COLUMN_NAME ="
    " 'ORGANIZATION' AND C.VALUE = 'EXTERNAL');"
    "INSERT INTO STORED_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES,"
    " BLOCKS, EXTENTS) SELECT OWNER, INDEX_NAME, NULL, 'INDEX', TABLESPACE_NAME, 65536, 8, 1 FROM ALL_INDEXES"
    " WHERE TABLESPACE_NAME IS NOT NULL;";

bool collectDependencies(sqlite3 *sys, std::set<Dependency> *found, std::string *err)
{
    std::map<std::pair<std::string, std::string>, std::string> usable;
    if (!eachRow(
            sys, kUsable, 3,
            [&](const std::vector<std::string> &r) {
                usable[{r[0], r[1]}] = r[2];
            },
            err))
        return false;
    const auto uses = [&](const std::vector<std::string> &r) {
        std::set<std::string> names;
        for (const Token &token : tokenize(r[3]))
            if (token.kind == Token::Word || token.kind == Token::Quoted)
                names.insert(identifierName(token));
        for (const std::string &name : names) {
            const auto used = usable.find({r[0], name});
            const bool itself = name == r[1] && used != usable.end() && used->second == r[2];
            if (used != usable.end() && !itself)
                found->insert({r[0], r[1], r[2], r[0], name, used->second});
        }
    };
    const auto trigger = [&](const std::vector<std::string> &r) {
        found->insert({r[0], r[1], r[2], r[3].empty() ? r[0] : r[3], r[4], r[5]});
    };
    const auto synonym = [&](const std::vector<std::string> &r) {
        const std::string owner = r[2].empty() ? r[0] : r[2];
        const auto target = usable.find({owner, r[3]});
        if (target != usable.end())
            found->insert({r[0], r[1], "SYNONYM", owner, r[3], target->second});
    };
    return eachRow(sys, kUsingTexts, 4, uses, err) && eachRow(sys, kTriggerTables, 6, trigger, err) &&
           eachRow(sys, kSynonymTargets, 4, synonym, err);
}

} // namespace

bool recordDependenciesAndSegments(sqlite3 *sys, std::string *err)
{
    std::set<Dependency> found;
    if (!collectDependencies(sys, &found, err) || !runSql(sys, "DELETE FROM STORED_DEPENDENCIES;", err))
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(
            sys,
            "INSERT INTO STORED_DEPENDENCIES (OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME,"
            " REFERENCED_TYPE, DEPENDENCY_TYPE) VALUES (?, ?, ?, ?, ?, ?, 'HARD')",
            -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        return false;
    }
    bool ok = true;
    for (const Dependency &d : found) {
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_text(st, i + 1, d[static_cast<size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    if (!ok)
        *err = sqlite3_errmsg(sys);
    sqlite3_finalize(st);
    return ok && runSql(sys, kSegments, err);
}

bool createSeededViews(sqlite3 *sys, std::string *err)
{
    return runSql(sys, kStores, err);
}

bool namesSeededView(const std::string &sql)
{
    return namesOneOf(sql, {"ALL_DEPENDENCIES", "DBA_DEPENDENCIES", "USER_SEGMENTS", "DBA_SEGMENTS"});
}

} // namespace standin

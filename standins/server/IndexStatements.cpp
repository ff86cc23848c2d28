#include "standins/server/IndexStatements.h"

#include "standins/server/RewriterTokens.h"
#include "standins/server/TypeCatalog.h"

#include <sqlite3.h>

#include <cctype>
#include <vector>

namespace standin {

namespace {

bool nameWord(const std::string &word)
{
    return !word.empty() &&
           (word.size() > 1 || isalnum(static_cast<unsigned char>(word[0])) || word[0] == '_');
}

// Whether anything is named name; *text: its stored CREATE INDEX text, empty for another kind.
bool lookUp(sqlite3 *db, const std::string &alias, const std::string &name, std::string *text)
{
    sqlite3_stmt *st = nullptr;
    const std::string query =
        "SELECT type, sql FROM " + quotedIdentifier(alias) + ".sqlite_master WHERE name = ?1";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        found = true;
        const unsigned char *type = sqlite3_column_text(st, 0), *sql = sqlite3_column_text(st, 1);
        if (text)
            *text = type && std::string(reinterpret_cast<const char *>(type)) == "index" && sql
                        ? reinterpret_cast<const char *>(sql)
                        : "";
    }
    sqlite3_finalize(st);
    return found;
}

bool exec(sqlite3 *db, const std::string &sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// ALTER INDEX [schema.]name at the start of w: the position after the name, 0 when w starts otherwise.
size_t alteredIndex(const std::vector<std::string> &w, const std::string &currentSchema, std::string *schema,
                    std::string *name)
{
    if (w.size() < 3 || w[0] != "ALTER" || w[1] != "INDEX")
        return 0;
    const bool qualified = w.size() > 4 && w[3] == ".";
    *schema = qualified ? w[2] : currentSchema;
    *name = w[qualified ? 4 : 2];
    return qualified ? 5 : 3;
}

} // namespace

bool parseIndexRename(const std::string &sql, const std::string &currentSchema, IndexRename *rename,
                      OraError *error)
{
    const std::vector<std::string> w = statementWords(sql);
    const size_t at = alteredIndex(w, currentSchema, &rename->schema, &rename->name);
    if (at == 0 || at >= w.size() || w[at] != "RENAME")
        return false; // the other options are not kept by the stand-in
    *error = {};
    if (at + 2 >= w.size() || w[at + 1] != "TO")
        *error = oraError(905);
    else if (at + 3 != w.size() || !nameWord(w[at + 2]))
        *error = oraError(922);
    else
        rename->newName = w[at + 2];
    return true;
}

OraError renameIndex(sqlite3 *db, const std::string &alias, const IndexRename &rename)
{
    std::string text;
    if (!lookUp(db, alias, rename.name, &text) || text.empty())
        return oraError(1418);
    if (lookUp(db, alias, rename.newName, nullptr))
        return oraError(955);
    // "CREATE [UNIQUE] INDEX name ON ...": everything from ON stays as stored.
    std::string upperText = text;
    for (char &c : upperText)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const size_t on = upperText.find(" ON ");
    if (on == std::string::npos)
        return oraError(600, {"index text without ON"});
    const std::string head =
        upperText.rfind("CREATE UNIQUE", 0) == 0 ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    const std::string create =
        head + quotedIdentifier(alias) + "." + quotedIdentifier(rename.newName) + text.substr(on);
    if (!exec(db, "SAVEPOINT index_rename"))
        return oraError(600, {sqlite3_errmsg(db)});
    if (!exec(db, "DROP INDEX " + quotedIdentifier(alias) + "." + quotedIdentifier(rename.name)) ||
        !exec(db, create)) {
        const OraError failed = oraError(600, {sqlite3_errmsg(db)});
        exec(db, "ROLLBACK TO index_rename");
        exec(db, "RELEASE index_rename");
        return failed;
    }
    exec(db, "RELEASE index_rename");
    return {};
}

bool parseObjectMaintenance(const std::string &sql, const std::string &currentSchema,
                            ObjectMaintenance *object)
{
    const std::vector<std::string> w = statementWords(sql);
    const size_t at = alteredIndex(w, currentSchema, &object->schema, &object->name);
    if (at == 0)
        return false;
    const std::vector<std::string> rest(w.begin() + static_cast<std::ptrdiff_t>(at), w.end());
    using Words = std::vector<std::string>;
    return rest == Words{"REBUILD"} || rest == Words{"UNUSABLE"} || rest == Words{"COALESCE"} ||
           rest == Words{"COMPUTE", "STATISTICS"};
}

OraError checkMaintainedObject(sqlite3 *db, const std::string &alias, const ObjectMaintenance &object)
{
    sqlite3_stmt *st = nullptr;
    const std::string query =
        "SELECT 1 FROM " + quotedIdentifier(alias) + ".sqlite_master WHERE name = ?1 AND type = 'index'";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return oraError(600, {sqlite3_errmsg(db)});
    sqlite3_bind_text(st, 1, object.name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (found)
        return {};
    return oraError(1418);
}

} // namespace standin

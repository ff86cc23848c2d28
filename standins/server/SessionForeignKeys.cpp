// Foreign keys to other schemas' tables and the REFERENCES privilege.

#include "standins/server/DimensionStatements.h"
#include "standins/server/DirectoryStatements.h"
#include "standins/server/IndexStatements.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/Session.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace standin::server {

// --- Foreign keys to other schemas ------------------------------------------------------------
// The keys as the dictionary lists them now, read once per change of any schema.
std::vector<standin::CrossSchemaKey> Session::crossSchemaKeys()
{
    const uint64_t generation = g_recognitionGeneration.load();
    const uint64_t made = g_crossKeysMade.load();
    std::lock_guard<std::mutex> lock(g_crossKeysMutex);
    if (made == g_crossKeysNoneSince)
        return {};
    if (g_crossKeysRead && g_crossKeysStamp == generation)
        return g_crossKeys;
    // Only a table whose text keeps such a key can hold one.
    bool any = false;
    for (const std::string &schema : existingSchemas()) {
        standin::SchemaCatalog catalog;
        if (schema == "SYS" || !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
            continue;
        for (const standin::SchemaCatalog::Object &table : catalog.tables)
            any = any || upper(table.sql).find("KORVANE_CROSS_KEY") != std::string::npos;
    }
    g_crossKeys.clear();
    OraError err;
    if (any && refreshIndexDictionary("", err)) {
        std::lock_guard<std::mutex> sysLock(g_sysMutex);
        g_crossKeys = standin::readCrossSchemaKeys(g_sys);
    }
    g_crossKeysRead = true;
    g_crossKeysStamp = generation;
    g_crossKeysNoneSince = any ? UINT64_MAX : made;
    return g_crossKeys;
}

// The session's connection holds every key that a change of its schemas' tables can meet, as
// temporary triggers; a transaction rolled back takes them with it, so their count is checked.
void Session::holdCrossSchemaKeys()
{
    const std::vector<standin::CrossSchemaKey> keys = crossSchemaKeys();
    if (keys.empty() && m_crossTriggers.empty())
        return;
    const auto here = [this](const std::string &schema) {
        return schema == m_schema || m_attached.count(schema) > 0;
    };
    std::vector<const standin::CrossSchemaKey *> held;
    for (bool grew = true; grew;) {
        grew = false;
        for (const standin::CrossSchemaKey &key : keys) {
            if (std::find(held.begin(), held.end(), &key) != held.end() ||
                (!here(key.owner) && !here(key.refOwner)))
                continue;
            OraError err;
            if (!attachNamedSchema(key.owner, 942, err) || !attachNamedSchema(key.refOwner, 942, err))
                continue;
            held.push_back(&key);
            grew = true;
        }
    }
    std::vector<std::string> wanted;
    for (size_t i = 0; i < held.size(); ++i)
        for (std::string &trigger :
             standin::crossKeyTriggers(*held[i], i, aliasOf(held[i]->owner), aliasOf(held[i]->refOwner)))
            wanted.push_back(std::move(trigger));
    const std::string pattern = std::string(standin::crossKeyTriggerPrefix()) + "*";
    std::vector<std::string> present;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT name FROM temp.sqlite_master WHERE type = 'trigger' AND name GLOB ?1", -1,
                           &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            present.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (wanted == m_crossTriggers && present.size() == wanted.size())
        return;
    for (const std::string &name : present)
        execSimple(m_db, "DROP TRIGGER temp." + standin::quotedIdentifier(name));
    m_crossTriggers.clear();
    for (const std::string &trigger : wanted)
        if (execSimple(m_db, trigger))
            m_crossTriggers.push_back(trigger);
}

OraError Session::checkReferencesPrivilege(const std::string &owner, const std::string &refOwner,
                                           const std::string &refTable,
                                           const std::vector<std::string> &refColumns)
{
    std::lock_guard<std::mutex> lock(g_sysMutex);
    const int refused = standin::referencesRefusal(g_sys, owner, refOwner, refTable, refColumns);
    return refused ? oraError(refused) : OraError{};
}

// The keys a CREATE TABLE makes to other schemas' tables: the privilege, a table there is and a
// primary or unique key of it on the columns named.
OraError Session::checkCrossSchemaKeys(const standin::Rewritten &r)
{
    const std::string schema = r.tableSchema.empty() ? m_schema : r.tableSchema;
    for (const std::string &text : r.crossSchemaKeys) {
        for (standin::ForeignKeyClause &key : standin::addedForeignKeys(
                 "ALTER TABLE " + standin::quotedIdentifier(r.tableName) + " ADD (" + text + ")")) {
            const std::string owner = key.refOwner.empty() ? schema : key.refOwner;
            if (const OraError e = checkReferencesPrivilege(schema, owner, key.refTable, key.refColumns);
                e.code)
                return e;
            if (OraError err; !attachNamedSchema(owner, 942, err))
                return err;
            const std::string referenced = storedCreateText(owner, "table", key.refTable);
            if (referenced.empty())
                return oraError(942);
            if (const OraError e = standin::checkForeignKeyTarget(&key, referenced); e.code)
                return e;
        }
        ++g_crossKeysMade;
    }
    return {};
}

// TRUNCATE of a table that an enabled key of another schema names is refused before any row goes.
OraError Session::checkTruncatedParent(const std::string &sql)
{
    std::string owner, table;
    if (!standin::truncatedTable(sql, m_schema, &owner, &table))
        return {};
    for (const standin::CrossSchemaKey &key : crossSchemaKeys())
        if (key.refOwner == owner && key.refTable == table)
            return oraError(2266);
    return {};
}

// REVOKE REFERENCES (or ALL) from the owners of keys that need it: refused (ORA-01981) unless
// CASCADE CONSTRAINTS, which takes those keys off their tables before the privilege goes.
bool Session::answerReferencesRevoke(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    standin::ReferencesRevoke revoke;
    if (!m_db || !standin::referencesRevoke(sql, m_schema, &revoke))
        return false;
    std::vector<standin::TableAlteration> dependent;
    for (const std::string &grantee : revoke.grantees) {
        standin::SchemaCatalog catalog;
        if (grantee == revoke.owner || !safeSchemaName(grantee) ||
            access(schemaPath(grantee).c_str(), F_OK) != 0 ||
            !standin::readSchemaCatalog(schemaPath(grantee), grantee, &catalog))
            continue;
        for (const standin::SchemaCatalog::Object &table : catalog.tables) {
            standin::TableAlteration alteration =
                standin::withoutForeignKeysTo(table.sql, grantee, revoke.owner, revoke.object);
            alteration.schema = grantee;
            alteration.table = table.name;
            if (alteration.rebuild)
                dependent.push_back(std::move(alteration));
        }
    }
    if (!revoke.cascadeConstraints) {
        if (dependent.empty())
            return false;
        fail(out, oraError(1981));
        return true;
    }
    standin::CatalogStatementResult result;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::runObjectGrantStatement(g_sys, m_user, revoke.withoutCascade, &result))
            result = {933, oraError(933).text};
    }
    if (result.code) {
        fail(out, {result.code, result.text});
        return true;
    }
    if (const OraError err = commitAndRebuildOtherSchemasTables(dependent); err.code) {
        fail(out, err);
        return true;
    }
    answerDone({}, out);
    return true;
}

} // namespace standin::server

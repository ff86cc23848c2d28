// The dictionary: stored texts, refreshed views, the monitor's views and KILL SESSION.

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DimensionStatements.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/SchemaNamespace.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/SeededViews.h"
#include "standins/server/Session.h"
#include "standins/server/TableDictionary.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/ViewDictionary.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/wire/OraErrors.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace standin::server {

// The monitor's views are filled before a statement reads them; ALTER SYSTEM is answered here.
bool Session::answerMonitorStatement(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    const standin::AlterSystem alter = standin::parseAlterSystem(sql);
    if (alter.kind == standin::AlterSystem::None) {
        if (!standin::namesMonitorView(sql))
            return false;
        bool granted = false;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            granted = standin::hasDictionaryRights(g_sys, m_user, standin::versionOfBanner(g_options.banner));
        }
        std::string text;
        if (!granted) {
            fail(out, oraError(942));
            return true;
        }
        if (!standin::fillMonitorViews(m_db, liveSessions(), &text)) {
            fail(out, oraError(600, {text}));
            return true;
        }
        return false;
    }
    bool granted = false;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        granted = standin::hasPrivilege(g_sys, m_user, "ALTER SYSTEM");
    }
    OraError err = granted ? alter.error : oraError(1031);
    if (!err.code && alter.kind == standin::AlterSystem::Set)
        err = standin::setSystemParameter(alter.name, alter.value);
    else if (!err.code)
        err = killSession(alter.sid, alter.serial);
    answerDone(err, out);
    return true;
}

std::vector<standin::SessionRow> Session::liveSessions()
{
    std::vector<standin::SessionRow> rows;
    std::lock_guard<std::mutex> lock(g_sessionsMutex);
    for (const auto &[sid, session] : g_sessions)
        if (!session->isKilled())
            rows.push_back(session->monitorRow());
    return rows;
}

OraError Session::killSession(uint64_t sid, uint64_t serial)
{
    if (sid == standin::backgroundSession().sid && serial == standin::backgroundSession().serial)
        return oraError(29);
    std::lock_guard<std::mutex> lock(g_sessionsMutex);
    const auto found = g_sessions.find(sid);
    if (found == g_sessions.end() || found->second->serial() != serial || found->second->isKilled())
        return oraError(30);
    if (found->second == this)
        return oraError(27);
    found->second->kill();
    return {};
}

// The CREATE text a schema database keeps for a table, an index or a view, or the DDL of a view
// ("view_ddl"); empty when there is none.
std::string Session::storedCreateText(const std::string &schema, const std::string &kind,
                                      const std::string &name)
{
    if (kind != "table" && kind != "index" && kind != "view" && kind != "view_ddl") {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        return kind == "mview_log"     ? standin::materializedViewLogDDL(g_sys, schema, name)
               : kind == "mview"       ? standin::materializedViewDDL(g_sys, schema, name)
               : kind == "procedure"   ? standin::unitDDL(g_sys, schema, name, "PROCEDURE")
               : kind == "function"    ? standin::unitDDL(g_sys, schema, name, "FUNCTION")
               : kind == "package"     ? standin::unitDDL(g_sys, schema, name, "PACKAGE")
               : kind == "type"        ? standin::unitDDL(g_sys, schema, name, "TYPE")
               : kind == "trigger"     ? standin::triggerDDL(g_sys, schema, name)
               : kind == "java_source" ? standin::javaSourceDDL(g_sys, schema, name)
               : kind == "xmlschema"   ? standin::xmlSchemaDDL(g_sys, schema, name)
                                       : standin::schemaObjectDDL(g_sys, kind, schema, name);
    }
    standin::SchemaCatalog catalog;
    if (!safeSchemaName(schema) || access(schemaPath(schema).c_str(), F_OK) != 0 ||
        !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
        return {};
    if (kind == "view_ddl") {
        for (const standin::SchemaCatalog::Object &view : catalog.views) {
            if (view.name != name)
                continue;
            std::vector<std::string> columns;
            for (const auto &column : view.columns)
                columns.push_back(column.first);
            std::lock_guard<std::mutex> lock(g_sysMutex);
            return standin::viewDDL(g_sys, schema, name, columns);
        }
        return {};
    }
    for (const standin::SchemaCatalog::Object &object : kind == "table"  ? catalog.tables
                                                        : kind == "view" ? catalog.views
                                                                         : catalog.indexes)
        if (object.name == name)
            return object.sql;
    return {};
}

// The columns of a schema's table or view as the dictionary names them; none when it has neither.
std::optional<std::vector<std::string>> Session::columnsOfTableOrView(const std::string &schema,
                                                                      const std::string &name)
{
    standin::SchemaCatalog catalog;
    if (!safeSchemaName(schema) || access(schemaPath(schema).c_str(), F_OK) != 0 ||
        !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
        return std::nullopt;
    for (const standin::SchemaCatalog::Object &table : catalog.tables)
        if (table.name == name)
            return standin::declaredColumnNames(table.sql);
    for (const standin::SchemaCatalog::Object &view : catalog.views)
        if (view.name == name) {
            // SQLite derives a view's column from the select item as written: an unquoted name
            // is the server's in capitals.
            std::vector<std::string> columns;
            for (const auto &column : view.columns) {
                columns.push_back(column.first);
                columns.push_back(upper(column.first));
            }
            return columns;
        }
    return std::nullopt;
}

// TABLE or VIEW when a schema's table or view has the name; empty otherwise.
std::string Session::tableOrViewKind(const std::string &schema, const std::string &name)
{
    standin::SchemaCatalog catalog;
    if (!safeSchemaName(schema) || access(schemaPath(schema).c_str(), F_OK) != 0 ||
        !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
        return {};
    const auto named = [&name](const std::vector<standin::SchemaCatalog::Object> &objects) {
        return std::any_of(objects.begin(), objects.end(),
                           [&name](const standin::SchemaCatalog::Object &o) { return o.name == name; });
    };
    return named(catalog.tables) ? "TABLE" : named(catalog.views) ? "VIEW" : "";
}

// A CREATE whose name an object of another kind of the schema has answers ORA-00955; one of the same
// kind is for that CREATE to answer (OR REPLACE, or its own ORA-00955).
bool Session::refuseTakenName(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    standin::NamespaceCreate create;
    if (!standin::namespaceCreate(sql, m_schema, &create))
        return false;
    std::string kind = tableOrViewKind(create.owner, create.name);
    if (kind.empty()) {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        kind = standin::storedNamespaceKind(g_sys, create.owner, create.name);
    }
    if (kind.empty() || kind == create.kind)
        return false;
    fail(out, oraError(955));
    return true;
}

// The index views read the schemas' catalogs as they are now; their DBA_ forms need the rights.
bool Session::refreshIndexDictionary(const std::string &sql, OraError &err)
{
    // The ALL_ views show the session what its grants let it see (fnSeesTable, fnSeesUnit).
    refreshObjectAccess();
    return refreshDictionary(standin::refreshIndexDictionary, standin::namesDbaIndexView(sql), err);
}

// The object views read the schemas, types and stored units as they are now.
bool Session::refreshObjectDictionary(OraError &err, bool withUses)
{
    if (!refreshDictionary(standin::refreshObjectDictionary, false, err))
        return false;
    std::string text;
    std::lock_guard<std::mutex> lock(g_sysMutex);
    if (!standin::clearTableDictionary(g_sys, standin::versionOfBanner(g_options.banner), &text)) {
        err = oraError(600, {text});
        return false;
    }
    if (!standin::listExternalTables(g_sys, standin::versionOfBanner(g_options.banner), &text) ||
        !standin::listPartitionedTables(g_sys, standin::versionOfBanner(g_options.banner), &text)) {
        err = oraError(600, {text});
        return false;
    }
    if (!standin::listStoredTriggers(g_sys, standin::versionOfBanner(g_options.banner), &text) ||
        (withUses && !standin::recordDependenciesAndSegments(g_sys, &text))) {
        err = oraError(600, {text});
        return false;
    }
    if ((!g_options.dictionarySeed.empty() && !standin::runSql(g_sys, g_options.dictionarySeed, &text)) ||
        !standin::listTriggerObjects(g_sys, standin::versionOfBanner(g_options.banner), &text) ||
        !standin::listDimensions(g_sys, standin::versionOfBanner(g_options.banner), &text) ||
        !standin::markInvalidObjects(g_sys, &text) || !standin::forgetDroppedJava(g_sys, &text) ||
        !standin::forgetDeletedXmlSchemas(g_sys, standin::versionOfBanner(g_options.banner), &text) ||
        !standin::purgeObjectGrants(g_sys, &text)) {
        err = oraError(600, {text});
        return false;
    }
    return true;
}

bool Session::refreshDictionary(const DictionaryRefresh &refresh, bool needsRights, OraError &err)
{
    const int version = standin::versionOfBanner(g_options.banner);
    const std::set<std::string> schemas = existingSchemas();
    std::lock_guard<std::mutex> lock(g_sysMutex);
    if (needsRights && !standin::hasDictionaryRights(g_sys, m_user, version)) {
        err = oraError(942);
        return false;
    }
    std::vector<standin::SchemaCatalog> catalogs;
    for (const std::string &schema : schemas) {
        standin::SchemaCatalog catalog;
        if (schema == "SYS" || access(schemaPath(schema).c_str(), F_OK) != 0)
            continue;
        // A schema left out would answer no objects at all: a failure is told, never hidden.
        if (!standin::readSchemaCatalog(schemaPath(schema), schema, &catalog)) {
            err = oraError(600, {"the catalog of " + schema + " cannot be read"});
            return false;
        }
        catalogs.push_back(catalog);
    }
    std::string text;
    if (!refresh(g_sys, catalogs, version, &text)) {
        err = oraError(600, {text});
        return false;
    }
    return true;
}

// A statement that reads the object, index or privilege views has them made again first; a failed
// refresh is its answer.
bool Session::refreshReadDictionary(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    bool *readsDictionary = statement.readsDictionary;
    // The seed can fill any dictionary view, so every view is rebuilt before it runs again.
    if (standin::namesIndexDictionary(sql) || standin::namesObjectDictionary(sql) ||
        standin::namesTableDictionary(sql) || standin::namesDimensionView(sql) ||
        standin::isJavaStatement(sql) || standin::namesXmlSchemas(sql) || standin::namesSeededView(sql) ||
        standin::isObjectGrantStatement(sql) || standin::namesPrivilegeView(sql) || [&] {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            return standin::mayRevivePurgedGrants(g_sys, sql);
        }()) {
        *readsDictionary = true;
        OraError dictionaryError;
        if (!refreshIndexDictionary(sql, dictionaryError) ||
            !refreshObjectDictionary(dictionaryError, standin::namesSeededView(sql))) {
            fail(out, dictionaryError);
            return true;
        }
    }
    return false;
}

// The DBA_ views answer ORA-00942 to a user without the rights to the dictionary.
bool Session::refuseDictionaryWithoutRights(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    bool *readsDictionary = statement.readsDictionary;
    if (standin::namesAnyDbaView(sql) || standin::namesDbaAccountView(sql)) {
        *readsDictionary = true;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::hasDictionaryRights(g_sys, m_user, standin::versionOfBanner(g_options.banner))) {
            fail(out, oraError(942));
            return true;
        }
    }
    return false;
}

// ALL_UPDATABLE_COLUMNS is filled before a statement reads it.
bool Session::refreshUpdatableColumns(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    bool *readsDictionary = statement.readsDictionary;
    if (standin::namesUpdatableColumns(sql)) {
        *readsDictionary = true;
        std::string text;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::refreshUpdatableColumns(g_sys, existingSchemasLocked(), schemaPath, &text)) {
            fail(out, oraError(600, {text}));
            return true;
        }
    }
    return false;
}

} // namespace standin::server

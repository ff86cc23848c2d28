// Table DDL: ALTER TABLE, rebuilt tables, drops, the recycle bin and temporary tables.

#include "standins/server/AlteredRows.h"
#include "standins/server/ColumnLimits.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DimensionStatements.h"
#include "standins/server/DirectoryStatements.h"
#include "standins/server/IndexStatements.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/RecycleBin.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TableTablespaces.h"
#include "standins/server/TemporaryTables.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace standin::server {

// --- Global temporary tables, Java objects and XML schemas ----------------------------------
// The session's own copies of the temporary tables of its schema that the statement names, made
// on first use; SQLite finds them before the schema's tables of the same names.
std::vector<std::string> Session::sessionTemporaryTables(std::string *sqliteSql)
{
    // The flag is up while answerTemporaryTableStatement runs its own plain CREATE or DROP. That
    // statement must reach the schema's table, so nothing is redirected and no copy is made.
    if (m_temporaryTablePass)
        return {};
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        // The prefix keeps this list apart from the "TRANSACTION TEMPORARY " list that
        // deleteTransactionTemporaryRows keeps for the same schema. The mutex covers the reading
        // of g_sys and is let go before the session's own database is touched.
        names = m_keptNames.get("TEMPORARY " + m_schema, standin::dictionaryStamp(g_sys),
                                [&] { return standin::temporaryTablesOf(g_sys, m_schema); });
    }
    // The schema's whole list goes in, and only the names that come back get a copy below.
    names = standin::redirectTemporaryTables(sqliteSql, names);
    // WHERE 0 takes the columns and no rows, so a new copy starts empty. IF NOT EXISTS leaves a
    // copy from an earlier statement alone, with the rows the session put in it.
    for (const std::string &name : names)
        execSimple(m_db, "CREATE TEMP TABLE IF NOT EXISTS " + standin::quotedIdentifier(name) +
                             " AS SELECT * FROM main." + standin::quotedIdentifier(name) + " WHERE 0");
    return names;
}

// Records for this session whether each named copy holds rows; answerTemporaryTableStatement
// consults that record before it lets a DROP TABLE through.
void Session::noteSessionTemporaryRows(const std::vector<std::string> &names)
{
    for (const std::string &name : names) {
        sqlite3_stmt *st = nullptr;
        const std::string sql = "SELECT EXISTS (SELECT 1 FROM temp." + standin::quotedIdentifier(name) + ")";
        // SELECT EXISTS gives one row whether the copy is empty or not, so the value in it has to
        // be read as well. A copy that cannot be queried counts as holding no rows.
        const bool holds = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                           sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
        sqlite3_finalize(st);
        standin::noteTemporaryRows(m_schema, name, m_sid, holds);
    }
}

// A commit ends the rows of the session's copies of the tables ON COMMIT DELETE ROWS.
void Session::deleteTransactionTemporaryRows()
{
    // The names are collected and the query finalized before any DELETE runs. A session without
    // temporary copies returns early and never takes the mutex, which matters because this runs at
    // each successful commit.
    std::vector<std::string> copies;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM temp.sqlite_master WHERE type = 'table'", -1, &st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            copies.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (copies.empty())
        return;
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        names = m_keptNames.get("TRANSACTION TEMPORARY " + m_schema, standin::dictionaryStamp(g_sys),
                                [&] { return standin::transactionTemporaryTablesOf(g_sys, m_schema); });
    }
    // The dictionary lists tables this session may never have used; without a copy there is
    // nothing to delete, so those names are passed over.
    for (const std::string &name : names) {
        if (std::find(copies.begin(), copies.end(), name) == copies.end())
            continue;
        execSimple(m_db, "DELETE FROM temp." + standin::quotedIdentifier(name));
        // Without this note the session would still count as holding rows, and a later DROP TABLE
        // of the table would be refused with ORA-14452.
        standin::noteTemporaryRows(m_schema, name, m_sid, false);
    }
}

// CREATE GLOBAL TEMPORARY TABLE makes the schema's table and registers it; DROP TABLE of one is
// refused while any session holds rows in it, and takes it out of the bin's way.
bool Session::answerTemporaryTableStatement(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    const uint8_t autoCommit = statement.autoCommit;
    const std::vector<Value> &binds = statement.binds;
    const std::vector<size_t> &bindRooms = statement.bindRooms;
    // runPlain sets this flag around its inner statement, so a plain CREATE or DROP that comes
    // back here is declined instead of being taken for a temporary table's statement again.
    if (m_temporaryTablePass)
        return false;
    const auto tableThere = [](const std::string &owner, const std::string &name) {
        return !storedCreateText(owner, "table", name).empty();
    };
    // The inner statement writes its own reply to out, so code that calls this must not write a
    // second one.
    const auto runPlain = [&](const std::string &plain) {
        m_temporaryTablePass = true;
        execLocalStatement(plain, autoCommit, binds, bindRooms, out);
        m_temporaryTablePass = false;
    };
    const standin::TemporaryTableCreate create = standin::parseTemporaryTableCreate(sql, m_schema);
    if (create.matched) {
        if (create.error.code) {
            fail(out, create.error);
            return true;
        }
        // runPlain reports no result, so success is judged by the table being absent before and
        // present after. A CREATE that fails because the name is taken must not register the
        // existing table as temporary.
        const bool before = tableThere(create.owner, create.name);
        runPlain(create.plainSql);
        if (!before && tableThere(create.owner, create.name)) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::registerTemporaryTable(g_sys, create.owner, create.name, create.preserveRows);
        }
        return true;
    }
    std::string owner, name;
    if (!standin::parseDropTable(sql, m_schema, &owner, &name))
        return false;
    {
        // The mutex is held only for this question. std::mutex cannot be locked twice by one
        // thread, and it is needed again below once the table is gone.
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::isTemporaryTable(g_sys, owner, name))
            return false;
    }
    // Copies exist only for the session's own schema. Their rows may have changed since they were
    // last noted, so the record is brought up to date just before it is consulted.
    if (owner == m_schema) {
        const bool copied = sqliteTableExists(m_db, "temp", name);
        if (copied)
            noteSessionTemporaryRows({name});
    }
    if (standin::temporaryRowsHeld(owner, name)) {
        fail(out, oraError(14452));
        return true;
    }
    // The session's copy goes first, because SQLite would otherwise go on finding it under the
    // dropped name. It holds no rows at this point, or the statement would have been refused
    // above.
    if (owner == m_schema)
        execSimple(m_db, "DROP TABLE IF EXISTS temp." + standin::quotedIdentifier(name));
    // A temporary table never goes to the recycle bin.
    const bool bin = standin::versionOfBanner(g_options.banner) >= 100000;
    runPlain("DROP TABLE " + standin::quotedIdentifier(owner) + "." + standin::quotedIdentifier(name) +
             (bin ? " PURGE" : ""));
    // The registration is removed only if the table is really gone; after a failed drop it is
    // still a temporary table.
    if (!tableThere(owner, name)) {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        standin::forgetTemporaryTable(g_sys, owner, name);
    }
    return true;
}

// SQLite cannot bind a database name, so database is joined into the text and must be a name the
// server chose, such as "temp". The table name is bound and needs no quoting.
bool Session::sqliteTableExists(sqlite3 *db, const std::string &database, const std::string &name)
{
    sqlite3_stmt *st = nullptr;
    const std::string sql = "SELECT 1 FROM " + database + ".sqlite_master WHERE type = 'table' AND name = ?";
    bool found = false;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

// DROP TABLE of a table other tables' foreign keys name: refused (ORA-02449) unless CASCADE
// CONSTRAINTS, which takes those keys off their tables first; then the drop runs as any other.
// The tables of other schemas whose keys a statement takes away, made again without them (the
// session may not be allowed to alter them itself: the server does it on the statement's behalf).
// The statement's own change is committed first, as DDL commits.
OraError Session::commitAndRebuildOtherSchemasTables(std::vector<standin::TableAlteration> &alterations)
{
    OraError err;
    if (!commit(err))
        return err;
    // The first failure ends the loop. Each rebuild has a savepoint of its own, so a failure
    // undoes the work on that one table.
    for (standin::TableAlteration &alteration : alterations) {
        if (!attachNamedSchema(alteration.schema, 942, err))
            return err;
        // rebuildTable runs with the session's authorization checks lifted. The flag is lowered
        // before the error is looked at, so the early return cannot leave it on.
        m_authorizeAll = true;
        err = rebuildTable(aliasOf(alteration.schema), alteration.schema, alteration.table, alteration);
        m_authorizeAll = false;
        if (err.code)
            return err;
    }
    return {};
}

// True means a reply has been written. False means the drop is still to be run by the caller,
// either because no foreign key stood in the way or because CASCADE CONSTRAINTS has just had those
// keys removed.
bool Session::answerReferencedTableDrop(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    standin::DroppedTable drop;
    if (!m_db || !standin::droppedTable(sql, m_schema, &drop))
        return false;
    // The name is checked before it is made part of a file path. A schema without a file is left
    // to the ordinary drop to answer.
    if (!safeSchemaName(drop.schema) || access(schemaPath(drop.schema).c_str(), F_OK) != 0)
        return false;
    // The keys of every schema's tables to it, those of other schemas too.
    std::vector<standin::TableAlteration> referencing;
    for (const std::string &schema : existingSchemas()) {
        standin::SchemaCatalog catalog;
        if (schema == "SYS" || !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
            continue;
        for (const standin::SchemaCatalog::Object &table : catalog.tables) {
            // A table's key to itself goes with it; the recycle bin's tables are past dropping.
            if ((schema == drop.schema && table.name == drop.table) || table.name.rfind("BIN$", 0) == 0)
                continue;
            // The table's stored CREATE text is read for keys to the dropped table, and rebuild is
            // set when there is something to take out. If HR.EMP refers to the dropped HR.DEPT,
            // referencing gets one entry with schema HR and table EMP.
            standin::TableAlteration alteration =
                standin::withoutForeignKeysTo(table.sql, schema, drop.schema, drop.table);
            alteration.schema = schema;
            alteration.table = table.name;
            if (alteration.rebuild)
                referencing.push_back(std::move(alteration));
        }
    }
    // This comes before any commit, so a table no key refers to passes through with the open
    // transaction untouched.
    if (referencing.empty())
        return false;
    if (!drop.cascadeConstraints) {
        fail(out, oraError(2449));
        return true;
    }
    if (const OraError err = commitAndRebuildOtherSchemasTables(referencing); err.code) {
        fail(out, err);
        return true;
    }
    return false;
}

// The recycle bin's statements (RecycleBin.h): false for any other statement.
bool Session::answerBinStatement(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    const int version = standin::versionOfBanner(g_options.banner);
    const standin::BinStatement bin = standin::parseBinStatement(sql, version);
    if (bin.errorCode) {
        fail(out, oraError(bin.errorCode));
        return true;
    }
    if (bin.kind == standin::BinStatement::None)
        return false;
    // Returning false here, before the commit below, leaves the statement to the code that answers
    // for materialized views.
    if (bin.kind == standin::BinStatement::DropTable) {
        // A materialized view's container goes only with its view, which refuses the drop.
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (standin::isMaterializedView(g_sys, bin.owner.empty() ? m_schema : bin.owner, bin.name))
            return false;
    }
    // DDL: the open transaction ends first.
    OraError err;
    // The commit has to come before the mutex is taken below: it calls
    // deleteTransactionTemporaryRows, which may lock g_sysMutex itself, and locking it twice in
    // one thread would hang.
    if (!commit(err)) {
        fail(out, err);
        return true;
    }
    standin::CatalogStatementResult result;
    {
        const ForeignKeysOff keysOff(m_db, true);
        std::lock_guard<std::mutex> lock(g_sysMutex);
        // The mutex is already held here, hence the Locked form of the call.
        const std::set<std::string> schemas = existingSchemasLocked();
        standin::runBinStatement(
            m_db, g_sys, bin, m_user, m_schema, standin::hasDictionaryRights(g_sys, m_user, version),
            serverTime(),
            [&](const std::string &owner, standin::CatalogStatementResult *r) -> std::string {
                // Gives the database name under which the statement finds an owner's tables:
                // "main" for the session's schema, the schema's own name once attached. For an
                // unknown owner or a failed attach it returns an empty name and puts ORA-00942 in
                // the result, whatever attachErr says.
                if (owner == m_schema)
                    return "main";
                OraError attachErr;
                if (schemas.count(owner) && attachSchemas({owner}, attachErr))
                    return owner;
                *r = {942, oraError(942).text};
                return "";
            },
            &result);
        // The bin keeps the table's triggers and settings; a materialized view log goes.
        if (!result.code && bin.kind == standin::BinStatement::DropTable) {
            standin::forgetMaterializedViewLog(g_sys, bin.owner.empty() ? m_schema : bin.owner, bin.name);
            standin::invalidateDependents(g_sys, bin.name);
        }
        // The count is raised under the same lock as the change it announces, and not at all when
        // the statement failed.
        if (!result.code)
            ++g_tableSettingsGeneration;
    }
    if (result.code)
        fail(out, {result.code, result.text});
    else
        out.u8(0).u64(0).u32(0).u32(0);
    return true;
}

// ALTER TABLE's column, constraint and table clauses: a changed list builds the table again
// with its rows and indexes, in one savepoint.
OraError Session::alterTable(const std::string &sql, const std::string &schema, const std::string &table)
{
    // The schema must be attached before aliasOf can be used for it below. From here to the
    // rebuild the column and table clauses are only checked, so a refused statement leaves the
    // table and its settings as they were.
    if (OraError err; !attachNamedSchema(schema, 942, err))
        return err;
    const std::string stored = storedCreateText(schema, "table", table);
    if (stored.empty())
        return oraError(942);
    // Changes to an identity column are carried out whole by alterIdentityColumn; none of the
    // checks below apply to them.
    if (standin::IdentityModification change; standin::readIdentityModification(sql, &change))
        return alterIdentityColumn(schema, table, stored, change);
    standin::TableAlteration alteration;
    std::string organization;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        organization = standin::tableOrganization(g_sys, schema, table);
    }
    // Set before alterTableDefinition runs, which receives the alteration with this setting
    // already in it. It is then recorded with the other settings at the end.
    if (organization == "INDEX")
        alteration.settings["ORGANIZATION"] = organization;
    if (const OraError e =
            standin::alterTableDefinition(standin::withJsonConditions(sql), stored, &alteration);
        e.code)
        return e;
    if (const OraError e = checkConstraintNameFree(schema, table, alteration.renamedConstraint); e.code)
        return e;
    // A key to the table itself may refer to a key the same statement adds.
    std::string altered;
    for (const std::string &item : alteration.items)
        altered += (altered.empty() ? "" : ", ") + item;
    // This text is never run. checkAddedForeignKeys uses it as the definition of the referenced
    // table when a key points back to the same table, where the stored text would lack the keys
    // this statement adds.
    altered = "CREATE TABLE " + standin::quotedIdentifier(table) + " (" + altered + ")";
    if (const OraError e = checkAddedForeignKeys(sql, schema, table, altered); e.code)
        return e;
    // A foreign key turned on again is checked against the rows as one added now.
    for (const std::string &item : alteration.enabled)
        if (const OraError e = checkAddedForeignKeys("ALTER TABLE " + standin::quotedIdentifier(table) +
                                                         " ADD (" + item + ")",
                                                     schema, table, altered);
            e.code)
            return e;
    if (const OraError e = checkAlteredRows(schema, table, stored, alteration); e.code)
        return e;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (const OraError e = standin::checkTableTablespaces(g_sys, alteration.settings); e.code)
            return e;
    }
    // An external table has no segment to change; the external and index-organized clauses
    // belong to their kind of table.
    for (const auto &[column, value] : alteration.settings) {
        // rfind with position 0 tests for a prefix. On an external table a setting other than
        // DEGREE or EXTERNAL.* gives ORA-30657; on an ordinary table an EXTERNAL.* or IOT.*
        // setting gives ORA-00922.
        const bool external = column.rfind("EXTERNAL.", 0) == 0;
        const bool indexOrganized = column == "MAPPING" || column == "OVERFLOW" ||
                                    column.rfind("IOT.", 0) == 0 || column.rfind("OVERFLOW.", 0) == 0;
        if (organization == "EXTERNAL" && !external && column != "DEGREE")
            return oraError(30657);
        if ((external && organization != "EXTERNAL") || (indexOrganized && organization != "INDEX"))
            return oraError(922);
    }
    // An alteration that changes only settings leaves rebuild unset and goes straight on to the
    // recording below.
    if (alteration.rebuild) {
        m_authorizeAll = true;
        const OraError e = rebuildTable(aliasOf(schema), schema, table, alteration);
        m_authorizeAll = false;
        if (e.code)
            return e;
    }
    std::lock_guard<std::mutex> lock(g_sysMutex);
    // Settings are recorded last, so a rebuild that fails leaves the dictionary's record of the
    // table unchanged.
    if (!standin::recordTableSettings(g_sys, schema, table, alteration.settings, false))
        return oraError(600, {sqlite3_errmsg(g_sys)});
    ++g_tableSettingsGeneration;
    return {};
}

// MODIFY of an identity column: its record and sequence change; a change of ON NULL or DROP IDENTITY
// writes the column's stored text again.
OraError Session::alterIdentityColumn(const std::string &schema, const std::string &table,
                                      const std::string &stored, const standin::IdentityModification &change)
{
    const std::vector<std::string> columns = standin::definedColumns(stored);
    if (std::find(columns.begin(), columns.end(), change.column) == columns.end())
        return oraError(904, {standin::quotedIdentifier(change.column)});
    std::string highest;
    {
        sqlite3_stmt *st = nullptr;
        const std::string sql = "SELECT MAX(" + standin::quotedIdentifier(change.column) + ") FROM " +
                                aliasOf(schema) + "." + standin::quotedIdentifier(table);
        // MAX over an empty table still returns one row, holding NULL, so the type is tested as
        // well as the row. In that case highest stays empty.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            highest = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    standin::IdentityColumnText text;
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (const OraError e = standin::modifyIdentityColumn(g_sys, schema, table, change, highest, &text);
            e.code)
            return e;
    }
    // An empty from means the change touched only the identity's record and sequence, so the table
    // need not be built again.
    if (!text.from.empty()) {
        std::string rewritten = stored;
        const size_t at = rewritten.find(text.from);
        // If the old text is not in the definition, going on would rebuild the table with nothing
        // changed, so the statement ends with an internal error.
        if (at == std::string::npos)
            return oraError(600, {"identity column text"});
        rewritten.replace(at, text.from.size(), text.to);
        standin::TableAlteration alteration;
        alteration.rebuild = true;
        alteration.items = standin::definedItems(rewritten);
        // Each column is paired with itself, since none is renamed or dropped; rebuildTable then
        // copies all of them.
        for (const std::string &column : columns)
            alteration.kept.emplace_back(column, column);
        m_authorizeAll = true;
        const OraError e = rebuildTable(aliasOf(schema), schema, table, alteration);
        m_authorizeAll = false;
        if (e.code)
            return e;
    }
    std::lock_guard<std::mutex> lock(g_sysMutex);
    ++g_tableSettingsGeneration;
    return {};
}

// A new table's constraint names are not those of another table of its schema.
OraError Session::checkConstraintNamesFree(const std::string &schema, const std::string &createSql)
{
    const std::vector<std::string> wanted = standin::constraintNames(createSql);
    standin::SchemaCatalog catalog;
    // With no named constraints there is nothing to compare, and the catalog is not read. A schema
    // that has no file or cannot be read has no names to clash with, which counts as free.
    if (wanted.empty() || !safeSchemaName(schema) || access(schemaPath(schema).c_str(), F_OK) != 0 ||
        !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
        return {};
    // The new table is not in the catalog yet, so no entry is skipped here as
    // checkConstraintNameFree skips the altered table.
    for (const standin::SchemaCatalog::Object &table : catalog.tables)
        for (const std::string &name : standin::constraintNames(table.sql))
            if (std::find(wanted.begin(), wanted.end(), name) != wanted.end())
                return oraError(2264);
    return {};
}

// A constraint's new name is not one of another table of its schema.
OraError Session::checkConstraintNameFree(const std::string &schema, const std::string &table,
                                          const std::string &name)
{
    standin::SchemaCatalog catalog;
    // An empty name means the statement renames no constraint.
    if (name.empty() || !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
        return {};
    for (const standin::SchemaCatalog::Object &other : catalog.tables) {
        const std::vector<std::string> names = standin::constraintNames(other.sql);
        if (other.name != table && std::find(names.begin(), names.end(), name) != names.end())
            return oraError(2264);
    }
    return {};
}

// The rows the table holds allow the changed columns.
OraError Session::checkAlteredRows(const std::string &schema, const std::string &table,
                                   const std::string &stored, const standin::TableAlteration &alteration)
{
    const std::string qualified =
        standin::quotedIdentifier(aliasOf(schema)) + "." + standin::quotedIdentifier(table);
    // Each requirement becomes a query for rows that break it, so a single row found is enough to
    // refuse. The first broken requirement decides the error.
    for (const standin::RowRequirement &requirement : standin::rowRequirements(stored, alteration)) {
        sqlite3_stmt *st = nullptr;
        // A query that cannot be prepared is an error of its own; treating it as no row found
        // would let the change through unchecked.
        if (sqlite3_prepare_v2(m_db, standin::violationQuery(requirement, qualified).c_str(), -1, &st,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return oraError(600, {sqlite3_errmsg(m_db)});
        }
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (found)
            return standin::violationError(requirement, schema);
    }
    return {};
}

// The keys an ALTER TABLE adds reference a primary or unique key of a table there is, and unless
// they are disabled or not validated the table's rows have their parent rows.
// own: the table's definition as the statement leaves it, for a key to the table itself.
OraError Session::checkAddedForeignKeys(const std::string &sql, const std::string &schema,
                                        const std::string &table, const std::string &own)
{
    const auto quoted = [](const std::string &name) { return standin::quotedIdentifier(name); };
    for (standin::ForeignKeyClause &key : standin::addedForeignKeys(sql)) {
        const std::string owner = key.refOwner.empty() ? schema : key.refOwner;
        // For a key to the table itself the referenced definition is own, which already contains
        // the keys added by the same statement.
        const bool self = owner == schema && key.refTable == table;
        if (const OraError e = checkReferencesPrivilege(schema, owner, key.refTable, key.refColumns); e.code)
            return e;
        if (OraError err; !self && !attachNamedSchema(owner, 942, err))
            return err;
        const std::string referenced = self ? own : storedCreateText(owner, "table", key.refTable);
        if (referenced.empty())
            return oraError(942);
        // The key is passed by pointer and may be completed here. Afterwards refColumns must be as
        // long as columns, because the loop below indexes both with i.
        if (const OraError e = standin::checkForeignKeyTarget(&key, referenced); e.code)
            return e;
        if (!key.validated)
            continue;
        const auto alias = [&](const std::string &s) { return quoted(aliasOf(s)); };
        std::string present, matches;
        // For FOREIGN KEY (A, B) REFERENCES P (X, Y), present is C."A" IS NOT NULL AND C."B" IS
        // NOT NULL, and matches is P."X" = C."A" AND P."Y" = C."B". A row with a null in one of
        // its key columns therefore needs no parent.
        for (size_t i = 0; i < key.columns.size(); ++i) {
            present += (i ? " AND " : "") + std::string("C.") + quoted(key.columns[i]) + " IS NOT NULL";
            matches += (i ? " AND " : "") + std::string("P.") + quoted(key.refColumns[i]) + " = C." +
                       quoted(key.columns[i]);
        }
        const std::string orphan = "SELECT 1 FROM " + alias(schema) + "." + quoted(table) + " C WHERE " +
                                   present + " AND NOT EXISTS (SELECT 1 FROM " + alias(owner) + "." +
                                   quoted(key.refTable) + " P WHERE " + matches + ") LIMIT 1";
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, orphan.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return oraError(600, {sqlite3_errmsg(m_db)});
        }
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        // ORA-02298 names the key with its schema; a key without a name in schema HR is shown as
        // HR.SYS_C.
        if (found)
            return oraError(2298, {schema + "." + (key.name.empty() ? std::string("SYS_C") : key.name)});
    }
    return {};
}

// The session's own schema is the database "main", while the others are attached under their own
// names. A named schema that is not attached has no database on this connection and is skipped.
void Session::addColumnLimits(const std::vector<std::string> &namedSchemas)
{
    standin::addColumnLimits(m_db, "main", m_schema);
    for (const std::string &schema : namedSchemas)
        if (m_attached.count(schema))
            standin::addColumnLimits(m_db, schema, schema);
}

// Builds the new table under a scratch name, copies the rows, drops the old table, takes over its
// name and makes the indexes again. The schema must be attached under alias, items must be the
// complete new list of columns and constraints, and kept pairs each surviving column's new name
// with its old one.
OraError Session::rebuildTable(const std::string &alias, const std::string &schema, const std::string &table,
                               const standin::TableAlteration &alteration)
{
    // With foreign keys enforced, SQLite's DROP TABLE first deletes the rows, which could fail or
    // cascade into the tables that refer to them. The object lives to the end of the method and so
    // covers all the steps.
    const ForeignKeysOff keysOff(m_db, true);
    const auto quoted = [](const std::string &name) { return standin::quotedIdentifier(name); };
    const std::string prefix = quoted(alias) + ".";
    const std::string scratch = "KORVANE$REBUILD";
    std::string items;
    for (const std::string &item : alteration.items)
        items += (items.empty() ? "" : ", ") + item;
    const standin::RewriteContext ctx = rewriteContext();
    // The items are in Oracle's syntax, so this one step goes through the rewriter and names the
    // schema. The other steps are written for SQLite directly and use the alias.
    const standin::Rewritten create = standin::rewriteStatement(
        "CREATE TABLE " + quoted(schema) + "." + quoted(scratch) + " (" + items + ")", ctx);
    if (create.kind == standin::Rewritten::Error)
        return {create.errorCode, create.errorText};
    if (!create.crossSchemaKeys.empty())
        ++g_crossKeysMade;
    // The indexes go with the old table and come back unless they name a dropped column.
    std::vector<std::pair<std::string, std::string>> indexes;
    sqlite3_stmt *st = nullptr;
    // Indexes SQLite made by itself for PRIMARY KEY and UNIQUE have no sql text and are left out;
    // the new table's constraints bring them back. The list must be read now, before the drop
    // takes the indexes away.
    if (sqlite3_prepare_v2(m_db,
                           ("SELECT name, sql FROM " + prefix +
                            "sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL")
                               .c_str(),
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            indexes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                 reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    std::string newColumns, oldColumns;
    // Both lists are built in step, so a column A renamed to B gives INSERT ... ("B") SELECT "A".
    // An added column is in neither list and takes its default.
    for (const auto &[now, before] : alteration.kept) {
        newColumns += (newColumns.empty() ? "" : ", ") + quoted(now);
        oldColumns += (oldColumns.empty() ? "" : ", ") + quoted(before);
    }
    std::vector<std::string> steps = {create.sql};
    // With no column kept there is nothing to copy, and an empty column list would not parse.
    if (!newColumns.empty())
        steps.push_back("INSERT INTO " + prefix + quoted(scratch) + " (" + newColumns + ") SELECT " +
                        oldColumns + " FROM " + prefix + quoted(table));
    // The old table has to go before the rename, as the scratch table cannot take a name still in
    // use.
    steps.push_back("DROP TABLE " + prefix + quoted(table));
    // Views over the table are read again at their next use, not at the rename.
    steps.push_back("PRAGMA legacy_alter_table = ON");
    steps.push_back("ALTER TABLE " + prefix + quoted(scratch) + " RENAME TO " + quoted(table));
    steps.push_back("PRAGMA legacy_alter_table = OFF");
    for (const auto &[name, text] : indexes) {
        bool named = false;
        // Whole tokens are compared, not parts of the text, so dropping column ID does not lose an
        // index on PAID.
        for (const standin::Token &token : standin::tokenize(text))
            for (const std::string &column : alteration.dropped)
                named =
                    named || ((token.kind == standin::Token::Word || token.kind == standin::Token::Quoted) &&
                              standin::identifierName(token) == column);
        const size_t on = upper(text).find(" ON ");
        if (named || on == std::string::npos)
            continue;
        // SQLite wants the database name on the index and not on the table, so the head is written
        // anew and the rest is kept from ON onward, a WHERE clause included. CREATE INDEX I1 ON T
        // (A) in HR becomes CREATE INDEX "HR"."I1" ON T (A). The position comes from the
        // upper-cased copy, so upper must not change the length.
        const std::string head =
            upper(text).rfind("CREATE UNIQUE", 0) == 0 ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
        steps.push_back(head + prefix + quoted(name) + text.substr(on));
    }
    execSimple(m_db, "SAVEPOINT table_rebuild");
    for (const std::string &step : steps) {
        const int rc = sqlite3_exec(m_db, step.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The error is taken first, because the clean-up statements below would replace it on
            // the connection.
            const OraError failed = mapSqliteError(m_db, rc);
            execSimple(m_db, "PRAGMA legacy_alter_table = OFF");
            execSimple(m_db, "ROLLBACK TO table_rebuild");
            // ROLLBACK TO undoes the steps but leaves the savepoint open; without RELEASE, a
            // transaction it started would stay open too.
            execSimple(m_db, "RELEASE table_rebuild");
            return failed;
        }
    }
    execSimple(m_db, "RELEASE table_rebuild");
    // The table is a new one under the old name, so its column limits are put on again.
    standin::addColumnLimits(m_db, alias, schema);
    return {};
}

// ALTER TABLE (AlteredRows.h); what uses the table goes INVALID when a column is dropped, renamed or
// modified.
bool Session::answerAlterTable(const Statement &statement, standin::Writer &out)
{
    const std::string &sql = statement.sql;
    std::string alteredSchema, alteredName;
    if (standin::alteredTable(sql, m_schema, &alteredSchema, &alteredName)) {
        // DDL: the open transaction ends first.
        OraError alterErr;
        // If the commit fails, alterTable does not run and the commit's error goes out through the
        // same answerDone below.
        if (commit(alterErr))
            alterErr = alterTable(sql, alteredSchema, alteredName);
        // Dependents are touched only after a successful change; a refused ALTER TABLE leaves them
        // valid.
        if (!alterErr.code && standin::alterationInvalidates(sql)) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::invalidateDependents(g_sys, alteredName);
        }
        answerDone(alterErr, out);
        return true;
    }
    return false;
}

} // namespace standin::server

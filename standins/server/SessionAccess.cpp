// Object privileges: attached schemas, the authorizer, external tables.

#include "standins/server/Session.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace standin::server {

bool Session::attachSchemas(const std::vector<std::string> &names, OraError &err)
{
    for (const std::string &name : names) {
        if (m_attached.count(name) || name == "SYS" || !safeSchemaName(name))
            continue;
        std::string sqlErr;
        if (!execSimple(m_db, "ATTACH " + quoteLiteral(schemaPath(name)) + " AS \"" + name + "\"", &sqlErr)) {
            err = oraError(942);
            return false;
        }
        m_attached.insert(name);
    }
    return true;
}

// Attaches the schema a statement names (the session's own is there already); false with the error
// `missing` for a schema there is not, or with the attachment's.
bool Session::attachNamedSchema(const std::string &schema, int missing, OraError &err)
{
    if (schema == m_schema)
        return true;
    if (!existingSchemas().count(schema)) {
        err = oraError(missing);
        return false;
    }
    return attachSchemas({schema}, err);
}

// The rows of an external table are in its files, which the stand-in does not read (ORA-03001),
// and cannot be changed (ORA-30657); DDL and the server's own rebuilds pass. The client's own
// statements reach other schemas' tables and views with their privileges only.
int Session::authorize(void *self, int action, const char *table, const char *column, const char *database,
                       const char *source)
{
    auto *session = static_cast<Session *>(self);
    if (session->m_authorizeAll || !table ||
        (action != SQLITE_READ && action != SQLITE_INSERT && action != SQLITE_UPDATE &&
         action != SQLITE_DELETE))
        return SQLITE_OK;
    // SQLite names no database for a table the statement does not qualify: the session's own.
    const std::string owner =
        !database || strcmp(database, "main") == 0 ? session->m_schema : std::string(database);
    if (session->m_checkingAccess && (!database || strcmp(database, "temp") != 0) &&
        strncmp(table, "sqlite_", 7) != 0) {
        // What a view or trigger reads in turn runs with its owner's rights; a view read is
        // checked once the statement is prepared (a trigger names itself here as well).
        if (source) {
            if (owner != session->m_user && owner != "SYS")
                session->m_readThrough.emplace(database ? database : "main", source);
        } else if (const int refused = session->objectRefusal(action, owner, table, column ? column : "")) {
            t_refused = oraError(refused);
            return SQLITE_DENY;
        }
    }
    if (!session->m_externalTables.count({owner, table}))
        return SQLITE_OK;
    t_refused = oraError(action == SQLITE_READ ? 3001 : 30657);
    return SQLITE_DENY;
}

// The client's own statement on another schema's table or view needs the object privilege.
int Session::objectRefusal(int action, const std::string &owner, const std::string &table,
                           const std::string &column)
{
    if (owner == m_user || owner == "SYS")
        return 0;
    const std::pair<std::string, std::string> object{owner, table};
    // The rows an UPDATE or DELETE picks are read under its own privilege.
    if (action == SQLITE_READ && object == m_changedObject)
        return 0;
    if (action != SQLITE_READ)
        m_changedObject = object;
    using Access = standin::ObjectAccess;
    const Access::Action kind = action == SQLITE_READ     ? Access::Select
                                : action == SQLITE_INSERT ? Access::Insert
                                : action == SQLITE_UPDATE ? Access::Update
                                                          : Access::Delete;
    return m_access.refusal(owner, table, kind, column);
}

// Reads the session user's privileges again when the SYS database changed.
void Session::refreshObjectAccess()
{
    std::lock_guard<std::mutex> lock(g_sysMutex);
    const int64_t stamp = standin::dictionaryStamp(g_sys);
    if (stamp >= 0 && stamp == m_accessStamp)
        return;
    m_access.load(g_sys, m_user);
    m_accessStamp = stamp;
    ++m_accessLoads;
}

// The statement about to run is the client's own: its prepare checks what it does to other schemas.
void Session::watchClientStatement(const std::string &sql, const std::vector<std::string> &attached)
{
    m_clientSql = sql;
    bool foreign = m_schema != m_user;
    for (const std::string &schema : attached)
        foreign = foreign || schema != m_user;
    if (foreign)
        refreshObjectAccess();
}

// Prepares a statement; the client's own statement with its object privileges checked.
int Session::prepareChecked(const std::string &sql, sqlite3_stmt **st)
{
    m_checkingAccess = !m_clientSql.empty() && sql == m_clientSql;
    m_changedObject = {};
    m_readThrough.clear();
    int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, st, nullptr);
    m_checkingAccess = false;
    for (const auto &[database, name] : m_readThrough) {
        const std::string owner = database == "main" ? m_schema : database;
        const int refused =
            rc == SQLITE_OK && isView(database, name) ? objectRefusal(SQLITE_READ, owner, name, "") : 0;
        if (refused) {
            sqlite3_finalize(*st);
            *st = nullptr;
            t_refused = oraError(refused);
            rc = SQLITE_AUTH;
        }
    }
    return rc;
}

bool Session::isView(const std::string &database, const std::string &name)
{
    sqlite3_stmt *st = nullptr;
    const std::string sql =
        "SELECT 1 FROM \"" + database + "\".sqlite_master WHERE type = 'view' AND name = ?";
    bool view = false;
    if (database.find('"') == std::string::npos &&
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        view = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return view;
}

// Reads the external tables again when a statement changed the recorded settings.
void Session::refreshExternalTables()
{
    const uint64_t generation = g_tableSettingsGeneration;
    if (generation == m_externalGeneration)
        return;
    std::lock_guard<std::mutex> lock(g_sysMutex);
    m_externalTables.clear();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(g_sys,
                           "SELECT OWNER, TABLE_NAME FROM STORED_TABLE_CLAUSES"
                           " WHERE COLUMN_NAME = 'ORGANIZATION' AND VALUE = 'EXTERNAL'",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            m_externalTables.emplace(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                     reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    m_externalGeneration = generation;
}

} // namespace standin::server

#include "standins/server/ServerState.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TriggerStatements.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace standin::server {
Options g_options;
std::mutex g_sysMutex;
sqlite3 *g_sys = nullptr;
std::atomic<uint64_t> g_nextSid{100};
std::atomic<uint64_t> g_nextSerial{1};

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string schemaPath(const std::string &schema)
{
    return g_options.dataDir + "/" + schema + ".db";
}

std::string schemaOfPath(const std::string &path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0)
        name.resize(name.size() - 3);
    return name;
}

// Schema names become file names: only plain identifier characters are allowed.
bool safeSchemaName(const std::string &name)
{
    if (name.empty() || name.size() > 128)
        return false;
    for (char c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '#')
            return false;
    return true;
}

std::string passwordDigest(const std::string &user, const std::string &password)
{
    return standin::accountPasswordDigest(user, password);
}

bool execSimple(sqlite3 *db, const std::string &sql, std::string *err)
{
    char *msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && err)
        *err = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

std::string quoteLiteral(const std::string &v)
{
    return standin::stringLiteral(v);
}

std::set<std::string> existingSchemasLocked()
{
    std::set<std::string> names;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(g_sys, "SELECT USERNAME FROM USERS", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            names.insert(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return names;
}

std::set<std::string> existingSchemas()
{
    std::lock_guard<std::mutex> lock(g_sysMutex);
    return existingSchemasLocked();
}
thread_local OraError t_refused;
std::atomic<uint64_t> g_tableSettingsGeneration{1};
std::atomic<uint64_t> g_recognitionGeneration{1};
std::mutex g_crossKeysMutex;
std::vector<standin::CrossSchemaKey> g_crossKeys;
uint64_t g_crossKeysStamp = 0;
bool g_crossKeysRead = false;
std::atomic<uint64_t> g_crossKeysMade{0};
uint64_t g_crossKeysNoneSince = UINT64_MAX;

// What the SYS database keeps of a table dropped for good (a table in the recycle bin keeps its
// triggers and settings): its triggers, settings and materialized view log.
void forgetDroppedTableLocked(const std::string &owner, const std::string &table)
{
    standin::dropTableTriggers(g_sys, owner, table);
    standin::recordTableSettings(g_sys, owner, table, {}, true);
    standin::forgetMaterializedViewLog(g_sys, owner, table);
    standin::forgetIdentityColumns(g_sys, owner, table);
    ++g_tableSettingsGeneration;
}
std::mutex g_sessionsMutex;
std::map<uint64_t, Session *> g_sessions;

// The server's local time as DATE values are kept.
std::string serverTime()
{
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char buf[32];
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

} // namespace standin::server

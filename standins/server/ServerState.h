// What every session of the stand-in server shares: the options it was started with, the SYS database
// and its lock, the live sessions, and the counters that tell a session to read again what others changed.

#pragma once

#include "standins/server/CrossSchemaKeys.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace standin::server {

// "ORA-03113: end-of-file on communication channel": what the client says of a dropped session.
constexpr int kLostLinkCode = 3113;

struct Options
{
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 0;
    // A current release unless told otherwise; --banner names an older or a later one.
    std::string banner = "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production";
    std::vector<std::string> users;          // NAME:PASSWORD[:flag,...]
    std::vector<std::string> seeds;          // SCHEMA=file.sql
    std::vector<std::string> seedStatements; // SCHEMA=file of Oracle statements, each ended by "/"
    // Rows of the object views that cannot be made here (external, index-organized, clustered and
    // temporary tables, ...): SQL run on the dictionary after each refresh.
    std::string dictionarySeed;
    std::string warnOn; // statements holding this text succeed with a warning
    int failLogon = 0;  // every logon fails with this error number (0: none) and text
    std::string failLogonText;
    bool faultControl = false; // the Faults request is served
    int roundTripDelayMs = 0;  // added before every answer, as a network's latency
};
extern Options g_options;
extern std::mutex g_sysMutex;
extern sqlite3 *g_sys;
extern std::atomic<uint64_t> g_nextSid;
extern std::atomic<uint64_t> g_nextSerial;
std::string upper(std::string s);
std::string schemaPath(const std::string &schema);
// The schema whose file schemaPath names, from the file's path.
std::string schemaOfPath(const std::string &path);
bool safeSchemaName(const std::string &name);
std::string passwordDigest(const std::string &user, const std::string &password);
bool execSimple(sqlite3 *db, const std::string &sql, std::string *err = nullptr);
std::string quoteLiteral(const std::string &v);
std::set<std::string> existingSchemasLocked();
std::set<std::string> existingSchemas();

// What the session's authorizer refused last on this thread (each session has its own).
extern thread_local OraError t_refused;

// Counts the changes of recorded table settings, so sessions know when to read them again.
extern std::atomic<uint64_t> g_tableSettingsGeneration;

// Moves on after every statement of any session that can change how others are recognised (DDL,
// grants, every form answered on its own): a kept recognition is good only while none has run since.
extern std::atomic<uint64_t> g_recognitionGeneration;

// The enabled foreign keys to other schemas' tables (CrossSchemaKeys.h), read again after any
// statement that may have changed them; looked for only while one may exist: g_crossKeysMade counts
// the keys the server made, g_crossKeysNoneSince is that count when a read last found none.
extern std::mutex g_crossKeysMutex;
extern std::vector<standin::CrossSchemaKey> g_crossKeys;
extern uint64_t g_crossKeysStamp;
extern bool g_crossKeysRead;
extern std::atomic<uint64_t> g_crossKeysMade;
extern uint64_t g_crossKeysNoneSince;

class Session;
void forgetDroppedTableLocked(const std::string &owner, const std::string &table);

// Every live session by id, so that a break arriving on another connection finds its target.
extern std::mutex g_sessionsMutex;
extern std::map<uint64_t, Session *> g_sessions;
std::string serverTime();

} // namespace standin::server

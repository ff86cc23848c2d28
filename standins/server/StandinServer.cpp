// The stand-in Oracle server: a small TCP server for tests and the demo connection. Each schema is one
// SQLite file in the data folder; users live in its SYS database; each login is one session with its own
// SQLite connection and transaction, served on its own thread.

#include "access/oracle/OracleClientAPI.h"
#include "standins/server/AccountCatalog.h"
#include "standins/server/AlteredRows.h"
#include "standins/server/CatalogStatements.h"
#include "standins/server/CollectionTypes.h"
#include "standins/server/ColumnDefaults.h"
#include "standins/server/ColumnLimits.h"
#include "standins/server/CrossSchemaKeys.h"
#include "standins/server/DebugStatements.h"
#include "standins/server/Dictionary.h"
#include "standins/server/DimensionStatements.h"
#include "standins/server/DirectoryStatements.h"
#include "standins/server/Divisions.h"
#include "standins/server/EventTriggers.h"
#include "standins/server/ExplainPlan.h"
#include "standins/server/Faults.h"
#include "standins/server/FetchAhead.h"
#include "standins/server/FetchedLobs.h"
#include "standins/server/ForeignKeys.h"
#include "standins/server/IdentityAlterations.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/IndexDictionary.h"
#include "standins/server/IndexStatements.h"
#include "standins/server/JavaObjects.h"
#include "standins/server/JsonFunctions.h"
#include "standins/server/KeptAnswers.h"
#include "standins/server/KeptByText.h"
#include "standins/server/KeptViewTexts.h"
#include "standins/server/MaterializedViewLogs.h"
#include "standins/server/MaterializedViews.h"
#include "standins/server/Metadata.h"
#include "standins/server/NumberOperands.h"
#include "standins/server/ObjectAccess.h"
#include "standins/server/ObjectDictionary.h"
#include "standins/server/ObjectGrants.h"
#include "standins/server/PlsqlSession.h"
#include "standins/server/PseudoColumns.h"
#include "standins/server/RecycleBin.h"
#include "standins/server/RefusedForms.h"
#include "standins/server/RemoteLinks.h"
#include "standins/server/Rewriter.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/SchemaNamespace.h"
#include "standins/server/SchemaObjectCatalog.h"
#include "standins/server/SeededViews.h"
#include "standins/server/ServerMonitorViews.h"
#include "standins/server/SessionFunctions.h"
#include "standins/server/TableDefinition.h"
#include "standins/server/TableDictionary.h"
#include "standins/server/TableLocks.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TableTablespaces.h"
#include "standins/server/TableTriggers.h"
#include "standins/server/TemporaryLobs.h"
#include "standins/server/TemporaryTables.h"
#include "standins/server/TextMatching.h"
#include "standins/server/TransactionStatements.h"
#include "standins/server/TriggerStatements.h"
#include "standins/server/TypeCatalog.h"
#include "standins/server/UnitErrors.h"
#include "standins/server/ViewChanges.h"
#include "standins/server/ViewDictionary.h"
#include "standins/server/ViewStatements.h"
#include "standins/server/XmlSchemas.h"
#include "standins/server/plsql/Conditional.h"
#include "standins/wire/ObjectTypes.h"
#include "standins/wire/OraFormat.h"
#include "standins/wire/Wire.h"

#include <sqlite3.h>

#include <openssl/evp.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using standin::Column;
using standin::OraError;
using standin::oraError;
using standin::Value;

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

bool execSimple(sqlite3 *db, const std::string &sql, std::string *err = nullptr)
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

// What the session's authorizer refused last on this thread (each session has its own).
thread_local OraError t_refused;
// Counts the changes of recorded table settings, so sessions know when to read them again.
std::atomic<uint64_t> g_tableSettingsGeneration{1};
// Moves on after every statement of any session that can change how others are recognised (DDL,
// grants, every form answered on its own): a kept recognition is good only while none has run since.
std::atomic<uint64_t> g_recognitionGeneration{1};

// The enabled foreign keys to other schemas' tables (CrossSchemaKeys.h), read again after any
// statement that may have changed them; looked for only while one may exist: g_crossKeysMade counts
// the keys the server made, g_crossKeysNoneSince is that count when a read last found none.
std::mutex g_crossKeysMutex;
std::vector<standin::CrossSchemaKey> g_crossKeys;
uint64_t g_crossKeysStamp = 0;
bool g_crossKeysRead = false;
std::atomic<uint64_t> g_crossKeysMade{0};
uint64_t g_crossKeysNoneSince = UINT64_MAX;

// Maps SQLite's failure texts onto the ORA errors a client expects.
OraError mapSqliteError(sqlite3 *db, int rc)
{
    if (rc == SQLITE_AUTH && t_refused.code)
        return std::exchange(t_refused, {});
    std::string msg = sqlite3_errmsg(db);
    auto after = [&](const char *prefix) {
        std::string rest = msg.substr(strlen(prefix));
        size_t dot = rest.rfind('.');
        return upper(dot == std::string::npos ? rest : rest.substr(dot + 1));
    };
    if (rc == SQLITE_INTERRUPT)
        return oraError(1013);
    // A function of ours already names its Oracle error.
    if (msg.rfind("ORA-", 0) == 0 && msg.size() > 9 && isdigit(static_cast<unsigned char>(msg[4])))
        return {atoi(msg.c_str() + 4), msg};
    if (msg.rfind("no such table: ", 0) == 0)
        return oraError(942);
    if (msg.rfind("no such index: ", 0) == 0)
        return oraError(1418);
    if (msg.rfind("no such column: ", 0) == 0)
        return oraError(904, {"\"" + after("no such column: ") + "\""});
    if (msg.rfind("UNIQUE constraint failed", 0) == 0)
        return oraError(1);
    if (msg.rfind("CHECK constraint failed: ", 0) == 0)
        return oraError(2290, {msg.substr(strlen("CHECK constraint failed: "))});
    if (msg.rfind("NOT NULL constraint failed: ", 0) == 0)
        return oraError(1400, {"\"" + after("NOT NULL constraint failed: ") + "\""});
    if (msg.find("already exists") != std::string::npos)
        return oraError(955);
    // "table T has 2 columns but 1 values were supplied"
    if (const size_t has = msg.find(" has "); msg.rfind("table ", 0) == 0 && has != std::string::npos) {
        int columns = 0, values = 0;
        if (sscanf(msg.c_str() + has, " has %d columns but %d values were supplied", &columns, &values) == 2)
            return oraError(values < columns ? 947 : 913);
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return oraError(54);
    if (msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos)
        return oraError(933);
    if (msg.rfind("no such function: ", 0) == 0)
        return oraError(904, {"\"" + after("no such function: ") + "\""});
    if (msg.rfind("wrong number of arguments to function ", 0) == 0)
        return oraError(909);
    if (msg.find("ESCAPE expression must be a single character") != std::string::npos)
        return oraError(1425);
    return oraError(600, {msg});
}

// The name the server describes a result column by: a table's column keeps the name its table
// declares (written in quotes: as written; else in capitals), an alias in quotes keeps its letters,
// and anything else is in capitals. declared caches the tables' column names of one statement.
std::string describedName(sqlite3 *db, sqlite3_stmt *st, int i, const std::vector<standin::Token> &tokens,
                          std::map<std::string, std::vector<std::string>> &declared)
{
    const char *name = sqlite3_column_name(st, i);
    const std::string shown = standin::withoutCalls(standin::withoutDivisorCalls(name ? name : ""),
                                                    standin::kNumberOperandFunction);
    const char *origin = sqlite3_column_origin_name(st, i);
    const char *table = sqlite3_column_table_name(st, i);
    const char *database = sqlite3_column_database_name(st, i);
    if (origin && table && database && shown == origin) {
        const std::string key = std::string(database) + '\n' + table;
        auto it = declared.find(key);
        if (it == declared.end()) {
            std::vector<std::string> names;
            sqlite3_stmt *q = nullptr;
            const std::string sql = "SELECT sql FROM " + standin::quotedIdentifier(database) +
                                    ".sqlite_master WHERE type = 'table' AND name = ?1";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(q, 1, table, -1, SQLITE_TRANSIENT);
                if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
                    names = standin::declaredColumnNames(
                        reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
            }
            sqlite3_finalize(q);
            it = declared.emplace(key, std::move(names)).first;
        }
        for (const std::string &column : it->second)
            if (upper(column) == upper(shown))
                return column;
    }
    for (const standin::Token &t : tokens)
        if (t.kind == standin::Token::Quoted && standin::identifierName(t) == shown)
            return shown;
    return upper(shown);
}

// The describe of a column: from its declared Oracle type, else from the first value.
Column describeColumn(const std::string &name, const char *decl, const Value *first)
{
    Column c;
    c.name = name;
    std::string d = upper(decl ? decl : "");
    std::string base = d.substr(0, d.find('('));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    long n1 = -1, n2 = -1;
    size_t open = d.find('(');
    if (open != std::string::npos) {
        n1 = strtol(d.c_str() + open + 1, nullptr, 10);
        size_t comma = d.find(',', open);
        if (comma != std::string::npos)
            n2 = strtol(d.c_str() + comma + 1, nullptr, 10);
    }
    auto text = [&](uint16_t type, long size, bool national) {
        c.type = type;
        long chars = size > 0 ? size : 4000;
        c.charUsed = (national || n2 == 1) ? 1 : 0;
        c.charSize = c.charUsed ? static_cast<uint32_t>(chars) : 0;
        // A VARCHAR2 holds at most 32767 bytes, whatever its length in characters.
        c.size = static_cast<uint32_t>(std::min<long>(c.charUsed ? chars * 4 : chars, 32767));
        c.charsetForm = national ? 2 : 1;
    };
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "INTEGER" || base == "INT" ||
        base == "SMALLINT") {
        c.type = SQLT_NUM;
        c.size = 22;
        bool integer = base != "NUMBER" && base != "NUMERIC" && base != "DECIMAL";
        c.precision = static_cast<int16_t>(integer ? 38 : (n1 > 0 ? n1 : 0));
        c.scale = static_cast<int8_t>(integer ? 0 : (n2 >= 0 ? n2 : (n1 > 0 ? 0 : -127)));
    } else if (base == "FLOAT") {
        c.type = SQLT_NUM;
        c.size = 22;
        c.precision = static_cast<int16_t>(n1 > 0 ? n1 : 126);
        c.scale = -127;
    } else if (base == "BINARY_DOUBLE") {
        c.type = SQLT_IBDOUBLE;
        c.size = 8;
    } else if (base == "BINARY_FLOAT") {
        c.type = SQLT_IBFLOAT;
        c.size = 4;
    } else if (base == "VARCHAR2" || base == "VARCHAR") {
        text(SQLT_CHR, n1, false);
    } else if (base == "NVARCHAR2") {
        text(SQLT_CHR, n1, true);
    } else if (base == "CHAR") {
        text(SQLT_AFC, n1 > 0 ? n1 : 1, false);
    } else if (base == "NCHAR") {
        text(SQLT_AFC, n1 > 0 ? n1 : 1, true);
    } else if (base == "DATE") {
        c.type = SQLT_DAT;
        c.size = 7;
    } else if (base.rfind("TIMESTAMP", 0) == 0) {
        c.type = d.find("LOCAL TIME ZONE") != std::string::npos
                     ? SQLT_TIMESTAMP_LTZ
                     : (d.find("TIME ZONE") != std::string::npos ? SQLT_TIMESTAMP_TZ : SQLT_TIMESTAMP);
        c.size = 11;
        c.scale = static_cast<int8_t>(n1 >= 0 ? n1 : 6);
    } else if (base == "CLOB" || base == "NCLOB") {
        c.type = SQLT_CLOB;
        c.size = 4000;
        c.charsetForm = base == "NCLOB" ? 2 : 1;
    } else if (base == "BLOB") {
        c.type = SQLT_BLOB;
        c.size = 4000;
    } else if (base == "BFILE") {
        c.type = SQLT_BFILEE;
        c.size = 530;
    } else if (base == "RAW") {
        c.type = SQLT_BIN;
        c.size = static_cast<uint32_t>(n1 > 0 ? n1 : 2000);
    } else if (base == "LONG RAW") {
        c.type = SQLT_LBI;
        c.size = 0;
    } else if (base == "LONG") {
        c.type = SQLT_LNG;
        c.size = 0;
    } else if (base == "ROWID") {
        c.type = SQLT_RDD;
        c.size = 10;
    } else if (base == "UROWID") {
        c.type = SQLT_RDD;
        c.size = static_cast<uint32_t>(n1 > 0 ? n1 : 4000);
    } else if (base.rfind("INTERVAL YEAR", 0) == 0) {
        c.type = SQLT_INTERVAL_YM;
        c.size = 5;
        c.precision = static_cast<int16_t>(n1 >= 0 ? n1 : 2);
    } else if (base.rfind("INTERVAL DAY", 0) == 0) {
        c.type = SQLT_INTERVAL_DS;
        c.size = 11;
        c.precision = static_cast<int16_t>(n1 >= 0 ? n1 : 2);
        c.scale = static_cast<int8_t>(n2 >= 0 ? n2 : 6);
    } else if (first && (first->kind == Value::Integer || first->kind == Value::Real)) {
        c.type = SQLT_NUM;
        c.size = 22;
        c.precision = 0;
        c.scale = -127;
    } else if (first && first->kind == Value::Blob && first->s.rfind(standin::kCursorValueTag, 0) == 0) {
        c.type = SQLT_RSET;
        c.size = 8;
    } else if (first && first->kind == Value::Blob) {
        c.type = SQLT_BIN;
        c.size = 2000;
    } else {
        text(SQLT_CHR, 4000, false);
    }
    return c;
}

Value columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return Value::integer(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return Value::real(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return Value::text(std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                       static_cast<size_t>(sqlite3_column_bytes(st, i))));
    case SQLITE_BLOB: {
        const char *p = static_cast<const char *>(sqlite3_column_blob(st, i));
        return Value::blob(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i))));
    }
    default:
        return Value{};
    }
}

// The same straight into an answer, without a copy of the text in between (every fetched value).
// The caller has read the value's type; a text or blob is read as its bytes, then its length. The
// value is a column's, read once per value: every sqlite3_column_ call steps through the statement's
// checks again. Session connections run without a mutex, where such a value may be read directly.
void writeColumnValue(standin::Writer &out, sqlite3_value *v, int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        out.integerValue(sqlite3_value_int64(v));
        return;
    case SQLITE_FLOAT:
        out.realValue(sqlite3_value_double(v));
        return;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const char *p = type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(v))
                                            : static_cast<const char *>(sqlite3_value_blob(v));
        out.bytesValue(type == SQLITE_TEXT ? Value::Text : Value::Blob, p ? p : "",
                       static_cast<size_t>(sqlite3_value_bytes(v)));
        return;
    }
    default:
        out.value(Value{});
    }
}

class Session;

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

// Every live session by id, so that a break arriving on another connection finds its target.
std::mutex g_sessionsMutex;
std::map<uint64_t, Session *> g_sessions;

// --- SQL functions the Oracle statements rely on ---------------------------------------------------

void fnUser(sqlite3_context *ctx, int, sqlite3_value **);
void fnExecuteCount(sqlite3_context *ctx, int, sqlite3_value **);
void fnUserenv(sqlite3_context *ctx, int, sqlite3_value **);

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

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_text(ctx, serverTime().c_str(), -1, SQLITE_TRANSIENT);
}

void fnSystimestamp(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto now = std::chrono::system_clock::now();
    time_t secs = std::chrono::system_clock::to_time_t(now);
    tm local{};
    localtime_r(&secs, &local);
    standin::DateTimeFields f;
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec;
    f.nanos = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000 *
        1000);
    f.hasZone = true;
    f.zoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
    std::string s = standin::storedDateTime(f, true, true);
    sqlite3_result_text(ctx, s.c_str(), -1, SQLITE_TRANSIENT);
}

void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// DECODE(expr, search1, result1, ..., [default])
void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        bool bothNull =
            sqlite3_value_type(argv[0]) == SQLITE_NULL && sqlite3_value_type(argv[i]) == SQLITE_NULL;
        bool equal = false;
        if (!bothNull && sqlite3_value_type(argv[0]) != SQLITE_NULL &&
            sqlite3_value_type(argv[i]) != SQLITE_NULL) {
            if (sqlite3_value_numeric_type(argv[0]) != SQLITE_TEXT &&
                sqlite3_value_numeric_type(argv[i]) != SQLITE_TEXT)
                equal = sqlite3_value_double(argv[0]) == sqlite3_value_double(argv[i]);
            else
                equal = strcmp(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                               reinterpret_cast<const char *>(sqlite3_value_text(argv[i]))) == 0;
        }
        if (bothNull || equal) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (argc % 2 == 0)
        sqlite3_result_value(ctx, argv[argc - 1]);
    else
        sqlite3_result_null(ctx);
}

// TO_DATE, TO_TIMESTAMP and TO_TIMESTAMP_TZ (text, format): the stored text form.
void fnToDateTime(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int kind = sqlite3_user_data(ctx) ? *static_cast<const int *>(sqlite3_user_data(ctx)) : 0;
    const bool timestamp = kind != 0;
    std::string text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    std::string fmt = argc > 1    ? reinterpret_cast<const char *>(sqlite3_value_text(argv[1]))
                      : kind == 2 ? "YYYY-MM-DD HH24:MI:SS.FF TZR"
                      : timestamp ? "YYYY-MM-DD HH24:MI:SS.FF"
                                  : "YYYY-MM-DD HH24:MI:SS";
    standin::DateTimeFields f;
    int code = standin::parseWithFormatError(text, fmt, f);
    if (code && standin::parseStoredDateTime(text, f))
        code = 0;
    if (code) {
        sqlite3_result_error(ctx, oraError(code).text.c_str(), -1);
        return;
    }
    std::string s = standin::storedDateTime(f, timestamp, kind == 2 && f.hasZone);
    sqlite3_result_text(ctx, s.c_str(), -1, SQLITE_TRANSIENT);
}

// TO_DSINTERVAL('[+-]D HH:MI:SS[.F]') and TO_YMINTERVAL('[+-]Y-M'): the literal as stored, checked
// the way the server reads it.
void fnToInterval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool daySecond = sqlite3_user_data(ctx) != nullptr;
    std::string text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    static const std::regex ds(R"(^[+-]?\d{1,9} \d{1,2}:\d{1,2}:\d{1,2}(\.\d{1,9})?$)");
    static const std::regex ym(R"(^[+-]?\d{1,9}-(\d{1,2})$)");
    std::smatch m;
    bool valid = std::regex_match(text, m, daySecond ? ds : ym);
    if (valid && !daySecond && std::stoi(m[1].str()) > 11) {
        sqlite3_result_error(ctx, oraError(1843).text.c_str(), -1);
        return;
    }
    if (valid && daySecond) {
        int h = 0, mi = 0, sec = 0;
        sscanf(text.c_str() + text.find(' ') + 1, "%d:%d:%d", &h, &mi, &sec);
        valid = h < 24 && mi < 60 && sec < 60;
    }
    if (!valid) {
        sqlite3_result_error(ctx, oraError(1867).text.c_str(), -1);
        return;
    }
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}

void fnHexToRaw(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string hex = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
    sqlite3_result_blob(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

class Session
{
public:
    Session(int fd) : m_fd(fd), m_requests(fd) {}
    ~Session()
    {
        unregister();
        closeDb();
        ::close(m_fd);
    }

    void serve()
    {
        std::string frame;
        while (m_requests.next(frame)) {
            ++standin::serverCounters().roundTrips;
            standin::Reader in(frame);
            auto op = static_cast<standin::Op>(in.u8());
            // The answer's memory is kept from request to request: a fetch writes its rows straight
            // into it, and memory given back after every batch would be faulted in again for the next.
            standin::Writer &out = m_answer;
            out.clear();
            bool keep = true;
            switch (op) {
            case standin::Op::Login:
                if (standin::connectFaultStrikes())
                    return; // refused: the connection closes unanswered
                login(in, out);
                break;
            case standin::Op::Exec:
            case standin::Op::ExecArray:
                if (answerKilled(out))
                    break;
                beginCall();
                if (op == standin::Op::Exec)
                    exec(in, out);
                else
                    execArray(in, out);
                if (m_dropped)
                    return; // as a lost connection: the open transaction is rolled back
                break;
            case standin::Op::Fetch:
                if (answerKilled(out))
                    break;
                {
                    OraError fetchError;
                    const standin::FetchFault fault = standin::fetchFaultStrikes(m_cursorText, &fetchError);
                    if (fault == standin::FetchFault::Drop)
                        return; // dropped, as a lost connection: the open transaction is rolled back
                    if (fault == standin::FetchFault::Fail) {
                        finishCursor();
                        fail(out, fetchError);
                        break;
                    }
                    beginCall();
                    fetch(in, out);
                    break;
                }
            case standin::Op::Ping:
                if (answerKilled(out))
                    break; // a killed session learns it at its next call, a ping too
                out.u8(static_cast<uint8_t>(m_db ? standin::Reply::Ok : standin::Reply::Error));
                if (!m_db)
                    out.error(oraError(1012));
                break;
            case standin::Op::ReadFile:
                readFile(in, out);
                break;
            case standin::Op::TemporaryLob:
                standin::answerTemporaryLob(m_sid, in, out);
                break;
            case standin::Op::LobLength:
                m_cursorLobValues.answerLength(in, out);
                break;
            case standin::Op::LobRead:
                if (answerKilled(out))
                    break;
                m_cursorLobValues.answerRead(in, out);
                break;
            case standin::Op::Faults:
                setFaults(in, out);
                break;
            case standin::Op::Break:
                breakSession(in, out);
                keep = false;
                break;
            case standin::Op::Logoff:
                // The session's rows of temporary tables end with it, before the client hears so.
                standin::forgetTemporaryRowsOf(m_sid);
                out.u8(0);
                keep = false;
                break;
            default:
                fail(out, oraError(3106));
            }
            endCall();
            // The latency of a network between client and server, on every answer.
            if (g_options.roundTripDelayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(g_options.roundTripDelayMs));
            if (!standin::sendFrame(m_fd, out.bytes()) || !keep)
                break;
            if (out.bytes().capacity() > (4u << 20))
                out = standin::Writer{};
            if (op == standin::Op::Fetch || op == standin::Op::Exec || op == standin::Op::ExecArray)
                readAhead();
        }
    }

    void interrupt()
    {
        std::lock_guard<std::mutex> lock(m_dbMutex);
        m_interrupted = true;
        if (m_db)
            sqlite3_interrupt(m_db);
    }

    const std::string &user() const { return m_user; }

    // What the dictionary's ALL_ views show the session, from the grants read before its statement.
    static std::string textOf(sqlite3_value *value)
    {
        const unsigned char *text = sqlite3_value_text(value);
        return text ? reinterpret_cast<const char *>(text) : "";
    }
    static void fnSchema(sqlite3_context *ctx, int, sqlite3_value **)
    {
        sqlite3_result_text(ctx, static_cast<Session *>(sqlite3_user_data(ctx))->m_schema.c_str(), -1,
                            SQLITE_TRANSIENT);
    }
    static void fnSeesTable(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        const Session *s = static_cast<Session *>(sqlite3_user_data(ctx));
        const std::string owner = textOf(argv[0]);
        sqlite3_result_int(
            ctx, owner == s->m_user || owner == "SYS" ||
                     s->m_access.refusal(owner, textOf(argv[1]), standin::ObjectAccess::Select, "") != 942);
    }
    static void fnSeesUnit(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        const Session *s = static_cast<Session *>(sqlite3_user_data(ctx));
        const std::string owner = textOf(argv[0]);
        sqlite3_result_int(ctx, owner == s->m_user || owner == "SYS" ||
                                    s->m_access.seesUnit(owner, textOf(argv[1]), textOf(argv[2])));
    }
    uint64_t executeCount() const { return m_executeCount; }

    // The session's row of V$SESSION; called under the sessions' lock.
    standin::SessionRow monitorRow() const
    {
        standin::SessionRow row;
        row.sid = m_sid;
        row.serial = m_serial;
        row.user = m_user;
        row.machine = m_machine;
        row.command = m_command.load();
        row.active = m_active.load();
        row.lastCallSeconds = std::max<int64_t>(0, (steadyMilliseconds() - m_callMark.load()) / 1000);
        return row;
    }

    // Ends the session for ALTER SYSTEM KILL SESSION: a running call breaks as with a break, the next
    // one answers ORA-00028. Called under the sessions' lock.
    void kill()
    {
        m_killed = true;
        interrupt();
    }
    uint64_t serial() const { return m_serial; }
    bool isKilled() const { return m_killed.load(); }
    uint64_t sid() const { return m_sid; }

    // Runs one statement through the session's own path as `user` (logged in without a password, for
    // the start's seed); a compilation with errors counts as a failure.
    bool runAs(const std::string &user, const std::string &sql, OraError &err)
    {
        if (!m_db) {
            m_sid = g_nextSid++;
            m_user = user;
            if (!openSchema(user, err))
                return false;
        }
        standin::Writer request;
        request.str(sql).u8(1).u32(0);
        standin::Reader in(request.bytes());
        standin::Writer out;
        exec(in, out);
        standin::Reader answer(out.bytes());
        if (answer.u8() == static_cast<uint8_t>(standin::Reply::Ok))
            return true;
        err.code = static_cast<int>(answer.u32());
        err.text = answer.str();
        return false;
    }

private:
    // Whole seconds of two marks in seconds would count a call begun at x.99 s and seen at x+1.01 s
    // as a second old: the marks keep milliseconds and the elapsed time is rounded down.
    static int64_t steadyMilliseconds()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void beginCall()
    {
        ++standin::serverCounters().userCalls;
        m_callMark = steadyMilliseconds();
        m_active = true;
    }
    void endCall()
    {
        if (m_active.exchange(false))
            m_callMark = steadyMilliseconds();
    }
    // A killed session answers its next call with ORA-00028 and is logged off from then on.
    bool answerKilled(standin::Writer &out)
    {
        if (!m_killed || !m_db)
            return false;
        fail(out, oraError(28));
        unregister();
        closeDb();
        return true;
    }

    static void fail(standin::Writer &out, const OraError &e)
    {
        out.u8(static_cast<uint8_t>(standin::Reply::Error)).u32(static_cast<uint32_t>(e.code)).str(e.text);
    }

    void unregister()
    {
        if (!m_sid)
            return;
        standin::releaseShareLocks(m_sid);
        standin::forgetTemporaryLobs(m_sid);
        standin::forgetTemporaryRowsOf(m_sid);
        std::lock_guard<std::mutex> lock(g_sessionsMutex);
        g_sessions.erase(m_sid);
    }

    void closeDb()
    {
        m_kept.clear();
        m_changes.clear();
        m_viewTexts.forget();
        finishCursor();
        forgetEmbeddedStatements();
        // The session's rows of temporary tables are in its connection's temp database.
        standin::forgetTemporaryRowsOf(m_sid);
        m_transaction.forget();
        std::lock_guard<std::mutex> lock(m_dbMutex);
        if (m_db) {
            // An open transaction of a dropped session is rolled back, as the server would.
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }

    void finishCursor()
    {
        if (m_cursor)
            sqlite3_finalize(m_cursor);
        m_cursor = nullptr;
        m_cursorRow = false;
        m_ahead.clear();
    }

    bool openSchema(const std::string &schema, OraError &err)
    {
        m_kept.clear();
        sqlite3 *db = nullptr;
        int rc = sqlite3_open_v2(
            schemaPath(schema).c_str(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            err = oraError(1034);
            sqlite3_close_v2(db);
            return false;
        }
        sqlite3_busy_timeout(db, 3000);
        // A double-quoted name is always a name: one that names no column is ORA-00904, never a text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        execSimple(db, "PRAGMA journal_mode=WAL");
        execSimple(db, "PRAGMA synchronous=NORMAL");
        // The sorts and sets of a query (a MINUS of two large tables) in memory, not in temporary
        // files written and read back.
        execSimple(db, "PRAGMA temp_store=MEMORY");
        // The server's LIKE tells capitals from small letters.
        execSimple(db, "PRAGMA case_sensitive_like = ON");
        // Foreign keys hold at the end of every statement, as the server's immediate ones do.
        execSimple(db, "PRAGMA foreign_keys = ON");
        if (schema != "SYS")
            execSimple(db,
                       "ATTACH " + quoteLiteral("file:" + schemaPath("SYS") + "?mode=ro") + " AS \"SYS\"");
        execSimple(db, "CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY");
        // The session's statistics: its statements run so far ("execute count"), this one included.
        execSimple(db, "CREATE TEMP VIEW \"V$MYSTAT\" AS SELECT " + std::to_string(m_sid) +
                           " AS SID, 0 AS \"STATISTIC#\", 0 AS VALUE UNION ALL SELECT " +
                           std::to_string(m_sid) + ", 13, korvane_execute_count()");
        execSimple(db,
                   "CREATE TEMP VIEW \"V$STATNAME\" AS SELECT 0 AS \"STATISTIC#\", 'logons cumulative' AS "
                   "NAME UNION ALL SELECT 13, 'execute count'");
        standin::installTemporaryLobView(db, m_sid);
        standin::installSessionFunctions(db, &m_formats);
        standin::installIdentityFunction(db, g_sys, &g_sysMutex);
        standin::installJsonFunctions(db);
        standin::installTextMatching(db, &m_matching);
        standin::installTypeCatalog(db, schema);
        sqlite3_create_function(db, "korvane_user", 0, SQLITE_UTF8, this, fnUser, nullptr, nullptr);
        sqlite3_create_function(db, "korvane_schema", 0, SQLITE_UTF8, this, fnSchema, nullptr, nullptr);
        sqlite3_create_function(db, "korvane_sees_table", 2, SQLITE_UTF8, this, fnSeesTable, nullptr,
                                nullptr);
        sqlite3_create_function(db, "korvane_sees_unit", 3, SQLITE_UTF8, this, fnSeesUnit, nullptr, nullptr);
        sqlite3_create_function(db, "korvane_execute_count", 0, SQLITE_UTF8, this, fnExecuteCount, nullptr,
                                nullptr);
        sqlite3_create_function(db, "userenv", 1, SQLITE_UTF8, this, fnUserenv, nullptr, nullptr);
        sqlite3_create_function(db, "korvane_sysdate", 0, SQLITE_UTF8, nullptr, fnSysdate, nullptr, nullptr);
        sqlite3_create_function(db, "korvane_systimestamp", 0, SQLITE_UTF8, nullptr, fnSystimestamp, nullptr,
                                nullptr);
        sqlite3_create_function(db, "nvl", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnNvl, nullptr,
                                nullptr);
        sqlite3_create_function(db, "decode", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnDecode,
                                nullptr, nullptr);
        sqlite3_create_function(db, "to_date", -1, SQLITE_UTF8, nullptr, fnToDateTime, nullptr, nullptr);
        static int timestampFlag = 1;
        sqlite3_create_function(db, "to_timestamp", -1, SQLITE_UTF8, &timestampFlag, fnToDateTime, nullptr,
                                nullptr);
        static int timestampZoneFlag = 2;
        sqlite3_create_function(db, "to_timestamp_tz", -1, SQLITE_UTF8, &timestampZoneFlag, fnToDateTime,
                                nullptr, nullptr);
        static int daySecondFlag = 1;
        sqlite3_create_function(db, "to_dsinterval", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &daySecondFlag,
                                fnToInterval, nullptr, nullptr);
        sqlite3_create_function(db, "to_yminterval", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                fnToInterval, nullptr, nullptr);
        sqlite3_create_function(db, "hextoraw", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnHexToRaw,
                                nullptr, nullptr);
        sqlite3_set_authorizer(db, authorize, this);
        closeDb();
        std::lock_guard<std::mutex> lock(m_dbMutex);
        m_db = db;
        m_schema = schema;
        m_attached.clear();
        m_sqlFunctions.clear();
        m_lastInstalled = {};
        return true;
    }

    void login(standin::Reader &in, standin::Writer &out)
    {
        std::string user = upper(in.str());
        std::string password = in.str();
        uint8_t change = in.u8();
        std::string newPassword = in.str();
        uint32_t mode = in.u32();
        if (m_db) {
            fail(out, oraError(24309));
            return;
        }
        if (g_options.failLogon) {
            fail(out, {g_options.failLogon, g_options.failLogonText});
            return;
        }
        std::string digest, flags;
        bool expired = false, found = false;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(g_sys, "SELECT PASSWORD, EXPIRED, FLAGS FROM USERS WHERE USERNAME = ?", -1,
                               &st, nullptr);
            sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                found = true;
                digest = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                expired = sqlite3_column_int(st, 1) != 0;
                flags = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
            }
            sqlite3_finalize(st);
        }
        if (!found || !safeSchemaName(user) || digest != passwordDigest(user, password)) {
            fail(out, oraError(1017));
            return;
        }
        if ((mode & 0x6) && flags.find("sysdba") == std::string::npos) {
            fail(out, oraError(1031));
            return;
        }
        const auto sysCheck = [](const auto &check) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            return check();
        };
        if (sysCheck([&] { return standin::accountLocked(g_sys, user); })) {
            fail(out, oraError(28000));
            return;
        }
        if (change) {
            if (newPassword.empty() || newPassword == password) {
                fail(out, oraError(28007));
                return;
            }
            std::lock_guard<std::mutex> lock(g_sysMutex);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(g_sys, "UPDATE USERS SET PASSWORD = ?, EXPIRED = 0 WHERE USERNAME = ?", -1,
                               &st, nullptr);
            sqlite3_bind_text(st, 1, passwordDigest(user, newPassword).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, user.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
        } else if (expired) {
            fail(out, oraError(28001));
            return;
        }
        if (!sysCheck([&] { return standin::mayCreateSession(g_sys, user); })) {
            fail(out, oraError(1045, {user}));
            return;
        }
        m_sid = g_nextSid++;
        m_serial = g_nextSerial++;
        m_user = user;
        m_machine = peerAddress();
        OraError err;
        if (!openSchema(user, err)) {
            m_sid = 0;
            fail(out, err);
            return;
        }
        // A failing logon trigger refuses the session.
        if (const OraError e = fireEventTriggers({"LOGON", "", "", ""}, false); e.code) {
            m_sid = 0;
            fail(out, e);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(g_sessionsMutex);
            g_sessions[m_sid] = this;
        }
        ++standin::serverCounters().logons;
        out.u8(0).u64(m_sid).str(g_options.banner);
    }

    std::string peerAddress() const
    {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        char text[INET6_ADDRSTRLEN] = {0};
        if (getpeername(m_fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
            return "localhost";
        const void *address =
            peer.ss_family == AF_INET6
                ? static_cast<const void *>(&reinterpret_cast<sockaddr_in6 *>(&peer)->sin6_addr)
                : static_cast<const void *>(&reinterpret_cast<sockaddr_in *>(&peer)->sin_addr);
        return inet_ntop(peer.ss_family, address, text, sizeof text) ? text : "localhost";
    }

    // The rows of a table of any schema, -1 when they cannot be counted.
    long long countRows(const std::string &owner, const std::string &table)
    {
        OraError err;
        if (!attachNamedSchema(owner, 942, err))
            return -1;
        sqlite3_stmt *st = nullptr;
        const std::string sql = "SELECT COUNT(*) FROM \"" + aliasOf(owner) + "\".\"" + table + "\"";
        long long rows = -1;
        if (table.find('"') == std::string::npos &&
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return rows;
    }

    bool attachSchemas(const std::vector<std::string> &names, OraError &err)
    {
        for (const std::string &name : names) {
            if (m_attached.count(name) || name == "SYS" || !safeSchemaName(name))
                continue;
            std::string sqlErr;
            if (!execSimple(m_db, "ATTACH " + quoteLiteral(schemaPath(name)) + " AS \"" + name + "\"",
                            &sqlErr)) {
                err = oraError(942);
                return false;
            }
            m_attached.insert(name);
        }
        return true;
    }

    // Attaches the schema a statement names (the session's own is there already); false with the error
    // `missing` for a schema there is not, or with the attachment's.
    bool attachNamedSchema(const std::string &schema, int missing, OraError &err)
    {
        if (schema == m_schema)
            return true;
        if (!existingSchemas().count(schema)) {
            err = oraError(missing);
            return false;
        }
        return attachSchemas({schema}, err);
    }

    // The name of a schema's database in the session: "main" for its own.
    std::string aliasOf(const std::string &schema) const { return schema == m_schema ? "main" : schema; }

    // The rows of an external table are in its files, which the stand-in does not read (ORA-03001),
    // and cannot be changed (ORA-30657); DDL and the server's own rebuilds pass. The client's own
    // statements reach other schemas' tables and views with their privileges only.
    static int authorize(void *self, int action, const char *table, const char *column, const char *database,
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
            } else if (const int refused =
                           session->objectRefusal(action, owner, table, column ? column : "")) {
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
    int objectRefusal(int action, const std::string &owner, const std::string &table,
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
    void refreshObjectAccess()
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
    void watchClientStatement(const std::string &sql, const std::vector<std::string> &attached)
    {
        m_clientSql = sql;
        bool foreign = m_schema != m_user;
        for (const std::string &schema : attached)
            foreign = foreign || schema != m_user;
        if (foreign)
            refreshObjectAccess();
    }

    // Prepares a statement; the client's own statement with its object privileges checked.
    int prepareChecked(const std::string &sql, sqlite3_stmt **st)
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

    bool isView(const std::string &database, const std::string &name)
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
    void refreshExternalTables()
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

    bool inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

    bool commit(OraError &err)
    {
        if (inTransaction() && m_transaction.commit(m_db) != SQLITE_OK) {
            err = mapSqliteError(m_db, sqlite3_errcode(m_db));
            return false;
        }
        standin::releaseShareLocks(m_sid);
        return true;
    }

    // The tables must exist; the locks last until the transaction ends, under autocommit with the
    // statement itself.
    void answerLockTable(const standin::LockTableStatement &lock, bool autoCommit, standin::Writer &out)
    {
        if (lock.error.code) {
            fail(out, lock.error);
            return;
        }
        for (const auto &[owner, table] : lock.tables) {
            if (tableColumnNames(owner, table).empty()) {
                fail(out, oraError(942));
                return;
            }
        }
        standin::holdShareLocks(m_sid, lock.tables);
        if (autoCommit)
            standin::releaseShareLocks(m_sid);
        out.u8(0).u64(0).u32(0).u32(0);
    }

    bool bindValues(sqlite3_stmt *st, const std::vector<Value> &binds)
    {
        int count = sqlite3_bind_parameter_count(st);
        for (int i = 0; i < count && i < static_cast<int>(binds.size()); ++i) {
            const Value &v = binds[static_cast<size_t>(i)];
            switch (v.kind) {
            case Value::Integer:
                sqlite3_bind_int64(st, i + 1, v.i);
                break;
            case Value::Real:
                sqlite3_bind_double(st, i + 1, v.d);
                break;
            case Value::Text:
                sqlite3_bind_text(st, i + 1, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
                break;
            case Value::Blob:
                sqlite3_bind_blob(st, i + 1, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
                break;
            case Value::Null:
            case Value::LobRef: // resolved when the binds arrive
                sqlite3_bind_null(st, i + 1);
                break;
            }
        }
        return true;
    }

    // Runs one non-query statement; answers the changed row count or -1 with err set.
    // returned, when given, takes the first column of the first row a RETURNING clause hands back.
    int64_t runChange(const std::string &sql, const std::vector<Value> &binds, OraError &err,
                      Value *returned = nullptr)
    {
        // A change's prepared statement is kept for the same text with new binds while what its
        // authorization read is unchanged; SQLite prepares it again itself when a schema it reads has
        // changed.
        const ChangeKey key{sql,
                            m_schema,
                            g_recognitionGeneration.load(),
                            m_externalGeneration,
                            m_accessLoads,
                            m_authorizeAll,
                            sql == m_clientSql};
        sqlite3_stmt *st = nullptr;
        int rc = SQLITE_OK;
        if (KeptChange *kept = m_changes.find(sql); kept && kept->statement && kept->key == key) {
            // Taken while it runs: a trigger running the same text prepares one of its own.
            st = kept->statement.release();
            sqlite3_clear_bindings(st);
        } else {
            rc = prepareChecked(sql, &st);
        }
        if (rc != SQLITE_OK) {
            err = mapSqliteError(m_db, rc);
            return -1;
        }
        bindValues(st, binds);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (returned && returned->isNull() && sqlite3_column_type(st, 0) != SQLITE_NULL)
                *returned = Value::text(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
        if (rc != SQLITE_DONE) {
            err = sqlite3_extended_errcode(m_db) == SQLITE_CONSTRAINT_FOREIGNKEY ? foreignKeyError(st)
                                                                                 : mapSqliteError(m_db, rc);
            sqlite3_finalize(st);
            return -1;
        }
        const int64_t changed = sqlite3_changes(m_db);
        sqlite3_reset(st);
        m_changes.keep(sql, KeptChange{key, PreparedChange(st)});
        return changed;
    }

    // The server's error for the foreign key the failed statement broke, named as the dictionary names it.
    OraError foreignKeyError(sqlite3_stmt *st)
    {
        const char *text = sqlite3_sql(st);
        const bool deletes = text && upper(std::string(text).substr(0, 6)) == "DELETE";
        const standin::ForeignKeyBreach breach = standin::findForeignKeyBreach(m_db, st, deletes);
        const std::string owner = breach.database == "main" ? m_schema : breach.database;
        const std::string name = breach.found ? foreignKeyName(owner, breach.table, breach.columns) : "";
        return oraError(breach.parentMissing ? 2291 : 2292, {owner + "." + (name.empty() ? "SYS_C" : name)});
    }

    // The name of the enabled foreign key of a table on the columns given.
    std::string foreignKeyName(const std::string &owner, const std::string &table,
                               const std::vector<std::string> &columns)
    {
        OraError err;
        if (!refreshIndexDictionary("", err))
            return {};
        std::lock_guard<std::mutex> lock(g_sysMutex);
        std::string list;
        for (const std::string &column : columns)
            list += (list.empty() ? "" : ",") + column;
        sqlite3_stmt *st = nullptr;
        std::string name;
        if (sqlite3_prepare_v2(g_sys,
                               "SELECT C.CONSTRAINT_NAME FROM DBA_CONSTRAINTS C WHERE C.OWNER = ?1 AND "
                               "C.TABLE_NAME = ?2 AND C.CONSTRAINT_TYPE = 'R' AND C.STATUS = 'ENABLED' AND "
                               "(SELECT group_concat(COLUMN_NAME, ',') FROM (SELECT COLUMN_NAME FROM "
                               "DBA_CONS_COLUMNS K WHERE K.OWNER = C.OWNER AND K.CONSTRAINT_NAME = "
                               "C.CONSTRAINT_NAME ORDER BY POSITION)) = upper(?3)",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, owner.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, list.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return name;
    }

    // False when a break ended the wait; released ends it early.
    bool sleepInterruptibly(double seconds, const std::function<bool()> &released = {})
    {
        auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            if (m_interrupted)
                return false;
            if (released && released())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !m_interrupted;
    }

    static void setFaults(standin::Reader &in, standin::Writer &out)
    {
        standin::FaultSwitches s;
        s.failStatement = in.u32();
        s.failCode = in.u32();
        s.dropAfterFetches = static_cast<int32_t>(in.u32());
        s.refuseConnect = in.u32();
        standin::StatementDelay delay;
        delay.milliseconds = in.u32();
        delay.text = in.str();
        const std::string detail = in.str();
        s.fetchText = in.str();
        s.fetchFailCode = in.u32();
        if (!g_options.faultControl || !in.ok() ||
            (s.failStatement != 0 && standin::OraMessageOf(static_cast<int>(s.failCode)) == nullptr) ||
            (s.fetchFailCode != 0 && standin::OraMessageOf(static_cast<int>(s.fetchFailCode)) == nullptr)) {
            fail(out, oraError(3106));
            return;
        }
        out.u8(0).u32(standin::setFaults(s, delay, detail));
    }

    // A request's bind values; false with the error answered when one cannot be bound.
    bool readBinds(standin::Reader &in, uint32_t count, std::vector<Value> &binds, standin::Writer &out)
    {
        binds.reserve(count);
        for (uint32_t i = 0; i < count && in.ok(); ++i) {
            binds.push_back(in.value());
            // A fetched locator bound again stands for its value.
            if (binds.back().kind == Value::LobRef && !m_cursorLobValues.resolve(binds.back())) {
                fail(out, oraError(22922));
                return false;
            }
        }
        return true;
    }

    // The room of each bind's buffer, from clients that send it.
    static std::vector<size_t> readBindRooms(standin::Reader &in, uint32_t count)
    {
        std::vector<size_t> rooms;
        for (uint32_t i = 0; i < count && in.ok() && !in.atEnd(); ++i)
            rooms.push_back(in.u32());
        return rooms;
    }

    void exec(standin::Reader &in, standin::Writer &out)
    {
        ++m_executeCount;
        ++standin::serverCounters().executeCount;
        std::string sql = in.str();
        m_cursorText = sql;
        m_command = standin::commandOfStatement(sql);
        uint8_t autoCommit = in.u8();
        uint32_t nbinds = in.u32();
        std::vector<Value> binds;
        if (!readBinds(in, nbinds, binds, out))
            return;
        const std::vector<size_t> bindRooms = readBindRooms(in, nbinds);
        // The schema's and the database's triggers of the statement's event, around it.
        const standin::DdlEvent ddl =
            m_db && !m_firingEvent
                ? m_lastDdlEvent.get({sql, m_schema}, [&] { return standin::ddlEventOf(sql, m_schema); })
                : standin::DdlEvent{};
        if (ddl.event.empty()) {
            execStatement(sql, autoCommit, binds, bindRooms, out);
            return;
        }
        if (const OraError e = fireEventTriggers(ddl, true); e.code) {
            fail(out, e);
            return;
        }
        standin::Writer answer;
        execStatement(sql, autoCommit, binds, bindRooms, answer);
        const bool done = !answer.bytes().empty() && static_cast<uint8_t>(answer.bytes()[0]) !=
                                                         static_cast<uint8_t>(standin::Reply::Error);
        OraError e = done ? fireEventTriggers(ddl, false) : OraError{};
        // What the triggers changed is committed as the statement asked.
        if (!e.code && done && autoCommit)
            commit(e);
        if (e.code)
            fail(out, e);
        else
            out.raw(answer.bytes());
    }

    // One statement for many rows of binds: each row runs as its own statement would, so a failed row
    // is undone alone; the rows are committed together at the end when autocommit asks for it.
    void execArray(standin::Reader &in, standin::Writer &out)
    {
        const std::string sql = in.str();
        const uint8_t autoCommit = in.u8();
        const bool batchErrors = in.u8() != 0;
        const uint32_t rowCount = in.u32();
        const uint32_t bindCount = in.u32();
        std::vector<std::vector<Value>> rows(in.ok() ? rowCount : 0);
        for (std::vector<Value> &row : rows)
            if (!readBinds(in, bindCount, row, out))
                return;
        const std::vector<size_t> bindRooms = readBindRooms(in, bindCount);
        if (!in.ok()) {
            fail(out, oraError(3106));
            return;
        }
        m_command = standin::commandOfStatement(sql);
        struct RowError
        {
            uint32_t row;
            OraError error;
        };
        std::vector<RowError> errors;
        uint64_t changed = 0;
        standin::Writer answer;
        for (uint32_t row = 0; row < rows.size(); ++row) {
            ++m_executeCount;
            ++standin::serverCounters().executeCount;
            m_cursorText = sql;
            answer.clear();
            execStatement(sql, 0, rows[row], bindRooms, answer);
            if (m_dropped)
                return;
            standin::Reader r(answer.bytes());
            const auto status = static_cast<standin::Reply>(r.u8());
            if (status == standin::Reply::Error) {
                OraError e;
                e.code = static_cast<int>(r.u32());
                e.text = r.str();
                if (!batchErrors) {
                    // The rows before stay, uncommitted: the client learns how many there were.
                    fail(out, e);
                    out.u64(changed).u32(row);
                    return;
                }
                errors.push_back({row, std::move(e)});
                continue;
            }
            if (status == standin::Reply::Info) {
                r.u32();
                r.str();
            }
            changed += r.u64();
        }
        if (autoCommit) {
            OraError e;
            if (!commit(e)) {
                fail(out, e);
                out.u64(changed).u32(static_cast<uint32_t>(rows.empty() ? 0 : rows.size() - 1));
                return;
            }
            ++standin::serverCounters().userCommits;
        }
        if (errors.empty()) {
            out.u8(static_cast<uint8_t>(standin::Reply::Ok));
        } else {
            out.u8(static_cast<uint8_t>(standin::Reply::Info));
            out.error(oraError(24381));
        }
        out.u64(changed).u32(static_cast<uint32_t>(errors.size()));
        for (const RowError &e : errors)
            out.u32(e.row).error(e.error);
    }

    OraError fireEventTriggers(const standin::DdlEvent &ddl, bool before)
    {
        std::vector<standin::EventTrigger> triggers;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            triggers = standin::eventTriggers(g_sys, m_schema, ddl.event, before);
        }
        if (triggers.empty())
            return {};
        standin::PlsqlSessionHost host = plsqlHost(standin::eventAttributes(ddl, m_user));
        m_firingEvent = true;
        OraError err;
        for (const standin::EventTrigger &t : triggers) {
            // A trigger does not fire for its own creation.
            if (ddl.event == "CREATE" && ddl.objectType == "TRIGGER" && t.owner == ddl.owner &&
                t.name == ddl.name)
                continue;
            const plsql::StoredUnit unit = host.storedUnit(t.owner, t.name, "TRIGGER");
            if (!unit.valid || !unit.unit) {
                err = {4098, "ORA-04098: trigger '" + t.owner + "." + t.name +
                                 "' is invalid and failed re-validation"};
                break;
            }
            plsql::TriggerRow row;
            if (const plsql::Failure f =
                    plsql::runTrigger(host, m_plsql, t.owner, t.name, *unit.unit, t.when, row)) {
                err = {f.code, f.text};
                break;
            }
        }
        m_firingEvent = false;
        return err;
    }

    // A statement over loopback database links runs as the same statement without them.
    void execStatement(const std::string &sql, uint8_t autoCommit, const std::vector<Value> &binds,
                       const std::vector<size_t> &bindRooms, standin::Writer &out)
    {
        std::string local;
        OraError refusal;
        standin::LinkResolution links = standin::LinkResolution::NoLinks;
        if (m_db) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            links = standin::resolveLoopbackLinks(g_sys, m_schema, sql, &local, &refusal);
        }
        if (links == standin::LinkResolution::Refused) {
            fail(out, refusal);
            return;
        }
        execLocalStatement(withColumnDefaults(links == standin::LinkResolution::Loopback ? local : sql),
                           autoCommit, binds, bindRooms, out);
    }

    // DEFAULT as an INSERT's or UPDATE's value, written as the column's default (ColumnDefaults.h).
    std::string withColumnDefaults(const std::string &sql)
    {
        if (upper(sql).find("DEFAULT") == std::string::npos)
            return sql;
        return standin::withColumnDefaults(
            sql, m_schema, [this](const std::string &owner, const std::string &table) {
                std::vector<std::pair<std::string, std::string>> columns;
                OraError err;
                if (!m_db || !attachNamedSchema(owner, 942, err))
                    return columns;
                sqlite3_stmt *st = nullptr;
                if (sqlite3_prepare_v2(m_db, "SELECT name, dflt_value FROM pragma_table_info(?1, ?2)", -1,
                                       &st, nullptr) == SQLITE_OK) {
                    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 2, aliasOf(owner).c_str(), -1, SQLITE_TRANSIENT);
                    while (sqlite3_step(st) == SQLITE_ROW) {
                        const unsigned char *value = sqlite3_column_text(st, 1);
                        columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                             value ? reinterpret_cast<const char *>(value) : "");
                    }
                }
                sqlite3_finalize(st);
                return columns;
            });
    }

    static int64_t dictionaryChanges()
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        return sqlite3_total_changes64(g_sys);
    }

    bool reuseRecognition(const std::string &sql, standin::Rewritten &r)
    {
        const KeptRecognition *kept = m_kept.find(sql);
        if (!kept || kept->schema != m_schema || kept->db != m_db ||
            kept->generation != g_recognitionGeneration.load() ||
            kept->dictionaryChanges != dictionaryChanges())
            return false;
        r = kept->rewritten;
        return true;
    }

    // Rows in, out or read, nothing else: such a statement cannot change how another is recognised.
    static bool changesOnlyRows(const standin::Rewritten &r, bool readsDictionary)
    {
        return r.kind == standin::Rewritten::Sql && !r.ddl && !r.createsTable && !r.createsIndex &&
               !r.dropsTable && !r.createsView && (r.query || !readsDictionary);
    }

    // Only a plain change is kept: DDL, queries and every answered form are recognised each time.
    void keepRecognition(const std::string &sql, const standin::Rewritten &r, uint64_t generation)
    {
        if (r.kind != standin::Rewritten::Sql || r.ddl || r.query || r.createsTable || r.createsIndex ||
            r.dropsTable || r.createsView || m_temporaryTablePass || m_dmlDepth > 0)
            return;
        m_kept.keep(sql, KeptRecognition{m_schema, m_db, generation, dictionaryChanges(), r});
    }

    // Runs the statement forms answered on their own; otherwise rewrites it for SQLite into `r`.
    bool answerRecognisedStatement(const std::string &sql, uint8_t autoCommit,
                                   const std::vector<Value> &binds, const std::vector<size_t> &bindRooms,
                                   standin::Writer &out, standin::Rewritten &r, bool *readsDictionary)
    {
        if (const OraError refused = standin::refusedForm(sql, standin::versionOfBanner(g_options.banner));
            refused.code) {
            fail(out, refused);
            return true;
        }
        if (answerMonitorStatement(sql, out) || refuseTakenName(sql, out))
            return true;
        if (answerTemporaryTableStatement(sql, autoCommit, binds, bindRooms, out))
            return true;
        if (answerReferencedTableDrop(sql, out) || answerViewRename(sql, out) || answerBinStatement(sql, out))
            return true;
        if (standin::LockTableStatement lock = standin::parseLockTable(sql, m_schema); lock.isLock) {
            answerLockTable(lock, autoCommit != 0, out);
            return true;
        }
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
            if (!refreshIndexDictionary(sql, dictionaryError) || !refreshObjectDictionary(dictionaryError)) {
                fail(out, dictionaryError);
                return true;
            }
        }
        if (answerJavaCreate(sql, out) || answerRegisterSchema(sql, binds, out) ||
            answerReferencesRevoke(sql, out))
            return true;
        if (standin::namesAnyDbaView(sql) || standin::namesDbaAccountView(sql)) {
            *readsDictionary = true;
            std::lock_guard<std::mutex> lock(g_sysMutex);
            if (!standin::hasDictionaryRights(g_sys, m_user, standin::versionOfBanner(g_options.banner))) {
                fail(out, oraError(942));
                return true;
            }
        }
        if (standin::namesUpdatableColumns(sql)) {
            *readsDictionary = true;
            std::string text;
            std::lock_guard<std::mutex> lock(g_sysMutex);
            if (!standin::refreshUpdatableColumns(g_sys, existingSchemasLocked(), schemaPath, &text)) {
                fail(out, oraError(600, {text}));
                return true;
            }
        }
        standin::MaterializedViewStatement mview;
        bool mviewStatement = false;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            mviewStatement = standin::parseMaterializedViewStatement(
                g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
                [](const std::string &owner, const std::string &table) {
                    return storedCreateText(owner, "table", table);
                },
                &mview);
        }
        if (mviewStatement) {
            // DDL: the open transaction ends first.
            OraError mviewErr = mview.error;
            if (!mviewErr.code && commit(mviewErr))
                mviewErr = runMaterializedView(mview);
            if (mviewErr.code)
                fail(out, mviewErr);
            else
                out.u8(0).u64(0).u32(0).u32(0);
            return true;
        }
        standin::CatalogStatementResult catalogResult;
        std::vector<std::pair<std::string, std::string>> refreshed;
        OraError commitErr;
        bool catalogStatement = false;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            catalogStatement =
                standin::runCatalogStatement(g_sys, m_user, m_schema, sql, serverTime(), &catalogResult,
                                             columnsOfTableOrView) ||
                standin::runSchemaObjectStatement(g_sys, m_user, m_schema, sql, serverTime(),
                                                  &catalogResult) ||
                standin::runDirectoryStatement(g_sys, m_user, sql, &catalogResult) ||
                standin::runDimensionStatement(
                    g_sys, m_schema, sql,
                    [](const std::string &owner, const std::string &table) {
                        return !storedCreateText(owner, "table", table).empty();
                    },
                    &catalogResult) ||
                standin::refuseRemoteQuery(g_sys, m_schema, sql, &catalogResult) ||
                standin::runJavaStatement(g_sys, m_schema, sql, &catalogResult) ||
                standin::runAlterViewStatement(
                    g_sys, m_schema, sql,
                    [](const std::string &owner, const std::string &view) {
                        return !storedCreateText(owner, "view", view).empty();
                    },
                    [this](const std::string &owner, const std::string &view) {
                        // SQLite reads a view's tables only when it is used.
                        OraError err;
                        if (!attachNamedSchema(owner, 942, err) || view.find('"') != std::string::npos)
                            return false;
                        sqlite3_stmt *st = nullptr;
                        const int rc = sqlite3_prepare_v2(
                            m_db, ("SELECT * FROM \"" + aliasOf(owner) + "\".\"" + view + "\"").c_str(), -1,
                            &st, nullptr);
                        sqlite3_finalize(st);
                        return rc == SQLITE_OK;
                    },
                    &catalogResult) ||
                standin::runXmlSchemaStatement(g_sys, m_schema, sql,
                                               standin::versionOfBanner(g_options.banner), &catalogResult) ||
                standin::runTableMaintenance(
                    g_sys, m_schema, sql, serverTime(),
                    [](const std::string &owner, const std::string &table) {
                        return !storedCreateText(owner, "table", table).empty();
                    },
                    [this](const std::string &owner, const std::string &table) {
                        return countRows(owner, table);
                    },
                    &catalogResult) ||
                standin::runTriggerStatement(
                    g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
                    [](const std::string &owner, const std::string &name) {
                        return !storedCreateText(owner, "table", name).empty()  ? std::string("TABLE")
                               : !storedCreateText(owner, "view", name).empty() ? std::string("VIEW")
                                                                                : std::string();
                    },
                    &catalogResult) ||
                standin::runObjectGrantStatement(g_sys, m_user, sql, &catalogResult) ||
                standin::runAccountStatement(g_sys, m_user, sql, serverTime(),
                                             standin::versionOfBanner(g_options.banner), accountHooks(),
                                             &catalogResult) ||
                standin::runIndexAlteration(
                    g_sys, m_schema, sql,
                    [](const std::string &owner, const std::string &index) {
                        return !storedCreateText(owner, "index", index).empty();
                    },
                    &catalogResult) ||
                standin::runMaterializedViewRefresh(g_sys, m_schema, sql, &refreshed, &catalogResult) ||
                standin::runMaterializedViewLogStatement(
                    g_sys, m_schema, sql, standin::versionOfBanner(g_options.banner),
                    [](const std::string &owner, const std::string &table) {
                        return storedCreateText(owner, "table", table);
                    },
                    &catalogResult);
        }
        if (catalogStatement) {
            // DDL: the open transaction ends first.
            if (!catalogResult.code)
                for (const auto &[owner, name] : refreshed)
                    if (const OraError e = refillMaterializedView(owner, name);
                        e.code && !catalogResult.code) {
                        catalogResult.code = e.code;
                        catalogResult.text = e.text;
                    }
            if (catalogResult.code)
                fail(out, {catalogResult.code, catalogResult.text});
            else if (!commit(commitErr))
                fail(out, commitErr);
            else if (compileStoredUnits(sql))
                out.u8(static_cast<uint8_t>(standin::Reply::Info))
                    .error(oraError(24344))
                    .u64(0)
                    .u32(0)
                    .u32(0);
            else
                out.u8(0).u64(0).u32(0).u32(0);
            return true;
        }
        std::string alteredSchema, alteredName;
        if (standin::alteredTable(sql, m_schema, &alteredSchema, &alteredName)) {
            // DDL: the open transaction ends first.
            OraError alterErr;
            if (commit(alterErr))
                alterErr = alterTable(sql, alteredSchema, alteredName);
            if (!alterErr.code && standin::alterationInvalidates(sql)) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                standin::invalidateDependents(g_sys, alteredName);
            }
            if (alterErr.code)
                fail(out, alterErr);
            else
                out.u8(0).u64(0).u32(0).u32(0);
            return true;
        }
        if (standin::ObjectMaintenance maintained;
            standin::parseObjectMaintenance(sql, m_schema, &maintained)) {
            // DDL: the open transaction ends first.
            OraError maintainErr;
            if (commit(maintainErr) && attachNamedSchema(maintained.schema, 1418, maintainErr))
                maintainErr = standin::checkMaintainedObject(m_db, aliasOf(maintained.schema), maintained);
            if (maintainErr.code)
                fail(out, maintainErr);
            else
                out.u8(0).u64(0).u32(0).u32(0);
            return true;
        }
        standin::IndexRename indexRename;
        if (OraError renameErr; standin::parseIndexRename(sql, m_schema, &indexRename, &renameErr)) {
            // DDL: the open transaction ends first.
            if (!renameErr.code && commit(renameErr)) {
                if (attachNamedSchema(indexRename.schema, 1418, renameErr))
                    renameErr = standin::renameIndex(m_db, aliasOf(indexRename.schema), indexRename);
                // The index keeps its storage and options under the new name.
                std::lock_guard<std::mutex> lock(g_sysMutex);
                if (!renameErr.code && !standin::renameIndexSettings(g_sys, indexRename.schema,
                                                                     indexRename.name, indexRename.newName))
                    renameErr = oraError(600, {sqlite3_errmsg(g_sys)});
            }
            if (renameErr.code)
                fail(out, renameErr);
            else
                out.u8(0).u64(0).u32(0).u32(0);
            return true;
        }
        OraError typeErr;
        if (standin::runTypeStatement(m_db, m_schema, sql, typeErr.code, typeErr.text)) {
            if (typeErr.code) {
                fail(out, typeErr);
            } else {
                {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    standin::recordTypeStatement(g_sys, m_schema, sql, serverTime());
                    standin::recordCollectionType(g_sys, m_schema, sql);
                }
                out.u8(0).u64(0).u32(0).u32(0);
            }
            return true;
        }

        if (const standin::ObjectTableStatement table = standin::parseObjectTableStatement(m_schema, sql);
            table.isCreate) {
            OraError tableErr{table.errorCode, table.errorText};
            // DDL: the open transaction ends first.
            if (!tableErr.code && commit(tableErr))
                tableErr.code = standin::createObjectTable(m_db, m_schema, table, tableErr.text);
            if (tableErr.code)
                fail(out, tableErr);
            else
                out.u8(0).u64(0).u32(0).u32(0);
            return true;
        }
        if (const standin::PlanStatement plan = standin::parsePlanStatement(sql);
            plan.kind != standin::PlanStatement::None) {
            answerPlanStatement(plan, out);
            return true;
        }
        if (standin::isPlsqlBlock(sql) && runPlsqlBlock(sql, binds, bindRooms, autoCommit, out))
            return true;
        if (std::string block, column; standin::debugQueryBlock(sql, &block, &column)) {
            answerDebugQuery(block, column, out);
            return true;
        }
        // The index forms SQLite does not take are turned into one it does, or refused.
        standin::IndexCreate indexCreate;
        if (OraError createErr; standin::prepareIndexCreate(sql, m_schema, &indexCreate, &createErr)) {
            // A bitmap join index's own text indexes its join columns, which another may share.
            if (!createErr.code && !indexCreate.settings.count("JOIN_INDEX"))
                createErr = standin::checkColumnListNotIndexed(m_db, "main", indexCreate.sql);
            if (createErr.code) {
                fail(out, createErr);
                return true;
            }
        }
        const std::string &statement = indexCreate.sql.empty() ? sql : indexCreate.sql;
        standin::RewriteContext ctx{m_schema, existingSchemas()};
        if (!standin::rewriteMetadataCall(statement, m_schema, storedCreateText, &r))
            r = standin::rewriteStatement(
                standin::rewriteObjectReferences(
                    m_schema, standin::rewriteXmlTypeCalls(standin::rewriteJavaCalls(statement))),
                ctx);
        if (r.createsIndex)
            for (const auto &[column, value] : indexCreate.settings)
                r.tableSettings[column] = value;
        return false;
    }

    void execLocalStatement(const std::string &sql, uint8_t autoCommit, const std::vector<Value> &binds,
                            const std::vector<size_t> &bindRooms, standin::Writer &out)
    {
        if (!m_db) {
            fail(out, oraError(1012));
            return;
        }
        finishCursor();
        forgetEmbeddedStatements();
        m_interrupted = false;
        t_refused = {};
        m_clientSql.clear();
        refreshExternalTables();
        // A slow statement may fail as well, after its delay.
        uint64_t setting = 0;
        if (const uint32_t delay = standin::statementDelayMilliseconds(sql, &setting);
            delay > 0 &&
            !sleepInterruptibly(delay / 1000.0, [setting] { return !standin::delayStillHolds(setting); })) {
            fail(out, oraError(1013));
            return;
        }
        if (OraError fault; standin::statementFaultStrikes(&fault)) {
            // End-of-file on the channel is no answer a server gives: the session is dropped unanswered.
            m_dropped = fault.code == kLostLinkCode;
            fail(out, fault);
            return;
        }
        // A cursor's text run again with new binds keeps its recognition, as a server's cursor cache
        // keeps the parse, while nothing it was recognised against has changed.
        standin::Rewritten r;
        // Moved once the statement has done its work, so that no session keeps a recognition made
        // before the change as one made after it.
        struct MoveGeneration
        {
            bool armed = false;
            ~MoveGeneration()
            {
                if (armed)
                    ++g_recognitionGeneration;
            }
        } moveGeneration;
        if (!reuseRecognition(sql, r)) {
            const uint64_t generation = g_recognitionGeneration.load();
            bool readsDictionary = false;
            m_kept.forget(sql);
            moveGeneration.armed = true;
            if (answerRecognisedStatement(sql, autoCommit, binds, bindRooms, out, r, &readsDictionary))
                return;
            moveGeneration.armed = !changesOnlyRows(r, readsDictionary);
            if (!readsDictionary)
                keepRecognition(sql, r, generation);
        }
        OraError err;
        std::vector<Column> cols;
        std::vector<std::pair<uint32_t, Value>> outBinds;
        int64_t rows = 0;
        bool ok = true;
        OraError warning;
        std::vector<std::string> temporaryTables;
        // A failed statement undoes only itself: a transaction it began ends with it, so the session
        // holds no lock for it.
        bool begun = false;
        const auto begin = [&] {
            if (!inTransaction())
                begun = (m_transaction.begin(m_db) == SQLITE_OK) || begun;
        };
        if (r.kind == standin::Rewritten::Sql)
            installStoredFunctions(r.sql);
        switch (r.kind) {
        case standin::Rewritten::Error:
            err = {r.errorCode, r.errorText};
            ok = false;
            break;
        case standin::Rewritten::Commit:
            ok = commit(err);
            standin::serverCounters().userCommits += ok;
            break;
        case standin::Rewritten::Rollback:
            ++standin::serverCounters().userRollbacks;
            if (inTransaction())
                m_transaction.rollback(m_db);
            standin::releaseShareLocks(m_sid);
            break;
        case standin::Rewritten::SetSchema:
            if (!existingSchemas().count(r.schema) || !safeSchemaName(r.schema)) {
                err = oraError(1435);
                ok = false;
            } else if (r.schema != m_schema) {
                // A new schema means a new SQLite connection; what is open is committed first.
                ok = commit(err) && openSchema(r.schema, err);
            }
            break;
        case standin::Rewritten::SetParameter: {
            if (r.parameter == "NLS_DATE_FORMAT") {
                if (standin::writableDatePicture(r.parameterValue)) {
                    m_formats.dateFormat = r.parameterValue;
                } else {
                    err = oraError(3001);
                    ok = false;
                }
                break;
            }
            const std::string refused = standin::setMatchRule(m_matching, r.parameter, r.parameterValue);
            if (!refused.empty()) {
                err = {12705, refused};
                ok = false;
            }
            break;
        }
        case standin::Rewritten::Enable:
            m_output.enabled = true;
            m_output.limit = 20000;
            break;
        case standin::Rewritten::Disable:
            m_output.enabled = false;
            m_output.clear();
            break;
        case standin::Rewritten::GetLine: {
            std::string line;
            const bool have = m_output.takeLine(&line);
            bool nullLine = line.empty();
            outBinds.push_back({1, Value::text(have ? "0" : "1")});
            outBinds.push_back({2, Value::text(nullLine ? "1" : "0")});
            outBinds.push_back({3, Value::text(nullLine ? " " : line)});
            break;
        }
        case standin::Rewritten::Block: {
            // A failed block undoes its own changes since its last COMMIT, and only those.
            bool marked = false;
            ok = attachSchemas(r.attach, err);
            if (ok)
                holdCrossSchemaKeys();
            for (const standin::BlockStep &step : r.steps) {
                if (!ok)
                    break;
                switch (step.kind) {
                case standin::BlockStep::PutLine:
                    if (m_output.enabled)
                        m_output.lines.push_back(step.text);
                    break;
                case standin::BlockStep::Sleep:
                    if (!sleepInterruptibly(step.seconds)) {
                        err = oraError(1013);
                        ok = false;
                    }
                    break;
                case standin::BlockStep::Enable:
                    m_output.enabled = true;
                    break;
                case standin::BlockStep::Disable:
                    m_output.enabled = false;
                    break;
                case standin::BlockStep::Sql:
                    if (step.text == "COMMIT") {
                        ok = commit(err);
                        begun = marked = false;
                    } else {
                        // The mark stands inside an open transaction, so releasing it commits nothing.
                        begin();
                        marked = marked || execSimple(m_db, "SAVEPOINT korvane_block");
                        watchClientStatement(step.text, r.attach);
                        ok = runChange(step.text, {}, err) >= 0;
                        m_clientSql.clear();
                    }
                    break;
                case standin::BlockStep::Null:
                    break;
                }
            }
            if (marked && !ok)
                execSimple(m_db, "ROLLBACK TO korvane_block");
            if (marked)
                execSimple(m_db, "RELEASE korvane_block");
            break;
        }
        case standin::Rewritten::Sql:
            ok = attachSchemas(r.attach, err) && rowidReadable(r.rowidSources, err);
            if (ok && !r.query)
                holdCrossSchemaKeys();
            temporaryTables = sessionTemporaryTables(&r.sql);
            watchClientStatement(r.sql, r.attach);
            if (ok && r.query) {
                ok = openCursor(r.rowidSources.size() == 1 ? withViewRowids(r.sql, r.rowidSources.front())
                                                           : r.sql,
                                binds, cols, err, sql);
                for (Column &c : cols)
                    for (const std::string &name : r.rowidColumns)
                        if (c.name == name) {
                            c.type = 104;
                            c.size = 10;
                        }
            } else if (ok) {
                if (r.ddl)
                    ok = commit(err);
                else
                    begin();
                if (ok && r.returningBind > binds.size()) {
                    err = oraError(1008);
                    ok = false;
                }
                if (ok && r.createsTable) {
                    err = checkConstraintNamesFree(r.tableSchema.empty() ? m_schema : r.tableSchema, sql);
                    ok = !err.code;
                }
                if (ok && r.createsTable) {
                    err = checkCrossSchemaKeys(r);
                    ok = !err.code;
                }
                if (ok && r.createsTable) {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    err = standin::checkTableTablespaces(g_sys, r.tableSettings);
                    ok = !err.code;
                }
                std::vector<std::string> identitySequences;
                if (ok && r.createsTable && !r.identities.empty()) {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    identitySequences = standin::nameIdentitySequences(
                        g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema, r.identities, &r.sql);
                }
                if (ok && r.createsView) {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    err = standin::createView(m_db, r.tableSchema.empty() ? "main" : r.tableSchema, g_sys,
                                              r.tableSchema.empty() ? m_schema : r.tableSchema, r,
                                              mapSqliteError, &warning);
                    ok = !err.code;
                } else if (ok) {
                    Value returned;
                    // TRUNCATE empties the table as a DELETE does, so an external one refuses it.
                    const size_t first = sql.find_first_not_of(" \t\r\n");
                    const bool truncates =
                        first != std::string::npos && upper(sql.substr(first, 8)) == "TRUNCATE";
                    if (truncates)
                        err = checkTruncatedParent(sql);
                    m_authorizeAll = r.ddl && !truncates;
                    // A table renamed while a view names a table that does not exist (yet) is renamed
                    // all the same; views read their tables again at their next use.
                    std::string renamedOwner, renamedFrom, renamedTo;
                    const bool renames = r.ddl && standin::renamedTable(sql, m_schema, &renamedOwner,
                                                                        &renamedFrom, &renamedTo);
                    if (renames)
                        execSimple(m_db, "PRAGMA legacy_alter_table = ON");
                    // TRUNCATE empties a table as DELETE does, keys and all.
                    const ForeignKeysOff keysOff(m_db, r.ddl && !truncates);
                    rows =
                        err.code ? -1 : runDml(sql, r.sql, binds, err, r.returningBind ? &returned : nullptr);
                    if (renames)
                        execSimple(m_db, "PRAGMA legacy_alter_table = OFF");
                    m_authorizeAll = false;
                    ok = rows >= 0;
                    // TRUNCATE refuses a table whose rows enabled keys refer to, before any row goes.
                    if (!ok && truncates && err.code == 2292)
                        err = oraError(2266);
                    if (ok && r.returningBind)
                        outBinds.push_back({r.returningBind, returned});
                }
                if (ok && r.ddl)
                    standin::addColumnLimits(m_db);
                if (ok && r.createsTable) {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    standin::recordTableSettings(g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema,
                                                 r.tableName, r.tableSettings, true);
                    ++g_tableSettingsGeneration;
                    if (!standin::recordIdentityColumns(g_sys,
                                                        r.tableSchema.empty() ? m_schema : r.tableSchema,
                                                        r.tableName, r.identities, identitySequences)) {
                        err = oraError(600, {sqlite3_errmsg(g_sys)});
                        ok = false;
                    }
                }
                if (std::string owner, from, to;
                    ok && r.ddl && standin::renamedTable(sql, m_schema, &owner, &from, &to)) {
                    // The table keeps its storage, options and comments under the new name.
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    if (!standin::renameTableSettings(g_sys, owner, from, to) ||
                        !standin::renameIdentityColumns(g_sys, owner, from, to)) {
                        err = oraError(600, {sqlite3_errmsg(g_sys)});
                        ok = false;
                    }
                    ++g_tableSettingsGeneration;
                }
                if (ok && r.dropsTable) {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    forgetDroppedTableLocked(r.tableSchema.empty() ? m_schema : r.tableSchema, r.tableName);
                    standin::invalidateDependents(g_sys, r.tableName);
                }
                if (ok && r.createsIndex) {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    standin::recordIndexSettings(g_sys, r.tableSchema.empty() ? m_schema : r.tableSchema,
                                                 r.tableName, r.tableSettings);
                }
            }
            break;
        }
        m_clientSql.clear();
        const bool commits = ok && autoCommit && (r.kind != standin::Rewritten::Sql || !r.query);
        if (commits)
            ok = commit(err);
        // A commit on success is a user commit, as an explicit one is.
        standin::serverCounters().userCommits += commits && ok && r.kind != standin::Rewritten::Commit;
        if (!ok) {
            if (begun && inTransaction())
                m_transaction.rollback(m_db);
            noteSessionTemporaryRows(temporaryTables);
            fail(out, err);
            return;
        }
        noteSessionTemporaryRows(temporaryTables);
        if (warning.code)
            out.u8(static_cast<uint8_t>(standin::Reply::Info)).error(warning);
        else if (!g_options.warnOn.empty() && sql.find(g_options.warnOn) != std::string::npos)
            out.u8(static_cast<uint8_t>(standin::Reply::Info)).error(oraError(24347));
        else
            out.u8(0);
        out.u64(static_cast<uint64_t>(rows)).u32(static_cast<uint32_t>(cols.size()));
        for (const Column &c : cols)
            out.column(c);
        out.u32(static_cast<uint32_t>(outBinds.size()));
        for (const auto &[pos, v] : outBinds)
            out.u32(pos).value(v);
    }

    // --- Global temporary tables, Java objects and XML schemas ----------------------------------
    // The session's own copies of the temporary tables of its schema that the statement names, made
    // on first use; SQLite finds them before the schema's tables of the same names.
    std::vector<std::string> sessionTemporaryTables(std::string *sqliteSql)
    {
        if (m_temporaryTablePass)
            return {};
        std::vector<std::string> names;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            names = m_keptNames.get("TEMPORARY " + m_schema, standin::dictionaryStamp(g_sys),
                                    [&] { return standin::temporaryTablesOf(g_sys, m_schema); });
        }
        names = standin::redirectTemporaryTables(sqliteSql, names);
        for (const std::string &name : names)
            execSimple(m_db, "CREATE TEMP TABLE IF NOT EXISTS " + standin::quotedIdentifier(name) +
                                 " AS SELECT * FROM main." + standin::quotedIdentifier(name) + " WHERE 0");
        return names;
    }

    void noteSessionTemporaryRows(const std::vector<std::string> &names)
    {
        for (const std::string &name : names) {
            sqlite3_stmt *st = nullptr;
            const std::string sql =
                "SELECT EXISTS (SELECT 1 FROM temp." + standin::quotedIdentifier(name) + ")";
            const bool holds = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                               sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
            sqlite3_finalize(st);
            standin::noteTemporaryRows(m_schema, name, m_sid, holds);
        }
    }

    // CREATE GLOBAL TEMPORARY TABLE makes the schema's table and registers it; DROP TABLE of one is
    // refused while any session holds rows in it, and takes it out of the bin's way.
    bool answerTemporaryTableStatement(const std::string &sql, uint8_t autoCommit,
                                       const std::vector<Value> &binds, const std::vector<size_t> &bindRooms,
                                       standin::Writer &out)
    {
        if (m_temporaryTablePass)
            return false;
        const auto tableThere = [](const std::string &owner, const std::string &name) {
            return !storedCreateText(owner, "table", name).empty();
        };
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
            const bool before = tableThere(create.owner, create.name);
            runPlain(create.plainSql);
            if (!before && tableThere(create.owner, create.name)) {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                standin::registerTemporaryTable(g_sys, create.owner, create.name);
            }
            return true;
        }
        std::string owner, name;
        if (!standin::parseDropTable(sql, m_schema, &owner, &name))
            return false;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            if (!standin::isTemporaryTable(g_sys, owner, name))
                return false;
        }
        if (owner == m_schema) {
            const bool copied = sqliteTableExists(m_db, "temp", name);
            if (copied)
                noteSessionTemporaryRows({name});
        }
        if (standin::temporaryRowsHeld(owner, name)) {
            fail(out, oraError(14452));
            return true;
        }
        if (owner == m_schema)
            execSimple(m_db, "DROP TABLE IF EXISTS temp." + standin::quotedIdentifier(name));
        // A temporary table never goes to the recycle bin.
        const bool bin = standin::versionOfBanner(g_options.banner) >= 100000;
        runPlain("DROP TABLE " + standin::quotedIdentifier(owner) + "." + standin::quotedIdentifier(name) +
                 (bin ? " PURGE" : ""));
        if (!tableThere(owner, name)) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::forgetTemporaryTable(g_sys, owner, name);
        }
        return true;
    }

    static bool sqliteTableExists(sqlite3 *db, const std::string &database, const std::string &name)
    {
        sqlite3_stmt *st = nullptr;
        const std::string sql =
            "SELECT 1 FROM " + database + ".sqlite_master WHERE type = 'table' AND name = ?";
        bool found = false;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return found;
    }

    // The content of a Java object: the bytes of a server file in a directory, or of the first row
    // of a column (a temporary table of the session's schema read from the session's rows).
    bool javaContent(const standin::JavaCreate &create, std::string *content, OraError &err)
    {
        if (create.from == standin::JavaCreate::Text) {
            *content = create.text;
            return true;
        }
        if (create.from == standin::JavaCreate::Bfile) {
            std::vector<std::string> paths;
            {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                paths =
                    standin::query(g_sys, "SELECT PATH FROM DIRECTORIES WHERE NAME = ?", {create.directory});
            }
            if (paths.empty()) {
                err = oraError(22285, {"FILEOPEN"});
                return false;
            }
            std::ifstream file(paths.front() + "/" + create.file, std::ios::binary);
            if (!file) {
                err = oraError(22288, {"FILEOPEN"});
                return false;
            }
            content->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return true;
        }
        if (!attachNamedSchema(create.lobOwner, 942, err))
            return false;
        const std::string table =
            (create.lobOwner == m_schema ? std::string() : standin::quotedIdentifier(create.lobOwner) + ".") +
            standin::quotedIdentifier(create.lobTable);
        std::string sql = "SELECT " + standin::quotedIdentifier(create.lobColumn) + " FROM " + table;
        if (create.lobOwner == m_schema)
            sessionTemporaryTables(&sql);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(m_db);
            sqlite3_finalize(st);
            err = message.find("no such column") != std::string::npos ? oraError(904, {create.lobColumn})
                                                                      : oraError(942);
            return false;
        }
        const bool row = sqlite3_step(st) == SQLITE_ROW;
        if (row)
            content->assign(static_cast<const char *>(sqlite3_column_blob(st, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        if (!row)
            err = oraError(1403);
        return row;
    }

    bool answerJavaCreate(const std::string &sql, standin::Writer &out)
    {
        const standin::JavaCreate create =
            standin::parseJavaCreate(sql, m_schema, standin::versionOfBanner(g_options.banner));
        if (!create.matched)
            return false;
        OraError err = create.error;
        if (!err.code && !existingSchemas().count(create.owner))
            err = oraError(1435);
        std::string content;
        // DDL: what is open is committed first.
        if (!err.code && commit(err) && javaContent(create, &content, err)) {
            standin::CatalogStatementResult result;
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::storeJavaObject(g_sys, create, content, serverTime(), &result);
            err = {result.code, result.text};
        }
        answerDone(err, out);
        return true;
    }

    bool answerRegisterSchema(const std::string &sql, const std::vector<Value> &binds, standin::Writer &out)
    {
        std::vector<std::string> texts;
        for (const Value &bind : binds)
            texts.push_back(bind.isNull() ? std::string() : bind.asText());
        const int version = standin::versionOfBanner(g_options.banner);
        const standin::XmlSchemaRegistration registration =
            standin::parseRegisterSchema(sql, m_schema, texts, version);
        if (!registration.matched)
            return false;
        OraError err = registration.error;
        if (!err.code && !existingSchemas().count(registration.owner))
            err = oraError(1435);
        if (!err.code && commit(err)) {
            standin::CatalogStatementResult result;
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::registerXmlSchema(g_sys, registration, version, &result);
            err = {result.code, result.text};
        }
        answerDone(err, out);
        return true;
    }

    // The answer of a statement that returns nothing: done, or its error.
    static void answerDone(const OraError &err, standin::Writer &out)
    {
        if (err.code)
            fail(out, err);
        else
            out.u8(0).u64(0).u32(0).u32(0);
    }

    // --- PL/SQL ---------------------------------------------------------------------------------
    standin::PlsqlSessionHost plsqlHost(std::map<std::string, std::string> event = {})
    {
        standin::PlsqlSessionHooks hooks;
        hooks.event = std::move(event);
        hooks.runSql = [this](const std::string &sql, const std::vector<plsql::Value> &binds) {
            return runEmbedded(sql, binds);
        };
        hooks.transaction = [this](const std::string &statement) { return plsqlTransaction(statement); };
        hooks.tableRefusal = [this](const std::string &written, const std::string &verb, bool target,
                                    bool definer, const std::string &schema) {
            return plsqlTableRefusal(written, verb, target, definer, schema);
        };
        hooks.mayExecute = [this](const std::string &owner, const std::string &name,
                                  const std::string &definer) {
            const std::string user = definer.empty() ? m_user : definer;
            if (owner == user || owner == "SYS")
                return true;
            standin::ObjectAccess access;
            std::lock_guard<std::mutex> lock(g_sysMutex);
            access.load(g_sys, user, definer.empty());
            return access.executes(owner, name);
        };
        hooks.tableColumns = [this](const std::string &owner, const std::string &table) {
            return tableColumnNames(owner, table);
        };
        hooks.interrupted = [this] { return m_interrupted.load(); };
        hooks.sleep = [this](double seconds) { return sleepInterruptibly(seconds); };
        hooks.schema = m_schema;
        hooks.user = m_user;
        hooks.sys = g_sys;
        hooks.sysMutex = &g_sysMutex;
        hooks.output = &m_output;
        return standin::PlsqlSessionHost(std::move(hooks));
    }

    // PL/SQL's SQL on another schema's table or view: a block holds the session's privileges, a stored
    // unit its owner's own (none through a role). A name that is no table or view of its schema (a
    // synonym) is looked up as the statement runs.
    int plsqlTableRefusal(const std::string &written, const std::string &verb, bool target, bool definer,
                          const std::string &schema)
    {
        (void)target;
        const std::vector<standin::Token> t = standin::tokenize(written);
        std::vector<std::string> parts;
        for (const size_t i : standin::solid(t))
            if (standin::isName(t[i]))
                parts.push_back(standin::identifierName(t[i]));
        if (parts.empty() || parts.size() > 2)
            return 0;
        const std::string owner = parts.size() == 2 ? parts[0] : schema;
        const std::string &table = parts.back();
        const std::string user = definer ? schema : m_user;
        if (owner == user || owner == "SYS" || !safeSchemaName(owner))
            return 0;
        if (storedCreateText(owner, "table", table).empty() && storedCreateText(owner, "view", table).empty())
            return definer && parts.size() == 2 ? 942 : 0;
        using Access = standin::ObjectAccess;
        standin::ObjectAccess access;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            access.load(g_sys, user, !definer);
        }
        if (verb == "MERGE")
            return access.refusal(owner, table, Access::Insert, "")
                       ? access.refusal(owner, table, Access::Insert, "")
                       : access.refusal(owner, table, Access::Update, "");
        const Access::Action action = verb == "INSERT"   ? Access::Insert
                                      : verb == "UPDATE" ? Access::Update
                                      : verb == "DELETE" ? Access::Delete
                                                         : Access::Select;
        return access.refusal(owner, table, action, "");
    }

    // The units a CREATE or ALTER ... COMPILE stored, compiled; true when one has errors.
    bool compileStoredUnits(const std::string &sql)
    {
        if (standin::compiledUnits(sql, m_schema).empty()) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            standin::forgetDroppedUnitErrors(g_sys);
            return false;
        }
        return plsqlHost().compileAfter(sql);
    }

    static plsql::Value plsqlValue(Value v)
    {
        switch (v.kind) {
        case Value::Integer:
            return plsql::Value::num(static_cast<double>(v.i));
        case Value::Real:
            return plsql::Value::num(v.d);
        case Value::Text:
        case Value::Blob:
            return plsql::Value::str(std::move(v.s));
        case Value::Null:
        case Value::LobRef: // resolved when the binds arrive
            break;
        }
        return {};
    }

    static Value sqlValue(const plsql::Value &v)
    {
        if (v.kind == plsql::Value::Number) {
            const double d = v.number;
            if (d == static_cast<double>(static_cast<int64_t>(d)) && std::abs(d) < 9.2e18)
                return Value::integer(static_cast<int64_t>(d));
            return Value::real(d);
        }
        if (v.kind == plsql::Value::Text)
            return Value::text(v.text);
        if (v.kind == plsql::Value::Bool)
            return Value::integer(v.boolean ? 1 : 0);
        if (v.kind == plsql::Value::Object) {
            std::vector<Value> attributes;
            for (const plsql::Value &a : v.object->attributes)
                attributes.push_back(sqlValue(a));
            return standin::objectValue(attributes);
        }
        return {};
    }

    // A change inside a block: the transaction begun if none is open, else the block's savepoint set,
    // so that an unhandled error undoes the block's own changes only. A transaction the block began is
    // rolled back whole instead: an open savepoint makes the engine keep every page the block changes
    // in a journal that each later statement walks, so a loop of statements would slow quadratically.
    OraError identityRefusal(const std::string &oracleSql)
    {
        if (!standin::anyIdentityColumn(g_sys))
            return {};
        std::lock_guard<std::mutex> lock(g_sysMutex);
        return standin::identityChangeRefused(g_sys, oracleSql, m_schema);
    }

    void markBlockChange()
    {
        if (!inTransaction())
            m_blockBegun = (m_transaction.begin(m_db) == SQLITE_OK) || m_blockBegun;
        else if (!m_blockMarked && !m_blockBegun)
            m_blockMarked = execSimple(m_db, "SAVEPOINT korvane_block");
    }

    // SQL inside PL/SQL: the session's own path, its PL/SQL names as binds.
    // What one call into the engine learned of an embedded statement: its rewriting, its prepared
    // statement and whether its table has triggers. A loop runs the same text again and again.
    struct EmbeddedStatement
    {
        standin::Rewritten rewritten;
        sqlite3_stmt *prepared = nullptr;
        bool triggers = false;
    };

    void forgetEmbeddedStatements()
    {
        for (auto &[text, statement] : m_embedded)
            sqlite3_finalize(statement.prepared);
        m_embedded.clear();
    }

    EmbeddedStatement &embedded(const std::string &sql)
    {
        auto it = m_embedded.find(sql);
        if (it != m_embedded.end())
            return it->second;
        EmbeddedStatement e;
        standin::RewriteContext ctx{m_schema, existingSchemas()};
        e.rewritten = standin::rewriteStatement(
            standin::rewriteObjectReferences(m_schema, withColumnDefaults(sql)), ctx);
        if (e.rewritten.kind == standin::Rewritten::Sql)
            installStoredFunctions(e.rewritten.sql);
        standin::DmlTarget target = standin::dmlTarget(sql, m_schema);
        if (target.kind != standin::DmlTarget::None) {
            // Any trigger of the table's event, whatever the SET list names.
            target.setColumns = tableColumnNames(target.owner, target.table);
            std::lock_guard<std::mutex> lock(g_sysMutex);
            e.triggers = !firingTriggersLocked(target).empty();
        }
        return m_embedded.emplace(sql, std::move(e)).first->second;
    }

    // The triggers a change of target fires, kept while the dictionary stays as it was; the caller
    // holds g_sysMutex.
    std::vector<standin::TableTrigger> firingTriggersLocked(const standin::DmlTarget &target)
    {
        std::string key = std::to_string(target.kind) + '\n' + target.owner + '\n' + target.table;
        for (const std::string &column : target.setColumns)
            key += '\n' + column;
        return m_keptTriggers.get(key, standin::dictionaryStamp(g_sys),
                                  [&] { return standin::firingTriggers(g_sys, target); });
    }

    plsql::SqlResult runEmbedded(const std::string &sql, const std::vector<plsql::Value> &binds)
    {
        plsql::SqlResult result;
        EmbeddedStatement &statement = embedded(sql);
        const standin::Rewritten &r = statement.rewritten;
        OraError err;
        std::vector<Value> values;
        values.reserve(binds.size());
        for (const plsql::Value &v : binds)
            values.push_back(sqlValue(v));
        // Every table whose row triggers are running, the cascade's included, is mutating.
        const Firing *mutating = m_firing;
        while (mutating && !mutating->mutates(sql))
            mutating = mutating->outer;
        if (mutating)
            err = {4091, "ORA-04091: table " + mutating->target.owner + "." + mutating->target.table +
                             " is mutating, trigger/function may not see it"};
        else if (r.kind == standin::Rewritten::Error)
            err = {r.errorCode, r.errorText};
        else if (r.kind != standin::Rewritten::Sql || r.ddl)
            err = oraError(900);
        else if (err = r.query ? OraError{} : identityRefusal(sql); err.code) {
        } else if (!attachSchemas(r.attach, err)) {
        } else if (r.query || !statement.triggers) {
            if (!r.query)
                holdCrossSchemaKeys();
            // A statement in use further up (a cursor's query run again inside its loop) gets one
            // of its own.
            sqlite3_stmt *own = nullptr;
            const bool reuse = statement.prepared && !sqlite3_stmt_busy(statement.prepared);
            int rc = SQLITE_OK;
            if (!reuse)
                rc = sqlite3_prepare_v2(m_db, r.sql.c_str(), -1, &own, nullptr);
            // Read before the block's savepoint below, which would leave "not an error" in its place.
            if (rc != SQLITE_OK)
                err = mapSqliteError(m_db, rc);
            if (!statement.prepared && own) {
                statement.prepared = own;
                own = nullptr;
            }
            sqlite3_stmt *st = reuse || !own ? statement.prepared : own;
            if (!r.query)
                markBlockChange();
            if (rc == SQLITE_OK) {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
                bindValues(st, values);
                for (int i = 0; r.query && i < sqlite3_column_count(st); ++i)
                    result.columns.push_back(upper(sqlite3_column_name(st, i)));
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    std::vector<plsql::Value> row;
                    row.reserve(static_cast<size_t>(sqlite3_column_count(st)));
                    for (int i = 0; i < sqlite3_column_count(st); ++i)
                        row.push_back(plsqlValue(columnValue(st, i)));
                    result.rows.push_back(std::move(row));
                }
                result.changed = r.query ? 0 : sqlite3_changes(m_db);
            }
            if (rc != SQLITE_DONE && !err.code)
                err = mapSqliteError(m_db, rc);
            if (st)
                sqlite3_reset(st);
            sqlite3_finalize(own);
        } else {
            markBlockChange();
            result.changed = runDml(sql, r.sql, values, err);
        }
        result.error = {err.code, err.text};
        return result;
    }

    // The stored functions a statement calls become functions of the session's connection. A package's
    // member (PKG.F, or SCHEMA.PKG.F) and a function named with its schema are called under one quoted
    // name, "PKG.F" or "F", since SQLite knows no qualified functions.
    void installStoredFunctions(std::string &sql)
    {
        // The same text on the same connection with the dictionary unchanged is rewritten as before,
        // and its functions are installed already.
        int64_t stamp = -1;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            stamp = standin::dictionaryStamp(g_sys);
        }
        const std::tuple<std::string, std::string, int64_t> key{sql, m_schema, stamp};
        if (stamp >= 0 && m_lastInstalled.first == key) {
            sql = m_lastInstalled.second;
            return;
        }
        installStoredFunctionsNow(sql);
        m_lastInstalled = {key, sql};
    }

    void installStoredFunctionsNow(std::string &sql)
    {
        std::vector<standin::Token> t = standin::tokenize(sql);
        const std::vector<size_t> s = standin::solid(t);
        const auto name = [&](size_t k) {
            return k < s.size() &&
                   (t[s[k]].kind == standin::Token::Word || t[s[k]].kind == standin::Token::Quoted);
        };
        const auto text = [&](size_t k) { return k < s.size() ? t[s[k]].text : std::string(); };
        struct Call
        {
            size_t first, last; // solid token positions the call's name spans
            std::string package, function;
        };
        std::vector<Call> calls;
        for (size_t k = 0; k + 1 < s.size(); ++k) {
            if (!name(k) || (k > 0 && text(k - 1) == "."))
                continue;
            const bool schema = standin::identifierName(t[s[k]]) == "MAIN" && text(k + 1) == ".";
            const size_t at = schema ? k + 2 : k;
            if (name(at) && text(at + 1) == "(")
                calls.push_back({k, at, "", standin::identifierName(t[s[at]])});
            else if (name(at) && text(at + 1) == "." && name(at + 2) && text(at + 3) == "(")
                calls.push_back(
                    {k, at + 2, standin::identifierName(t[s[at]]), standin::identifierName(t[s[at + 2]])});
        }
        if (calls.empty())
            return;
        std::vector<std::string> functions, packages;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            const int64_t stamp = standin::dictionaryStamp(g_sys);
            functions = m_keptNames.get("FUNCTION " + m_schema, stamp,
                                        [&] { return standin::storedFunctionNames(g_sys, m_schema); });
            packages = m_keptNames.get("PACKAGE " + m_schema, stamp,
                                       [&] { return standin::storedPackageNames(g_sys, m_schema); });
        }
        const auto has = [](const std::vector<std::string> &names, const std::string &n) {
            return std::find(names.begin(), names.end(), n) != names.end();
        };
        bool renamed = false;
        for (auto c = calls.rbegin(); c != calls.rend(); ++c) {
            if (c->package.empty() ? !has(functions, c->function) : !has(packages, c->package))
                continue;
            const std::string registered = c->package.empty() ? c->function : c->package + "." + c->function;
            if (c->first != c->last || !c->package.empty()) {
                t[s[c->first]] = {standin::Token::Quoted, standin::quotedIdentifier(registered)};
                for (size_t i = s[c->first] + 1; i <= s[c->last]; ++i)
                    t[i].text.clear();
                renamed = true;
            }
            if (m_sqlFunctions.count(registered))
                continue;
            auto *binding = new StoredFunction{this, c->package, c->function};
            sqlite3_create_function_v2(m_db, registered.c_str(), -1, SQLITE_UTF8, binding, callStoredFunction,
                                       nullptr, nullptr,
                                       [](void *p) { delete static_cast<StoredFunction *>(p); });
            m_sqlFunctions.insert(registered);
        }
        if (renamed) {
            sql.clear();
            for (const standin::Token &k : t)
                sql += k.text;
        }
    }

    struct StoredFunction
    {
        Session *session;
        std::string package, name;
    };

    static void callStoredFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
    {
        const auto *f = static_cast<const StoredFunction *>(sqlite3_user_data(ctx));
        Session &self = *f->session;
        std::vector<plsql::Value> args;
        for (int i = 0; i < argc; ++i)
            switch (sqlite3_value_type(argv[i])) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                args.push_back(plsql::Value::num(sqlite3_value_double(argv[i])));
                break;
            case SQLITE_NULL:
                args.emplace_back();
                break;
            case SQLITE_BLOB: // an object, whole
                args.push_back(
                    plsql::Value::str(std::string(static_cast<const char *>(sqlite3_value_blob(argv[i])),
                                                  static_cast<size_t>(sqlite3_value_bytes(argv[i])))));
                break;
            default:
                args.push_back(
                    plsql::Value::str(reinterpret_cast<const char *>(sqlite3_value_text(argv[i]))));
            }
        standin::PlsqlSessionHost host = self.plsqlHost();
        plsql::Value result;
        const plsql::Failure failure =
            plsql::callFunction(host, self.m_plsql, self.m_schema, f->package, f->name, args, &result);
        if (failure) {
            sqlite3_result_error(ctx, failure.text.c_str(), -1);
            return;
        }
        const Value v = sqlValue(result);
        if (result.kind == plsql::Value::Bool)
            sqlite3_result_error(
                ctx, "ORA-06552: PL/SQL: Statement ignored\nORA-06553: PLS-382: expression is of wrong type",
                -1);
        else if (v.kind == Value::Integer)
            sqlite3_result_int64(ctx, v.i);
        else if (v.kind == Value::Real)
            sqlite3_result_double(ctx, v.d);
        else if (v.kind == Value::Text)
            sqlite3_result_text(ctx, v.s.c_str(), -1, SQLITE_TRANSIENT);
        else if (v.kind == Value::Blob)
            sqlite3_result_blob(ctx, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        else
            sqlite3_result_null(ctx);
    }

    // A DML statement whose triggers fire: its table, the triggers and the table's columns; busy while
    // a row's triggers run (the table is mutating then).
    struct Firing
    {
        standin::DmlTarget target;
        std::vector<standin::TableTrigger> triggers;
        std::vector<std::string> columns;
        bool busy = false;
        int64_t rows = 0; // the rows an INSTEAD OF trigger ran for
        // The statement whose trigger ran this one, and the name of this one's row trigger in SQLite.
        Firing *outer = nullptr;
        std::string rowTrigger = "korvane_rows";
        // A single-row INSERT ... VALUES leaves its table readable to its BEFORE row triggers.
        bool singleRow = false, beforeRow = false;
        // Whether SQL naming the table is refused while this statement's row triggers run: a view
        // changed by INSTEAD OF triggers is not mutating.
        bool mutates(const std::string &sql) const
        {
            return busy && !(singleRow && beforeRow) && !(!triggers.empty() && triggers.front().insteadOf) &&
                   standin::namesTable(sql, target.table);
        }
        // A compound trigger's declarations through the statement, by OWNER.NAME.
        std::map<std::string, std::shared_ptr<plsql::CompoundState>> compound;
    };

    // A DML statement with the triggers of its table: the statement ones around it, the row ones from
    // a temporary SQLite trigger for each row it changes.
    // How this session names a schema's database.
    std::string catalogOf(const std::string &owner) const
    {
        return owner.empty() || owner == m_schema ? std::string("main") : standin::quotedIdentifier(owner);
    }

    // The CREATE text SQLite keeps for a view; false when the name is no view.
    bool viewCreateText(const std::string &owner, const std::string &name, std::string *text)
    {
        const std::optional<std::string> kept =
            m_viewTexts.find(m_db, owner.empty() ? std::string("main") : aliasOf(owner), name);
        if (kept)
            *text = *kept;
        return kept.has_value();
    }

    // ROWID read from a view over one table is its table's.
    std::string withViewRowids(const std::string &query, const std::pair<std::string, std::string> &source)
    {
        const std::string owner = source.first.empty() ? m_schema : source.first;
        std::string text;
        if (!viewCreateText(owner, source.second, &text))
            return query;
        std::vector<std::string> columns;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               ("PRAGMA " + catalogOf(owner) + ".table_info(" +
                                standin::quotedIdentifier(source.second) + ")")
                                   .c_str(),
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                columns.push_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        return standin::queryWithViewRowids(query, source.second, text, columns, owner, catalogOf(owner));
    }

    // An Oracle statement of the same kind on the view's table, for its triggers and locks.
    // A change through a view WITH CHECK OPTION: each row it inserts or updates must still be one of
    // the view's, else the statement fails whole with ORA-01402.
    int64_t runCheckedViewChange(standin::DmlTarget::Kind kind, const standin::ViewChange &change,
                                 const std::vector<Value> &binds, OraError &err, Value *returned)
    {
        const std::string condition = standin::conditionOnNewRow(
            change.checkCondition, tableColumnNames(change.tableOwner, change.table));
        const std::string trigger = "korvane_check_option_" + std::to_string(m_dmlDepth);
        const std::string sql =
            std::string("CREATE TEMP TRIGGER ") + trigger +
            (kind == standin::DmlTarget::Insert ? " AFTER INSERT" : " AFTER UPDATE") + " ON " +
            catalogOf(change.tableOwner) + "." + standin::quotedIdentifier(change.table) +
            " FOR EACH ROW WHEN NOT COALESCE((" + condition + "), 0) BEGIN SELECT RAISE(ABORT, " +
            standin::stringLiteral(oraError(1402).text) + "); END";
        std::string text;
        execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + trigger);
        if (!execSimple(m_db, sql, &text)) {
            err = oraError(600, {text});
            return -1;
        }
        const int64_t rows = runDml(tableChangeText(kind, change), change.sql, binds, err, returned);
        execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + trigger);
        return rows;
    }

    static std::string tableChangeText(standin::DmlTarget::Kind kind, const standin::ViewChange &change)
    {
        const std::string table =
            standin::quotedIdentifier(change.tableOwner) + "." + standin::quotedIdentifier(change.table);
        if (kind == standin::DmlTarget::Insert)
            return "INSERT INTO " + table + " VALUES (NULL)";
        if (kind == standin::DmlTarget::Delete)
            return "DELETE FROM " + table;
        std::string sets;
        for (const std::string &c : change.setColumns)
            sets += (sets.empty() ? "" : ", ") + standin::quotedIdentifier(c) + " = NULL";
        return "UPDATE " + table + " SET " + sets;
    }

    int64_t runDml(const std::string &oracleSql, const std::string &sqliteSql,
                   const std::vector<Value> &binds, OraError &err, Value *returned = nullptr)
    {
        // DML run by a trigger fires the triggers of its own table in turn, as deep as the server's
        // recursive SQL goes.
        struct Level
        {
            int &depth;
            ~Level() { --depth; }
        } level{++m_dmlDepth};
        if (m_dmlDepth > kMaxRecursiveSql) {
            err = {36, "ORA-00036: maximum number of recursive SQL levels (" +
                           std::to_string(kMaxRecursiveSql) + ") exceeded"};
            return -1;
        }
        if (err = identityRefusal(oracleSql); err.code)
            return -1;
        Firing firing;
        firing.outer = m_firing;
        firing.rowTrigger = m_dmlDepth > 1 ? "korvane_rows_" + std::to_string(m_dmlDepth) : "korvane_rows";
        std::tie(firing.target, firing.singleRow) = m_lastDmlTarget.get({oracleSql, m_schema}, [&] {
            return std::pair{standin::dmlTarget(oracleSql, m_schema), standin::singleRowInsert(oracleSql)};
        });
        // Another session's share lock holds the change back until that session's transaction ends.
        if (firing.target.kind != standin::DmlTarget::None &&
            !standin::waitForShareLocks(m_sid, firing.target.owner, firing.target.table,
                                        [this] { return m_interrupted.load(); })) {
            err = oraError(1013);
            return -1;
        }
        if (firing.target.kind != standin::DmlTarget::None) {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            firing.triggers = firingTriggersLocked(firing.target);
        }
        if (firing.triggers.empty() && firing.target.kind != standin::DmlTarget::None) {
            // A view without INSTEAD OF triggers changes the rows of its table, or refuses.
            std::string viewText;
            if (viewCreateText(firing.target.owner, firing.target.table, &viewText)) {
                char restriction = 0;
                {
                    std::lock_guard<std::mutex> lock(g_sysMutex);
                    const auto restrictions = standin::viewRestrictions(g_sys);
                    if (auto it = restrictions.find({firing.target.owner, firing.target.table});
                        it != restrictions.end())
                        restriction = it->second.type;
                }
                const standin::ViewChange change = standin::viewChangeAsTableChange(
                    sqliteSql, viewText, firing.target.owner, catalogOf(firing.target.owner), restriction,
                    [this](const std::string &owner, const std::string &table, standin::JoinedTable *out) {
                        const std::string text = storedCreateText(owner, "table", table);
                        if (text.empty())
                            return false;
                        out->columns = tableColumnNames(owner, table);
                        out->keys = standin::uniqueKeys(text);
                        return true;
                    });
                if (change.error) {
                    err = change.error == 904 ? oraError(904, {"\"" + firing.target.table + "\""})
                                              : oraError(change.error);
                    return -1;
                }
                if (!change.sql.empty() && !change.checkCondition.empty())
                    return runCheckedViewChange(firing.target.kind, change, binds, err, returned);
                if (!change.sql.empty())
                    return runDml(tableChangeText(firing.target.kind, change), change.sql, binds, err,
                                  returned);
            }
        }
        if (firing.triggers.empty())
            return runChange(sqliteSql, binds, err, returned);
        firing.columns = tableColumnNames(firing.target.owner, firing.target.table);
        plsql::TriggerRow statementRow = eventRow(firing.target);
        if (!fireTriggers(firing, true, false, statementRow, err))
            return -1;
        if (firing.triggers.front().insteadOf)
            return runInsteadOf(firing, sqliteSql, binds, err);
        const bool rowTriggers = std::any_of(firing.triggers.begin(), firing.triggers.end(),
                                             [](const standin::TableTrigger &t) { return t.rowLevel; });
        if (rowTriggers && !installRowTrigger(firing, err))
            return -1;
        m_firing = &firing;
        const int64_t rows = runChange(sqliteSql, binds, err, returned);
        m_firing = firing.outer;
        if (rowTriggers)
            execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
        if (rows < 0 || !fireTriggers(firing, false, false, statementRow, err))
            return -1;
        return rows;
    }

    // A change of a view with INSTEAD OF triggers: each row it would change runs them instead, with
    // :NEW and :OLD as the view's columns; the rows counted are those.
    int64_t runInsteadOf(Firing &firing, const std::string &sqliteSql, const std::vector<Value> &binds,
                         OraError &err)
    {
        if (!m_viewRowFunction) {
            sqlite3_create_function(m_db, "korvane_view_row", -1, SQLITE_UTF8, this, fireViewRow, nullptr,
                                    nullptr);
            m_viewRowFunction = true;
        }
        const standin::DmlTarget &t = firing.target;
        std::string args = std::to_string(firing.columns.size());
        for (const char *side : {"NEW", "OLD"}) {
            const bool present = std::string(side) == "NEW" ? t.kind != standin::DmlTarget::Delete
                                                            : t.kind != standin::DmlTarget::Insert;
            for (const std::string &c : firing.columns)
                args += present ? std::string(", ") + side + ".\"" + c + "\"" : std::string(", NULL");
        }
        const char *event = t.kind == standin::DmlTarget::Insert   ? "INSERT"
                            : t.kind == standin::DmlTarget::Update ? "UPDATE"
                                                                   : "DELETE";
        const std::string sql = "CREATE TEMP TRIGGER " + firing.rowTrigger + " INSTEAD OF " + event + " ON " +
                                (t.owner == m_schema ? "main" : "\"" + t.owner + "\"") + "." +
                                standin::quotedIdentifier(t.table) + " BEGIN SELECT korvane_view_row(" +
                                args + "); END";
        std::string text;
        execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
        if (!execSimple(m_db, sql, &text)) {
            err = oraError(600, {text});
            return -1;
        }
        firing.rows = 0;
        m_firing = &firing;
        const int64_t changed = runChange(sqliteSql, binds, err);
        m_firing = firing.outer;
        execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
        return changed < 0 ? -1 : firing.rows;
    }

    // korvane_view_row(column count, new values..., old values...): a view's INSTEAD OF triggers for
    // one row.
    static void fireViewRow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
    {
        Session &self = *static_cast<Session *>(sqlite3_user_data(ctx));
        Firing *firing = self.m_firing;
        if (!firing || firing->busy || argc < 1)
            return;
        const size_t count = static_cast<size_t>(sqlite3_value_int64(argv[0]));
        plsql::TriggerRow row = eventRow(firing->target);
        for (size_t i = 0; i < firing->columns.size() && i < count; ++i) {
            const int at = static_cast<int>(i) + 1;
            row.newRow[firing->columns[i]] = at < argc ? plsqlValue(valueOf(argv[at])) : plsql::Value{};
            row.oldRow[firing->columns[i]] =
                at + static_cast<int>(count) < argc ? plsqlValue(valueOf(argv[at + count])) : plsql::Value{};
        }
        firing->busy = true;
        OraError err;
        const bool ok = self.fireTriggers(*firing, false, true, row, err);
        firing->busy = false;
        ++firing->rows;
        if (!ok)
            sqlite3_result_error(ctx, err.text.c_str(), -1);
    }

    static plsql::TriggerRow eventRow(const standin::DmlTarget &target)
    {
        plsql::TriggerRow row;
        row.inserting = target.kind == standin::DmlTarget::Insert;
        row.updating = target.kind == standin::DmlTarget::Update;
        row.deleting = target.kind == standin::DmlTarget::Delete;
        return row;
    }

    static std::string timingPoint(const standin::TableTrigger &t, bool before, bool rowLevel)
    {
        if (t.insteadOf)
            return rowLevel ? "INSTEAD OF EACH ROW" : before ? "BEFORE STATEMENT" : "AFTER STATEMENT";
        return std::string(before ? "BEFORE" : "AFTER") + (rowLevel ? " EACH ROW" : " STATEMENT");
    }

    // The BEFORE or AFTER triggers of one level, in order; false with err at the first that fails.
    bool fireTriggers(Firing &firing, bool before, bool rowLevel, plsql::TriggerRow &row, OraError &err)
    {
        standin::PlsqlSessionHost host = plsqlHost();
        for (const standin::TableTrigger &t : firing.triggers) {
            if (!t.compound && (t.before != before || t.rowLevel != rowLevel))
                continue;
            const plsql::StoredUnit unit = host.storedUnit(t.owner, t.name, "TRIGGER");
            if (!unit.valid || !unit.unit) {
                err = {4098, "ORA-04098: trigger '" + t.owner + "." + t.name +
                                 "' is invalid and failed re-validation"};
                return false;
            }
            row.newName = t.newName;
            row.oldName = t.oldName;
            row.rowLevel = rowLevel;
            row.before = before;
            const plsql::Failure f =
                t.compound ? plsql::runTriggerPoint(host, m_plsql, t.owner, t.name, unit.unit, t.when,
                                                    timingPoint(t, before, rowLevel), row,
                                                    firing.compound[t.owner + "." + t.name])
                           : plsql::runTrigger(host, m_plsql, t.owner, t.name, *unit.unit, t.when, row);
            if (f) {
                err = {f.code, f.text};
                return false;
            }
        }
        return true;
    }

    bool installRowTrigger(const Firing &firing, OraError &err)
    {
        if (!m_rowTriggerFunction) {
            sqlite3_create_function(m_db, "korvane_row_trigger", -1, SQLITE_UTF8, this, fireRowTriggers,
                                    nullptr, nullptr);
            m_rowTriggerFunction = true;
        }
        const standin::DmlTarget &t = firing.target;
        std::string args = t.kind == standin::DmlTarget::Delete ? "NULL" : "NEW.rowid";
        if (t.kind != standin::DmlTarget::Insert)
            for (const std::string &c : firing.columns)
                args += ", OLD.\"" + c + "\"";
        const char *when = t.kind == standin::DmlTarget::Insert   ? "AFTER INSERT"
                           : t.kind == standin::DmlTarget::Update ? "AFTER UPDATE"
                                                                  : "BEFORE DELETE";
        const std::string sql = "CREATE TEMP TRIGGER " + firing.rowTrigger + " " + when + " ON " +
                                (t.owner == m_schema ? "main" : "\"" + t.owner + "\"") + "." +
                                standin::quotedIdentifier(t.table) + " BEGIN SELECT korvane_row_trigger(" +
                                args + "); END";
        std::string text;
        execSimple(m_db, "DROP TRIGGER IF EXISTS temp." + firing.rowTrigger);
        if (!execSimple(m_db, sql, &text)) {
            err = oraError(600, {text});
            return false;
        }
        return true;
    }

    // korvane_row_trigger(new rowid, old values...): the row triggers of one row; :NEW assigned before
    // the row was written is written to it.
    static void fireRowTriggers(sqlite3_context *ctx, int argc, sqlite3_value **argv)
    {
        Session &self = *static_cast<Session *>(sqlite3_user_data(ctx));
        Firing *firing = self.m_firing;
        if (!firing || firing->busy)
            return; // the trigger's own write of :NEW
        const std::string table =
            (firing->target.owner == self.m_schema ? std::string("main")
                                                   : "\"" + firing->target.owner + "\"") +
            ".\"" + firing->target.table + "\"";
        plsql::TriggerRow row = eventRow(firing->target);
        for (size_t i = 0; i < firing->columns.size(); ++i) {
            row.oldRow[firing->columns[i]] =
                static_cast<int>(i) + 1 < argc ? plsqlValue(valueOf(argv[i + 1])) : plsql::Value{};
            row.newRow[firing->columns[i]] = {};
        }
        const int64_t rowid = sqlite3_value_int64(argv[0]);
        if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(self.m_db, ("SELECT * FROM " + table + " WHERE rowid = ?").c_str(), -1, &st,
                               nullptr);
            sqlite3_bind_int64(st, 1, rowid);
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    row.newRow[upper(sqlite3_column_name(st, i))] = plsqlValue(columnValue(st, i));
            sqlite3_finalize(st);
        }
        firing->busy = true;
        firing->beforeRow = true;
        OraError err;
        bool ok = self.fireTriggers(*firing, true, true, row, err);
        firing->beforeRow = false;
        if (ok && row.changed && firing->target.kind != standin::DmlTarget::Delete) {
            std::string set;
            std::vector<Value> values;
            for (const std::string &c : firing->columns) {
                set += (set.empty() ? "\"" : ", \"") + c + "\" = ?";
                values.push_back(sqlValue(row.newRow[c]));
            }
            values.push_back(Value::integer(rowid));
            ok = self.runChange("UPDATE " + table + " SET " + set + " WHERE rowid = ?", values, err) >= 0;
        }
        ok = ok && self.fireTriggers(*firing, false, true, row, err);
        firing->busy = false;
        if (!ok)
            sqlite3_result_error(ctx, err.text.c_str(), -1);
    }

    static Value valueOf(sqlite3_value *v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Value::integer(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return Value::real(sqlite3_value_double(v));
        case SQLITE_NULL:
            return {};
        default:
            return Value::text(reinterpret_cast<const char *>(sqlite3_value_text(v)));
        }
    }

    plsql::Failure plsqlTransaction(const std::string &statement)
    {
        OraError err;
        if (statement == "COMMIT" || statement == "ROLLBACK") {
            if (statement == "COMMIT" && !commit(err))
                return {err.code, err.text};
            if (statement == "ROLLBACK" && inTransaction())
                m_transaction.rollback(m_db);
            m_blockBegun = m_blockMarked = false;
            return {};
        }
        const bool to = statement.rfind("ROLLBACK TO ", 0) == 0;
        const std::string name = "\"" + statement.substr(to ? 12 : 10) + "\"";
        if (!to) {
            markBlockChange();
            execSimple(m_db, "SAVEPOINT " + name);
            return {};
        }
        if (!execSimple(m_db, "ROLLBACK TO " + name))
            return {1086, "ORA-01086: savepoint '" + statement.substr(12) +
                              "' never established in this session or is invalid"};
        return {};
    }

    std::vector<std::string> tableColumnNames(const std::string &owner, const std::string &table)
    {
        std::vector<std::string> names;
        OraError err;
        if (owner != m_schema && (!existingSchemas().count(owner) || !attachSchemas({owner}, err)))
            return names;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?1, ?2)", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, owner == m_schema ? "main" : owner.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                names.push_back(upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        }
        sqlite3_finalize(st);
        return names;
    }

    // A query of one DBMS_DEBUG function from DUAL: its value as a one-row cursor.
    void answerDebugQuery(const std::string &block, const std::string &column, standin::Writer &out)
    {
        standin::PlsqlSessionHost host = plsqlHost();
        const plsql::BlockOutcome result = plsql::runBlock(host, m_plsql, block, {plsql::Value{}});
        OraError err{result.error.code, result.error.text};
        std::vector<Column> cols;
        const Value value = result.outBinds.empty() ? Value{} : sqlValue(result.outBinds[0].second);
        if (!err.code)
            openCursor("SELECT ?1 AS \"" + column + "\"", {value}, cols, err);
        if (err.code) {
            fail(out, err);
            return;
        }
        out.u8(0).u64(0).u32(static_cast<uint32_t>(cols.size()));
        for (const Column &c : cols)
            out.column(c);
        out.u32(0);
    }

    // An anonymous block; false for the client's DBMS_OUTPUT.GET_LINE block, which the statement path
    // answers itself.
    bool runPlsqlBlock(const std::string &sql, const std::vector<Value> &binds,
                       const std::vector<size_t> &bindRooms, bool autoCommit, standin::Writer &out)
    {
        if (standin::rewriteStatement(sql, {m_schema, {}}).kind == standin::Rewritten::GetLine)
            return false;
        std::vector<plsql::Value> values;
        for (const Value &v : binds)
            values.push_back(plsqlValue(v));
        m_blockBegun = m_blockMarked = false;
        standin::PlsqlSessionHost host = plsqlHost();
        const plsql::BlockOutcome result = plsql::runBlock(host, m_plsql, sql, values, bindRooms);
        forgetEmbeddedStatements();
        OraError err{result.error.code, result.error.text};
        if (err.code && m_blockMarked)
            execSimple(m_db, "ROLLBACK TO korvane_block");
        if (m_blockMarked)
            execSimple(m_db, "RELEASE korvane_block");
        if (err.code && m_blockBegun && inTransaction())
            m_transaction.rollback(m_db);
        m_blockBegun = m_blockMarked = false;
        if (!err.code && autoCommit)
            commit(err);
        if (err.code) {
            fail(out, err);
            return true;
        }
        out.u8(0).u64(0).u32(0).u32(static_cast<uint32_t>(result.outBinds.size()));
        for (const auto &[position, v] : result.outBinds)
            out.u32(position).value(sqlValue(v).kind == Value::Null ? Value{}
                                                                    : Value::text(plsql::asText(v)));
        return true;
    }

    // The recycle bin's statements (RecycleBin.h): false for any other statement.
    // The monitor's views are filled before a statement reads them; ALTER SYSTEM is answered here.
    bool answerMonitorStatement(const std::string &sql, standin::Writer &out)
    {
        const standin::AlterSystem alter = standin::parseAlterSystem(sql);
        if (alter.kind == standin::AlterSystem::None) {
            if (!standin::namesMonitorView(sql))
                return false;
            bool granted = false;
            {
                std::lock_guard<std::mutex> lock(g_sysMutex);
                granted =
                    standin::hasDictionaryRights(g_sys, m_user, standin::versionOfBanner(g_options.banner));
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
        if (err.code)
            fail(out, err);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }

    static std::vector<standin::SessionRow> liveSessions()
    {
        std::vector<standin::SessionRow> rows;
        std::lock_guard<std::mutex> lock(g_sessionsMutex);
        for (const auto &[sid, session] : g_sessions)
            if (!session->isKilled())
                rows.push_back(session->monitorRow());
        return rows;
    }

    OraError killSession(uint64_t sid, uint64_t serial)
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

    // DROP TABLE of a table other tables' foreign keys name: refused (ORA-02449) unless CASCADE
    // CONSTRAINTS, which takes those keys off their tables first; then the drop runs as any other.
    // The tables of other schemas whose keys a statement takes away, made again without them (the
    // session may not be allowed to alter them itself: the server does it on the statement's behalf).
    // The statement's own change is committed first, as DDL commits.
    OraError commitAndRebuildOtherSchemasTables(std::vector<standin::TableAlteration> &alterations)
    {
        OraError err;
        if (!commit(err))
            return err;
        for (standin::TableAlteration &alteration : alterations) {
            if (!attachNamedSchema(alteration.schema, 942, err))
                return err;
            m_authorizeAll = true;
            err = rebuildTable(aliasOf(alteration.schema), alteration.schema, alteration.table, alteration);
            m_authorizeAll = false;
            if (err.code)
                return err;
        }
        return {};
    }

    bool answerReferencedTableDrop(const std::string &sql, standin::Writer &out)
    {
        standin::DroppedTable drop;
        if (!m_db || !standin::droppedTable(sql, m_schema, &drop))
            return false;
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
                standin::TableAlteration alteration =
                    standin::withoutForeignKeysTo(table.sql, schema, drop.schema, drop.table);
                alteration.schema = schema;
                alteration.table = table.name;
                if (alteration.rebuild)
                    referencing.push_back(std::move(alteration));
            }
        }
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

    // RENAME of a view of the session's schema: made again under the new name, its comments and
    // triggers moved with it, as the server renames a view.
    bool answerViewRename(const std::string &sql, standin::Writer &out)
    {
        std::string owner, from, to;
        const size_t first = sql.find_first_not_of(" \t\r\n");
        if (!m_db || first == std::string::npos || upper(sql.substr(first, 6)) != "RENAME" ||
            !standin::renamedTable(sql, m_schema, &owner, &from, &to) || !standin::isView(m_db, "main", from))
            return false;
        OraError err;
        if (!commit(err)) {
            fail(out, err);
            return true;
        }
        {
            const ForeignKeysOff keysOff(m_db, true);
            std::lock_guard<std::mutex> lock(g_sysMutex);
            err = standin::renameView(m_db, "main", g_sys, m_schema, from, to, mapSqliteError);
            if (!err.code && !standin::renameTableSettings(g_sys, m_schema, from, to))
                err = oraError(600, {sqlite3_errmsg(g_sys)});
            if (!err.code)
                standin::moveTableTriggers(g_sys, m_schema, from, to, nullptr);
            ++g_tableSettingsGeneration;
        }
        if (err.code)
            fail(out, err);
        else
            out.u8(0).u64(0).u32(0).u32(0);
        return true;
    }

    bool answerBinStatement(const std::string &sql, standin::Writer &out)
    {
        const int version = standin::versionOfBanner(g_options.banner);
        const standin::BinStatement bin = standin::parseBinStatement(sql, version);
        if (bin.errorCode) {
            fail(out, oraError(bin.errorCode));
            return true;
        }
        if (bin.kind == standin::BinStatement::None)
            return false;
        if (bin.kind == standin::BinStatement::DropTable) {
            // A materialized view's container goes only with its view, which refuses the drop.
            std::lock_guard<std::mutex> lock(g_sysMutex);
            if (standin::isMaterializedView(g_sys, bin.owner.empty() ? m_schema : bin.owner, bin.name))
                return false;
        }
        // DDL: the open transaction ends first.
        OraError err;
        if (!commit(err)) {
            fail(out, err);
            return true;
        }
        standin::CatalogStatementResult result;
        {
            const ForeignKeysOff keysOff(m_db, true);
            std::lock_guard<std::mutex> lock(g_sysMutex);
            const std::set<std::string> schemas = existingSchemasLocked();
            standin::runBinStatement(
                m_db, g_sys, bin, m_user, m_schema, standin::hasDictionaryRights(g_sys, m_user, version),
                serverTime(),
                [&](const std::string &owner, standin::CatalogStatementResult *r) -> std::string {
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
    OraError alterTable(const std::string &sql, const std::string &schema, const std::string &table)
    {
        if (OraError err; !attachNamedSchema(schema, 942, err))
            return err;
        const std::string stored = storedCreateText(schema, "table", table);
        if (stored.empty())
            return oraError(942);
        if (standin::IdentityModification change; standin::readIdentityModification(sql, &change))
            return alterIdentityColumn(schema, table, stored, change);
        standin::TableAlteration alteration;
        std::string organization;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            organization = standin::tableOrganization(g_sys, schema, table);
        }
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
            const bool external = column.rfind("EXTERNAL.", 0) == 0;
            const bool indexOrganized = column == "MAPPING" || column == "OVERFLOW" ||
                                        column.rfind("IOT.", 0) == 0 || column.rfind("OVERFLOW.", 0) == 0;
            if (organization == "EXTERNAL" && !external && column != "DEGREE")
                return oraError(30657);
            if ((external && organization != "EXTERNAL") || (indexOrganized && organization != "INDEX"))
                return oraError(922);
        }
        if (alteration.rebuild) {
            m_authorizeAll = true;
            const OraError e = rebuildTable(aliasOf(schema), schema, table, alteration);
            m_authorizeAll = false;
            if (e.code)
                return e;
        }
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!standin::recordTableSettings(g_sys, schema, table, alteration.settings, false))
            return oraError(600, {sqlite3_errmsg(g_sys)});
        ++g_tableSettingsGeneration;
        return {};
    }

    // MODIFY of an identity column: its record and sequence change; a change of ON NULL or DROP IDENTITY
    // writes the column's stored text again.
    OraError alterIdentityColumn(const std::string &schema, const std::string &table,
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
            if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
                highest = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        standin::IdentityColumnText text;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            if (const OraError e =
                    standin::modifyIdentityColumn(g_sys, schema, table, change, highest, &text);
                e.code)
                return e;
        }
        if (!text.from.empty()) {
            std::string rewritten = stored;
            const size_t at = rewritten.find(text.from);
            if (at == std::string::npos)
                return oraError(600, {"identity column text"});
            rewritten.replace(at, text.from.size(), text.to);
            standin::TableAlteration alteration;
            alteration.rebuild = true;
            alteration.items = standin::definedItems(rewritten);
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
    OraError checkConstraintNamesFree(const std::string &schema, const std::string &createSql)
    {
        const std::vector<std::string> wanted = standin::constraintNames(createSql);
        standin::SchemaCatalog catalog;
        if (wanted.empty() || !safeSchemaName(schema) || access(schemaPath(schema).c_str(), F_OK) != 0 ||
            !standin::readSchemaCatalog(schemaPath(schema), schema, &catalog))
            return {};
        for (const standin::SchemaCatalog::Object &table : catalog.tables)
            for (const std::string &name : standin::constraintNames(table.sql))
                if (std::find(wanted.begin(), wanted.end(), name) != wanted.end())
                    return oraError(2264);
        return {};
    }

    // A constraint's new name is not one of another table of its schema.
    OraError checkConstraintNameFree(const std::string &schema, const std::string &table,
                                     const std::string &name)
    {
        standin::SchemaCatalog catalog;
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
    OraError checkAlteredRows(const std::string &schema, const std::string &table, const std::string &stored,
                              const standin::TableAlteration &alteration)
    {
        const std::string qualified =
            standin::quotedIdentifier(aliasOf(schema)) + "." + standin::quotedIdentifier(table);
        for (const standin::RowRequirement &requirement : standin::rowRequirements(stored, alteration)) {
            sqlite3_stmt *st = nullptr;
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
    OraError checkAddedForeignKeys(const std::string &sql, const std::string &schema,
                                   const std::string &table, const std::string &own)
    {
        const auto quoted = [](const std::string &name) { return standin::quotedIdentifier(name); };
        for (standin::ForeignKeyClause &key : standin::addedForeignKeys(sql)) {
            const std::string owner = key.refOwner.empty() ? schema : key.refOwner;
            const bool self = owner == schema && key.refTable == table;
            if (const OraError e = checkReferencesPrivilege(schema, owner, key.refTable, key.refColumns);
                e.code)
                return e;
            if (OraError err; !self && !attachNamedSchema(owner, 942, err))
                return err;
            const std::string referenced = self ? own : storedCreateText(owner, "table", key.refTable);
            if (referenced.empty())
                return oraError(942);
            if (const OraError e = standin::checkForeignKeyTarget(&key, referenced); e.code)
                return e;
            if (!key.validated)
                continue;
            const auto alias = [&](const std::string &s) { return quoted(aliasOf(s)); };
            std::string present, matches;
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
            if (found)
                return oraError(2298, {schema + "." + (key.name.empty() ? std::string("SYS_C") : key.name)});
        }
        return {};
    }

    // --- Foreign keys to other schemas ------------------------------------------------------------
    // The keys as the dictionary lists them now, read once per change of any schema.
    std::vector<standin::CrossSchemaKey> crossSchemaKeys()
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
    void holdCrossSchemaKeys()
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
                               "SELECT name FROM temp.sqlite_master WHERE type = 'trigger' AND name GLOB ?1",
                               -1, &st, nullptr) == SQLITE_OK) {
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

    OraError checkReferencesPrivilege(const std::string &owner, const std::string &refOwner,
                                      const std::string &refTable, const std::vector<std::string> &refColumns)
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        const int refused = standin::referencesRefusal(g_sys, owner, refOwner, refTable, refColumns);
        return refused ? oraError(refused) : OraError{};
    }

    // The keys a CREATE TABLE makes to other schemas' tables: the privilege, a table there is and a
    // primary or unique key of it on the columns named.
    OraError checkCrossSchemaKeys(const standin::Rewritten &r)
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
    OraError checkTruncatedParent(const std::string &sql)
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
    bool answerReferencesRevoke(const std::string &sql, standin::Writer &out)
    {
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

    // The keys are not checked while the server changes tables itself: a table rebuilt is dropped with
    // its rows and made again under its name, which SQLite would take as deleting the parents of
    // the rows that name it. SQLite changes the setting only outside a transaction, as DDL runs.
    struct ForeignKeysOff
    {
        sqlite3 *db;
        bool off;
        ForeignKeysOff(sqlite3 *database, bool turnOff) : db(database), off(turnOff)
        {
            if (off)
                execSimple(db, "PRAGMA foreign_keys = OFF");
        }
        ~ForeignKeysOff()
        {
            if (off)
                execSimple(db, "PRAGMA foreign_keys = ON");
        }
        ForeignKeysOff(const ForeignKeysOff &) = delete;
        ForeignKeysOff &operator=(const ForeignKeysOff &) = delete;
    };

    OraError rebuildTable(const std::string &alias, const std::string &schema, const std::string &table,
                          const standin::TableAlteration &alteration)
    {
        const ForeignKeysOff keysOff(m_db, true);
        const auto quoted = [](const std::string &name) { return standin::quotedIdentifier(name); };
        const std::string prefix = quoted(alias) + ".";
        const std::string scratch = "KORVANE$REBUILD";
        std::string items;
        for (const std::string &item : alteration.items)
            items += (items.empty() ? "" : ", ") + item;
        standin::RewriteContext ctx{m_schema, existingSchemas()};
        const standin::Rewritten create = standin::rewriteStatement(
            "CREATE TABLE " + quoted(schema) + "." + quoted(scratch) + " (" + items + ")", ctx);
        if (create.kind == standin::Rewritten::Error)
            return {create.errorCode, create.errorText};
        if (!create.crossSchemaKeys.empty())
            ++g_crossKeysMade;
        // The indexes go with the old table and come back unless they name a dropped column.
        std::vector<std::pair<std::string, std::string>> indexes;
        sqlite3_stmt *st = nullptr;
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
        for (const auto &[now, before] : alteration.kept) {
            newColumns += (newColumns.empty() ? "" : ", ") + quoted(now);
            oldColumns += (oldColumns.empty() ? "" : ", ") + quoted(before);
        }
        std::vector<std::string> steps = {create.sql};
        if (!newColumns.empty())
            steps.push_back("INSERT INTO " + prefix + quoted(scratch) + " (" + newColumns + ") SELECT " +
                            oldColumns + " FROM " + prefix + quoted(table));
        steps.push_back("DROP TABLE " + prefix + quoted(table));
        // Views over the table are read again at their next use, not at the rename.
        steps.push_back("PRAGMA legacy_alter_table = ON");
        steps.push_back("ALTER TABLE " + prefix + quoted(scratch) + " RENAME TO " + quoted(table));
        steps.push_back("PRAGMA legacy_alter_table = OFF");
        for (const auto &[name, text] : indexes) {
            bool named = false;
            for (const standin::Token &token : standin::tokenize(text))
                for (const std::string &column : alteration.dropped)
                    named = named ||
                            ((token.kind == standin::Token::Word || token.kind == standin::Token::Quoted) &&
                             standin::identifierName(token) == column);
            const size_t on = upper(text).find(" ON ");
            if (named || on == std::string::npos)
                continue;
            const std::string head =
                upper(text).rfind("CREATE UNIQUE", 0) == 0 ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
            steps.push_back(head + prefix + quoted(name) + text.substr(on));
        }
        execSimple(m_db, "SAVEPOINT table_rebuild");
        for (const std::string &step : steps) {
            const int rc = sqlite3_exec(m_db, step.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                const OraError failed = mapSqliteError(m_db, rc);
                execSimple(m_db, "PRAGMA legacy_alter_table = OFF");
                execSimple(m_db, "ROLLBACK TO table_rebuild");
                execSimple(m_db, "RELEASE table_rebuild");
                return failed;
            }
        }
        execSimple(m_db, "RELEASE table_rebuild");
        standin::addColumnLimits(m_db);
        return {};
    }

    // A statement of the server's own, run as the session's DDL or DML runs (DDL ends what is open).
    OraError runOwnStatement(const std::string &sql)
    {
        standin::RewriteContext ctx{m_schema, existingSchemas()};
        const standin::Rewritten r =
            standin::rewriteStatement(standin::rewriteObjectReferences(m_schema, sql), ctx);
        if (r.kind == standin::Rewritten::Error)
            return {r.errorCode, r.errorText};
        OraError err;
        if (!attachSchemas(r.attach, err) || (r.ddl && !commit(err)))
            return err;
        if (!r.ddl && !inTransaction())
            m_transaction.begin(m_db);
        m_authorizeAll = r.ddl;
        const ForeignKeysOff keysOff(m_db, r.ddl);
        const int64_t rows = runChange(r.sql, {}, err);
        m_authorizeAll = false;
        if (rows < 0)
            return err;
        if (r.ddl)
            standin::addColumnLimits(m_db);
        return {};
    }

    // The value of a date expression, as the session's SYSDATE writes dates.
    OraError evaluateDate(const std::string &expression, std::string *value)
    {
        standin::RewriteContext ctx{m_schema, existingSchemas()};
        const standin::Rewritten r = standin::rewriteStatement("SELECT " + expression + " FROM DUAL", ctx);
        if (r.kind == standin::Rewritten::Error)
            return {r.errorCode, r.errorText};
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, r.sql.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK)
            return mapSqliteError(m_db, rc);
        rc = sqlite3_step(st);
        const unsigned char *text = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
        *value = text ? reinterpret_cast<const char *>(text) : "";
        sqlite3_finalize(st);
        // A date the server could not read is no date.
        return value->size() >= 10 && (*value)[4] == '-' ? OraError{} : oraError(932, {"DATE", "NUMBER"});
    }

    // A materialized view's container: built from the query (empty until a refresh when deferred),
    // changed or dropped with the view, which is then recorded.
    OraError runMaterializedView(const standin::MaterializedViewStatement &mview)
    {
        const std::string container = "\"" + mview.owner + "\"." + standin::quotedIdentifier(mview.name);
        // The first refresh is at START WITH, else at the first NEXT (left open when the stand-in
        // cannot reckon it, as for date arithmetic).
        std::string startDate;
        if (!mview.startWith.empty()) {
            if (const OraError e = evaluateDate(mview.startWith, &startDate); e.code)
                return e;
        } else if (!mview.next.empty() && evaluateDate(mview.next, &startDate).code) {
            startDate.clear();
        }
        if (mview.kind == standin::MaterializedViewStatement::Create && !mview.prebuilt) {
            if (const OraError e = runOwnStatement("CREATE TABLE " + container + " AS " + mview.query);
                e.code)
                return e;
            if (mview.deferred)
                if (const OraError e = runOwnStatement("DELETE FROM " + container); e.code)
                    return e;
        } else if (mview.kind == standin::MaterializedViewStatement::Drop && !mview.prebuilt) {
            if (const OraError e = runOwnStatement("DROP TABLE " + container); e.code)
                return e;
        }
        OraError err;
        if (!commit(err))
            return err;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        const bool recorded =
            mview.kind == standin::MaterializedViewStatement::Drop
                ? standin::forgetMaterializedView(g_sys, mview.owner, mview.name) &&
                      (mview.prebuilt ||
                       standin::recordTableSettings(g_sys, mview.owner, mview.name, {}, true))
                : standin::recordMaterializedView(g_sys, mview, startDate, serverTime()) &&
                      standin::recordTableSettings(g_sys, mview.owner, mview.name, mview.settings,
                                                   mview.kind == standin::MaterializedViewStatement::Create &&
                                                       !mview.prebuilt);
        ++g_tableSettingsGeneration;
        return recorded ? OraError{} : oraError(600, {sqlite3_errmsg(g_sys)});
    }

    // A complete refresh: the container's rows are the query's again.
    OraError refillMaterializedView(const std::string &owner, const std::string &name)
    {
        std::string query;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            query = standin::materializedViewQuery(g_sys, owner, name);
        }
        const std::string container = "\"" + owner + "\"." + standin::quotedIdentifier(name);
        if (const OraError e = runOwnStatement("DELETE FROM " + container); e.code)
            return e;
        if (const OraError e = runOwnStatement("INSERT INTO " + container + " " + query); e.code)
            return e;
        std::lock_guard<std::mutex> lock(g_sysMutex);
        return standin::markMaterializedViewRefreshed(g_sys, owner, name, serverTime())
                   ? OraError{}
                   : oraError(600, {sqlite3_errmsg(g_sys)});
    }

    // The session's PLAN_TABLE (ExplainPlan.h): deleting, explaining into it and reading the plan back.
    void answerPlanStatement(const standin::PlanStatement &plan, standin::Writer &out)
    {
        OraError err;
        std::vector<Column> cols;
        int64_t rows = 0;
        bool ok = execSimple(m_db, standin::kPlanTableDDL);
        if (!ok) {
            fail(out, oraError(942));
            return;
        }
        // TEMP rows outside any transaction of the session's own: nothing is left open.
        if (plan.kind == standin::PlanStatement::DeletePlan) {
            rows = runChange(standin::deletePlanSql(plan), {}, err);
            ok = rows >= 0;
        } else if (plan.kind == standin::PlanStatement::PlanQuery) {
            // The headings are the client's quoted aliases, their letters kept.
            const std::string sql = standin::planQuerySql(plan);
            ok = openCursor(sql, {}, cols, err, sql);
        } else {
            ok = explainInto(plan, err);
        }
        if (!ok) {
            fail(out, err);
            return;
        }
        out.u8(0).u64(static_cast<uint64_t>(rows)).u32(static_cast<uint32_t>(cols.size()));
        for (const Column &c : cols)
            out.column(c);
        out.u32(0);
    }

    // The explained statement must be one the server would run: its errors are the statement's own.
    bool explainInto(const standin::PlanStatement &plan, OraError &err)
    {
        standin::RewriteContext ctx{m_schema, existingSchemas()};
        const standin::Rewritten inner = standin::rewriteStatement(plan.inner, ctx);
        if (inner.kind == standin::Rewritten::Error) {
            err = {inner.errorCode, inner.errorText};
            return false;
        }
        if (inner.kind != standin::Rewritten::Sql || inner.ddl) {
            err = oraError(900);
            return false;
        }
        if (!attachSchemas(inner.attach, err))
            return false;
        sqlite3_stmt *st = nullptr;
        const std::string eqp = "EXPLAIN QUERY PLAN " + inner.sql;
        int rc = sqlite3_prepare_v2(m_db, eqp.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            err = mapSqliteError(m_db, rc);
            return false;
        }
        std::vector<standin::QueryPlanStep> steps;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            steps.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                             reinterpret_cast<const char *>(sqlite3_column_text(st, 3))});
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            err = mapSqliteError(m_db, rc);
            return false;
        }
        for (const standin::PlanRow &row :
             standin::planRowsOf(plan.inner, steps,
                                 [&](const std::string &name) { return planObjectName(name, plan.inner); }))
            if (runChange(standin::insertPlanRowSql(plan, row), {}, err) < 0)
                return false;
        return true;
    }

    // The table or view of the current schema whose name is the given one in any case; empty for none.
    std::string tableNamed(const std::string &name)
    {
        sqlite3_stmt *st = nullptr;
        std::string found;
        if (sqlite3_prepare_v2(m_db,
                               "SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view') AND "
                               "upper(name) = upper(?1)",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                found = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return found;
    }

    // The index SQLite made for the n-th key of a table carries the key's name in the dictionary, as an
    // Oracle key's index does; empty when the dictionary cannot tell.
    std::string keyIndexName(const std::string &autoindex)
    {
        sqlite3_stmt *st = nullptr;
        std::string table;
        if (sqlite3_prepare_v2(m_db,
                               "SELECT tbl_name FROM main.sqlite_master WHERE type = 'index' AND name = ?1",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, autoindex.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                table = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        const size_t cut = autoindex.rfind('_');
        const int number = cut == std::string::npos ? 0 : std::atoi(autoindex.c_str() + cut + 1);
        OraError err;
        if (table.empty() || number < 1 || !refreshIndexDictionary("", err))
            return {};
        std::lock_guard<std::mutex> lock(g_sysMutex);
        std::string name;
        if (sqlite3_prepare_v2(
                g_sys,
                "SELECT CONSTRAINT_NAME FROM DBA_CONSTRAINTS WHERE OWNER = ?1 AND TABLE_NAME = ?2 "
                "AND CONSTRAINT_TYPE IN ('P', 'U') ORDER BY rowid LIMIT 1 OFFSET ?3",
                -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, m_schema.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, number - 1);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                name = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return name;
    }

    // What an Oracle plan names where SQLite's names its own index or a table's alias: the key's index
    // and the table. Anything else stays as it is.
    std::string planObjectName(const std::string &name, const std::string &statement)
    {
        if (name.rfind("sqlite_autoindex_", 0) == 0)
            return keyIndexName(name);
        if (const std::string table = tableNamed(name); !table.empty())
            return table;
        // An alias: the name before it (AS between or not) is its table's.
        const std::vector<standin::Token> tokens = standin::tokenize(statement);
        const std::vector<size_t> solid = standin::solid(tokens);
        for (size_t i = 1; i < solid.size(); ++i) {
            const standin::Token &t = tokens[solid[i]];
            if (t.kind != standin::Token::Word || upper(t.text) != upper(name))
                continue;
            size_t before = i - 1;
            if (upper(tokens[solid[before]].text) == "AS" && before > 0)
                --before;
            const standin::Token &table = tokens[solid[before]];
            if (table.kind == standin::Token::Word || table.kind == standin::Token::Quoted)
                if (const std::string found = tableNamed(standin::identifierName(table)); !found.empty())
                    return found;
        }
        return name;
    }

    // ROWID comes from a table or a view over one table; a view that joins has no key-preserved table
    // (ORA-01445), one that aggregates or removes duplicates no rows of a table (ORA-01446).
    bool rowidReadable(const std::vector<std::pair<std::string, std::string>> &sources, OraError &err)
    {
        for (const auto &[schema, name] : sources) {
            const std::string catalog =
                schema.empty() || schema == m_schema ? std::string("main") : "\"" + schema + "\"";
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(
                    m_db,
                    ("SELECT sql FROM " + catalog + ".sqlite_master WHERE type = 'view' AND name = ?")
                        .c_str(),
                    -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                continue;
            }
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            std::string text;
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            if (text.empty())
                continue;
            const standin::ViewShape shape = standin::viewShapeOfCreateText(text);
            if (shape == standin::ViewShape::Join) {
                err = oraError(1445);
                return false;
            }
            if (shape == standin::ViewShape::Aggregate) {
                err = oraError(1446);
                return false;
            }
        }
        return true;
    }

    static standin::AccountHooks accountHooks() { return {passwordDigest, schemaPath}; }

    // The CREATE text a schema database keeps for a table, an index or a view, or the DDL of a view
    // ("view_ddl"); empty when there is none.
    static std::string storedCreateText(const std::string &schema, const std::string &kind,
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
    static std::optional<std::vector<std::string>> columnsOfTableOrView(const std::string &schema,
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
    static std::string tableOrViewKind(const std::string &schema, const std::string &name)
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
    bool refuseTakenName(const std::string &sql, standin::Writer &out)
    {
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
    bool refreshIndexDictionary(const std::string &sql, OraError &err)
    {
        // The ALL_ views show the session what its grants let it see (fnSeesTable, fnSeesUnit).
        refreshObjectAccess();
        return refreshDictionary(standin::refreshIndexDictionary, standin::namesDbaIndexView(sql), err);
    }

    // The object views read the schemas, types and stored units as they are now.
    bool refreshObjectDictionary(OraError &err)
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
        if (!standin::listStoredTriggers(g_sys, standin::versionOfBanner(g_options.banner), &text)) {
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

    using DictionaryRefresh =
        std::function<bool(sqlite3 *, const std::vector<standin::SchemaCatalog> &, int, std::string *)>;
    bool refreshDictionary(const DictionaryRefresh &refresh, bool needsRights, OraError &err)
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

    // written: the statement as the client wrote it (its quoted aliases keep their letters).
    bool openCursor(const std::string &sql, const std::vector<Value> &binds, std::vector<Column> &cols,
                    OraError &err, const std::string &written = {})
    {
        sqlite3_stmt *st = nullptr;
        int rc = prepareChecked(sql, &st);
        if (rc != SQLITE_OK) {
            err = mapSqliteError(m_db, rc);
            return false;
        }
        bindValues(st, binds);
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            err = mapSqliteError(m_db, rc);
            sqlite3_finalize(st);
            return false;
        }
        int n = sqlite3_column_count(st);
        const std::vector<standin::Token> tokens = standin::tokenize(written);
        std::map<std::string, std::vector<std::string>> declared;
        for (int i = 0; i < n; ++i) {
            Value first = rc == SQLITE_ROW ? columnValue(st, i) : Value{};
            cols.push_back(describeColumn(describedName(m_db, st, i, tokens, declared),
                                          sqlite3_column_decltype(st, i),
                                          rc == SQLITE_ROW ? &first : nullptr));
            standin::describeTypedColumn(m_schema, sqlite3_column_decltype(st, i),
                                         rc == SQLITE_ROW ? &first : nullptr, cols.back());
        }
        m_cursor = st;
        m_cursorRow = rc == SQLITE_ROW;
        m_cursorLobs.clear();
        m_cursorLobValues.startCursor();
        for (int i = 0; i < n; ++i)
            if (cols[static_cast<size_t>(i)].type == SQLT_CLOB ||
                cols[static_cast<size_t>(i)].type == SQLT_BLOB)
                m_cursorLobs.emplace(i, cols[static_cast<size_t>(i)].type == SQLT_CLOB);
        return true;
    }

    void fetch(standin::Reader &in, standin::Writer &out)
    {
        uint32_t want = in.u32();
        if (!m_cursor) {
            fail(out, oraError(1002));
            return;
        }
        m_interrupted = false;
        m_fetchWant = want;
        // The rows go straight behind the answer's head, whose count and end flag are set once known.
        const size_t head = out.size();
        out.u8(0).u32(0).u8(0);
        uint32_t count = m_ahead.takeInto(out, want);
        std::optional<OraError> err;
        if (count < want && m_ahead.error())
            err = m_ahead.error();
        else if (count < want)
            err = stepRows(out, want, count, nullptr);
        if (err) {
            finishCursor();
            out.truncate(head);
            fail(out, *err);
            return;
        }
        bool done = !m_cursorRow && m_ahead.available() == 0;
        out.setU32(head + 1, count).setU8(head + 5, done ? 1 : 0);
        if (done)
            finishCursor();
    }

    // Writes the cursor's rows after the last in rows until count reaches want or the rows end, noting
    // each row's end in ahead when given. Answers the error of a failed step; the rows before it stay.
    std::optional<OraError> stepRows(standin::Writer &rows, uint32_t want, uint32_t &count,
                                     standin::FetchAhead *ahead)
    {
        int n = sqlite3_column_count(m_cursor);
        const bool anyLob = !m_cursorLobs.empty();
        while (count < want && m_cursorRow) {
            for (int i = 0; i < n; ++i) {
                // What a function left empty is NULL; an empty LOB stays a LOB.
                sqlite3_value *v = sqlite3_column_value(m_cursor, i);
                const int type = sqlite3_value_type(v);
                const auto lob = anyLob ? m_cursorLobs.find(i) : m_cursorLobs.end();
                if (type == SQLITE_TEXT && lob == m_cursorLobs.end()) {
                    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
                    const size_t bytes = static_cast<size_t>(sqlite3_value_bytes(v));
                    if (bytes == 0)
                        rows.value(Value{});
                    else
                        rows.bytesValue(Value::Text, p, bytes);
                } else if (lob != m_cursorLobs.end() && (type == SQLITE_TEXT || type == SQLITE_BLOB) &&
                           static_cast<size_t>(sqlite3_value_bytes(v)) > standin::FetchedLobs::kInlineBytes)
                    rows.value(Value::lobRef(keepLobValue(i, lob->second)));
                else
                    writeColumnValue(rows, v, type);
            }
            ++count;
            if (ahead)
                ahead->endRow();
            int rc = sqlite3_step(m_cursor);
            if (rc == SQLITE_DONE)
                m_cursorRow = false;
            else if (rc != SQLITE_ROW)
                return mapSqliteError(m_db, rc);
        }
        return std::nullopt;
    }

    // While the client works on the rows it got, steps the open cursor for its next fetch, a few rows at
    // a time, until a request arrives or that fetch's rows (at most a megabyte) wait: the fetch then
    // takes them all, and nothing is left to move to the front of the buffer.
    void readAhead()
    {
        constexpr uint32_t kStep = 64;
        constexpr size_t kMostBytes = 1u << 20;
        while (m_cursor && m_cursorRow && !m_ahead.error() && m_ahead.available() < uint64_t{m_fetchWant} &&
               m_ahead.bytes() < kMostBytes && !requestWaiting()) {
            uint32_t count = 0;
            if (std::optional<OraError> err = stepRows(m_ahead.rows(), kStep, count, &m_ahead))
                m_ahead.fail(*err);
        }
    }

    uint64_t keepLobValue(int column, bool clob)
    {
        const bool text = sqlite3_column_type(m_cursor, column) == SQLITE_TEXT;
        const char *p = text ? reinterpret_cast<const char *>(sqlite3_column_text(m_cursor, column))
                             : static_cast<const char *>(sqlite3_column_blob(m_cursor, column));
        return m_cursorLobValues.keep(clob, p ? p : "",
                                      static_cast<size_t>(sqlite3_column_bytes(m_cursor, column)));
    }

    bool requestWaiting() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return m_requests.holdsBytes() || ::poll(&p, 1, 0) != 0;
    }

    void readFile(standin::Reader &in, standin::Writer &out)
    {
        std::string dir = upper(in.str());
        std::string name = in.str();
        uint8_t wantData = in.u8();
        std::string path;
        {
            std::lock_guard<std::mutex> lock(g_sysMutex);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(g_sys, "SELECT PATH FROM DIRECTORIES WHERE NAME = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, dir.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                path = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        if (path.empty()) {
            fail(out, oraError(22285, {"FILEEXISTS"}));
            return;
        }
        // A file name never leaves its directory object.
        bool safe = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
        std::string data;
        bool exists = false;
        if (safe) {
            FILE *f = fopen((path + "/" + name).c_str(), "rb");
            if (f) {
                exists = true;
                if (wantData) {
                    char buf[65536];
                    size_t r;
                    while ((r = fread(buf, 1, sizeof buf, f)) > 0)
                        data.append(buf, r);
                }
                fclose(f);
            }
        }
        out.u8(0).u8(exists ? 1 : 0).str(data);
    }

    void breakSession(standin::Reader &in, standin::Writer &out)
    {
        uint64_t sid = in.u64();
        std::lock_guard<std::mutex> lock(g_sessionsMutex);
        auto it = g_sessions.find(sid);
        if (it != g_sessions.end())
            it->second->interrupt();
        out.u8(0);
    }

private:
    int m_fd;
    standin::FrameReader m_requests;
    std::mutex m_dbMutex;
    sqlite3 *m_db = nullptr;
    standin::TransactionStatements m_transaction;
    std::string m_user, m_schema;
    std::set<std::string> m_attached;
    uint64_t m_sid = 0;
    std::atomic<bool> m_interrupted{false};
    sqlite3_stmt *m_cursor = nullptr;
    std::string m_cursorText; // the statement of the last execute, whose cursor a fetch reads
    bool m_dropped = false;   // the statement's fault ends the session unanswered
    standin::Writer m_answer; // reused by request after request, up to a few megabytes
    standin::FetchAhead m_ahead;
    uint32_t m_fetchWant = 256; // rows the last fetch asked for
    bool m_cursorRow = false;
    std::map<int, bool> m_cursorLobs; // the cursor's LOB columns: true for a CLOB
    // The large LOB values of its cursors, which rows carry as references.
    standin::FetchedLobs m_cursorLobValues;
    plsql::OutputBuffer m_output;
    standin::MatchRules m_matching;    // kept across schema switches
    standin::SessionFormats m_formats; // the same
    plsql::SessionState m_plsql;       // package state of this session
    // While a block runs: it began the transaction, and it set its savepoint.
    bool m_blockBegun = false, m_blockMarked = false;
    std::set<std::string> m_sqlFunctions; // stored functions installed on the connection
    Firing *m_firing = nullptr;           // the DML statement whose row triggers are firing
    int m_dmlDepth = 0;                   // DML statements in progress, those triggers run included
    static constexpr int kMaxRecursiveSql = 50;
    std::unordered_map<std::string, EmbeddedStatement> m_embedded; // during one statement of the client
    bool m_rowTriggerFunction = false;
    bool m_viewRowFunction = false;
    bool m_firingEvent = false; // a system event's triggers run: their own statements raise none
    std::set<std::pair<std::string, std::string>> m_externalTables; // (owner, table)
    uint64_t m_externalGeneration = 0;
    // The DML texts recognised, kept for their next runs with new binds.
    struct KeptRecognition
    {
        std::string schema;
        sqlite3 *db = nullptr;
        uint64_t generation = 0;
        int64_t dictionaryChanges = 0;
        standin::Rewritten rewritten;
    };
    standin::KeptByText<KeptRecognition> m_kept;
    standin::KeptAnswers<std::vector<std::string>> m_keptNames; // stored units, temporary tables
    standin::KeptAnswers<std::vector<standin::TableTrigger>> m_keptTriggers;
    standin::KeptViewTexts m_viewTexts;
    using TextInSchema = std::pair<std::string, std::string>; // statement, schema
    standin::LastAnswer<TextInSchema, standin::DdlEvent> m_lastDdlEvent;
    standin::LastAnswer<TextInSchema, std::pair<standin::DmlTarget, bool>> m_lastDmlTarget; // single row
    // The last text given to installStoredFunctions (with schema and dictionary stamp) and its rewrite.
    std::pair<std::tuple<std::string, std::string, int64_t>, std::string> m_lastInstalled;
    struct ChangeKey
    {
        std::string sql, schema;
        uint64_t generation = 0, externalGeneration = 0;
        uint64_t accessLoads = 0;
        bool authorizeAll = false, checked = false;
        bool operator==(const ChangeKey &) const = default;
    };
    struct FinalizeStatement
    {
        void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
    };
    using PreparedChange = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    struct KeptChange
    {
        ChangeKey key;
        PreparedChange statement;
    };
    standin::KeptByText<KeptChange> m_changes;
    bool m_authorizeAll = false;
    // The temporary triggers that hold foreign keys to other schemas in this connection, as made.
    std::vector<std::string> m_crossTriggers;
    // The client's statement as SQLite runs it, while it runs; its prepare checks object privileges.
    std::string m_clientSql;
    bool m_checkingAccess = false;
    std::pair<std::string, std::string> m_changedObject;         // the table the statement prepared changes
    std::set<std::pair<std::string, std::string>> m_readThrough; // (database, view or trigger) read through
    standin::ObjectAccess m_access;
    int64_t m_accessStamp = -2;
    uint64_t m_accessLoads = 0; // moves on with every load, so kept statements are prepared again
    // Set while a temporary table's definition is made or dropped through the plain statement.
    bool m_temporaryTablePass = false;
    uint64_t m_executeCount = 0;
    uint64_t m_serial = 0;
    std::string m_machine;
    std::atomic<int> m_command{0};
    std::atomic<int64_t> m_callMark{0}; // when the last call began (while active) or ended, in ms
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_killed{false};
};

void fnExecuteCount(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int64(
        ctx, static_cast<sqlite3_int64>(static_cast<Session *>(sqlite3_user_data(ctx))->executeCount()));
}

void fnUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *s = static_cast<Session *>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, s->user().c_str(), -1, SQLITE_TRANSIENT);
}

void fnUserenv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Session *>(sqlite3_user_data(ctx));
    std::string what = upper(reinterpret_cast<const char *>(
        sqlite3_value_text(argv[0]) ? sqlite3_value_text(argv[0])
                                    : reinterpret_cast<const unsigned char *>("")));
    if (what == "SID" || what == "SESSIONID")
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(s->sid()));
    else if (what == "LANGUAGE")
        sqlite3_result_text(ctx, "AMERICAN_AMERICA.AL32UTF8", -1, SQLITE_STATIC);
    else
        sqlite3_result_error(ctx, oraError(2003).text.c_str(), -1);
}

bool openSys(std::string &err)
{
    if (sqlite3_open_v2(schemaPath("SYS").c_str(), &g_sys, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        err = sqlite3_errmsg(g_sys);
        return false;
    }
    sqlite3_busy_timeout(g_sys, 3000);
    // The server's own reads of the ALL_ views see every row.
    const auto seesAll = [](sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int(ctx, 1); };
    sqlite3_create_function(g_sys, "korvane_sees_table", 2, SQLITE_UTF8, nullptr, seesAll, nullptr, nullptr);
    sqlite3_create_function(g_sys, "korvane_sees_unit", 3, SQLITE_UTF8, nullptr, seesAll, nullptr, nullptr);
    // A commit outlives a killed server without a flush to disk: only a power cut could take back the
    // last ones. Flushing each commit made the server's start (its dictionary) and every test slow.
    execSimple(g_sys, "PRAGMA synchronous=NORMAL");
    execSimple(g_sys, "PRAGMA journal_mode=WAL");
    return execSimple(
               g_sys,
               standin::usersTableStatement() +
                   ";"
                   "CREATE TABLE IF NOT EXISTS DIRECTORIES (NAME TEXT PRIMARY KEY, PATH TEXT NOT NULL);"
                   "CREATE VIEW IF NOT EXISTS ALL_USERS AS SELECT USERNAME, USER_ID, CREATED FROM USERS;",
               &err) &&
           standin::createDictionaryCatalog(g_sys, &err) &&
           standin::createUpdatableColumnsDictionary(g_sys, &err) &&
           standin::createIdentityStore(g_sys, &err) &&
           standin::createIndexDictionary(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createObjectDictionary(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createUnitErrorStore(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createTableDictionary(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createSchemaObjectCatalog(g_sys, &err) &&
           standin::createCollectionTypeStore(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createJavaCatalog(g_sys, &err) && standin::createTemporaryTableCatalog(g_sys, &err) &&
           standin::createXmlSchemaCatalog(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createDimensionStore(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createSeededViews(g_sys, &err) && standin::createTableSettingsStore(g_sys, &err) &&
           standin::createMaterializedViewLogStore(g_sys, &err) &&
           standin::createMaterializedViewStore(g_sys, &err) && standin::createTriggerStore(g_sys, &err) &&
           standin::createAccountCatalog(g_sys, standin::versionOfBanner(g_options.banner), &err) &&
           standin::createObjectGrants(g_sys, &err);
}

// NAME:PASSWORD[:expired,sysdba,dba,anytable]
bool addUser(const std::string &argument, std::string &err)
{
    size_t c1 = argument.find(':');
    if (c1 == std::string::npos) {
        err = "--user needs NAME:PASSWORD";
        return false;
    }
    size_t c2 = argument.find(':', c1 + 1);
    std::string name = upper(argument.substr(0, c1));
    std::string password = argument.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    std::string flags = c2 == std::string::npos ? "" : argument.substr(c2 + 1);
    if (!safeSchemaName(name)) {
        err = "bad user name " + name;
        return false;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        g_sys,
        "INSERT OR REPLACE INTO USERS (USERNAME, PASSWORD, EXPIRED, FLAGS, USER_ID, CREATED) VALUES "
        "(?, ?, ?, ?, (SELECT COALESCE(MAX(USER_ID), 100) + 1 FROM USERS), datetime('now'))",
        -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, passwordDigest(name, password).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, flags.find("expired") != std::string::npos ? 1 : 0);
    sqlite3_bind_text(st, 4, flags.c_str(), -1, SQLITE_TRANSIENT);
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!ok)
        err = sqlite3_errmsg(g_sys);
    return ok && standin::grantUserPrivileges(g_sys, name, flags, &err) &&
           standin::grantStartingRoles(g_sys, name, flags, &err);
}

// SCHEMA=file.sql: runs the file in the schema's database when that database is new.
bool seedSchema(const std::string &argument, std::string &err)
{
    size_t eq = argument.find('=');
    std::string name = upper(argument.substr(0, eq));
    if (eq == std::string::npos || !safeSchemaName(name)) {
        err = "--seed needs SCHEMA=FILE";
        return false;
    }
    if (access(schemaPath(name).c_str(), F_OK) == 0)
        return true;
    FILE *f = fopen(argument.substr(eq + 1).c_str(), "rb");
    if (!f) {
        err = "cannot read " + argument.substr(eq + 1);
        return false;
    }
    std::string sql;
    char buf[4096];
    size_t r;
    while ((r = fread(buf, 1, sizeof buf, f)) > 0)
        sql.append(buf, r);
    fclose(f);
    sqlite3 *db = nullptr;
    sqlite3_open(schemaPath(name).c_str(), &db);
    bool ok = execSimple(db, sql, &err);
    sqlite3_close(db);
    return ok;
}

// SCHEMA=statements: Oracle statements, each ended by a line holding "/", run as the schema's user
// through the session path; the first failure stops the start, naming its line.
bool seedStatements(const std::string &argument, std::string &err)
{
    const size_t eq = argument.find('=');
    const std::string name = upper(argument.substr(0, eq));
    std::ifstream file(eq == std::string::npos ? std::string() : argument.substr(eq + 1));
    if (eq == std::string::npos || !safeSchemaName(name) || !file) {
        err = "--seed-statements needs SCHEMA=FILE";
        return false;
    }
    Session session(-1);
    std::string line, statement;
    int number = 0, first = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos && statement.empty())
            continue;
        if (line.find_first_not_of(" \t\r") != std::string::npos &&
            line.substr(line.find_first_not_of(" \t\r"), 1) == "/" &&
            line.find_last_not_of(" \t\r") == line.find_first_not_of(" \t\r")) {
            OraError e;
            if (!session.runAs(name, statement, e)) {
                err = argument.substr(eq + 1) + ":" + std::to_string(first) + ": " + e.text;
                return false;
            }
            statement.clear();
            continue;
        }
        if (statement.empty())
            first = number;
        statement += line + "\n";
    }
    if (statement.find_first_not_of(" \t\r\n") != std::string::npos) {
        err = argument.substr(eq + 1) + ":" + std::to_string(first) + ": a statement without its \"/\" line";
        return false;
    }
    return true;
}

// The types declared by CREATE TYPE are kept with their sources; the catalog reads them again at the
// start, oldest first.
void restoreStoredTypes()
{
    sqlite3 *scratch = nullptr;
    sqlite3_open(":memory:", &scratch);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(g_sys,
                           "SELECT OWNER, SOURCE FROM STORED_UNITS WHERE TYPE = 'TYPE' ORDER BY CREATED", -1,
                           &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            int code = 0;
            std::string text;
            standin::runTypeStatement(scratch, reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                      "CREATE OR REPLACE " + std::string(reinterpret_cast<const char *>(
                                                                 sqlite3_column_text(st, 1))),
                                      code, text);
        }
    sqlite3_finalize(st);
    sqlite3_close(scratch);
}

int usage()
{
    fprintf(
        stderr,
        "usage: korvane-standin-server --data DIR [--port N] [--host ADDR] [--banner TEXT]\n"
        "                              [--user NAME:PASSWORD[:expired,sysdba,dba,anytable]]... [--seed SCHEMA=FILE.sql]...\n"
        "                              [--seed-statements SCHEMA=FILE]...\n"
        "                              [--directory NAME=PATH]... [--warn-on TEXT] [--fail-logon NUMBER[:TEXT]]\n"
        "                              [--dictionary FILE.sql]... [--fail-statement N:CODE] [--drop-after-fetches N[:TEXT]]\n"
        "                              [--refuse-connect N] [--delay-statement MS[:TEXT]] [--fault-control]\n"
        "                              [--round-trip-delay MS]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> directories;
    standin::FaultSwitches faults;
    standin::StatementDelay delay;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--data")
            g_options.dataDir = next();
        else if (a == "--port")
            g_options.port = atoi(next().c_str());
        else if (a == "--host")
            g_options.host = next();
        else if (a == "--banner") {
            g_options.banner = next();
            plsql::setServerRelease(standin::versionOfBanner(g_options.banner));
        } else if (a == "--user")
            g_options.users.push_back(next());
        else if (a == "--seed")
            g_options.seeds.push_back(next());
        else if (a == "--seed-statements")
            g_options.seedStatements.push_back(next());
        else if (a == "--warn-on")
            g_options.warnOn = next();
        else if (a == "--dictionary") {
            std::ifstream file(next());
            if (!file)
                return usage();
            g_options.dictionarySeed += std::string(std::istreambuf_iterator<char>(file), {}) + "\n";
        } else if (a == "--directory")
            directories.push_back(next());
        else if (a == "--fail-logon") {
            // NUMBER[:TEXT]; the text may be empty, as some servers and tunnels leave it.
            const std::string value = next();
            const size_t colon = value.find(':');
            g_options.failLogon = atoi(value.substr(0, colon).c_str());
            g_options.failLogonText = colon == std::string::npos ? std::string() : value.substr(colon + 1);
            if (g_options.failLogon <= 0)
                return usage();
        } else if (a == "--round-trip-delay") {
            const std::string value = next();
            char *end = nullptr;
            const long ms = strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || ms < 0 || ms > 60000)
                return usage();
            g_options.roundTripDelayMs = static_cast<int>(ms);
        } else if (a == "--fault-control") {
            g_options.faultControl = true;
        } else if (standin::isFaultFlag(a)) {
            std::string err;
            if (!standin::parseFaultFlag(a, next(), &faults, &delay, &err)) {
                fprintf(stderr, "standin: %s\n", err.c_str());
                return usage();
            }
        } else
            return usage();
    }
    if (g_options.dataDir.empty())
        return usage();
    standin::setFaults(faults, delay);
    std::string err;
    if (!openSys(err)) {
        fprintf(stderr, "standin: %s\n", err.c_str());
        return 1;
    }
    for (const std::string &u : g_options.users)
        if (!addUser(u, err)) {
            fprintf(stderr, "standin: %s\n", err.c_str());
            return 1;
        }
    restoreStoredTypes();
    // Statements seed only a schema that is new when the server starts.
    std::vector<std::string> newSchemaStatements;
    for (const std::string &s : g_options.seedStatements)
        if (access(schemaPath(upper(s.substr(0, s.find('=')))).c_str(), F_OK) != 0)
            newSchemaStatements.push_back(s);
    for (const std::string &s : g_options.seeds)
        if (!seedSchema(s, err)) {
            fprintf(stderr, "standin: %s\n", err.c_str());
            return 1;
        }
    for (const std::string &s : newSchemaStatements)
        if (!seedStatements(s, err)) {
            fprintf(stderr, "standin: %s\n", err.c_str());
            return 1;
        }
    for (const std::string &d : directories) {
        size_t eq = d.find('=');
        if (eq == std::string::npos)
            return usage();
        execSimple(g_sys, "INSERT OR REPLACE INTO DIRECTORIES VALUES (" +
                              quoteLiteral(upper(d.substr(0, eq))) + ", " + quoteLiteral(d.substr(eq + 1)) +
                              ")");
    }

    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(g_options.port));
    if (inet_pton(AF_INET, g_options.host.c_str(), &addr.sin_addr) != 1 ||
        bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(listener, 64) != 0) {
        fprintf(stderr, "standin: cannot listen on %s:%d: %s\n", g_options.host.c_str(), g_options.port,
                strerror(errno));
        return 1;
    }
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    printf("LISTENING %d\n", ntohs(addr.sin_port));
    fflush(stdout);

    for (;;) {
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        int nodelay = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof nodelay);
        std::thread([fd]() {
            Session session(fd);
            session.serve();
        }).detach();
    }
    return 0;
}

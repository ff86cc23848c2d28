// A session's connection: its requests, login, the schema's SQLite connection with the SQL functions the
// Oracle statements rely on, calls, breaks and kills.

#include "standins/server/Session.h"
#include "standins/server/ColumnLimits.h"
#include "standins/server/Faults.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/JsonFunctions.h"
#include "standins/server/TemporaryLobs.h"
#include "standins/server/TemporaryTables.h"
#include "standins/server/TypeCatalog.h"
#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"

#include <sqlite3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <netinet/in.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace standin::server {
namespace {

// --- SQL functions the Oracle statements rely on ---------------------------------------------------

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, which it needs here because the string returned
    // by serverTime() is gone at the end of this statement.
    sqlite3_result_text(ctx, serverTime().c_str(), -1, SQLITE_TRANSIENT);
}

// Builds the server's local time with its offset from UTC and returns it as stored text, in the
// same form fnToDateTime gives its zoned timestamps.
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
    // The remainder keeps the part below a second, in microseconds, and the factor turns it into
    // nanoseconds: 1700000000123456 gives 123456, then 123456000.
    f.nanos = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000 *
        1000);
    f.hasZone = true;
    // tm_gmtoff counts seconds east of UTC and the field holds minutes, so 19800 becomes 330. West
    // of UTC both are negative.
    f.zoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
    std::string s = standin::storedDateTime(f, true, true);
    sqlite3_result_text(ctx, s.c_str(), -1, SQLITE_TRANSIENT);
}

// Passes the chosen argument on as it is, so a number stays a number and a blob a blob.
void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// DECODE(expr, search1, result1, ..., [default])
void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Walks the search/result pairs and stops at the first match. With four arguments (expr,
    // search, result, default) i = 1 is tried, and i = 3 fails 4 < 4, which leaves the last
    // argument as the default.
    for (int i = 1; i + 1 < argc; i += 2) {
        // DECODE takes NULL as equal to NULL, unlike the = operator, so this case is settled apart
        // from the comparison below. A single NULL matches nothing.
        bool bothNull =
            sqlite3_value_type(argv[0]) == SQLITE_NULL && sqlite3_value_type(argv[i]) == SQLITE_NULL;
        bool equal = false;
        if (!bothNull && sqlite3_value_type(argv[0]) != SQLITE_NULL &&
            sqlite3_value_type(argv[i]) != SQLITE_NULL) {
            // sqlite3_value_numeric_type reads text that looks like a number as one, so the text
            // '1.0' matches the number 1. If either side is no number, both are compared as text,
            // byte for byte.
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
    // The parity of the count tells whether a default was given: four arguments end in one, while
    // five are the expression and two pairs, and no match then gives NULL.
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
    // One function serves three SQL names, told apart by the user data openSchema() registers:
    // none is 0 for TO_DATE, 1 is TO_TIMESTAMP and 2 is TO_TIMESTAMP_TZ.
    const int kind = sqlite3_user_data(ctx) ? *static_cast<const int *>(sqlite3_user_data(ctx)) : 0;
    const bool timestamp = kind != 0;
    std::string text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    std::string fmt = argc > 1    ? reinterpret_cast<const char *>(sqlite3_value_text(argv[1]))
                      : kind == 2 ? "YYYY-MM-DD HH24:MI:SS.FF TZR"
                      : timestamp ? "YYYY-MM-DD HH24:MI:SS.FF"
                                  : "YYYY-MM-DD HH24:MI:SS";
    standin::DateTimeFields f;
    int code = standin::parseWithFormatError(text, fmt, f);
    // Text that does not fit the format is still taken when it is already in the stored form, as
    // when a stored date is passed through TO_DATE again. If both readings fail, the error of the
    // first is the one raised.
    if (code && standin::parseStoredDateTime(text, f))
        code = 0;
    if (code) {
        sqlite3_result_error(ctx, oraError(code).text.c_str(), -1);
        return;
    }
    // The kind decides what is kept: TO_DATE asks for no timestamp form, and a zone is written
    // only for TO_TIMESTAMP_TZ, and then only if the text held one.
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
    // Just the presence of the user data counts here: TO_DSINTERVAL is registered with a pointer,
    // TO_YMINTERVAL with none.
    const bool daySecond = sqlite3_user_data(ctx) != nullptr;
    std::string text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // Both patterns are static because building a regex is costly and this function may run once
    // per row. They check the shape and the number of digits; the ranges are checked afterwards.
    static const std::regex ds(R"(^[+-]?\d{1,9} \d{1,2}:\d{1,2}:\d{1,2}(\.\d{1,9})?$)");
    static const std::regex ym(R"(^[+-]?\d{1,9}-(\d{1,2})$)");
    std::smatch m;
    bool valid = std::regex_match(text, m, daySecond ? ds : ym);
    // Months run from 0 to 11, so '1-11' passes and '1-12' is refused with its own error. The
    // group matched one or two digits, so stoi can neither fail nor overflow.
    if (valid && !daySecond && std::stoi(m[1].str()) > 11) {
        sqlite3_result_error(ctx, oraError(1843).text.c_str(), -1);
        return;
    }
    // The pattern lets '1 24:00:00' through, since it counts digits only; the hour is refused
    // here. Scanning starts after the space, so the sign and the days play no part.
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

// Turns each pair of hex digits into one byte: '4A6F' gives the two bytes 0x4A and 0x6F.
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
    // The length is passed explicitly because the bytes may include zeros, which would end a C
    // string early.
    sqlite3_result_blob(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// The session arrives as the function's user data and its counter is read at the call, so V$MYSTAT
// shows the present count and not the one from when the view was made.
void fnExecuteCount(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int64(
        ctx, static_cast<sqlite3_int64>(static_cast<Session *>(sqlite3_user_data(ctx))->executeCount()));
}

// Gives the user who logged in. Opening another schema changes m_schema, which fnSchema returns,
// but leaves this name alone.
void fnUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *s = static_cast<Session *>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, s->user().c_str(), -1, SQLITE_TRANSIENT);
}

void fnUserenv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Session *>(sqlite3_user_data(ctx));
    // A NULL argument is read as an empty name, which matches no parameter and so ends in the
    // error below.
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

} // namespace

// Leaving the list of sessions comes first: breaks reach a session through that list, so after
// unregister() no other thread can find this one while its connection and socket are closed.
Session::~Session()
{
    unregister();
    closeDb();
    ::close(m_fd);
}

// Answers one request at a time, on the session's own thread, until the client goes or a case ends
// the connection. Cleaning up is left to the destructor, so a bare return is enough to drop the
// client.
void Session::serve()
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
                // The fault is looked up by the text of the last execute, since a fetch request is
                // for that statement's cursor. A failing fetch closes the cursor before it
                // answers, so no later fetch reads on from it.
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
            // A break names its target by session number and uses a connection for this one
            // request, which ends once the answer is sent.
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
        // The call ends before the artificial delay and the send, so neither counts as time the
        // session was active.
        endCall();
        // The latency of a network between client and server, on every answer.
        if (g_options.roundTripDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(g_options.roundTripDelayMs));
        if (!standin::sendFrame(m_fd, out.bytes()) || !keep)
            break;
        // Above 4 MiB (4 << 20 is 4194304 bytes) the buffer is given up, so one huge answer does
        // not hold its memory for the rest of the session. `out` refers to m_answer, so this
        // replaces the member itself.
        if (out.bytes().capacity() > (4u << 20))
            out = standin::Writer{};
        // Reading ahead starts only when the answer has been sent, so the client does not wait for
        // rows it has not asked for yet.
        if (op == standin::Op::Fetch || op == standin::Op::Exec || op == standin::Op::ExecArray)
            readAhead();
    }
}

// Runs on the thread of another session. The mutex keeps closeDb() from closing the connection
// between the test and sqlite3_interrupt, which must not be given a closed one.
void Session::interrupt()
{
    std::lock_guard<std::mutex> lock(m_dbMutex);
    m_interrupted = true;
    if (m_db)
        sqlite3_interrupt(m_db);
}

// What the dictionary's ALL_ views show the session, from the grants read before its statement.
std::string Session::textOf(sqlite3_value *value)
{
    // SQL NULL comes back as empty text, so callers cannot tell the two apart.
    const unsigned char *text = sqlite3_value_text(value);
    return text ? reinterpret_cast<const char *>(text) : "";
}

void Session::fnSchema(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_text(ctx, static_cast<Session *>(sqlite3_user_data(ctx))->m_schema.c_str(), -1,
                        SQLITE_TRANSIENT);
}

// A table is hidden only when the access check answers 942. A refusal with another code still
// shows it, as do ownership and the SYS schema, which are tested first.
void Session::fnSeesTable(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Session *s = static_cast<Session *>(sqlite3_user_data(ctx));
    const std::string owner = textOf(argv[0]);
    sqlite3_result_int(
        ctx, owner == s->m_user || owner == "SYS" ||
                 s->m_access.refusal(owner, textOf(argv[1]), standin::ObjectAccess::Select, "") != 942);
}

void Session::fnSeesUnit(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Session *s = static_cast<Session *>(sqlite3_user_data(ctx));
    const std::string owner = textOf(argv[0]);
    sqlite3_result_int(ctx, owner == s->m_user || owner == "SYS" ||
                                s->m_access.seesUnit(owner, textOf(argv[1]), textOf(argv[2])));
}

// The session's row of V$SESSION; called under the sessions' lock.
standin::SessionRow Session::monitorRow() const
{
    standin::SessionRow row;
    row.sid = m_sid;
    row.serial = m_serial;
    row.user = m_user;
    row.machine = m_machine;
    row.command = m_command.load();
    row.active = m_active.load();
    // The mark is the start of a running call or the end of the last one, so this is the call's
    // age or the idle time: 1999 ms counts as 1. The session's thread may move the mark meanwhile,
    // and the floor keeps the result from going below 0.
    row.lastCallSeconds = std::max<int64_t>(0, (steadyMilliseconds() - m_callMark.load()) / 1000);
    return row;
}

// Ends the session for ALTER SYSTEM KILL SESSION: a running call breaks as with a break, the next
// one answers ORA-00028. Called under the sessions' lock.
void Session::kill()
{
    // The flag goes up before the running call is broken, so the request that follows is certain
    // to find it in answerKilled().
    m_killed = true;
    interrupt();
}

// Runs one statement through the session's own path as `user` (logged in without a password, for
// the start's seed); a compilation with errors counts as a failure.
bool Session::runAs(const std::string &user, const std::string &sql, OraError &err)
{
    // The connection is opened by the first call and kept, so later calls run as that first user.
    // The session is not entered in g_sessions, and no break or kill by number finds it.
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
    // An error carries its code and then its text after the reply byte, the order in which fail()
    // writes them.
    err.code = static_cast<int>(answer.u32());
    err.text = answer.str();
    return false;
}

// Whole seconds of two marks in seconds would count a call begun at x.99 s and seen at x+1.01 s
// as a second old: the marks keep milliseconds and the elapsed time is rounded down.
int64_t Session::steadyMilliseconds()
{
    // The steady clock does not jump when the machine's time is set. Its values have no meaning as
    // a date; only the difference of two marks is used.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The mark is written before the flag, so monitorRow(), which reads them the other way round,
// never pairs an active call with the end of the call before it.
void Session::beginCall()
{
    ++standin::serverCounters().userCalls;
    m_callMark = steadyMilliseconds();
    m_active = true;
}

// serve() calls this after every request, but only executes and fetches begin a call. The exchange
// leaves the mark alone for the others, so a ping does not reset the idle time.
void Session::endCall()
{
    if (m_active.exchange(false))
        m_callMark = steadyMilliseconds();
}

// A killed session answers its next call with ORA-00028 and is logged off from then on.
bool Session::answerKilled(standin::Writer &out)
{
    // Once the connection is closed this no longer applies: the first request after the kill gets
    // ORA-00028, and a ping after that gets ORA-01012 because m_db is null.
    if (!m_killed || !m_db)
        return false;
    fail(out, oraError(28));
    unregister();
    closeDb();
    return true;
}

void Session::fail(standin::Writer &out, const OraError &e)
{
    out.u8(static_cast<uint8_t>(standin::Reply::Error)).u32(static_cast<uint32_t>(e.code)).str(e.text);
}

void Session::unregister()
{
    // A number of 0 means that no login succeeded, so there is nothing registered under it.
    // login() sets it back to 0 when it refuses a session late.
    if (!m_sid)
        return;
    standin::releaseShareLocks(m_sid);
    standin::forgetTemporaryLobs(m_sid);
    standin::forgetTemporaryRowsOf(m_sid);
    std::lock_guard<std::mutex> lock(g_sessionsMutex);
    g_sessions.erase(m_sid);
}

void Session::closeDb()
{
    // The kept and embedded statements and the cursor go before the connection: sqlite3_close_v2
    // leaves a connection half alive until its last prepared statement is finalized.
    m_kept.clear();
    m_changes.clear();
    m_keyChecks.clear();
    m_viewTexts.forget();
    finishCursor();
    forgetEmbeddedStatements();
    // The session's rows of temporary tables are in its connection's temp database.
    standin::forgetTemporaryRowsOf(m_sid);
    m_transaction.forget();
    // Closing and clearing the pointer happen under one lock, so interrupt() sees either an open
    // connection or null.
    std::lock_guard<std::mutex> lock(m_dbMutex);
    if (m_db) {
        // An open transaction of a dropped session is rolled back, as the server would.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Also right when no cursor is open. Rows read ahead belong to the cursor and are dropped with it,
// or the next statement's fetch could return them.
void Session::finishCursor()
{
    if (m_cursor)
        sqlite3_finalize(m_cursor);
    m_cursor = nullptr;
    m_cursorRow = false;
    m_ahead.clear();
}

// Sets the new connection up on a local handle and replaces the old one only at the end, so if the
// file cannot be opened the session still has its previous connection.
bool Session::openSchema(const std::string &schema, OraError &err)
{
    m_kept.clear();
    sqlite3 *db = nullptr;
    // NOMUTEX leaves out SQLite's own locking, so statements must run on the session's thread
    // alone; sqlite3_interrupt is the call other threads may make. URI is needed for the ATTACH
    // below, whose file name carries ?mode=ro.
    int rc = sqlite3_open_v2(
        schemaPath(schema).c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        err = oraError(1034);
        // A failed open usually still returns a handle, and it must be closed or its memory is
        // lost.
        sqlite3_close_v2(db);
        return false;
    }
    // A lock held by another connection is waited for up to 3000 ms before SQLite reports busy.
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
    // SYS is attached read-only for every other schema. When SYS itself is opened it is already
    // the main database.
    if (schema != "SYS")
        execSimple(db, "ATTACH " + quoteLiteral("file:" + schemaPath("SYS") + "?mode=ro") + " AS \"SYS\"");
    // Temporary views live in this connection alone, so each opening makes them again. The next
    // one has m_sid written into its text, so callers must set the number first. It may name
    // korvane_execute_count before that is registered, as SQLite looks up a view's functions when
    // the view is used.
    execSimple(db, "CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY");
    // The session's statistics: its statements run so far ("execute count"), this one included.
    execSimple(db, "CREATE TEMP VIEW \"V$MYSTAT\" AS SELECT " + std::to_string(m_sid) +
                       " AS SID, 0 AS \"STATISTIC#\", 0 AS VALUE UNION ALL SELECT " + std::to_string(m_sid) +
                       ", 13, korvane_execute_count()");
    execSimple(db, "CREATE TEMP VIEW \"V$STATNAME\" AS SELECT 0 AS \"STATISTIC#\", 'logons cumulative' AS "
                   "NAME UNION ALL SELECT 13, 'execute count'");
    standin::installTemporaryLobView(db, m_sid);
    // The functions get a pointer to the session's member, so format settings outlive the
    // connection and hold after a switch of schema.
    standin::installSessionFunctions(db, &m_formats);
    standin::installColumnLimitFunctions(db);
    standin::installIdentityFunction(db, g_sys, &g_sysMutex);
    standin::installJsonFunctions(db);
    standin::installTextMatching(db, &m_matching);
    standin::installTypeCatalog(db, schema);
    sqlite3_create_function(db, "korvane_user", 0, SQLITE_UTF8, this, fnUser, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_schema", 0, SQLITE_UTF8, this, fnSchema, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_sees_table", 2, SQLITE_UTF8, this, fnSeesTable, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_sees_unit", 3, SQLITE_UTF8, this, fnSeesUnit, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_execute_count", 0, SQLITE_UTF8, this, fnExecuteCount, nullptr,
                            nullptr);
    sqlite3_create_function(db, "userenv", 1, SQLITE_UTF8, this, fnUserenv, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_sysdate", 0, SQLITE_UTF8, nullptr, fnSysdate, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_systimestamp", 0, SQLITE_UTF8, nullptr, fnSystimestamp, nullptr,
                            nullptr);
    // Functions whose result depends on their arguments alone are marked deterministic, which lets
    // SQLite evaluate a constant call once. Those that read the session or the clock must stay
    // without the mark.
    sqlite3_create_function(db, "nvl", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnNvl, nullptr,
                            nullptr);
    sqlite3_create_function(db, "decode", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnDecode, nullptr,
                            nullptr);
    sqlite3_create_function(db, "to_date", -1, SQLITE_UTF8, nullptr, fnToDateTime, nullptr, nullptr);
    // SQLite keeps the pointer, not the number, so the flag is static and lives as long as any
    // connection that uses it.
    static int timestampFlag = 1;
    sqlite3_create_function(db, "to_timestamp", -1, SQLITE_UTF8, &timestampFlag, fnToDateTime, nullptr,
                            nullptr);
    static int timestampZoneFlag = 2;
    sqlite3_create_function(db, "to_timestamp_tz", -1, SQLITE_UTF8, &timestampZoneFlag, fnToDateTime, nullptr,
                            nullptr);
    static int daySecondFlag = 1;
    sqlite3_create_function(db, "to_dsinterval", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &daySecondFlag,
                            fnToInterval, nullptr, nullptr);
    sqlite3_create_function(db, "to_yminterval", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnToInterval,
                            nullptr, nullptr);
    sqlite3_create_function(db, "hextoraw", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnHexToRaw,
                            nullptr, nullptr);
    // Set after the statements above, so the session's own setup is not put through the privilege
    // checks.
    sqlite3_set_authorizer(db, authorize, this);
    // Comes before the lock because closeDb() takes m_dbMutex itself, and a std::mutex locked
    // twice by one thread would hang. A transaction still open on the old connection is rolled
    // back here.
    closeDb();
    std::lock_guard<std::mutex> lock(m_dbMutex);
    m_db = db;
    m_schema = schema;
    // These record what was attached to or installed on the old connection. The new one has none
    // of it, so they start empty.
    m_attached.clear();
    m_sqlFunctions.clear();
    m_lastInstalled = {};
    return true;
}

// Checks run from the password to the account's state and then its rights, and each refusal ends
// the login. Only after the schema is open and the logon triggers have passed is the session
// listed for others to find.
void Session::login(standin::Reader &in, standin::Writer &out)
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
        // g_sys is one connection shared by all sessions, so each use holds its mutex. The block
        // ends the lock before the checks below take it again.
        std::lock_guard<std::mutex> lock(g_sysMutex);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(g_sys, "SELECT PASSWORD, EXPIRED, FLAGS FROM USERS WHERE USERNAME = ?", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, user.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            found = true;
            digest = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            expired = sqlite3_column_int(st, 1) != 0;
            flags = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
        }
        sqlite3_finalize(st);
    }
    // An unknown user and a wrong password get the same answer, so a client cannot learn which
    // names exist. The name also selects the database file in openSchema(), so one that cannot
    // serve there is refused too.
    if (!found || !safeSchemaName(user) || digest != passwordDigest(user, password)) {
        fail(out, oraError(1017));
        return;
    }
    // Either of the two bits asks for the privilege: modes 2, 4 and 6 need the flag, while 0 and 1
    // pass.
    if ((mode & 0x6) && flags.find("sysdba") == std::string::npos) {
        fail(out, oraError(1031));
        return;
    }
    // Takes the lock for one check and lets it go, so it must not be called where g_sysMutex is
    // already held.
    const auto sysCheck = [](const auto &check) {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        return check();
    };
    if (sysCheck([&] { return standin::accountLocked(g_sys, user); })) {
        fail(out, oraError(28000));
        return;
    }
    // A request that brings a new password is let in even when the old one has expired, and the
    // update clears that state. Without one, an expired password ends the login.
    if (change) {
        if (newPassword.empty() || newPassword == password) {
            fail(out, oraError(28007));
            return;
        }
        std::lock_guard<std::mutex> lock(g_sysMutex);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(g_sys, "UPDATE USERS SET PASSWORD = ?, EXPIRED = 0 WHERE USERNAME = ?", -1, &st,
                           nullptr);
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
    // The number is drawn before the schema is opened because the temporary views are made with
    // it.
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
        // From here on breaks, kills and the session monitor can reach the session, by then fully
        // set up.
        std::lock_guard<std::mutex> lock(g_sessionsMutex);
        g_sessions[m_sid] = this;
    }
    ++standin::serverCounters().logons;
    // The client needs the session number to ask for a break later, since breakSession() looks it
    // up by that.
    out.u8(0).u64(m_sid).str(g_options.banner);
}

std::string Session::peerAddress() const
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    char text[INET6_ADDRSTRLEN] = {0};
    // "localhost" stands for every peer without an IP address, such as one on a Unix socket, for
    // which inet_ntop returns null.
    if (getpeername(m_fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return "localhost";
    const void *address = peer.ss_family == AF_INET6
                              ? static_cast<const void *>(&reinterpret_cast<sockaddr_in6 *>(&peer)->sin6_addr)
                              : static_cast<const void *>(&reinterpret_cast<sockaddr_in *>(&peer)->sin_addr);
    return inet_ntop(peer.ss_family, address, text, sizeof text) ? text : "localhost";
}

void Session::setFaults(standin::Reader &in, standin::Writer &out)
{
    standin::FaultSwitches s;
    s.failStatement = in.u32();
    s.failCode = in.u32();
    // Sent as an unsigned number but read as signed, so 0xFFFFFFFF arrives as -1.
    s.dropAfterFetches = static_cast<int32_t>(in.u32());
    s.refuseConnect = in.u32();
    standin::StatementDelay delay;
    delay.milliseconds = in.u32();
    delay.text = in.str();
    const std::string detail = in.str();
    s.fetchText = in.str();
    s.fetchFailCode = in.u32();
    delay.passFirst = in.u32();
    // Tested after all fields are read, so a request cut short changes nothing. An error code must
    // be a known one only if its switch is on: with failStatement 0 any failCode passes.
    if (!g_options.faultControl || !in.ok() ||
        (s.failStatement != 0 && standin::OraMessageOf(static_cast<int>(s.failCode)) == nullptr) ||
        (s.fetchFailCode != 0 && standin::OraMessageOf(static_cast<int>(s.fetchFailCode)) == nullptr)) {
        fail(out, oraError(3106));
        return;
    }
    out.u8(0).u32(standin::setFaults(s, delay, detail));
}

void Session::readFile(standin::Reader &in, standin::Writer &out)
{
    // Directory names are looked up in capitals; the file name keeps its case, as the file system
    // may tell the two apart.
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
    // A refused name is answered like a file that does not exist, with no error of its own.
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
    // A missing file is a normal answer, flag 0 and empty data. A client that did not ask for the
    // data gets just the flag, so empty data alone does not mean an empty file.
    out.u8(0).u8(exists ? 1 : 0).str(data);
}

void Session::breakSession(standin::Reader &in, standin::Writer &out)
{
    uint64_t sid = in.u64();
    // Held through the interrupt, so the target cannot leave the list and be destroyed after it
    // was found. The order is g_sessionsMutex, then the session's m_dbMutex; taking them the other
    // way round could deadlock.
    std::lock_guard<std::mutex> lock(g_sessionsMutex);
    auto it = g_sessions.find(sid);
    if (it != g_sessions.end())
        it->second->interrupt();
    // Sent for an unknown number too: the session may have ended before the break arrived.
    out.u8(0);
}

} // namespace standin::server

/*
 * Keeps a running count of cached and uncached temporary LOBs for each session, in one
 * process-wide map behind one mutex. Client reports move the counts, and the SQL function behind
 * the session's view reads them at query time, so the view stores nothing itself. Erasing a
 * session's entry makes both counts read as 0 again.
 */
#include "standins/server/TemporaryLobs.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

namespace standin {

namespace {

struct Counts
{
    int64_t cached = 0;
    int64_t uncached = 0;
};

std::mutex g_lock;
std::map<uint64_t, Counts> g_counts;

// korvane_temporary_lobs(sid, cached): the session's count of that kind.
void fnTemporaryLobs(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto sid = static_cast<uint64_t>(sqlite3_value_int64(argv[0]));
    const bool cached = sqlite3_value_int(argv[1]) != 0;
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_counts.find(sid);
    sqlite3_result_int64(ctx, it == g_counts.end() ? 0 : (cached ? it->second.cached : it->second.uncached));
}

} // namespace

void answerTemporaryLob(uint64_t sid, Reader &in, Writer &out)
{
    const bool cached = in.u8() != 0;
    // The change travels as an unsigned 32-bit value and is cast back to signed: 0xFFFFFFFF
    // becomes -1.
    const auto delta = static_cast<int32_t>(in.u32());
    if (!sid) {
        out.u8(static_cast<uint8_t>(Reply::Error)).error(oraError(1012));
        return;
    }
    std::lock_guard<std::mutex> lock(g_lock);
    Counts &c = g_counts[sid];
    int64_t &n = cached ? c.cached : c.uncached;
    // Tested before the count moves, so a refused report changes nothing: a count of 1 with -2
    // stays 1.
    if (n + delta < 0) {
        out.u8(static_cast<uint8_t>(Reply::Error)).error(oraError(22275));
        return;
    }
    n += delta;
    out.u8(static_cast<uint8_t>(Reply::Ok));
}

void forgetTemporaryLobs(uint64_t sid)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_counts.erase(sid);
}

void installTemporaryLobView(sqlite3 *db, uint64_t sid)
{
    sqlite3_create_function(db, "korvane_temporary_lobs", 2, SQLITE_UTF8, nullptr, fnTemporaryLobs, nullptr,
                            nullptr);
    const std::string id = std::to_string(sid);
    const std::string sql =
        "CREATE TEMP VIEW \"V$TEMPORARY_LOBS\" AS SELECT " + id + " AS SID, korvane_temporary_lobs(" + id +
        ", 1) AS CACHE_LOBS, korvane_temporary_lobs(" + id + ", 0) AS NOCACHE_LOBS, 0 AS ABSTRACT_LOBS";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace standin

/*
 * Decides, for sessions that ask at each step, whether a fault set on purpose strikes now.
 * setFaults stores the switches and restarts the counts; the other calls count steps against them
 * and report a hit, leaving the caller to carry it out. All of them share the state below under
 * one mutex, so the counts run over all sessions. parseFaultFlag only fills the structs the caller
 * then passes to setFaults.
 */
#include "standins/server/Faults.h"

#include <cstdlib>
#include <mutex>

namespace standin {
namespace {

std::mutex g_faultsMutex;
FaultSwitches g_switches;
StatementDelay g_delay;
std::string g_failDetail;
uint32_t g_statements = 0, g_fetches = 0, g_connects = 0, g_struck = 0, g_delayPassed = 0;
uint64_t g_setting = 0; // moves when a setting of the switches changes the delay

// The whole text must be a number: an empty text or 12x is refused and *value stays as it was. The
// upper bound lets the result fit an int32_t.
bool parseCount(const std::string &text, long minimum, long *value)
{
    char *end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < minimum || n > 0x7fffffffL)
        return false;
    *value = n;
    return true;
}

} // namespace

uint32_t setFaults(const FaultSwitches &switches, const StatementDelay &delay, const std::string &failDetail)
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    const uint32_t struck = g_struck;
    // The same delay set again, as a test does to count the faults struck, goes on as it was.
    if (delay.milliseconds != g_delay.milliseconds || delay.text != g_delay.text ||
        delay.passFirst != g_delay.passFirst) {
        // Moving the number makes delayStillHolds answer false to statements waiting under the old
        // delay, which ends their wait.
        ++g_setting;
        g_delayPassed = 0;
    }
    g_switches = switches;
    g_delay = delay;
    g_failDetail = failDetail;
    // g_delayPassed is not among these: it restarts only with a changed delay, so setting the same
    // one again lets no further statements pass.
    g_statements = g_fetches = g_connects = g_struck = 0;
    return struck;
}

bool statementFaultStrikes(OraError *error)
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    // Counts only while the switch is on, and strikes once: with 3, the first two calls pass, the
    // third strikes and later ones pass again.
    if (g_switches.failStatement == 0 || ++g_statements != g_switches.failStatement)
        return false;
    ++g_struck;
    const int code = static_cast<int>(g_switches.failCode);
    *error = g_failDetail.empty() ? oraError(code) : oraError(code, {g_failDetail});
    return true;
}

FetchFault fetchFaultStrikes(const std::string &cursorText, OraError *error)
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    // The count comes last, so fetches of other cursors do not move it. With 2, the fetches seeing
    // 0 and 1 pass and the third strikes; 0 strikes the first.
    if (g_switches.dropAfterFetches < 0 ||
        (!g_switches.fetchText.empty() && cursorText.find(g_switches.fetchText) == std::string::npos) ||
        g_fetches++ != static_cast<uint32_t>(g_switches.dropAfterFetches))
        return FetchFault::None;
    ++g_struck;
    if (g_switches.fetchFailCode == 0)
        return FetchFault::Drop;
    *error = oraError(static_cast<int>(g_switches.fetchFailCode));
    return FetchFault::Fail;
}

bool connectFaultStrikes()
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    if (g_switches.refuseConnect == 0 || ++g_connects != g_switches.refuseConnect)
        return false;
    ++g_struck;
    return true;
}

uint32_t statementDelayMilliseconds(const std::string &sql, uint64_t *setting)
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    if (g_delay.milliseconds == 0 || (!g_delay.text.empty() && sql.find(g_delay.text) == std::string::npos))
        return 0;
    // With passFirst 2, two matching statements run at once and do not count as struck; from the
    // third on, each one is delayed, unlike the faults that strike once.
    if (g_delayPassed < g_delay.passFirst) {
        ++g_delayPassed;
        return 0;
    }
    ++g_struck;
    *setting = g_setting;
    return g_delay.milliseconds;
}

bool delayStillHolds(uint64_t setting)
{
    std::lock_guard<std::mutex> lock(g_faultsMutex);
    return g_setting == setting;
}

bool isFaultFlag(const std::string &flag)
{
    return flag == "--fail-statement" || flag == "--drop-after-fetches" || flag == "--refuse-connect" ||
           flag == "--delay-statement";
}

bool parseFaultFlag(const std::string &flag, const std::string &value, FaultSwitches *switches,
                    StatementDelay *delay, std::string *error)
{
    long n = 0, code = 0;
    if (flag == "--fail-statement") {
        const size_t colon = value.find(':');
        // Both numbers are checked before *switches is touched, so a wrong value changes nothing
        // there.
        if (colon == std::string::npos || !parseCount(value.substr(0, colon), 1, &n) ||
            !parseCount(value.substr(colon + 1), 1, &code) ||
            OraMessageOf(static_cast<int>(code)) == nullptr) {
            *error = "--fail-statement needs N:CODE with an ORA number the stand-in knows";
            return false;
        }
        switches->failStatement = static_cast<uint32_t>(n);
        switches->failCode = static_cast<uint32_t>(code);
        return true;
    }
    if (flag == "--delay-statement") {
        const size_t colon = value.find(':');
        // Without a colon, substr takes the whole value. The first colon splits it, so 500:A:B
        // means 500 ms for statements holding A:B.
        if (!parseCount(value.substr(0, colon), 1, &n)) {
            *error = "--delay-statement needs MS[:TEXT]";
            return false;
        }
        delay->milliseconds = static_cast<uint32_t>(n);
        delay->text = colon == std::string::npos ? std::string() : value.substr(colon + 1);
        return true;
    }
    if (flag == "--drop-after-fetches") {
        const size_t colon = value.find(':');
        // Zero is allowed here, to drop the first fetch. A wrong count falls through to the
        // message at the end.
        if (parseCount(value.substr(0, colon), 0, &n)) {
            switches->dropAfterFetches = static_cast<int32_t>(n);
            switches->fetchText = colon == std::string::npos ? std::string() : value.substr(colon + 1);
            return true;
        }
    }
    if (flag == "--refuse-connect" && parseCount(value, 1, &n)) {
        switches->refuseConnect = static_cast<uint32_t>(n);
        return true;
    }
    *error = flag + " needs a count";
    return false;
}

} // namespace standin

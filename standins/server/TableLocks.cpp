/*
 * Reads LOCK TABLE ... IN SHARE MODE statements and keeps, for the whole process, the sessions
 * that hold a share lock on each table. The (owner, table) pairs that parseLockTable finds are the
 * form of key that holdShareLocks stores and waitForShareLocks looks up, so both sides must spell
 * them alike. releaseShareLocks drops a session from every table and wakes the waiters. The map is
 * read and changed under g_locksMutex.
 */
#include "standins/server/TableLocks.h"

#include "standins/server/RewriterTokens.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

namespace standin {

namespace {
std::mutex g_locksMutex;
std::condition_variable g_locksChanged;
// The sessions that hold a share lock on each table.
std::map<std::pair<std::string, std::string>, std::set<uint64_t>> g_shareLocks;
} // namespace

LockTableStatement parseLockTable(const std::string &sql, const std::string &schema)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    LockTableStatement lock;
    if (s.size() < 2 || !isWord(t[s[0]], "LOCK") || !isWord(t[s[1]], "TABLE"))
        return lock;
    lock.isLock = true;
    size_t k = 2;
    for (;;) {
        // IN is not taken as a table name here, so LOCK TABLE IN SHARE MODE answers 903 for the
        // missing name.
        if (k >= s.size() || !isName(t[s[k]]) || isWord(t[s[k]], "IN")) {
            lock.error = oraError(903);
            return lock;
        }
        std::pair<std::string, std::string> name{schema, identifierName(t[s[k]])};
        if (k + 2 < s.size() && t[s[k + 1]].text == "." && isName(t[s[k + 2]])) {
            name = {name.second, identifierName(t[s[k + 2]])};
            k += 2;
        }
        lock.tables.push_back(name);
        ++k;
        if (k < s.size() && t[s[k]].text == ",") {
            ++k;
            continue;
        }
        break;
    }
    if (k + 2 >= s.size() || !isWord(t[s[k]], "IN") || !isWord(t[s[k + 1]], "SHARE") ||
        !isWord(t[s[k + 2]], "MODE")) {
        lock.error = oraError(905);
        return lock;
    }
    k += 3;
    if (k < s.size() && isWord(t[s[k]], "NOWAIT"))
        ++k;
    if (k < s.size() && t[s[k]].text != ";")
        lock.error = oraError(933);
    return lock;
}

void holdShareLocks(uint64_t session, const std::vector<std::pair<std::string, std::string>> &tables)
{
    std::lock_guard<std::mutex> lock(g_locksMutex);
    for (const auto &table : tables)
        g_shareLocks[table].insert(session);
}

void releaseShareLocks(uint64_t session)
{
    {
        std::lock_guard<std::mutex> lock(g_locksMutex);
        for (auto it = g_shareLocks.begin(); it != g_shareLocks.end();) {
            // An emptied set must go with its entry: heldByOthers would not find the asking
            // session in it and take it for a lock of another session, and writers would wait on
            // it.
            it->second.erase(session);
            it = it->second.empty() ? g_shareLocks.erase(it) : std::next(it);
        }
    }
    g_locksChanged.notify_all();
}

bool waitForShareLocks(uint64_t session, const std::string &owner, const std::string &table,
                       const std::function<bool()> &stop)
{
    std::unique_lock<std::mutex> lock(g_locksMutex);
    const auto heldByOthers = [&] {
        const auto it = g_shareLocks.find({owner, table});
        if (it == g_shareLocks.end())
            return false;
        return it->second.size() > 1 || !it->second.count(session);
    };
    // A break arrives without a wake-up of its own, so the wait looks again now and then.
    while (heldByOthers()) {
        // stop runs with g_locksMutex held, so it must not call the lock functions here, which
        // take the same mutex. It is not asked when no other session holds the table.
        if (stop())
            return false;
        g_locksChanged.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace standin

// Transactions, table locks and waits.

#include "standins/server/Session.h"
#include "standins/server/SqliteResults.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

namespace standin::server {

bool Session::commit(OraError &err)
{
    // With no open transaction the clean-up below still runs. A failed commit returns before it,
    // keeping the temporary rows and share locks. The caller must not hold g_sysMutex, which the
    // clean-up may lock.
    if (inTransaction() && m_transaction.commit(m_db) != SQLITE_OK) {
        err = mapSqliteError(m_db, sqlite3_errcode(m_db));
        return false;
    }
    deleteTransactionTemporaryRows();
    standin::releaseShareLocks(m_sid);
    return true;
}

// The tables must exist; the locks last until the transaction ends, under autocommit with the
// statement itself.
bool Session::answerLockTable(const Statement &statement, standin::Writer &out)
{
    const standin::LockTableStatement lock = standin::parseLockTable(statement.sql, m_schema);
    if (!lock.isLock)
        return false;
    const bool autoCommit = statement.autoCommit != 0;
    if (lock.error.code) {
        fail(out, lock.error);
        return true;
    }
    // All the tables are checked before a lock is taken, so one missing table leaves none locked.
    // A table without columns counts as missing.
    for (const auto &[owner, table] : lock.tables) {
        if (tableColumnNames(owner, table).empty()) {
            fail(out, oraError(942));
            return true;
        }
    }
    standin::holdShareLocks(m_sid, lock.tables);
    if (autoCommit)
        standin::releaseShareLocks(m_sid);
    out.u8(0).u64(0).u32(0).u32(0);
    return true;
}

// False when a break ended the wait; released ends it early.
bool Session::sleepInterruptibly(double seconds, const std::function<bool()> &released)
{
    auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    // Waiting in steps of 10 ms lets a break or a release be noticed soon after it happens. A wait
    // of 0.5 seconds sets the deadline 500 ms ahead.
    while (std::chrono::steady_clock::now() < until) {
        if (m_interrupted)
            return false;
        if (released && released())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !m_interrupted;
}

void Session::markBlockChange()
{
    // Gives a block something to roll back to before its first change: a transaction of its own if
    // none is open, otherwise one savepoint inside the caller's. Later calls in the same block
    // change nothing.
    if (!inTransaction())
        m_blockBegun = (m_transaction.begin(m_db) == SQLITE_OK) || m_blockBegun;
    else if (!m_blockMarked && !m_blockBegun)
        m_blockMarked = execSimple(m_db, "SAVEPOINT korvane_block");
}

plsql::Failure Session::plsqlTransaction(const std::string &statement)
{
    OraError err;
    if (statement == "COMMIT" || statement == "ROLLBACK") {
        if (statement == "COMMIT" && !commit(err))
            return {err.code, err.text};
        if (statement == "ROLLBACK" && inTransaction())
            m_transaction.rollback(m_db);
        // The block's savepoint ended with the transaction, so the next change has to mark the
        // block again.
        m_blockBegun = m_blockMarked = false;
        return {};
    }
    const bool to = statement.rfind("ROLLBACK TO ", 0) == 0;
    // The prefix lengths are 12 for "ROLLBACK TO " and 10 for "SAVEPOINT ", so SAVEPOINT S1 gives
    // the quoted name "S1".
    const std::string name = "\"" + statement.substr(to ? 12 : 10) + "\"";
    if (!to) {
        // The block is marked first so that the named savepoint lies inside its transaction;
        // SQLite would otherwise open one for the savepoint itself.
        markBlockChange();
        execSimple(m_db, "SAVEPOINT " + name);
        return {};
    }
    if (!execSimple(m_db, "ROLLBACK TO " + name))
        return {1086, "ORA-01086: savepoint '" + statement.substr(12) +
                          "' never established in this session or is invalid"};
    return {};
}

// A session has one transaction: an autonomous one runs in it while the caller has no work pending, and
// is refused otherwise (ORA-03001), the caller's changes never being committed by it.
plsql::Failure Session::beginAutonomous()
{
    if (inTransaction())
        return {3001, "ORA-03001: unimplemented feature"};
    // The caller's marks are stacked, and endAutonomous puts them back.
    m_autonomous.push_back({m_blockBegun, m_blockMarked});
    m_blockBegun = m_blockMarked = false;
    return {};
}

plsql::Failure Session::endAutonomous(bool normally)
{
    // Read before the rollback, which would make the test for ORA-06519 below come out false.
    const bool pending = inTransaction();
    if (pending)
        m_transaction.rollback(m_db);
    if (!m_autonomous.empty()) {
        std::tie(m_blockBegun, m_blockMarked) = m_autonomous.back();
        m_autonomous.pop_back();
    }
    if (pending && normally)
        return {6519, "ORA-06519: active autonomous transaction detected and rolled back"};
    return {};
}

} // namespace standin::server

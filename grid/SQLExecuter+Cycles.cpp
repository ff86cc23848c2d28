/*
 * Runs a statement in the calling thread, either to its end or one block of rows per call. The
 * open result, the cycle count and the datasets stay in members between calls, so a later call
 * goes on where the last one stopped. Another thread can end a full read through the atomic flags,
 * which are looked at between blocks.
 */
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"

#include <QElapsedTimer>

// With fetchRow 0 everything is read; otherwise at most fetchRow rows per call. While m_fetchCycle
// is above 0 a positive fetchRow continues the open result and does not run sql, so
// clearResultSets must come before a different statement.
bool SQLExecuter::OpenQuery(const QString &sql, uint64_t fetchRow, bool)
{
    m_isGettingResult.store(true);
    m_terminate.store(false);
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_lastErrorMessage = QString("");
        m_lastWarningMessage = QString("");
    }
    const uint64_t block = fetchRow ? fetchRow : kLoadBlockRows;
    if (m_stopQueryView.load()) {
        m_fetchToEnd = true;
        m_fetchCycle = 0;
        m_isGettingResult.store(false);
        return true;
    }
    SQLConnection *c = mySQLConnection.get();
    // lastErrorMessage() takes the same non-recursive lock, so it may be called only after this
    // has returned.
    const auto takeTexts = [this, c] {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_lastErrorMessage = c->getLastErrorMessage();
        m_lastWarningMessage = c->getLastWarningMessage();
    };
    QElapsedTimer started;
    started.start();
    Outcome outcome = Done;
    if (fetchRow == 0 || m_fetchCycle == 0) {
        // A result left open by an unfinished block-wise run is ended before the connection gets a
        // new statement.
        if (m_exportResult)
            m_exportResult->fetchIsOver();
        m_exportResult.reset();
        m_fetchCycle = 0;
        m_resultSets.clear();
        if (!c->isConnected())
            c->connect();
        if (!c->isConnected()) {
            const QString message = c->getLastErrorMessage();
            std::lock_guard<std::mutex> lock(m_textLock);
            m_lastErrorMessage = message.isEmpty()
                                     ? QStringLiteral("Cannot connect to connection! (Unknown errors)")
                                     : message;
            outcome = Failed;
        } else {
            // Streaming is switched on for this one query only, so later ones on the connection do
            // not inherit it.
            c->setIsStreamResult(true);
            m_exportResult = c->queryString(sql);
            c->setIsStreamResult(false);
            takeTexts();
            if (!lastErrorMessage().isEmpty())
                outcome = Failed;
        }
    }

    bool first = true;
    while (outcome == Done) {
        // The first turn uses the result opened above or kept from the previous call; later turns
        // move on to the statement's next result.
        if (!first) {
            started.restart();
            if (!c->readNextResult())
                break;
            m_exportResult = c->grabPendingResult();
            takeTexts();
            if (!lastErrorMessage().isEmpty()) {
                outcome = Failed;
                break;
            }
        }
        first = false;
        if (!m_exportResult) {
            if (m_terminate.load() || m_stopQueryView.load())
                outcome = Stopped;
            break;
        }
        const bool newDataset = m_fetchCycle == 0 || m_resultSets.isEmpty();
        std::shared_ptr<SQLDataset> dataset =
            newDataset ? SQLDataset::GetInstanceByContext(c, m_callbackView, sql) : m_resultSets.last();
        m_stopfetch.store(false);
        bool dropped = false;
        uint64_t last = 0;
        if (m_exportResult->numOfFields() == 0) {
            // A statement without rows: an empty table that no one shows.
            dataset->resetGridData(2);
            m_exportResult->fetchIsOver();
            m_exportResult.reset();
        } else {
            dataset->resetGridData(static_cast<uint32_t>(m_exportResult->numOfFields()));
            if (m_blobTable && m_exportResult->supportDoNotFetchBLOB())
                m_exportResult->setDoNotFetchBLOB();
            if (newDataset)
                dataset->setFields(m_exportResult->fetchFields());
            char error = 0;
            // The row lock is held for one block at a time, so a reader taking it can get in
            // between blocks.
            const auto fetchBlock = [&] {
                std::lock_guard<std::mutex> rows(dataset->rowLock());
                return m_exportResult->fetchRowsMaxCountError(dataset->gridData(), block, &error);
            };
            last = fetchBlock();
            while (!error && last == block && fetchRow == 0) {
                if (m_terminate.load()) {
                    outcome = Stopped;
                    break;
                }
                if (m_stopfetch.load())
                    break;
                last = fetchBlock();
            }
            if (error) {
                std::lock_guard<std::mutex> lock(m_textLock);
                m_lastErrorMessage = c->getLastErrorMessage();
                outcome = Failed;
            }
            // These are read from the result, so they must come before it is released below.
            if (newDataset) {
                dataset->setNumSourceTablesInDataset(m_exportResult->numberOfSourceTables());
                dataset->setTablesname(m_exportResult->fetchTablesPathname());
            }
            if (fetchRow == 0 || last < block || error) {
                m_exportResult->fetchIsOver();
                m_exportResult.reset();
                dropped = true;
                if (newDataset)
                    dataset->GetExtraInfoForDatasetFields();
            }
            // A full block may have more behind it. With fetchRow 100 and 200 rows, two calls end
            // as MorePending and the third gets 0 rows and finishes.
            if (fetchRow == 0 || last == 0 || dropped) {
                if (outcome == Done || outcome == Stopped)
                    m_stopfetch.store(true);
            } else {
                m_fetchToEnd = false;
                m_stopfetch.store(true);
                ++m_fetchCycle;
                outcome = MorePending;
            }
            dataset->setQueryTimeDiff(started.nsecsElapsed() / 1e9);
            if (newDataset && outcome != Failed)
                m_resultSets.append(dataset);
        }
        if (m_stopQueryView.load() || outcome != Done || !c->hasMoreResult())
            break;
    }
    // Any end but a pending one rewinds the cycle, so the next call runs its statement afresh.
    if (!(fetchRow > 0 && outcome == MorePending)) {
        m_fetchToEnd = true;
        m_fetchCycle = 0;
    }
    m_isGettingResult.store(false);
    // False also means more rows are pending; m_fetchToEnd is false only then.
    return outcome == Done;
}

// Drops a half-read result too, leaving the state in which OpenQuery starts anew.
void SQLExecuter::clearResultSets()
{
    if (m_exportResult)
        m_exportResult->fetchIsOver();
    m_exportResult.reset();
    m_resultSets.clear();
    m_fetchCycle = 0;
    m_fetchToEnd = true;
}

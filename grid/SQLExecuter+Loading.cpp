#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDatasetView.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"

#include <QElapsedTimer>
#include <thread>

namespace {

constexpr int32_t kOraRowidFromJoinView = 1445;

} // namespace

bool SQLExecuter::isTableDataOwner() const
{
    return m_callbackView && m_callbackView->ownerKind() == GridCallbackView::Kind::TableData;
}

void SQLExecuter::onOwner(uint64_t generation, bool wait, const std::function<void(GridCallbackView *)> &call)
{
    std::weak_ptr<SQLExecuter> self = weak_from_this();
    auto run = [self, generation, call] {
        std::shared_ptr<SQLExecuter> executer = self.lock();
        if (!executer || executer->m_loadGeneration.load() != generation || !executer->m_callbackView)
            return;
        call(executer->m_callbackView);
    };
    if (wait)
        RunOnMainThreadAndWait(run);
    else
        RunOnMainThread(run);
}

void SQLExecuter::OpenQueryThread()
{
    if (m_isGettingResult.load()) {
        // One load at a time on the connection: ask the running one to give up; the owner asks again.
        m_terminate.store(true);
        return;
    }
    // The picker loads its listing on this thread too: its grid goes busy and empty as a table's does.
    if ((isTableDataOwner() ||
         (m_callbackView && m_callbackView->ownerKind() == GridCallbackView::Kind::ForeignKeyPicker)) &&
        m_callbackView->gridView())
        m_callbackView->gridView()->BeforeOpenQuery();
    // Both before the thread starts: a second call then only terminates, and its request is not lost.
    m_isGettingResult.store(true);
    m_terminate.store(false);
    std::shared_ptr<SQLExecuter> self = shared_from_this();
    std::thread([self] { self->OpenQueryWithThread(true); }).detach();
}

bool SQLExecuter::OpenQueryWithThread(bool threaded)
{
    const uint64_t generation = ++m_loadGeneration;
    m_isGettingResult.store(true);
    if (!threaded)
        m_terminate.store(false);
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_lastErrorMessage = QString("");
        m_lastWarningMessage = QString("");
    }
    m_resultSets.clear();
    const bool tableData = isTableDataOwner();
    const GridCallbackView::Kind kind =
        m_callbackView ? m_callbackView->ownerKind() : GridCallbackView::Kind::Other;
    SQLConnection *c = mySQLConnection.get();
    Outcome outcome = Done;
    auto setError = [this](const QString &text) {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_lastErrorMessage = text;
    };

    if (m_stopQueryView.load()) {
        outcome = Stopped;
    } else {
        if (!m_terminate.load() && !c->isConnected())
            c->connect();
        if (!c->isConnected()) {
            const QString message = c->getLastErrorMessage();
            setError(message.isEmpty() ? QStringLiteral("Cannot connect to connection! (Unknown errors)")
                                       : message);
            outcome = Failed;
        }
    }

    if (outcome == Done && !m_terminate.load()) {
        const bool cursor = tableData && m_rpp >= 0 && m_page >= 2;
        c->setIsStreamResult(true);
        if (cursor)
            c->setUsesCursor(true);
        QElapsedTimer started;
        started.start();
        std::unique_ptr<SQLResult> result = c->queryString(queryString());
        if (c->serverType() == kServerTypeOracle && m_isDataSourceAView &&
            c->getLastErrorNumber() == kOraRowidFromJoinView) {
            const QString where = m_filterManager ? m_filterManager->lastWhereString() : QString();
            retryWithoutRowID(where, GetORDERClause());
            started.restart();
            result = c->queryString(queryString());
        }
        c->setIsStreamResult(false);
        if (cursor)
            c->setUsesCursor(false);
        {
            std::lock_guard<std::mutex> lock(m_textLock);
            m_lastErrorMessage = c->getLastErrorMessage();
            m_lastWarningMessage = c->getLastWarningMessage();
        }
        if (m_terminate.load() || m_stopQueryView.load())
            outcome = Stopped;
        else if (!lastErrorMessage().isEmpty())
            outcome = Failed;

        bool first = true;
        while (result || (!first && c->hasMoreResult())) {
            if (!first) {
                started.restart();
                if (!c->readNextResult())
                    break;
                result = c->grabPendingResult();
                if (!result)
                    break;
            }
            first = false;
            result->setRecoversSourceTablesOfFields(true);
            result->setAbsentOfBinaryData(false);
            if (m_isDataSourceAView)
                result->setEnablesSingleTableMode(true);
            std::shared_ptr<SQLDataset> dataset =
                SQLDataset::GetInstanceByContext(c, m_callbackView, queryString());
            m_stopfetch.store(false);
            if (result->numOfFields() == 0) {
                dataset->resetGridData(2);
            } else {
                dataset->resetGridData(static_cast<uint32_t>(result->numOfFields()));
                uint64_t block = kLoadBlockRows;
                if (m_rpp >= 0 && result->supportCursor()) {
                    result->setCursorOffset(static_cast<uint64_t>((m_page - 1) * m_rpp),
                                            static_cast<uint64_t>(m_rpp));
                    block = 1;
                }
                if (m_blobTable && result->supportDoNotFetchBLOB())
                    result->setDoNotFetchBLOB();
                // The columns are known before the rows, so the owner can show the first block.
                dataset->setFields(result->fetchFields());
                // A grid shows the beginning of a large text where it can read the rest again by the
                // row's ROWID (the value pane, copy and export do).
                if (dataset->fieldNamed(OracleExtraColumn_ROWID))
                    result->setLargeTextAsBeginning();
                char error = 0;
                auto fetchBlock = [&] {
                    std::lock_guard<std::mutex> rows(dataset->rowLock());
                    return result->fetchRowsMaxCountError(dataset->gridData(), block, &error);
                };
                uint64_t got = fetchBlock();
                uint64_t total = got;
                bool handedOver = false;
                while (got > 0 && !error) {
                    if (m_terminate.load()) {
                        outcome = Stopped;
                        break;
                    }
                    if (m_stopfetch.load())
                        break;
                    if (threaded) {
                        if (!handedOver && tableData) {
                            handedOver = true;
                            // The owner shows the first rows while the rest arrive.
                            m_resultSets.append(dataset);
                            onOwner(generation, true,
                                    [](GridCallbackView *owner) { owner->setupSQLDatasetView(); });
                            m_resultSets.removeAll(dataset);
                        }
                        const QString status = LocalizedWithArguments(QStringLiteral("recordsfetched"),
                                                                      {QString::number(total)});
                        onOwner(generation, false, [status, dataset](GridCallbackView *owner) {
                            owner->setStatusString(status);
                            if (SQLDatasetView *grid = owner->gridView())
                                grid->rowsDidArrive(dataset.get());
                        });
                    }
                    got = fetchBlock();
                    total += got;
                }
                if (error) {
                    setError(c->getLastErrorMessage());
                    outcome = Failed;
                } else if (outcome != Failed) {
                    dataset->setNumSourceTablesInDataset(result->numberOfSourceTables());
                    dataset->setTablesname(result->fetchTablesPathname());
                    dataset->setTablePath(m_tablePath);
                }
            }
            result->fetchIsOver();
            dataset->setQueryTimeDiff(started.nsecsElapsed() / 1e9);
            if (outcome != Failed)
                m_resultSets.append(dataset);
            result.reset();
            if (m_stopQueryView.load())
                break;
        }
        if (outcome != Failed)
            m_stopfetch.store(true);
    }

    for (const std::shared_ptr<SQLDataset> &d : m_resultSets)
        d->GetExtraInfoForDatasetFields();
    if (kind == GridCallbackView::Kind::TableData || kind == GridCallbackView::Kind::Maintenance ||
        kind == GridCallbackView::Kind::ForeignKeyPicker)
        onOwner(generation, true, [](GridCallbackView *owner) { owner->setupSQLDatasetView(); });
    m_isGettingResult.store(false);
    // A stopped load also returns its grid to browse: a grid left busy could not be reloaded again.
    if (kind == GridCallbackView::Kind::TableData || kind == GridCallbackView::Kind::ForeignKeyPicker)
        onOwner(generation, false, [](GridCallbackView *owner) {
            if (SQLDatasetView *grid = owner->gridView())
                grid->AfterOpenQuery();
        });
    return outcome == Done;
}

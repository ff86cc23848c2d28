#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "platform/Localized.h"
#include "platform/Task.h"

#include <QElapsedTimer>
#include <QObject>
#include <chrono>
#include <condition_variable>

namespace {

constexpr int32_t kOraRowidFromJoinView = 1445;

// Blocks a load may have handed over and the grid not yet taken: the loader waits beyond this, so a
// busy window falls behind by a few blocks at most, never by the whole table.
constexpr int kBlocksAhead = 4;

// The blocks on their way to the grid. Each hand-over holds a pass; the pass goes when the grid took
// the block or the hand-over was dropped, so a stale load never waits for a grid that will not come.
class BlockGate : public std::enable_shared_from_this<BlockGate>
{
public:
    std::shared_ptr<void> pass()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_unseen;
        }
        return std::shared_ptr<void>(nullptr, [gate = shared_from_this()](void *) { gate->taken(); });
    }
    // Until at most `most` blocks are on their way, or the load is asked to stop.
    void waitForRoom(int most, const std::function<bool()> &stopAsked)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        while (m_unseen > most && !stopAsked())
            m_taken.wait_for(guard, std::chrono::milliseconds(20)); // a stop asked comes without a call
    }

private:
    void taken()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            --m_unseen;
        }
        m_taken.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_taken;
    int m_unseen = 0;
};

bool TakesResultsOver(GridCallbackView::Kind kind)
{
    return kind == GridCallbackView::Kind::TableData || kind == GridCallbackView::Kind::Maintenance ||
           kind == GridCallbackView::Kind::ForeignKeyPicker;
}

// Owners whose grid goes busy for the load and back to browse after it.
bool ShowsLoadInGrid(GridCallbackView::Kind kind)
{
    return kind == GridCallbackView::Kind::TableData || kind == GridCallbackView::Kind::ForeignKeyPicker;
}

} // namespace

struct SQLExecuter::LoadEnding
{
    GridCallbackView::Kind kind;
    // A replacing load's hand-over of its failure; null for every other load.
    std::function<void(const QString &error)> failed;
};

void SQLExecuter::beginLoad()
{
    m_isGettingResult.store(true);
    m_terminate.store(false);
    {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_lastErrorMessage = QString("");
        m_lastWarningMessage = QString("");
    }
    m_resultSets.clear();
}

void SQLExecuter::OpenQueryThread()
{
    startThreadedLoad(nullptr);
}

void SQLExecuter::OpenQueryThreadReplacing(std::function<void(const QString &error)> failed)
{
    startThreadedLoad(std::move(failed));
}

void SQLExecuter::startThreadedLoad(std::function<void(const QString &error)> failed)
{
    if (m_isGettingResult.load()) {
        // One load at a time on the connection: ask the running one to give up; the owner asks again.
        m_terminate.store(true);
        return;
    }
    const GridCallbackView::Kind kind =
        m_callbackView ? m_callbackView->ownerKind() : GridCallbackView::Kind::Other;
    const bool replacing = static_cast<bool>(failed);
    // The picker loads its listing this way too: its grid goes busy and empty as a table's does. A
    // replacing load keeps the rows shown until its own are all in.
    if (ShowsLoadInGrid(kind) && m_callbackView->gridView()) {
        SQLDatasetView *grid = m_callbackView->gridView();
        if (replacing) {
            grid->UpdateState(kGridBusy);
            grid->setProcessing(true);
        } else {
            grid->BeforeOpenQuery();
        }
    }
    // Before the job starts: a second call then only terminates, and its request is not lost.
    beginLoad();
    if (!m_loadHome)
        m_loadHome = std::make_unique<QObject>();
    if (!m_loader)
        m_loader = std::make_unique<RunningJob>(m_loadHome.get());
    GridCallbackView *owner = m_callbackView;
    const bool setsUpFirstBlock = kind == GridCallbackView::Kind::TableData && !replacing;
    auto gate = std::make_shared<BlockGate>();
    m_loader->start<Loaded>(
        [this, owner, setsUpFirstBlock, replacing, gate](const TaskTicket &ticket) {
            const auto stopAsked = [&ticket] { return ticket.stopRequested(); };
            const BlockRead blockRead = [this, &ticket, setsUpFirstBlock, replacing, gate,
                                         &stopAsked](const std::shared_ptr<SQLDataset> &dataset,
                                                     uint64_t total, bool first) {
                const QString status =
                    LocalizedWithArguments(QStringLiteral("recordsfetched"), {QString::number(total)});
                ticket.toOwner([this, pass = gate->pass(), dataset, status, replacing,
                                setUp = first && setsUpFirstBlock] {
                    GridCallbackView *current = m_callbackView;
                    if (!current)
                        return;
                    if (setUp) {
                        // The owner shows the first rows while the rest arrive.
                        m_resultSets = {dataset};
                        current->setupSQLDatasetView();
                        m_resultSets.clear();
                    }
                    current->setStatusString(status);
                    if (SQLDatasetView *grid = current->gridView(); grid && !replacing)
                        grid->rowsDidArrive(dataset.get());
                });
                // The grid is set up from the first block before more rows come into its dataset.
                gate->waitForRoom(setsUpFirstBlock && first ? 0 : kBlocksAhead, stopAsked);
            };
            return load(owner, blockRead, stopAsked);
        },
        [this, kind, failed = std::move(failed)](Loaded loaded) {
            endLoad(LoadEnding{kind, failed}, std::move(loaded));
        });
}

bool SQLExecuter::OpenQueryNoThread()
{
    beginLoad();
    const GridCallbackView::Kind kind =
        m_callbackView ? m_callbackView->ownerKind() : GridCallbackView::Kind::Other;
    Loaded loaded = load(m_callbackView, nullptr, nullptr);
    const bool done = loaded.outcome == Done;
    endLoad(LoadEnding{kind, nullptr}, std::move(loaded));
    return done;
}

void SQLExecuter::endLoad(const LoadEnding &ending, Loaded loaded)
{
    const GridCallbackView::Kind kind = ending.kind;
    const auto grid = [this, kind]() -> SQLDatasetView * {
        return ShowsLoadInGrid(kind) && m_callbackView ? m_callbackView->gridView() : nullptr;
    };
    if (ending.failed && loaded.outcome == Failed) {
        // The grid still holds the rows it showed before the load: they stay, and so does its dataset.
        m_isGettingResult.store(false);
        if (m_callbackView)
            ending.failed(lastErrorMessage());
        if (SQLDatasetView *shown = grid())
            shown->AfterOpenQuery();
        return;
    }
    if (SQLDatasetView *shown = ending.failed ? grid() : nullptr)
        shown->BeforeOpenQuery(); // the rows shown go only now, for the ones loaded
    m_resultSets = std::move(loaded.resultSets);
    if (TakesResultsOver(kind) && m_callbackView)
        m_callbackView->setupSQLDatasetView();
    m_isGettingResult.store(false);
    // A stopped load also returns its grid to browse: a grid left busy could not be reloaded again.
    if (SQLDatasetView *shown = grid())
        shown->AfterOpenQuery();
}

void SQLExecuter::stopLoading()
{
    if (!m_loader)
        return;
    if (m_loader->isRunning()) {
        m_terminate.store(true);
        mySQLConnection->stopQuery();
    }
    // A job of its own for the next load: the dropped one counts as on its way until its last
    // hand-over, still queued, was let go.
    m_loader.reset();
    m_isGettingResult.store(false);
}

SQLExecuter::Loaded SQLExecuter::load(GridCallbackView *owner, const BlockRead &blockRead,
                                      const std::function<bool()> &stopAsked)
{
    const bool tableData = owner && owner->ownerKind() == GridCallbackView::Kind::TableData;
    const auto terminated = [this, &stopAsked] { return m_terminate.load() || (stopAsked && stopAsked()); };
    QList<std::shared_ptr<SQLDataset>> resultSets;
    SQLConnection *c = mySQLConnection.get();
    Outcome outcome = Done;
    auto setError = [this](const QString &text) {
        std::lock_guard<std::mutex> lock(m_textLock);
        m_lastErrorMessage = text;
    };

    if (m_stopQueryView.load()) {
        outcome = Stopped;
    } else {
        if (!terminated() && !c->isConnected())
            c->connect();
        if (!c->isConnected()) {
            const QString message = c->getLastErrorMessage();
            setError(message.isEmpty() ? QStringLiteral("Cannot connect to connection! (Unknown errors)")
                                       : message);
            outcome = Failed;
        }
    }

    if (outcome == Done && !terminated()) {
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
        if (terminated() || m_stopQueryView.load())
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
            std::shared_ptr<SQLDataset> dataset = SQLDataset::GetInstanceByContext(c, owner, queryString());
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
                    if (terminated()) {
                        outcome = Stopped;
                        break;
                    }
                    if (m_stopfetch.load())
                        break;
                    if (blockRead) {
                        blockRead(dataset, total, !handedOver);
                        handedOver = true;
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
                resultSets.append(dataset);
            result.reset();
            if (m_stopQueryView.load())
                break;
        }
        if (outcome != Failed)
            m_stopfetch.store(true);
    }

    for (const std::shared_ptr<SQLDataset> &d : resultSets)
        d->GetExtraInfoForDatasetFields();
    return {resultSets, outcome};
}

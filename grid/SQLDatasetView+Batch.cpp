// A batch of pending row changes (pasted rows, replaced values): one statement per row, kept up to
// date while the user edits, run together on one detached thread, or all taken back.

#include "grid/GridCallbackView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "app/tools/RowToQueryWrapper.h"
#include "platform/MainThread.h"

#include <QPointer>
#include <algorithm>
#include <thread>

// Filled on the batch thread and read on the main thread by AfterBatchQueryString(). If the third
// of five entries fails, ran is 2 and lastErrorIndex is 2, so the entries before the failing one
// are exactly those that count as run.
struct SQLDatasetView::BatchResult
{
    QString sql; // the last statement that ran, empty when none did
    QString lastErrorMessage;
    int lastErrorIndex = -1; // -1: every entry ran
    int ran = 0;             // entries that ran, from the first
};

namespace {

// Keys of a batch entry: the grid row, whether the row is new, its statement as text or with bound
// values, and the values to put back on cancel. The last key, rowIndex, belongs to the edited-cell
// maps instead.
const QString kIndex = QStringLiteral("index");
const QString kInsert = QStringLiteral("insert");
const QString kSql = QStringLiteral("sql");
const QString kBindSql = QStringLiteral("bindsql");
const QString kDict = QStringLiteral("dict");
const QString kRowIndex = QStringLiteral("rowIndex");

} // namespace

// Rebuilds the statement of the last selected row from its current values. The entry is found by
// its row number, and its insert flag picks the builder; a row without an entry is left alone.
void SQLDatasetView::updateSQLInBatchUpdate()
{
    if (!m_dataset)
        return;
    for (const QVariant &entry : m_dataset->getContentForBatchUpdate()) {
        const QVariantMap e = entry.toMap();
        if (e.value(kIndex).toLongLong() != m_lastSelectedRowIndex)
            continue;
        if (e.value(kInsert).toBool())
            RunInsertStatement();
        else
            RunUpdateStatement();
        return; // the builders update every entry of the row
    }
}

void SQLDatasetView::saveBatch()
{
    if (m_threadIsRunning)
        return; // one batch thread at a time over the one list
    // Has to come before the statements are copied below, or the thread would run the row's older
    // text.
    if (m_resultViewType == kResultViewQuery)
        updateSQLInBatchUpdate();
    setBeginTransaction();
    UpdateState(kGridBusy);
    setProcessing(true);
    m_threadIsRunning = true;
    m_showErrorMsgForThread = true;

    // The thread gets its own copy of the statements; the entries are marked done on the main thread.
    struct Step
    {
        QString sql;
        std::shared_ptr<GridStatement> bound;
    };
    std::vector<Step> steps;
    // An entry without a statement still gets a step, so that position i means the same entry in
    // steps and in the batch list; ran and lastErrorIndex rely on that.
    for (const QVariant &entry : m_dataset->getContentForBatchUpdate()) {
        const QVariantMap e = entry.toMap();
        Step step{e.value(kSql).toString(), nullptr};
        // A bound statement takes precedence over the text. An entry without the key yields an
        // invalid QVariant, which fails this type test and leaves bound null.
        if (e.value(kBindSql).userType() == qMetaTypeId<GridStatement>())
            step.bound = std::make_shared<GridStatement>(e.value(kBindSql).value<GridStatement>());
        steps.push_back(std::move(step));
    }
    // The thread holds shared pointers because the view may be deleted while it runs; connection
    // is a plain pointer taken from the dataset. The view itself is reached through the QPointer
    // only, which is null once the view is gone.
    std::shared_ptr<SQLExecuter> executer = m_sqlExecuter;
    std::shared_ptr<SQLDataset> dataset = m_dataset;
    SQLConnection *connection = dataset->connection();
    QPointer<SQLDatasetView> self(this);
    std::thread([=] {
        auto result = std::make_shared<BatchResult>();
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            if (step.bound) {
                BindSQL bind = step.bound->bindSQL();
                connection->queryBindSQL(&bind);
            } else if (step.sql.isEmpty()) {
                // An empty statement counts as run, which keeps ran a count of entries from the
                // front without gaps.
                result->ran = static_cast<int>(i) + 1;
                continue;
            } else {
                connection->queryString(step.sql);
            }
            // The first error ends the loop, so the entries after it have not been sent and stay
            // pending.
            const QString error = connection->getLastErrorMessage();
            if (!error.isEmpty()) {
                result->lastErrorMessage = error;
                result->lastErrorIndex = static_cast<int>(i);
                break;
            }
            result->sql = step.bound ? step.bound->text : step.sql;
            result->ran = static_cast<int>(i) + 1;
        }
        RunOnMainThreadAndWait([self, result, executer, dataset] {
            if (!self)
                return;
            // Cleared before the result is handled, so that the steps that follow, such as closing
            // the window, see no running batch.
            self->m_threadIsRunning = false;
            self->AfterBatchQueryString(*result);
        });
    }).detach();
}

void SQLDatasetView::AfterBatchQueryString(const BatchResult &result)
{
    setProcessing(false);
    setSQLTextFieldString(result.sql);
    QVariantList &batch = m_dataset->getContentForBatchUpdate();
    QList<QVariantMap> &edited = m_dataset->getEditedCellInGrid();
    SQLConnection *connection = m_dataset->connection();
    // A failed batch can need a commit too: the entries before the error have run in the open
    // transaction.
    if (result.ran > 0 && ((connection && !connection->isAutoCommit()) || m_transactionInAutoCommit))
        m_needCommit = true;
    for (int i = 0; i < result.ran && i < batch.size(); ++i) {
        QVariantMap e = batch[i].toMap();
        e.insert(kSql, QString(""));
        // saveBatch() prefers the bound statement to the text, so blanking the text alone would
        // run this entry again at the next save.
        e.remove(kBindSql);
        batch[i] = e;
    }
    if (result.lastErrorIndex >= 0) {
        UpdateState(kGridBatchEdit);
        if (m_showErrorMsgForThread) {
            if (m_callbackView && m_callbackView->showsQueryErrors())
                m_callbackView->showQueryError(result.lastErrorMessage);
            else
                showQueryError(result.lastErrorMessage);
        }
        // Read before the loop below shortens the list. With entries for rows 4, 7 and 9 and an
        // error at index 2, the failing row is 9; after two removals that entry stands at index 0.
        const int64_t failing = batch.value(result.lastErrorIndex).toMap().value(kIndex).toLongLong();
        // The entries that ran are done: their marks go, and the snapshot takes their saved values.
        while (!batch.isEmpty() && batch.first().toMap().value(kSql).toString().isEmpty()) {
            const int64_t row = batch.first().toMap().value(kIndex).toLongLong();
            edited.erase(std::remove_if(
                             edited.begin(), edited.end(),
                             [row](const QVariantMap &c) { return c.value(kRowIndex).toLongLong() == row; }),
                         edited.end());
            QList<QVariantMap> &all = m_dataset->getAllValues();
            if (!all.isEmpty() && row < all.size())
                all[row] = getRowAtIndex(row);
            batch.removeFirst();
        }
        m_lastClickedRow = -1;
        // A row insert waiting for the batch is given up when the batch fails; after a full run
        // the same flag leads to the insert state instead.
        if (m_shouldInsertOneRow) {
            removeLastRow();
            m_shouldInsertOneRow = false;
        }
        if (m_model)
            m_model->reloadData();
        if (m_dbgrid && failing >= 0 && failing < numberOfRows())
            m_dbgrid->selectionModel()->setCurrentIndex(m_model->index(static_cast<int>(failing), 0),
                                                        QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        // When the error was shown, the pending close is called off so that the remaining rows can
        // be corrected. With messages turned off the window closes in spite of the error.
        if (m_willCloseWindow) {
            if (m_showErrorMsgForThread)
                m_willCloseWindow = false;
            else
                closeWindowAfterThread();
        }
        return;
    }
    if (!m_dataset->getAllValues().isEmpty())
        rebuildAllValues();
    batch.clear();
    if (m_shouldInsertOneRow) {
        UpdateState(kGridInsert);
        m_shouldInsertOneRow = false;
    } else {
        if (m_model)
            m_model->reloadData();
        UpdateState(kGridBrowse);
    }
    ResetFields();
    edited.clear();
    continueWhereClicked();
    if (m_willCloseWindow)
        closeWindowAfterThread();
}

void SQLDatasetView::removeBatchUpdateRows(int64_t row)
{
    removeRowAtIndex(row);
}

void SQLDatasetView::cancelBatch()
{
    QVariantList &batch = m_dataset->getContentForBatchUpdate();
    // Counts the rows taken out so far, since each removal moves the later rows up. For new rows 5
    // and 6, the first removal is at 5 and the second at 6 - 1 = 5. New rows must therefore stand
    // in ascending order in the list.
    int64_t removed = 0;
    for (const QVariant &entry : batch) {
        const QVariantMap e = entry.toMap();
        if (e.value(kSql).toString().isEmpty())
            continue; // ran already: it stays as saved
        const int64_t index = e.value(kIndex).toLongLong();
        if (e.value(kInsert).toBool()) {
            removeBatchUpdateRows(index - removed);
            ++removed;
        } else {
            const QVariantMap old = e.value(kDict).toMap();
            setRowAtIndex(old, index);
            m_lastSelectedRow = old;
            m_lastSelectedRowIndex = index;
        }
    }
    batch.clear();
    m_dataset->getEditedCellInGrid().clear();
    restoreMatchListAfterCancel();
    if (m_dbgrid)
        m_dbgrid->clearSelection();
    UpdateState(kGridBrowse);
    if (m_model)
        m_model->reloadData();
    if (m_dbgrid && numberOfRows() > 0)
        m_dbgrid->scrollToBottom();
}

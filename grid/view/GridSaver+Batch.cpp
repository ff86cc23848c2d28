// A batch of pending row changes (pasted rows, replaced values): one statement per row, kept up to
// date while the user edits, run together as the grid's job, or all taken back.

#include "grid/CustomTableView.h"
#include "grid/GridCallbackView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridFinder.h"
#include "grid/view/GridKeptRows.h"
#include "grid/view/GridSaver.h"

#include "access/SQLConnection.h"
#include "app/tools/RowToQueryWrapper.h"
#include "platform/Localized.h"
#include "platform/Task.h"

#include <algorithm>

struct GridSaver::BatchResult
{
    QString sql; // the last statement that ran, empty when none did
    QString lastErrorMessage;
    int lastErrorIndex = -1;   // -1: every entry ran
    int ran = 0;               // entries that ran, from the first
    uint64_t lossesBefore = 0; // the connection's lost transactions before and after the save
    uint64_t lossesAfter = 0;
};

namespace {

const QString kIndex = QStringLiteral("index");
const QString kInsert = QStringLiteral("insert");
const QString kSql = QStringLiteral("sql");
const QString kBindSql = QStringLiteral("bindsql");
const QString kDict = QStringLiteral("dict");
const QString kRowIndex = QStringLiteral("rowIndex");

} // namespace

void GridSaver::updateSQLInBatchUpdate()
{
    if (!m_view.dataset())
        return;
    for (const QVariant &entry : m_view.dataset()->getContentForBatchUpdate()) {
        const QVariantMap e = entry.toMap();
        if (e.value(kIndex).toLongLong() != m_view.keptRows().lastSelectedRowIndex)
            continue;
        if (e.value(kInsert).toBool())
            RunInsertStatement();
        else
            RunUpdateStatement();
        return; // the builders update every entry of the row
    }
}

// A cell typed into while a batch waits: it is marked, and a row outside the batch joins it, its entry
// keeping the row as it was before. The row's statement is built again when the batch is saved.
void GridSaver::noteCellEditedInBatch(int64_t row, const QString &column)
{
    QList<QVariantMap> &edited = m_view.dataset()->getEditedCellInGrid();
    if (std::none_of(edited.cbegin(), edited.cend(), [&](const QVariantMap &c) {
            return c.value(kRowIndex).toLongLong() == row && c.value(QStringLiteral("colIdent")) == column;
        }))
        edited.append(QVariantMap{{kRowIndex, QVariant::fromValue<qlonglong>(row)},
                                  {QStringLiteral("colIdent"), column}});
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    if (std::any_of(batch.cbegin(), batch.cend(),
                    [row](const QVariant &e) { return e.toMap().value(kIndex).toLongLong() == row; }))
        return;
    QVariantMap before = rowBeforeBatch(row);
    if (before.isEmpty())
        for (const DatasetFieldRef &f : m_view.dataset()->fieldsInOrder())
            before.insert(f->composedName, f->oldvalue);
    batch.append(QVariantMap{
        {kIndex, QVariant::fromValue<qlonglong>(row)}, {kInsert, false}, {kSql, QString()}, {kDict, before}});
    if (m_view.keptRows().lastSelectedRowIndex == row)
        updateSQLInBatchUpdate();
}

void GridSaver::saveBatch()
{
    if (m_saving.threadIsRunning)
        return; // one batch thread at a time over the one list
    // What was typed into a batch row since its statement was built goes into that statement.
    updateSQLInBatchUpdate();
    setBeginTransaction();
    m_view.UpdateState(kGridBusy);
    m_view.setProcessing(true);
    m_saving.threadIsRunning = true;
    m_saving.showErrorMsgForThread = true;

    // The job gets its own copy of the statements; the entries are marked done on the main thread.
    struct Step
    {
        QString sql;
        std::shared_ptr<GridStatement> bound;
        bool update = false;
    };
    std::vector<Step> steps;
    for (const QVariant &entry : m_view.dataset()->getContentForBatchUpdate()) {
        const QVariantMap e = entry.toMap();
        Step step{e.value(kSql).toString(), nullptr, !e.value(kInsert).toBool()};
        if (e.value(kBindSql).userType() == qMetaTypeId<GridStatement>())
            step.bound = std::make_shared<GridStatement>(e.value(kBindSql).value<GridStatement>());
        steps.push_back(std::move(step));
    }
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    SQLConnection *connection = dataset->connection();
    noteTransactionStart();
    // On a connection that commits each statement, one save is still one transaction: all its rows
    // or none of them.
    const bool ownTransaction = connection->isAutoCommit() && !m_saving.transactionInAutoCommit;
    m_jobConnection = connection;
    m_job->start<BatchResult>(
        [connection, steps, ownTransaction](const TaskTicket &ticket) {
            BatchResult result;
            if (!connection->isConnected())
                connection->connect(); // a reconnect that failed before: try again
            result.lossesBefore = connection->transactionLosses();
            bool wrapped = false;
            if (ownTransaction) {
                connection->setAutoCommit(false);
                wrapped = !connection->isAutoCommit(); // a link that cannot leave autocommit saves row by row
            }
            for (size_t i = 0; i < steps.size(); ++i) {
                // The grid went: the rest is not sent, and the transaction below takes back what was.
                if (ticket.stopRequested()) {
                    result.lastErrorIndex = static_cast<int>(i);
                    break;
                }
                const Step &step = steps[i];
                if (step.bound) {
                    BindSQL bind = step.bound->bindSQL();
                    connection->queryBindSQL(&bind);
                } else if (step.sql.isEmpty()) {
                    result.ran = static_cast<int>(i) + 1;
                    continue;
                } else {
                    connection->queryString(step.sql);
                }
                QString error = connection->getLastErrorMessage();
                // A row changed or gone under the grid: that entry was not saved, and the batch stops.
                if (error.isEmpty() && step.update && connection->getLastAffectedRows() == 0)
                    error = Localized(QStringLiteral("rownotfoundforsave"));
                if (!error.isEmpty()) {
                    result.lastErrorMessage = error;
                    result.lastErrorIndex = static_cast<int>(i);
                    break;
                }
                result.sql = step.bound ? step.bound->text : step.sql;
                result.ran = static_cast<int>(i) + 1;
            }
            if (wrapped) {
                if (result.lastErrorIndex < 0) {
                    connection->queryString(QStringLiteral("COMMIT"));
                    const QString error = connection->getLastErrorMessage();
                    if (!error.isEmpty()) {
                        result.lastErrorMessage = error;
                        result.lastErrorIndex = 0;
                    }
                }
                if (result.lastErrorIndex >= 0) {
                    connection->queryString(QStringLiteral("ROLLBACK"));
                    result.ran = 0;
                    result.sql = QString();
                }
                connection->setAutoCommit(true);
            }
            result.lossesAfter = connection->transactionLosses();
            return result;
        },
        [this, executer, dataset](BatchResult result) {
            m_saving.threadIsRunning = false;
            AfterBatchQueryString(result);
        });
}

void GridSaver::AfterBatchQueryString(const BatchResult &result)
{
    m_view.setProcessing(false);
    m_view.setSQLTextFieldString(result.sql);
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    QList<QVariantMap> &edited = m_view.dataset()->getEditedCellInGrid();
    SQLConnection *connection = m_view.dataset()->connection();
    const bool manualCommit = (connection && !connection->isAutoCommit()) || m_saving.transactionInAutoCommit;
    // Rows sent into a session that was lost meanwhile are not saved: they stay pending.
    const bool lostNow = result.lossesAfter != result.lossesBefore;
    const int ran = lostNow ? 0 : std::min<int>(result.ran, static_cast<int>(batch.size()));
    if (ran > 0 && manualCommit)
        m_saving.needCommit = true;
    const int64_t failing = result.lastErrorIndex >= 0
                                ? batch.value(result.lastErrorIndex).toMap().value(kIndex).toLongLong()
                                : -1;
    QList<QVariantMap> &all = m_view.dataset()->getAllValues();
    if (result.lastErrorIndex >= 0 || lostNow) {
        // The entries that ran are done: their marks go, and the snapshot takes their saved values.
        for (int i = 0; i < ran; ++i) {
            QVariantMap e = batch.first().toMap();
            const int64_t row = e.value(kIndex).toLongLong();
            if (manualCommit)
                noteSentChange(e, cellsOfRow(row), result.lossesBefore);
            edited.erase(std::remove_if(
                             edited.begin(), edited.end(),
                             [row](const QVariantMap &c) { return c.value(kRowIndex).toLongLong() == row; }),
                         edited.end());
            if (!all.isEmpty() && row < all.size())
                all[row] = m_view.getRowAtIndex(row);
            batch.removeFirst();
        }
    } else if (manualCommit) {
        for (const QVariant &entry : batch) {
            const QVariantMap e = entry.toMap();
            noteSentChange(e, cellsOfRow(e.value(kIndex).toLongLong()), result.lossesBefore);
        }
    }
    const bool tookBack = takeBackLostChanges();
    if (result.lastErrorIndex >= 0 || lostNow || tookBack) {
        m_view.UpdateState(kGridBatchEdit);
        const QString message =
            result.lastErrorIndex >= 0 ? result.lastErrorMessage : connection->lastTransactionLossMessage();
        if (m_saving.showErrorMsgForThread) {
            m_view.showSaveError(message);
        }
        m_view.keptRows().lastClickedRow = -1;
        if (m_saving.shouldInsertOneRow) {
            m_view.removeLastRow();
            m_saving.shouldInsertOneRow = false;
        }
        if (m_view.tableModel())
            m_view.tableModel()->reloadData();
        if (m_view.dbgrid() && failing >= 0 && failing < m_view.numberOfRows())
            m_view.dbgrid()->selectionModel()->setCurrentIndex(
                m_view.tableModel()->index(static_cast<int>(failing), 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        closeAfterFailedSave(m_saving.showErrorMsgForThread);
        return;
    }
    if (!all.isEmpty())
        m_view.rebuildAllValues();
    batch.clear();
    const bool raw = m_view.editMode() == 1;
    if (m_saving.shouldInsertOneRow) {
        m_view.UpdateState(kGridInsert);
        m_saving.shouldInsertOneRow = false;
    } else {
        if (m_view.tableModel())
            m_view.tableModel()->reloadData();
        m_view.UpdateState(kGridBrowse);
    }
    m_view.ResetFields();
    edited.clear();
    if (raw && m_view.state() == kGridBrowse) {
        // Raw Mode's literals stand in the row: it is read again as the server stored it, as after the
        // save of one row.
        reloadAfterSave();
        return;
    }
    continueWhereClicked();
    if (m_saving.willCloseWindow)
        closeWindowAfterThread();
}

// The columns marked as edited in a row.
QStringList GridSaver::cellsOfRow(int64_t row) const
{
    QStringList cells;
    for (const QVariantMap &c : m_view.dataset()->getEditedCellInGrid())
        if (c.value(kRowIndex).toLongLong() == row)
            cells.append(c.value(QStringLiteral("colIdent")).toString());
    return cells;
}

void GridSaver::noteTransactionStart()
{
    if (m_saving.sentUncommitted.isEmpty() && !m_saving.needCommit && m_view.dataset() &&
        m_view.dataset()->connection())
        m_saving.transactionMark = m_view.dataset()->connection()->transactionLosses();
}

// A change sent into the open transaction, kept until COMMIT or ROLLBACK: if the session is lost
// before, the entry goes back into the pending batch.
void GridSaver::noteSentChange(QVariantMap entry, const QStringList &cells, uint64_t losses)
{
    entry.insert(QStringLiteral("cells"), cells);
    entry.insert(QStringLiteral("losses"), QVariant::fromValue<qulonglong>(losses));
    m_saving.sentUncommitted.append(entry);
}

bool GridSaver::takeBackLostChanges()
{
    SQLConnection *connection = m_view.dataset() ? m_view.dataset()->connection() : nullptr;
    if (!connection)
        return false;
    const uint64_t losses = connection->transactionLosses();
    const bool lost = losses != m_saving.transactionMark;
    QVariantList back;
    for (qsizetype i = 0; i < m_saving.sentUncommitted.size();) {
        if (m_saving.sentUncommitted[i].toMap().value(QStringLiteral("losses")).toULongLong() != losses)
            back.append(m_saving.sentUncommitted.takeAt(i));
        else
            ++i;
    }
    m_saving.transactionMark = losses;
    if (!lost && back.isEmpty())
        return false;
    if (m_saving.sentUncommitted.isEmpty())
        m_saving.needCommit = false; // the transaction is gone: nothing is left to commit
    if (back.isEmpty())
        return true;
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    QList<QVariantMap> &all = m_view.dataset()->getAllValues();
    if (all.isEmpty())
        for (int64_t i = 0; i < m_view.numberOfRows(); ++i)
            all.append(m_view.getRowAtIndex(i));
    QList<QVariantMap> &edited = m_view.dataset()->getEditedCellInGrid();
    for (qsizetype i = back.size() - 1; i >= 0; --i) {
        QVariantMap e = back[i].toMap();
        const int64_t row = e.value(kIndex).toLongLong();
        if (!e.value(kInsert).toBool() && row >= 0 && row < all.size() && e.contains(kDict))
            all[row] = e.value(kDict).toMap();
        for (const QString &cell : e.value(QStringLiteral("cells")).toStringList())
            edited.append(QVariantMap{{kRowIndex, QVariant::fromValue<qlonglong>(row)},
                                      {QStringLiteral("colIdent"), cell}});
        e.remove(QStringLiteral("cells"));
        e.remove(QStringLiteral("losses"));
        batch.prepend(e);
    }
    m_view.UpdateState(kGridBatchEdit);
    if (m_view.tableModel())
        m_view.tableModel()->reloadData();
    return true;
}

void GridSaver::removeBatchUpdateRows(int64_t row)
{
    m_view.removeRowAtIndex(row);
}

void GridSaver::cancelBatch()
{
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    const int64_t shown = m_view.selectedRow();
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
            m_view.setRowAtIndex(old, index);
            m_view.keptRows().lastSelectedRow = old;
            m_view.keptRows().lastSelectedRowIndex = index;
        }
    }
    batch.clear();
    m_view.dataset()->getEditedCellInGrid().clear();
    m_view.finder().restoreMatchListAfterCancel();
    if (m_view.dbgrid())
        m_view.dbgrid()->clearSelection();
    m_view.UpdateState(kGridBrowse);
    if (m_view.tableModel())
        m_view.tableModel()->reloadData();
    if (m_view.dbgrid() && m_view.numberOfRows() > 0)
        m_view.dbgrid()->scrollToBottom();
    if (!m_view.isGridView()) {
        // The form shows a row: the one it showed with its old values, else the first, else none.
        if (m_view.numberOfRows() == 0)
            m_view.initToForm();
        else if (removed > 0 || shown < 0 || shown >= m_view.numberOfRows())
            m_view.FirstRow();
        else if (m_view.dbgrid())
            m_view.dbgrid()->selectionModel()->setCurrentIndex(
                m_view.tableModel()->index(static_cast<int>(shown), 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

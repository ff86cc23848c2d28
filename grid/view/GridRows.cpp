// New rows of a grid, removing rows from its storage, and deleting selected rows from the table.

#include "grid/view/GridRows.h"
#include "grid/CustomTableView.h"
#include "grid/GridCallbackView.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridKeptRows.h"
#include "grid/view/GridLargeValues.h"
#include "grid/view/GridPager.h"
#include "grid/view/GridSaver.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/tools/RowToQueryWrapper.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/Localized.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <functional>

// Builds a row whose columns all have length 0, which is empty and not NULL. The caller owns it
// until a table takes it.
tabu_row GridRows::getNewRow() const
{
    tabu_row row{};
    const uint32_t columns = m_view.dataset() ? m_view.dataset()->gridData()->column_count : 0;
    if (!tabu_row_alloc(&row, columns))
        return row;
    uint64_t total = 0;
    uint64_t *cursor = tabu_row_init_lengths(&row, &total);
    for (uint32_t c = 0; c < columns; ++c)
        cursor = tabu_row_add_length(cursor, 0, &total);
    char *write = tabu_row_init_columns(&row, total);
    for (uint32_t c = 0; c < columns && write; ++c)
        write = tabu_row_add_empty_column(&row, write, c);
    return row;
}

void GridRows::_addAndSelectRow()
{
    // Comes before the state check and the row count, so both see whatever ending the edit
    // changed.
    m_view.endEditing();
    // Only one unsaved new row exists at a time.
    if (m_view.state() == kGridInsert || !m_view.dataset() || !m_view.dbgrid())
        return;
    // The count before appending is the new row's index: with 10 rows it is 10. Every shown column
    // is then marked as edited under that index.
    const int64_t index = m_view.numberOfRows();
    for (int c : m_view.shownColumns())
        m_view.dataset()->getEditedCellInGrid().append(
            QVariantMap{{QStringLiteral("rowIndex"), QVariant::fromValue<qlonglong>(index)},
                        {QStringLiteral("colIdent"), m_view.allTableColumns()[c].identifier}});
    tabu_row row = getNewRow();
    {
        // The scope ends the lock before the calls below. GridRowCache::getRowAtIndex takes the
        // same mutex, and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_view.dataset()->rowLock());
        if (tabu_table_add_row(m_view.dataset()->gridData(), row) != 0) {
            tabu_row_free(row);
            return;
        }
    }
    m_view.largeValues().fetchedValuesRowAppended();
    m_view.removeRowCacheForRow(index, true, true);
    // The model has to know the new row before an index for it can be made and selected.
    m_view.tableModel()->reloadData();
    m_view.UpdateState(kGridInsert);
    const QModelIndex cell = m_view.tableModel()->index(static_cast<int>(index), 0);
    m_view.dbgrid()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    m_view.dbgrid()->scrollTo(cell);
    m_view.ResetFields();
    if (m_view.isGridView())
        m_view.dbgrid()->setFocus();
    else
        m_view.initToForm();
}

void GridRows::AddRow()
{
    if (!m_view.dataset())
        return;
    _addAndSelectRow();
    if (m_view.shownColumns().isEmpty() || !m_view.dbgrid())
        return;
    // This also runs when _addAndSelectRow added nothing because a new row was already open;
    // editing then starts in the selected row.
    const int64_t row = m_view.selectedRow();
    m_view.shouldEditTableColumn(0, row);
    // shownColumns holds positions in allTableColumns: if it is {2, 5}, the first cell belongs to
    // column 2, though the table model calls it column 0.
    const CustomTableColumn &first = m_view.allTableColumns()[m_view.shownColumns()[0]];
    if (m_view.showImageInGrid() && first.field->typeIsBLOB())
        return; // an image cell does not go into text editing
    if (m_view.textShouldBeginEditing(0))
        m_view.dbgrid()->edit(m_view.tableModel()->index(static_cast<int>(row), 0));
}

// Removes the row from the grid's storage only, with nothing sent to the server. Edit marks, batch
// entries and the table model's reload are left to the callers.
void GridRows::removeRowAtIndex(int64_t row)
{
    if (!m_view.dataset() || row < 0 || row >= m_view.numberOfRows())
        return;
    {
        std::lock_guard<std::mutex> lock(m_view.dataset()->rowLock());
        tabu_table *table = m_view.dataset()->gridData();
        // Retired before removal, while the slot still holds this row. Its bytes must outlive it,
        // since values read without copying may point into them.
        m_view.dataset()->retireRow(*tabu_table_row(table, static_cast<uint64_t>(row)));
        tabu_table_remove_row(table, static_cast<uint64_t>(row));
    }
    m_view.largeValues().fetchedValuesRowRemoved(row);
    // Later rows move up by one, so copies kept under their old indexes go too.
    m_view.removeRowCacheForRow(row, true, true);
    // The same holds for the stored row: removing row 3 also drops one kept for row 5.
    if (m_view.keptRows().setRowIndex >= row) {
        m_view.keptRows().storedRow.clear();
        m_view.keptRows().setRowIndex = -1;
    }
}

void GridRows::addRow(const QVariantMap &row)
{
    if (!m_view.dataset())
        return;
    const int64_t index = m_view.numberOfRows();
    m_view.setRowAtIndex(row, index);
    // setRowAtIndex reports no failure, so a count that has not grown by one is the sign that
    // nothing was appended.
    if (m_view.numberOfRows() != index + 1)
        return;
    m_view.largeValues().fetchedValuesRowAppended();
    if (m_view.tableModel())
        m_view.tableModel()->rowsAppended(static_cast<int>(m_view.numberOfRows()));
}

void GridRows::removeLastRow()
{
    const int64_t last = m_view.numberOfRows() - 1;
    // An empty grid gives -1 and has nothing to remove.
    if (last < 0)
        return;
    // The unsaved row's edit marks go with it, or a row added later at its place would show them.
    m_view.dataset()->getEditedCellInGrid().removeIf(
        [last](const QVariantMap &c) { return c.value(QStringLiteral("rowIndex")).toLongLong() == last; });
    removeRowAtIndex(last);
}

// Only asks the question. The sheet opens without blocking, and the deletion starts from
// alertDidEndDeleteRow once a button is clicked.
void GridRows::DeleteRow()
{
    if (!m_view.dataset() || !m_view.dbgrid())
        return;
    m_view.endEditing();
    if (m_view.selectedRow() < 0)
        return;
    // Only a button that exists and is disabled stops the deletion; a missing one does not.
    if (QToolButton *segment = m_view.editSegment(m_view.deleteSegment()); segment && !segment->isEnabled())
        return;
    const int count = static_cast<int>(m_view.dbgrid()->selectionModel()->selectedRows().size());
    const QString message = count > 1 ? Localized(QStringLiteral("rusuredelselrow")).arg(count)
                                      : Localized(QStringLiteral("rusuredelrow"));
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")), message, QString(),
                         QMessageBox::NoButton, m_view.callbackViewWindow());
    box->setObjectName(QStringLiteral("rusuredelrow"));
    QPushButton *ok = box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    box->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    box->setDefaultButton(ok);
    // The grid can be destroyed while the sheet is open. The pointer then turns null and the
    // handler leaves this untouched.
    QPointer<QObject> alive(m_view.gridObject());
    QObject::connect(box, &QMessageBox::buttonClicked, box, [this, alive, ok](QAbstractButton *b) {
        if (alive)
            alertDidEndDeleteRow(b == ok);
    });
    box->open();
}

// Removes a row from a pending batch: its entry and edit marks, its place in the snapshot, the row
// itself; the entries and marks of the rows after it move up by one.
void GridRows::forgetBatchRow(int64_t row)
{
    // These are references into the dataset, so the removals and renumbering below change its own
    // lists.
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    QList<QVariantMap> &edited = m_view.dataset()->getEditedCellInGrid();
    QList<QVariantMap> &all = m_view.dataset()->getAllValues();
    batch.removeIf(
        [row](const QVariant &e) { return e.toMap().value(QStringLiteral("index")).toLongLong() == row; });
    edited.removeIf(
        [row](const QVariantMap &c) { return c.value(QStringLiteral("rowIndex")).toLongLong() == row; });
    // The snapshot is matched to the rows by position, so its row has to go along with the stored
    // one.
    if (row >= 0 && row < all.size())
        all.removeAt(row);
    removeRowAtIndex(row);
    for (QVariant &entry : batch) {
        // toMap gives a copy, so the changed map must be assigned back to the entry. With row 2
        // removed, index 5 becomes 4 and index 1 stays.
        QVariantMap e = entry.toMap();
        const qlonglong at = e.value(QStringLiteral("index")).toLongLong();
        if (at > row) {
            e.insert(QStringLiteral("index"), at - 1);
            entry = e;
        }
    }
    for (QVariantMap &c : edited) {
        const qlonglong at = c.value(QStringLiteral("rowIndex")).toLongLong();
        if (at > row)
            c.insert(QStringLiteral("rowIndex"), at - 1);
    }
    QHash<int64_t, QSet<QString>> &sqlCells = m_view.saver().state().sqlTextCells;
    // The keys are row numbers, so the hash is built anew: the removed row's set is left out and
    // later keys drop by one without meeting keys not yet moved.
    QHash<int64_t, QSet<QString>> moved;
    for (auto it = sqlCells.cbegin(); it != sqlCells.cend(); ++it)
        if (it.key() != row)
            moved.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    sqlCells = moved;
}

void GridRows::alertDidEndDeleteRow(bool confirmed)
{
    // Checked again because the answer comes later, when the grid may have lost its dataset or
    // view.
    if (!confirmed || !m_view.dataset() || !m_view.dbgrid())
        return;
    SQLConnection *connection = m_view.dataset()->connection();
    const QString table = FormatIdent2(m_view.dataset()->tablePath(), connection);
    QVariantList &batch = m_view.dataset()->getContentForBatchUpdate();
    const auto pendingEntry = [&](int64_t row) -> QVariantMap {
        for (const QVariant &entry : batch)
            if (entry.toMap().value(QStringLiteral("index")).toLongLong() == row)
                return entry.toMap();
        return {};
    };
    QList<int64_t> rows;
    for (const QModelIndex &index : m_view.dbgrid()->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        rows.append(m_view.selectedRow());
    // Bottom up, so that removing one row leaves the indexes of those still to come valid: 7, then
    // 4, then 2.
    std::sort(rows.begin(), rows.end(), std::greater<int64_t>());
    // In a pending batch a pasted new row only exists here: deleting it takes back its INSERT. A row
    // with a pending UPDATE exists on the server, so it is deleted there like any other (found by the
    // values it had before the change), and its entry goes with it once the DELETE has run. A row
    // without an entry stays. The others are deleted on the server, bottom up, on the connection's
    // worker, until one fails.
    QList<RowDeletion> plan;
    for (int64_t row : rows) {
        QVariantMap before;
        if (m_view.state() == kGridBatchEdit && !batch.isEmpty()) {
            const QVariantMap entry = pendingEntry(row);
            if (entry.isEmpty())
                continue;
            if (entry.value(QStringLiteral("insert")).toBool()) {
                forgetBatchRow(row);
                // Rows planned so far lie below the one just removed and move up with it. If row 7
                // is planned and pasted row 4 is taken back, the plan must say 6. Its SQL text
                // holds no row index and stays as it is.
                for (RowDeletion &planned : plan)
                    if (planned.row > row)
                        --planned.row;
                continue;
            }
            before = entry.value(QStringLiteral("dict")).toMap();
        }
        // A pending UPDATE is found by its values from before the change, a single row by the
        // dataset's own WHERE, and one of several by its index.
        const QString where = !before.isEmpty()  ? m_view.dataset()->GetWhereStringForRow(before)
                              : rows.size() == 1 ? m_view.dataset()->GetWhereString()
                                                 : m_view.GetWhereStringAtIndex(row);
        const QVariantMap values = before.isEmpty() ? m_view.getRowAtIndex(row) : before;
        // A row without a WHERE ends the planning; the rows planned before it are still deleted.
        if (where.isEmpty())
            break;
        // An empty count statement tells DeleteRows to skip the check, as the values already
        // identify one row only.
        plan.append({row,
                     m_view.saver().identifiesOneRowOnly(&values)
                         ? QString()
                         : GridRowStatements::countStatement(table, where),
                     GridRowStatements::deleteStatement(table, where)});
    }
    // Nothing to send, for example when only pasted rows were chosen. The grid is still refreshed,
    // since those rows have left it already.
    if (plan.isEmpty())
        return showDeletion(plan, {}, m_view.state());
    m_view.setBeginTransaction();
    // Taken before the grid turns busy, so showDeletion can bring this state back.
    const int stateBefore = m_view.state();
    m_view.UpdateState(kGridBusy);
    m_view.setProcessing(true);
    // The result handler holds these copies so that both objects live until the answer has been
    // dealt with.
    std::shared_ptr<SQLExecuter> executer = m_view.sqlExecuter();
    std::shared_ptr<SQLDataset> dataset = m_view.dataset();
    RunTask<RowDeletionAnswer>(
        connection->serialWorker(), m_view.gridObject(), m_deleteRuns,
        [connection, plan](const TaskTicket &) { return DeleteRows(connection, plan); },
        [this, plan, stateBefore, executer, dataset](RowDeletionAnswer answer) {
            m_view.setProcessing(false);
            showDeletion(plan, answer, stateBefore);
        });
}

// Runs on the connection's worker: each row's count (when its WHERE may match several) and DELETE.
RowDeletionAnswer GridRows::DeleteRows(SQLConnection *connection, const QList<RowDeletion> &plan)
{
    // Stops at the first failure, so deleted is always the length of the finished beginning of the
    // plan: if the second of three steps fails, it is 1.
    RowDeletionAnswer answer;
    for (const RowDeletion &step : plan) {
        if (!step.countSql.isEmpty()) {
            QVariantList first;
            RowReader counted = RowReader::ofQuery(*connection, step.countSql);
            const bool read = counted.next(&first);
            // The reader is ended before the connection's error is read and before the DELETE uses
            // the same connection.
            counted.stop();
            answer.failure = connection->getLastErrorMessage();
            // A read can be cut short without the connection reporting an error; the reader's
            // outcome then supplies it.
            if (answer.failure.isEmpty() && !read && counted.outcome().isCut())
                answer.failure = counted.outcome().error();
            // A count of 3 refuses the row and sends no DELETE. A count of 0 passes here and ends
            // as row not found, when the DELETE affects nothing.
            if (answer.failure.isEmpty() && !first.isEmpty() && first.first().toLongLong() > 1)
                answer.failure =
                    Localized(QStringLiteral("rowsmatchsaverefused")).arg(first.first().toLongLong());
            if (!answer.failure.isEmpty())
                return answer;
        }
        // Set before sending, so a DELETE that fails is the one shown.
        answer.shown = step.deleteSql;
        connection->queryString(step.deleteSql);
        answer.failure = connection->getLastErrorMessage();
        // No error but no affected row still counts as a failure, so the grid keeps a row the
        // server did not delete.
        if (answer.failure.isEmpty() && connection->getLastAffectedRows() == 0)
            answer.failure = Localized(QStringLiteral("rownotfoundfordelete"));
        if (!answer.failure.isEmpty())
            return answer;
        ++answer.deleted;
    }
    return answer;
}

// Brings the grid in line with the server: removes the rows whose DELETE succeeded, refreshes the
// views, restores the earlier state and reports a failure. A partly finished plan is handled the
// same way.
void GridRows::showDeletion(const QList<RowDeletion> &plan, const RowDeletionAnswer &answer, int stateBefore)
{
    if (!m_view.dataset() || !m_view.dbgrid())
        return;
    SQLConnection *connection = m_view.dataset()->connection();
    // Read once before the loop, because forgetBatchRow may empty the batch midway and the
    // remaining rows must still take the same path.
    const bool pending = !m_view.dataset()->getContentForBatchUpdate().isEmpty();
    // The plan runs from the highest row down, so each removal leaves the next planned index
    // correct.
    for (int i = 0; i < answer.deleted; ++i) {
        if (pending) {
            forgetBatchRow(plan[i].row);
        } else {
            m_view.dataset()->getEditedCellInGrid().clear();
            removeRowAtIndex(plan[i].row);
        }
        // Set only for rows really deleted, when autocommit is off or the saver has opened a
        // transaction under autocommit.
        if ((connection && !connection->isAutoCommit()) || m_view.saver().state().transactionInAutoCommit)
            m_view.saver().state().needCommit = true;
    }
    const QString &shown = answer.shown;
    const QString &failure = answer.failure;
    // The pending entries still find their rows by the snapshot, kept row for row above.
    if (m_view.dataset()->getContentForBatchUpdate().isEmpty())
        m_view.rebuildAllValues();
    m_view.setSQLTextFieldString(shown);
    // The model is reloaded before the selection is read below, so the form and the scrolling go
    // by the rows that are left.
    m_view.tableModel()->reloadData();
    m_view.ResetFields();
    if (!m_view.isGridView()) {
        if (m_view.selectedRow() < 0)
            m_view.initToForm();
        else
            m_view.updateForm();
    }
    m_view.UpdateState(stateBefore);
    // The record count and position name the rows left.
    m_view.pager().RefreshPageTextField();
    m_view.makeGridFirstResponder();
    // Shown after the state is restored, so the grid is no longer busy when the message appears.
    if (!failure.isEmpty())
        m_view.showQueryError(failure);
    // A selection of 9 with 8 rows left gives 7, and no selection gives 0. The inner max keeps the
    // upper bound from falling below the lower one in an empty grid, which std::clamp does not
    // allow.
    const int64_t at =
        std::clamp<int64_t>(m_view.selectedRow(), 0, std::max<int64_t>(0, m_view.numberOfRows() - 1));
    if (m_view.numberOfRows() > 0)
        m_view.dbgrid()->scrollTo(m_view.tableModel()->index(static_cast<int>(at), 0));
}

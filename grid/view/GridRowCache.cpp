/*
 * Converts rows between the dataset's tabu_row storage and maps keyed by composed column name, and
 * moves the grid's selection from row to row. m_kept remembers the last row read and the last
 * selected row, and reads are answered from these before storage, so a change to storage has to
 * drop the copies it makes stale. Cells are read and written under the dataset's rowLock. The
 * first, previous, next and last moves share one path that posts an unsaved row before the
 * selection changes, while a jump by number works in the browse state only.
 */
#include "grid/view/GridRowCache.h"

#include "grid/CustomTableView.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/view/GridRowCacheHost.h"

#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/RawValueConversion.h"
#include "access/SQLConnection.h"
#include "platform/NullValue.h"

#include <QApplication>
#include <cstring>

namespace {

// Bytes 0 to 29 hold the directory, the name starts at byte 30, and the last byte, 285, is the
// exists flag.
constexpr size_t kFileRecordSize = 286;
constexpr size_t kFileDirectoryField = 30;

// The raw cell of one value: NULL, data as it is, a server file as its fixed record, else text.
QByteArray rawCell(const QVariant &value, SQLConnection *connection, bool *isNull)
{
    *isNull = !value.isValid() || IsNullValue(value);
    // The empty array returned here looks like that of an empty text; only isNull tells the two
    // apart.
    if (*isNull)
        return {};
    if (value.userType() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.userType() == qMetaTypeId<FileObject>()) {
        const FileObject file = value.value<FileObject>();
        QByteArray record(kFileRecordSize, '\0');
        const QByteArray dir =
            connection ? connection->cStringFromString(file.directory()) : file.directory().toUtf8();
        const QByteArray name =
            connection ? connection->cStringFromString(file.fileName()) : file.fileName().toUtf8();
        // Longer values are cut by bytes: 29 for the directory and 286 - 30 - 2 = 254 for the
        // name. The record starts zero-filled, so at least one zero follows each field, and byte
        // 284 stays zero before the flag.
        memcpy(record.data(), dir.constData(), std::min<size_t>(dir.size(), kFileDirectoryField - 1));
        memcpy(record.data() + kFileDirectoryField, name.constData(),
               std::min<size_t>(name.size(), kFileRecordSize - kFileDirectoryField - 2));
        // The exists flag as the driver writes it: a file known to be missing reads back as missing.
        record[kFileRecordSize - 1] = file.status() == 2 ? 0 : 1;
        return record;
    }
    if (IsPartialText(value)) {
        const PartialText partial = value.value<PartialText>();
        const QByteArray beginning =
            connection ? connection->cStringFromString(partial.beginning()) : partial.beginning().toUtf8();
        return PartialText::rawForm(beginning.constData(), static_cast<size_t>(beginning.size()),
                                    static_cast<uint64_t>(partial.length()));
    }
    const QString text = value.toString();
    return connection ? connection->cStringFromString(text) : text.toUtf8();
}

} // namespace

int64_t GridRowCache::numberOfRows() const
{
    return m_view.dataset() ? static_cast<int64_t>(m_view.dataset()->rowCount()) : 0;
}

int64_t GridRowCache::selectedRow() const
{
    // Qt can keep a current index after the selection is cleared, so the current row counts only
    // while something is selected.
    if (!m_view.dbgrid() || !m_view.dbgrid()->selectionModel() ||
        !m_view.dbgrid()->selectionModel()->hasSelection())
        return -1;
    const QModelIndex current = m_view.dbgrid()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QVariantMap GridRowCache::getRowAtIndex(int64_t index)
{
    // Dropped copies have index -1 and an empty map, so asking for row -1 then gives an empty row.
    if (index == m_kept.lastRowIndex)
        return m_kept.lastRow;
    // In edit mode 1 the selected row's kept copy is passed over, and the row is read from storage
    // unless the check above has answered.
    if (index == m_kept.lastSelectedRowIndex && m_view.editMode() != 1)
        return m_kept.lastSelectedRow;
    QVariantMap row;
    if (!m_view.dataset())
        return row;
    const int32_t serverType =
        m_view.dataset()->connection() ? m_view.dataset()->connection()->serverType() : 0;
    // With primitive values on, the selected row holds the literals it was turned into: a raw-byte
    // field's storage is its literal's text, not bytes.
    const bool literals = m_view.editMode() == 1 && index == selectedRow();
    // Held until the row is converted, so that raw and row_count stay valid through the loop.
    std::lock_guard<std::mutex> lock(m_view.dataset()->rowLock());
    tabu_table *table = m_view.dataset()->gridData();
    if (index < 0 || static_cast<uint64_t>(index) >= table->row_count)
        return row;
    const tabu_row *raw = tabu_table_row(table, static_cast<uint64_t>(index));
    const QList<DatasetFieldRef> &fields = m_view.dataset()->fieldsInOrder();
    // Stops at the shorter of the two lists: with 5 fields and 3 stored columns the map gets 3
    // entries. Fields sharing a composed name would leave only the last one's value.
    for (qsizetype c = 0; c < fields.size() && c < static_cast<qsizetype>(table->column_count); ++c) {
        const SQLDatasetField &f = *fields[c];
        row.insert(f.composedName,
                   ObjectFromRawDataWithUDDT(raw->values[c], raw->lengths[c], f.typeEnum(), m_view.encoding(),
                                             literals, serverType, f.isunsigned, true, serverType));
    }
    m_kept.lastRow = row;
    m_kept.lastRowIndex = index;
    return row;
}

QVariantMap GridRowCache::getCurrentRow()
{
    const int64_t selected = selectedRow();
    // The kept copy may hold values from putIntoCurrentRow that storage does not have yet. Making
    // it the last row too lets getRowAtIndex return the same values for this index.
    if (selected == m_kept.lastSelectedRowIndex && selected >= 0) {
        m_kept.lastRow = m_kept.lastSelectedRow;
        m_kept.lastRowIndex = selected;
        return m_kept.lastSelectedRow;
    }
    m_kept.lastSelectedRow = getRowAtIndex(selected);
    m_kept.lastSelectedRowIndex = selected;
    return m_kept.lastSelectedRow;
}

// Replaces the row at index, or appends when index equals row_count; a larger index is ignored.
// Lengths are added first and bytes second, because the column buffer is allocated from the total
// of the lengths.
void GridRowCache::setRowAtIndex(const QVariantMap &values, int64_t index)
{
    if (!m_view.dataset())
        return;
    SQLConnection *connection = m_view.dataset()->connection();
    const QList<DatasetFieldRef> &fields = m_view.dataset()->fieldsInOrder();
    std::lock_guard<std::mutex> lock(m_view.dataset()->rowLock());
    tabu_table *table = m_view.dataset()->gridData();
    if (index < 0 || static_cast<uint64_t>(index) > table->row_count)
        return;
    // Keeps the converted bytes between the two passes, so the sizes announced and the bytes
    // written agree.
    QList<QByteArray> cells;
    QList<bool> nulls;
    uint64_t total = 0;
    tabu_row row{};
    if (!tabu_row_alloc(&row, table->column_count))
        return;
    uint64_t *cursor = tabu_row_init_lengths(&row, &total);
    for (uint32_t c = 0; c < table->column_count; ++c) {
        bool isNull = true;
        // A column missing from the map, or beyond the dataset's fields, is written as NULL.
        const QVariant value =
            c < fields.size() ? values.value(fields[c]->composedName, KNullValue()) : KNullValue();
        cells.append(rawCell(value, connection, &isNull));
        nulls.append(isNull);
        cursor = tabu_row_add_length(
            cursor, isNull ? TABU_NULL_LENGTH : static_cast<uint64_t>(cells.last().size()), &total);
    }
    char *write = tabu_row_init_columns(&row, total);
    if (!write) {
        tabu_row_free(row);
        return;
    }
    for (uint32_t c = 0; c < table->column_count; ++c)
        write = tabu_row_add_column(&row, write, c, nulls[c] ? nullptr : cells[c].constData());
    if (static_cast<uint64_t>(index) == table->row_count) {
        // Nonzero means the table did not take the row, so it is freed here. The caller gets no
        // result and can only notice by the row count.
        if (tabu_table_add_row(table, row) != 0)
            tabu_row_free(row);
    } else {
        // Values read without copying may still point into the replaced storage: it is kept with the
        // dataset and freed with it, at the next load.
        tabu_row *slot = tabu_table_row(table, static_cast<uint64_t>(index));
        // The old row must be handed over before the slot is overwritten, or its storage would be
        // lost and the new row retired.
        m_view.dataset()->retireRow(*slot);
        *slot = row;
    }
    // Drops only the last-read copy. The selected row's copy stays, so getCurrentRow goes on
    // returning it.
    removeRowCacheForRow(index, false, false);
}

// Changes the kept copies and leaves storage alone. The base values come from the selected row
// while the row argument only labels them, so it has to be the selected row's index.
void GridRowCache::putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row)
{
    QVariantMap current = getCurrentRow();
    current.insert(identifier, value);
    m_kept.lastSelectedRow = current;
    m_kept.lastRow = current;
    m_kept.lastRowIndex = row;
    m_kept.storedRow = current;
    m_kept.setRowIndex = row;
}

void GridRowCache::removeAllRows()
{
    m_view.retireDataset();
    m_kept.storedRow.clear(); // its values may point into the rows that go
    m_kept.setRowIndex = -1;
    // Each index is reset with its map: an index left at 4 would make getRowAtIndex(4) return the
    // emptied map instead of reading row 4 of the next dataset.
    m_kept.lastRow.clear();
    m_kept.lastRowIndex = -1;
    m_kept.lastSelectedRow.clear();
    m_kept.lastSelectedRowIndex = -1;
    m_view.forgetFetchedValues();
}

void GridRowCache::removeRowCacheForRow(int64_t row, bool allRowsAfter, bool clearEditingCache)
{
    // With row 5 and allRowsAfter, a copy of row 7 is dropped as well, as its index may now mean
    // another row. The stored row is not handled here.
    auto matches = [&](int64_t cached) {
        return cached >= 0 && (cached == row || (allRowsAfter && cached >= row));
    };
    if (matches(m_kept.lastRowIndex)) {
        m_kept.lastRow.clear();
        m_kept.lastRowIndex = -1;
    }
    if (clearEditingCache && matches(m_kept.lastSelectedRowIndex)) {
        m_kept.lastSelectedRow.clear();
        m_kept.lastSelectedRowIndex = -1;
    }
}

// The form view's record buttons follow the selected row.
void GridRowCache::setRowButtons()
{
    const int64_t row = selectedRow(), rows = numberOfRows();
    // With 3 rows, row 2 disables next and last because 2 + 1 is not below 3. Row -1 needs its own
    // test, as -1 + 1 would pass.
    m_view.setRecordButtonsEnabled(row > 0, row > 0, row >= 0 && row + 1 < rows, row >= 0 && row + 1 < rows);
}

namespace {

void selectRow(CustomTableView *grid, int64_t row)
{
    // Keeps the current column, or takes 0 when there is no current index and Qt reports -1. The
    // row is not checked here.
    const QModelIndex index =
        grid->model()->index(static_cast<int>(row), std::max(0, grid->currentIndex().column()));
    grid->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

} // namespace

// The edited or new row is saved before the selection moves; the save selects the target once it has
// finished (and leaves the selection where it is when it fails). Busy and batch edit grids stay put.
void GridRowCache::moveToRow(int64_t target)
{
    if (m_view.state() == kGridEdit || m_view.state() == kGridInsert) {
        // Set before Post, because the save may finish later and reads its target from here.
        m_kept.lastClickedRow = target;
        m_kept.lastClickedColumn = -1;
        m_view.Post();
        if (m_view.isThreadRunning())
            return;
        // Nothing was sent (the row had nothing to save and went back, its target with it): move now.
        m_kept.lastClickedRow = -1;
        // The count is checked again because an unsaved new row may be gone: with 5 rows and
        // target 4, losing the new one leaves 4 rows and no move.
        if (m_view.state() == kGridBrowse && target < numberOfRows())
            selectRow(m_view.dbgrid(), target);
    } else if (m_view.state() == kGridBrowse) {
        selectRow(m_view.dbgrid(), target);
    }
}

void GridRowCache::FirstRow()
{
    if (!m_view.dbgrid() || m_view.tableModel()->columnCount() == 0 || numberOfRows() == 0)
        return;
    moveToRow(0);
}

void GridRowCache::PreviousRow()
{
    const int64_t s = selectedRow();
    if (m_view.dbgrid() && s > 0)
        moveToRow(s - 1);
}

void GridRowCache::NextRow()
{
    // With nothing selected s is -1, so the move goes to row 0 if there is one.
    const int64_t s = selectedRow();
    if (m_view.dbgrid() && s + 1 < numberOfRows())
        moveToRow(s + 1);
}

void GridRowCache::LastRow()
{
    if (!m_view.dbgrid() || m_view.tableModel()->columnCount() == 0 || numberOfRows() == 0)
        return;
    moveToRow(numberOfRows() - 1);
}

void GridRowCache::jumpToRow(int64_t rowNumber)
{
    if (m_view.state() != kGridBrowse || !m_view.dbgrid())
        return;
    m_view.dbgrid()->setFocus();
    // Row numbers count from 1 here, so 1 selects row 0; 0 or a number past the last row only
    // beeps.
    if (rowNumber >= 1 && rowNumber <= numberOfRows())
        selectRow(m_view.dbgrid(), rowNumber - 1);
    else
        m_view.beep();
}

// The process list's sort keys and pinned rows, and the find bar's search of the grid.

#include "tools/ServerMonitor.h"
#include "tools/ServerMonitorGridModel.h"
#include "ui/dialogs/SortManager.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

using namespace ProcessListOrdering;

// Replaces the current sort keys with the selected columns, all in the same direction. The name
// passed to validateAction is the one the menu entries carry, so this method refuses whatever the
// menu would grey out, even when it is called directly.
void ServerMonitor::sortSelectedColumns(bool ascending)
{
    if (!validateAction(ascending ? QStringLiteral("Ascending:") : QStringLiteral("Descending:")))
        return;
    // The selected columns in grid order, or the current cell's column.
    QList<int> columns;
    // selectedColumns() reports a column when all its rows are selected. Marking a few cells
    // therefore gives an empty list, and the current cell's column is used instead.
    for (const QModelIndex &index : m_dbgrid->selectionModel()->selectedColumns())
        columns << index.column();
    // validateAction let the call through because a whole column is selected or the current cell
    // is valid, so with no selected column the current index has a real column.
    if (columns.isEmpty())
        columns << m_dbgrid->currentIndex().column();
    // The selection lists columns in the order they were picked. After picking column 4 and then
    // column 1, the keys are still set up as 1, 4.
    std::sort(columns.begin(), columns.end());
    m_plSortDescriptor.clear();
    for (const int column : columns)
        setupPlSortDescriptor(m_plSortDescriptor, ascending ? kAscending : kDescending,
                              m_gridModel->columns().value(column).identifier);
    showSortIndicator();
    RefreshProcessList();
}

// Makes the clicked column the sole sort key. It turns descending if it was already the sole key
// and ascending; otherwise it starts ascending. With keys A and B set, a click on A leaves A
// ascending, and a second click turns it descending.
void ServerMonitor::sortByHeader(int column)
{
    // value() returns a default column for an index outside the list, so such a click has an empty
    // identifier and leaves the sorting alone.
    const QString key = m_gridModel->columns().value(column).identifier;
    if (key.isEmpty())
        return;
    // This has to be worked out before the keys are cleared below, since it reads the old first
    // key.
    const bool wasAscending = m_plSortDescriptor.size() == 1 && m_plSortDescriptor.first().key == key &&
                              m_plSortDescriptor.first().ascending;
    m_plSortDescriptor.clear();
    setupPlSortDescriptor(m_plSortDescriptor, wasAscending ? kDescending : kAscending, key);
    showSortIndicator();
    RefreshProcessList();
}

void ServerMonitor::RemoveSorting()
{
    // With no keys set there is nothing to undo, so the refresh is skipped as well.
    if (m_listtype != kProcessList || m_plSortDescriptor.isEmpty())
        return;
    m_plSortDescriptor.clear();
    showSortIndicator();
    RefreshProcessList();
}

void ServerMonitor::CustomSort()
{
    if (m_listtype != kProcessList)
        return;
    QStringList keys;
    for (const ServerMonitorGridModel::Column &column : m_gridModel->columns())
        keys << column.identifier;
    QList<SortDescriptor> current;
    for (const SortKey &key : m_plSortDescriptor)
        current.append({key.key, key.ascending});
    SortManager manager(view()->window());
    // A result of 0 leaves the present keys in place; they are cleared after this check for that
    // reason.
    if (manager.runModalForSortKeys(keys, current) == 0)
        return;
    m_plSortDescriptor.clear();
    // A key that names none of the grid's columns is dropped, so the sort keys refer to columns
    // that exist here.
    for (const SortDescriptor &chosen : manager.sortDescriptors())
        if (keys.contains(chosen.key))
            setupPlSortDescriptor(m_plSortDescriptor, chosen.ascending ? kAscending : kDescending,
                                  chosen.key);
    showSortIndicator();
    RefreshProcessList();
}

void ServerMonitor::AlwaysOnTop()
{
    if (!validateAction(QStringLiteral("AlwaysOnTop:")))
        return;
    // The keys in m_keysIdentifyProcessList go along with the rows, and CancelAlwaysOnTop passes
    // the same ones, so both methods work with the same notion of a process.
    storeHighlightedRows(m_plOnTopList, selectedProcessRows(), m_keysIdentifyProcessList);
    RefreshProcessList();
}

void ServerMonitor::CancelAlwaysOnTop()
{
    if (!validateAction(QStringLiteral("CancelAlwaysOnTop:")))
        return;
    removeRowInStoredRows(m_plOnTopList, selectedProcessRows(), m_keysIdentifyProcessList);
    RefreshProcessList();
}

void ServerMonitor::CancelAllAlwaysOnTop()
{
    if (m_listtype != kProcessList)
        return;
    m_plOnTopList.clear();
    RefreshProcessList();
}

bool ServerMonitor::Find(const QString &text, int mode, bool matchcase)
{
    const GridText grid{m_gridModel->rowCount(), m_gridModel->columnCount(),
                        [this](int row, int column) { return m_gridModel->cellText(row, column); }};
    // The search continues from the last highlighted match. If that was reset, or the grid has
    // shrunk since, it restarts at column 0 of the current row: a match in row 12 is out of range
    // once 10 rows remain.
    CellMatch start = m_lastHighlight;
    if (start.row < 0 || start.row >= grid.rows || start.column < 0 || start.column >= grid.columns) {
        const QModelIndex current = m_dbgrid->currentIndex();
        start = {current.isValid() ? current.row() : 0, 0, -1, 0};
    }
    const std::optional<CellMatch> match = FindInGrid(grid, start, text, mode, matchcase);
    if (!match)
        return false;
    highlightStringInCellWithRange(match->location, match->length, match->row, match->column);
    return true;
}

bool ServerMonitor::FindColumn(const QString &text, int mode, bool matchcase)
{
    QStringList titles;
    for (const ServerMonitorGridModel::Column &column : m_gridModel->columns())
        titles << column.title;
    const int current = m_dbgrid->currentIndex().isValid() ? m_dbgrid->currentIndex().column() : 0;
    const int found = FindColumnTitle(titles, current, text, mode, matchcase);
    if (found < 0)
        return false;
    m_dbgrid->selectColumn(found);
    m_dbgrid->scrollTo(m_gridModel->index(0, found));
    return true;
}

void ServerMonitor::highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column)
{
    // Find reads this position as its next starting point, so stepping through matches depends on
    // it being stored here.
    m_lastHighlight = {static_cast<int>(row), column, static_cast<int>(start), static_cast<int>(length)};
    const QModelIndex index = m_gridModel->index(static_cast<int>(row), column);
    m_dbgrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_dbgrid->scrollTo(index);
}

void ServerMonitor::unhighlightStringInLastCell()
{
    // Row -1 fails the range check in Find, which makes the next search begin at the current
    // cell's row. The grid's selection is left as it is.
    m_lastHighlight = {-1, -1, -1, 0};
}

void ServerMonitor::highlightAllMatchedCells(const QString &text, bool matchcase)
{
    const GridText grid{m_gridModel->rowCount(), m_gridModel->columnCount(),
                        [this](int row, int column) { return m_gridModel->cellText(row, column); }};
    QItemSelection selection;
    for (const CellMatch &cell : MatchedCells(grid, text, matchcase))
        selection.select(m_gridModel->index(cell.row, cell.column),
                         m_gridModel->index(cell.row, cell.column));
    // ClearAndSelect replaces the old selection, so a text without matches leaves the grid with
    // nothing selected.
    m_dbgrid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ServerMonitor::highlightAllMatchedColumnCells(const QString &text, bool matchcase)
{
    QItemSelection selection;
    const QList<ServerMonitorGridModel::Column> &columns = m_gridModel->columns();
    // A match on the title selects the column from row 0 to the last row. Without rows the last
    // row would be -1, hence the check on rowCount().
    for (int column = 0; column < columns.size(); ++column)
        if (columns[column].title.contains(text, matchcase ? Qt::CaseSensitive : Qt::CaseInsensitive) &&
            m_gridModel->rowCount() > 0)
            selection.select(m_gridModel->index(0, column),
                             m_gridModel->index(m_gridModel->rowCount() - 1, column));
    m_dbgrid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ServerMonitor::unhighlightAllCells()
{
    m_dbgrid->clearSelection();
}

#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/ShowHideColumnsController.h"

#include "access/SQLConnection.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>

void SQLDatasetView::DrawDBGrid()
{
    initializeFetchedBlobValue();
    if (m_filterManager)
        m_filterManager->colorTheHeaderCells();
    if (!m_dataset)
        return _DrawDBGrid();
    // The primary-key degrees of the source tables are not read: no degree is recorded, so the key
    // rule applies to every row that has a key column.
    m_dataset->setTablesPriKeyDeg({});
    if (m_dataset->tablePath().lastPathComponent().isEmpty() &&
        m_dataset->numberOfSourceTablesInDataset() == 1 && m_dataset->tablesname().size() == 1)
        m_dataset->setTablePath(*m_dataset->tablesname().begin());
    m_dataset->determineFieldsEditable();
    if (m_outlets.showHideColumnsController)
        m_outlets.showHideColumnsController->reloadColumns();
    _DrawDBGrid();
}

ShowHideColumnsController *SQLDatasetView::constructShowHideColumnsController()
{
    if (!m_outlets.showHideColumnsController)
        m_outlets.showHideColumnsController = std::make_unique<ShowHideColumnsController>(this);
    return m_outlets.showHideColumnsController.get();
}

namespace {

// The selection by rows and column identifiers, which outlive a redraw of the columns.
struct KeptRange
{
    int top;
    int bottom;
    QStringList columns;
    bool wholeRows; // every column of its rows: the rows stay whole, a column shown again included
};

struct KeptSelection
{
    QList<KeptRange> ranges;
    int currentRow = -1;
    QString currentColumn;
};

QString ColumnIdentifier(SQLDatasetView &grid, int column)
{
    const CustomTableColumn *shown = grid.tableColumnAt(column);
    return shown ? shown->identifier : QString();
}

KeptSelection KeepSelection(SQLDatasetView &grid)
{
    KeptSelection kept;
    QItemSelectionModel *selection = grid.dbgrid() ? grid.dbgrid()->selectionModel() : nullptr;
    if (!selection)
        return kept;
    const int columnCount = selection->model() ? selection->model()->columnCount() : 0;
    for (const QItemSelectionRange &range : selection->selection()) {
        KeptRange rows{
            range.top(), range.bottom(), {}, range.left() == 0 && range.right() == columnCount - 1};
        for (int c = range.left(); c <= range.right(); ++c)
            rows.columns.append(ColumnIdentifier(grid, c));
        kept.ranges.append(rows);
    }
    if (const QModelIndex current = selection->currentIndex(); current.isValid()) {
        kept.currentRow = current.row();
        kept.currentColumn = ColumnIdentifier(grid, current.column());
    }
    return kept;
}

// Selects the kept cells of the columns still shown. The current cell whose column is hidden now moves
// to the first column of its row, and stays selected when it was.
void RestoreSelection(SQLDatasetView &grid, const KeptSelection &kept)
{
    QAbstractItemModel *model = grid.dbgrid() ? grid.dbgrid()->model() : nullptr;
    QItemSelectionModel *selection = grid.dbgrid() ? grid.dbgrid()->selectionModel() : nullptr;
    if (!model || !selection || model->columnCount() == 0)
        return;
    QHash<QString, int> columnOf;
    for (int c = 0; c < model->columnCount(); ++c)
        columnOf.insert(ColumnIdentifier(grid, c), c);
    QItemSelection cells;
    bool currentSelected = false;
    for (const KeptRange &range : kept.ranges) {
        if (range.wholeRows)
            cells.select(model->index(range.top, 0), model->index(range.bottom, model->columnCount() - 1));
        for (const QString &identifier : range.columns) {
            currentSelected =
                currentSelected || (identifier == kept.currentColumn && kept.currentRow >= range.top &&
                                    kept.currentRow <= range.bottom);
            if (const int c = columnOf.value(identifier, -1); c >= 0)
                cells.select(model->index(range.top, c), model->index(range.bottom, c));
        }
    }
    if (kept.currentRow >= 0) {
        const QModelIndex current = model->index(kept.currentRow, columnOf.value(kept.currentColumn, 0));
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        if (currentSelected)
            cells.select(current, current);
    }
    selection->select(cells, QItemSelectionModel::ClearAndSelect);
}

} // namespace

void SQLDatasetView::RedrawDBGrid()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    NotifyEditorToEndEditing(); // the value pane's cell may be hidden or moved by the redraw
    // Columns shown or hidden change no row: the rows selected stay selected, and the record the
    // status and Delete Record speak of stays the current one.
    const KeptSelection kept = KeepSelection(*this);
    _DrawDBGrid();
    RestoreSelection(*this, kept);
}

bool SQLDatasetView::shouldDrawField(const SQLDatasetField &field) const
{
    return !m_outlets.showHideColumnsController ||
           m_outlets.showHideColumnsController->shouldShowColumnWithField(field);
}

void SQLDatasetView::_DrawDBGrid()
{
    if (!m_outlets.dbgrid)
        return;
    m_allTableColumns.clear();
    m_shownColumns.clear();
    if (m_dataset) {
        int order = 0;
        for (const DatasetFieldRef &f : m_dataset->fieldsInOrder()) {
            if (!shouldDrawField(*f)) {
                ++order;
                continue;
            }
            CustomTableColumn column;
            column.identifier = f->composedName;
            column.field = f;
            column.width = qRound(m_dataSource.GetColumnWidth(f->composedName));
            if (const QString widest = WidestTemporalText(*f);
                !widest.isEmpty() && !m_dataSource.fieldWidth().contains(f->composedName))
                column.width =
                    std::max(column.width, m_outlets.dbgrid->fontMetrics().horizontalAdvance(widest) + 12);
            column.numberFormatter = f->typeIsNumeric() && !f->typeIsDecimal();
            if (f->typeIsEnum())
                column.cell = CustomTableColumn::Cell::Combo;
            else if (f->typeIsSet())
                column.cell = CustomTableColumn::Cell::TextAndButton;
            else if (f->typeIsBLOB() && m_display.showimageingrid)
                column.cell = CustomTableColumn::Cell::Image;
            else if (f->typeIsFile()) {
                column.cell = CustomTableColumn::Cell::TextAndButton;
                column.fileFormatter = true;
            }
            column.order = ++order;
            column.title = m_dataset->columnHeaderNameForField(*f);
            column.sortType =
                m_filterManager ? m_filterManager->sortTypeForField(NonFlattenPath({f->name()})) : 0;
            m_allTableColumns.append(column);
            m_shownColumns.append(static_cast<int>(m_allTableColumns.size() - 1));
        }
    }
    m_outlets.model->reloadData();
    QHeaderView *header = m_outlets.dbgrid->horizontalHeader();
    const QSignalBlocker quiet(header); // the widths set here are not the user's resizing
    for (int i = 0; i < m_shownColumns.size(); ++i)
        header->resizeSection(i, m_allTableColumns[m_shownColumns[i]].width);
    if (!m_isGridView)
        initToForm();
}

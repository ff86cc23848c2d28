#include "grid/DatasetFilterManager.h"
#include "grid/GridCallbackView.h"
#include "grid/GridRules.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/ShowHideColumnsController.h"

#include "access/SQLConnection.h"

#include <QHeaderView>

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

void SQLDatasetView::RedrawDBGrid()
{
    if (m_outlets.dbgrid)
        m_outlets.dbgrid->abortEditing();
    NotifyEditorToEndEditing(); // the value pane's cell may be hidden or moved by the redraw
    _DrawDBGrid();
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

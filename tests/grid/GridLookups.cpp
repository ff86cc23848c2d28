/*
 * Forwards each call to the grid, its container or its table window, so the tests can drive a grid
 * through forward-declared types and plain ints. Apart from the container lookup, the functions
 * use the pointer they are given without a null check, so a test must pass a live object. Grids
 * made here come back as an owning pointer, while the tables, models and buttons handed out are
 * plain pointers that still belong to the grid's side.
 */
#include "GridLookups.h"

#include "grid/CustomTableView.h"
#include "grid/GridTypes.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/TableView.h"

void OwnedGridDelete::operator()(SQLDatasetView *grid) const
{
    // The delete has to stand where SQLDatasetView is a complete type; with only the header's
    // forward declaration the destructor would not run properly.
    delete grid;
}

SQLDatasetView *ContainedGrid(const KRVSQLDatasetView *container)
{
    return container ? container->datasetViewObject() : nullptr;
}

OwnedGrid NewGridOver(const std::shared_ptr<SQLDataset> &dataset, int viewType)
{
    // release() hands the raw pointer over without destroying the grid, so from here
    // OwnedGridDelete alone deletes it.
    return OwnedGrid(SQLDatasetView::GetInstanceByDataset(dataset, viewType).release());
}

OwnedGrid NewGridWithoutDataset(SQLConnection *connection, int viewType)
{
    return OwnedGrid(SQLDatasetView::GetInstanceWithoutDatasetByContext(connection, viewType).release());
}

void SetGridDataset(SQLDatasetView *grid, const std::shared_ptr<SQLDataset> &dataset)
{
    grid->setSQLDataset(dataset);
}

OwnedGrid NewGridOverFields(SQLConnection *connection, const QList<SQLDatasetField> &fields)
{
    const std::shared_ptr<SQLDataset> dataset =
        SQLDataset::GetInstanceByContext(connection, nullptr, QString());
    dataset->setFields(fields);
    // The dataset is told its column count: three fields pass 3.
    dataset->resetGridData(static_cast<uint32_t>(fields.size()));
    return NewGridOver(dataset, kResultViewNone);
}

QTableView *GridTable(const SQLDatasetView *grid)
{
    return grid->dbgrid();
}

QTableView *GridColorTable(const SQLDatasetView *grid)
{
    return grid->colorTableView();
}

QList<int> GridSelectedRows(const SQLDatasetView *grid)
{
    return grid->dbgrid()->selectedRowIndexes();
}

QAbstractItemModel *GridModel(const SQLDatasetView *grid)
{
    return grid->tableModel();
}

QObject *GridObject(SQLDatasetView *grid)
{
    return grid;
}

GridExportHost &GridExportRows(SQLDatasetView *grid)
{
    return *grid;
}

QWidget *GridContent(const SQLDatasetView *grid)
{
    return grid->contentView();
}

QToolButton *GridPostButton(const SQLDatasetView *grid)
{
    return grid->editSegment(grid->postSegment());
}

int64_t GridRowCount(const SQLDatasetView *grid)
{
    return grid->numberOfRows();
}

int64_t GridPage(const SQLDatasetView *grid)
{
    return grid->page();
}

int GridStateOf(const SQLDatasetView *grid)
{
    return grid->state();
}

bool GridBusy(const SQLDatasetView *grid)
{
    // Compares a single state value, so this and GridBrowsing are never both true, yet both are
    // false during an insert (kGridInsert).
    return grid->state() == kGridBusy;
}

bool GridBrowsing(const SQLDatasetView *grid)
{
    return grid->state() == kGridBrowse;
}

bool TableWindowGettingResult(const TableView *window)
{
    return window->sqlExecuter()->isGettingResult();
}

bool GridProcessing(const SQLDatasetView *grid)
{
    // Separate from the state: while the file picker's directory list is read, a grid can be
    // processing without being kGridBusy, so waits should check both.
    return grid->isProcessing();
}

QString GridStatus(const SQLDatasetView *grid)
{
    return grid->statusString();
}

QString GridSQLText(const SQLDatasetView *grid)
{
    return grid->sqlTextFieldString();
}

int GridEditorState(SQLDatasetView *grid)
{
    return grid->editorPane().editorState();
}

bool GridShowsTextInCells(const SQLDatasetView *grid)
{
    return grid->showTextInGrid();
}

bool GridShowsImagesInCells(const SQLDatasetView *grid)
{
    return grid->showImageInGrid();
}

QVariantMap GridRow(SQLDatasetView *grid, int64_t row)
{
    return grid->getRowAtIndex(row);
}

void SetGridRow(SQLDatasetView *grid, const QVariantMap &values, int64_t row)
{
    grid->setRowAtIndex(values, row);
}

QVariant GridCellValue(SQLDatasetView *grid, int shownColumn, int64_t row)
{
    return grid->dataSource().objectValueForTableColumn(shownColumn, row).value;
}

void AddGridRow(SQLDatasetView *grid)
{
    grid->rows().AddRow();
}

void SetGridCurrentRowValue(SQLDatasetView *grid, const QString &column, const QVariant &value)
{
    // Takes no row index, so the row meant must already be the current one.
    grid->dataSource().setCurrentRowValue(column, value);
}

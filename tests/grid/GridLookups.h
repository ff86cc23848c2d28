#pragma once

// Reads and a few user edits the tests of the grid's owners make on a grid, compiled once in the
// test support library: those tests include no header of the grid's controller or its parts.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class GridExportHost;
class KRVSQLDatasetView;
class QAbstractItemModel;
class QTableView;
class QObject;
class QToolButton;
class QWidget;
class SQLConnection;
class SQLDataset;
class SQLDatasetField;
class SQLDatasetView;
class TableView;

// A grid the test owns (the grid's destructor is compiled in the lookups).
struct OwnedGridDelete
{
    void operator()(SQLDatasetView *grid) const;
};
using OwnedGrid = std::unique_ptr<SQLDatasetView, OwnedGridDelete>;

// The grid a result container holds (a query window's result pane); null for no container or no grid.
SQLDatasetView *ContainedGrid(const KRVSQLDatasetView *container);

// A grid of the view type (a ResultViewType of grid/GridTypes.h) over the dataset, or over none yet.
OwnedGrid NewGridOver(const std::shared_ptr<SQLDataset> &dataset, int viewType);
OwnedGrid NewGridWithoutDataset(SQLConnection *connection, int viewType);
void SetGridDataset(SQLDatasetView *grid, const std::shared_ptr<SQLDataset> &dataset);
// A grid of no view type over a new dataset of the fields and no rows (SetGridRow writes them).
OwnedGrid NewGridOverFields(SQLConnection *connection, const QList<SQLDatasetField> &fields);

// The grid's table, as the table view and as the colored one its owners show (null when none).
QTableView *GridTable(const SQLDatasetView *grid);
QTableView *GridColorTable(const SQLDatasetView *grid);
// The rows selected in the grid's table, in row order.
QList<int> GridSelectedRows(const SQLDatasetView *grid);
QAbstractItemModel *GridModel(const SQLDatasetView *grid);
// The grid as the object its owners and requests name.
QObject *GridObject(SQLDatasetView *grid);
// The grid as the export writers read its rows.
GridExportHost &GridExportRows(SQLDatasetView *grid);
// The view holding the grid and its buttons.
QWidget *GridContent(const SQLDatasetView *grid);
// The Post button of the grid's edit buttons.
QToolButton *GridPostButton(const SQLDatasetView *grid);

int64_t GridRowCount(const SQLDatasetView *grid);
int64_t GridPage(const SQLDatasetView *grid);
// The grid's state, a GridState of grid/GridTypes.h.
int GridStateOf(const SQLDatasetView *grid);
bool GridBusy(const SQLDatasetView *grid);
bool GridBrowsing(const SQLDatasetView *grid);
// Whether the table window's executor is still reading a result.
bool TableWindowGettingResult(const TableView *window);
bool GridProcessing(const SQLDatasetView *grid);
QString GridStatus(const SQLDatasetView *grid);
QString GridSQLText(const SQLDatasetView *grid);
// The kind of editor the value pane shows.
int GridEditorState(SQLDatasetView *grid);
bool GridShowsTextInCells(const SQLDatasetView *grid);
bool GridShowsImagesInCells(const SQLDatasetView *grid);

// The row at the index as the grid holds it, and a row written there.
QVariantMap GridRow(SQLDatasetView *grid, int64_t row);
void SetGridRow(SQLDatasetView *grid, const QVariantMap &values, int64_t row);
// The value the grid shows in the column of the row.
QVariant GridCellValue(SQLDatasetView *grid, int shownColumn, int64_t row);

// A new row, as the Add button adds it, and a value typed into the current row's column.
void AddGridRow(SQLDatasetView *grid);
void SetGridCurrentRowValue(SQLDatasetView *grid, const QString &column, const QVariant &value);

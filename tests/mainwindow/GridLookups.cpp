#include "GridLookups.h"

#include "grid/CustomTableView.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/TableView.h"
#include "query/window/QueryBuildViewBase.h"

QAbstractItemModel *CurrentResultRows(const QueryBuildViewBase *window)
{
    KRVSQLDatasetView *container = window->currentResultDatasetView();
    SQLDatasetView *grid = container ? container->datasetViewObject() : nullptr;
    return grid ? grid->tableModel() : nullptr;
}

QTableView *TableGrid(const TableView *table)
{
    return table->datasetView()->colorTableView();
}

bool TableRowsLoaded(const TableView *table)
{
    const ColorTableView *grid = table->datasetView()->colorTableView();
    return grid && grid->model()->rowCount() > 0 && !table->sqlExecuter()->isGettingResult() &&
           table->datasetView()->state() != kGridBusy;
}

QString TableSqlBarText(const TableView *table)
{
    return table->datasetView()->sqlTextFieldString();
}

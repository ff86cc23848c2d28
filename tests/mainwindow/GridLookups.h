#pragma once

// Lookups the tests above the main window make in the grids of the tabs it opens (a query's result, a
// table's data), compiled once in a support library so that those tests include no header of the grid.

class QAbstractItemModel;
class QString;
class QTableView;
class QueryBuildViewBase;
class TableView;

// The rows of the query window's current result grid; null while it shows none.
QAbstractItemModel *CurrentResultRows(const QueryBuildViewBase *window);

// The grid of a table data tab; null while it has none.
QTableView *TableGrid(const TableView *table);
// The table tab's load has ended: its grid shows rows, its statement is no longer fetching and the grid
// is not busy.
bool TableRowsLoaded(const TableView *table);
// The statement the table tab's SQL bar shows.
QString TableSqlBarText(const TableView *table);

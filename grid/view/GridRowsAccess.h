#pragma once

// The grid's views, columns and rows as the parts of view/ read them: the part of their hosts they
// share. The grid (SQLDatasetView) implements it once for every host that derives from it.

#include <QList>
#include <QVariantMap>
#include <cstdint>

class CustomTableView;
class SQLDatasetTableModel;
struct CustomTableColumn;
struct GridKeptRows;

class GridRowsAccess
{
public:
    // The grid, its columns and rows, and the rows it keeps apart from the dataset.
    virtual CustomTableView *dbgrid() const = 0;
    virtual SQLDatasetTableModel *tableModel() const = 0;
    virtual const QList<CustomTableColumn> &allTableColumns() const = 0;
    virtual const QList<int> &shownColumns() const = 0;
    virtual int64_t numberOfRows() const = 0;
    virtual int64_t selectedRow() const = 0;
    virtual QVariantMap getRowAtIndex(int64_t row) = 0;
    virtual void setRowAtIndex(const QVariantMap &row, int64_t index) = 0;
    virtual GridKeptRows &keptRows() = 0;

protected:
    ~GridRowsAccess() = default;
};

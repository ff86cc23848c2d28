#pragma once

// Adding and deleting the grid's rows, and reading saved rows back. SQLDatasetView derives from it.

#include "access/tabu_table.h"
#include "grid/GridTypes.h"

#include <QVariant>
#include <cstdint>

class SQLDatasetView;

class SQLDatasetViewRows
{
public:
    explicit SQLDatasetViewRows(SQLDatasetView &view) : m_view(view) {}

    // Adding rows and reading saved rows back
    tabu_row getNewRow() const;
    void _addAndSelectRow();
    void AddRow();
    void removeRowAtIndex(int64_t row);
    // Appends a row (composed name to value) to the rows and the table view.
    void addRow(const QVariantMap &row);
    void removeLastRow();
    // Deleting rows
    void DeleteRow();
    void alertDidEndDeleteRow(bool confirmed);

private:
    SQLDatasetView &m_view;
};

#pragma once

// The grid's kept rows and moving the selection between them. SQLDatasetView derives from it.

#include "grid/GridTypes.h"

#include <QVariant>
#include <cstdint>

class SQLDatasetView;

class SQLDatasetViewRowCache
{
public:
    explicit SQLDatasetViewRowCache(SQLDatasetView &view) : m_view(view) {}

    // Row cache
    QVariantMap getRowAtIndex(int64_t row);
    QVariantMap getCurrentRow();
    void setRowAtIndex(const QVariantMap &row, int64_t index);
    void removeAllRows();
    void removeRowCacheForRow(int64_t row, bool allRowsAfter, bool clearEditingCache);
    int64_t numberOfRows() const;
    int64_t selectedRow() const;
    void FirstRow();
    void PreviousRow();
    void NextRow();
    void LastRow();
    void jumpToRow(int64_t rowNumber);
    // The form's record buttons follow the selected row.
    void setRowButtons();

private:
    void moveToRow(int64_t target);
    SQLDatasetView &m_view;
};

#pragma once

// The rows one grid keeps apart from its dataset (view/GridKeptRows.h), reading and writing a row of
// the dataset's storage, and moving the selection between rows. It sees its grid through
// GridRowCacheHost only.

#include "grid/view/GridKeptRows.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>

class GridRowCacheHost;

class GridRowCache
{
public:
    explicit GridRowCache(GridRowCacheHost &view) : m_view(view) {}

    GridKeptRows &kept() { return m_kept; }
    const GridKeptRows &kept() const { return m_kept; }

    QVariantMap getRowAtIndex(int64_t row);
    QVariantMap getCurrentRow();
    void setRowAtIndex(const QVariantMap &row, int64_t index);
    // A value set in a column of the selected row, kept with the row until it is stored.
    void putIntoCurrentRow(const QString &identifier, const QVariant &value, int64_t row);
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

    GridRowCacheHost &m_view;
    GridKeptRows m_kept;
};

#pragma once

// The rows a grid keeps apart from its dataset: the last row read, the selected row as its cell
// editors changed it, the row a picker or fetch stored, and where clicks asked the selection to go.

#include <QVariantMap>
#include <cstdint>

struct GridKeptRows
{
    QVariantMap lastRow;
    int64_t lastRowIndex = -1;
    QVariantMap lastSelectedRow;
    int64_t lastSelectedRowIndex = -1;
    // The selected row when the selection last changed: a row selected without a new current row
    // (the current cell was set on focus, before any row was selected) changes the selection too.
    int64_t rowAtSelectionChange = -1;
    QVariantMap storedRow;
    int64_t setRowIndex = -1;
    int64_t lastClickedRow = -1;
    int lastClickedColumn = -1;
    int64_t noteClickedRow = -1;
    int noteClickedColumn = -1;
};

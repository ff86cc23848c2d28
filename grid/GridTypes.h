#pragma once

// Names and numbers the data grid shares with its owners, the filter and the transfer code.

#include "Common/ServerType.h"

#include <QList>
#include <QString>
#include <cstdint>

// The hidden columns the Oracle grid selects: the row's ROWID and the row number of ROWNUM paging.
extern const QString OracleExtraColumn_ROWID;
extern const QString OracleExtraColumn_ROWNUM;

// What a grid shows, fixed at creation.
enum ResultViewType : int {
    kResultViewNone = 0,
    kResultViewMaintenance = 1,
    kResultViewQuery = 2,
    kResultViewExplain = 3,
    kResultViewDesignPreview = 4,
    kResultViewTableData = 5,
    kResultViewForeignKeyPicker = 6,
};

// Grid states, changed only through SQLDatasetView::UpdateState.
enum GridState : int {
    kGridBrowse = 0,
    kGridEdit = 1,
    kGridInsert = 2,
    kGridBusy = 3,
    kGridBatchEdit = 4,
};

// The rows and columns a Copy As takes: selected rows ascending, whole selected columns in display order.
struct CopyAsSelection
{
    QList<int64_t> rows;
    QList<int> columns;
};

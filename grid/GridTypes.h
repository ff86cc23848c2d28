#pragma once

// Names and numbers the data grid shares with its owners, the filter and the transfer code.

#include <QString>

// Server types the grid tells apart (the connection's serverType).
inline constexpr int kGridServerMySQL = 1;
inline constexpr int kGridServerPostgreSQL = 2;
inline constexpr int kGridServerOracle = 3;
inline constexpr int kGridServerSQLServer = 5;
inline constexpr int kGridServerMariaDB = 6;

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

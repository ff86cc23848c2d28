#pragma once

// A plain window that hosts a table grid as the table data window will: it owns the executor and the
// grid, and takes the first result set of each load over.

#include "grid/GridCallbackView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"

#include <QWidget>
#include <optional>

class TableGridHost : public GridCallbackView
{
public:
    TableGridHost();
    ~TableGridHost() override;

    Kind ownerKind() const override { return Kind::TableData; }
    QWidget *window() override { return &host; }
    QWidget *contentView() override { return &host; }
    SQLDatasetView *gridView() override { return grid.get(); }
    void setupSQLDatasetView() override;
    // The executor on a copy of the connection and its grid, set up for the table.
    void open(SQLConnection *connection, const QString &schema, const QString &table, int64_t page,
              int64_t rpp);
    // As open(), over the table's path; the page and the rows per page stay the executor's own when not
    // given.
    void setUp(SQLConnection *connection, const QString &schema, const NonFlattenPath &table,
               std::optional<int64_t> page, std::optional<int64_t> rpp);

    QWidget host;
    std::shared_ptr<SQLExecuter> executer;
    std::unique_ptr<SQLDatasetView> grid;
};

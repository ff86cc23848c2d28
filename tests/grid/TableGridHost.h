#pragma once

// A plain window that hosts a table grid as the table data window will: it owns the executor and the
// grid, and takes the first result set of each load over.

#include "grid/GridCallbackView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"

#include <QWidget>

class TableGridHost : public GridCallbackView
{
public:
    Kind ownerKind() const override { return Kind::TableData; }
    QWidget *window() override { return &host; }
    QWidget *contentView() override { return &host; }
    SQLDatasetView *gridView() override { return grid.get(); }
    void setupSQLDatasetView() override
    {
        if (!executer->resultSets().isEmpty()) {
            grid->setSQLDataset(executer->resultSets().first());
            grid->DrawDBGrid();
        }
    }
    // The executor on a copy of the connection and its grid, set up for the table.
    void open(SQLConnection *connection, const QString &schema, const QString &table, int64_t page,
              int64_t rpp)
    {
        executer = SQLExecuter::GetInstanceByContext(connection, schema, this);
        grid =
            SQLDatasetView::GetInstanceWithoutDatasetByContext(executer->connection(), kResultViewTableData);
        grid->setSQLExecuter(executer);
        grid->setCallbackView(this);
        executer->setTablePath(NonFlattenPath({schema, table}));
        executer->setPage(page);
        executer->setRpp(rpp);
        grid->setupView();
        grid->showControls(true);
    }

    QWidget host;
    std::shared_ptr<SQLExecuter> executer;
    std::unique_ptr<SQLDatasetView> grid;
};

/*
 * Builds an executer and a grid that know each other and this host, then hands the grid its data.
 * setUp() makes the objects; setupSQLDatasetView() uses both and so must come after it.
 */
#include "TableGridHost.h"

#include "grid/SQLDatasetView.h"

TableGridHost::TableGridHost() = default;

TableGridHost::~TableGridHost() = default;

void TableGridHost::setupSQLDatasetView()
{
    // Without a result set the grid keeps what it shows.
    if (!executer->resultSets().isEmpty()) {
        grid->setSQLDataset(executer->resultSets().first());
        grid->DrawDBGrid();
    }
}

void TableGridHost::open(SQLConnection *connection, const QString &schema, const QString &table, int64_t page,
                         int64_t rpp)
{
    setUp(connection, schema, NonFlattenPath({schema, table}), page, rpp);
}

void TableGridHost::setUp(SQLConnection *connection, const QString &schema, const NonFlattenPath &table,
                          std::optional<int64_t> page, std::optional<int64_t> rpp)
{
    executer = SQLExecuter::GetInstanceByContext(connection, schema, this);
    // The grid is made on the executer's connection, so the executer has to exist first.
    grid = SQLDatasetView::GetInstanceWithoutDatasetByContext(executer->connection(), kResultViewTableData);
    grid->setSQLExecuter(executer);
    grid->setCallbackView(this);
    executer->setTablePath(table);
    if (page)
        executer->setPage(*page);
    if (rpp)
        executer->setRpp(*rpp);
    grid->setupView();
    grid->showControls(true);
}

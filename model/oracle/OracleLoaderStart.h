#pragma once

// The opening every list loader of the Oracle schema shares, whatever file the loader lives in.

#include "access/SQLConnectionBase.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Task.h"

#include <QVariantList>

#include <memory>

namespace OracleDictionary {

// What a list loader starts from: the schema's connection, its version and the statement's rows. The rows
// of a big list take a while to free: the connection's worker frees them, not the main thread.
struct LoaderStart
{
    LoaderStart() = default;
    LoaderStart(const LoaderStart &) = delete;
    LoaderStart &operator=(const LoaderStart &) = delete;
    ~LoaderStart()
    {
        if (connection && rows.size() > 1000)
            connection->serialWorker().post([rows = std::move(rows)] {});
    }
    std::shared_ptr<SQLConnectionBase> connection;
    int32_t version = 0;
    QVariantList rows;
};

// The statement (version, owner literal) on the schema's connection, its rows fetched batchRows at a time.
// False without a connection, for an inactive schema or a failed statement; the latter two empty the list
// (reset) unless the failure was shown.
template <class Statement, class Reset>
bool startLoader(TAdmSchema_oracle &schema, Statement statement, bool showError, Reset reset,
                 LoaderStart *start, int batchRows = 100)
{
    start->connection = schema.sharedConnection();
    if (!start->connection)
        return false;
    start->version = start->connection->version;
    const bool active = schema.Active();
    if (!active || !fetchRows(start->connection.get(),
                              statement(start->version, FormatValue(schema.name(), start->connection.get())),
                              showError, &start->rows, batchRows)) {
        if (!active || !showError)
            reset();
        return false;
    }
    return true;
}

} // namespace OracleDictionary

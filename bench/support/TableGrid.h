#pragma once

// A table grid over a connection, set up as the table data window sets up its own and shown in a
// window of 1000 x 700; the table's rows load on owner.executer->OpenQueryThread().

#include "grid/TableGridHost.h"

#include <optional>

inline void SetUpTableGrid(TableGridHost &owner, SQLConnection &connection, const NonFlattenPath &table,
                           std::optional<int> recordsPerPage = std::nullopt)
{
    owner.setUp(&connection, "BENCH", table, std::nullopt,
                recordsPerPage ? std::optional<int64_t>(*recordsPerPage) : std::nullopt);
    owner.host.resize(1000, 700);
    owner.host.show();
}

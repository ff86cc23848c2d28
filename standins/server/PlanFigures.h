#pragma once

// The figures of a plan's tables, read from a session's SQLite connection: the rows of a table of the
// current schema and the bytes of its average row.

#include "standins/server/ExplainPlan.h"

struct sqlite3;

namespace standin {

PlanTableFigures planTableFiguresOf(sqlite3 *db);

} // namespace standin

#pragma once

// The tablespaces a table's clauses name (its own, its key index's, its overflow segment's) must
// exist, as a real server refuses a table in an unknown one.

#include "standins/server/TableDefinition.h"

struct sqlite3;

namespace standin {

// ORA-00959 for the first tablespace of the settings the SYS database does not hold; code 0 else.
OraError checkTableTablespaces(sqlite3 *sys, const TableSettings &settings);

} // namespace standin

#pragma once

// PARTITION BY RANGE | LIST | HASH (columns) of a CREATE TABLE, with RANGE's INTERVAL (...), HASH's
// PARTITIONS n [STORE IN (...)] and the list of partitions (PARTITION name VALUES LESS THAN (...) |
// VALUES (...) and its segment clauses), and an index's LOCAL [(PARTITION name ...)]. The rows stay in
// one table; the partitions are recorded under "PARTITION." keys of the table's settings for
// ALL_PART_TABLES, ALL_TAB_PARTITIONS and ALL_PART_KEY_COLUMNS.

#include "standins/server/TableDefinition.h"

namespace standin {

// Reads the clause after PARTITION BY at solid s[from] up to s[end]; *next is the solid index after
// it. Code 0, or the error the server answers (ORA-03001 for subpartitions, which the stand-in does
// not keep).
OraError readPartitioning(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t end,
                          TableSettings *settings, size_t *next);

// The settings key of a partition's value: "PARTITION.007.HIGH_VALUE" for position 7.
std::string partitionKey(int position, const char *column);

} // namespace standin

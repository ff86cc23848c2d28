#pragma once

// MERGE INTO target USING source ON (condition) WHEN MATCHED THEN UPDATE SET ... [WHERE ...]
// WHEN NOT MATCHED THEN INSERT [(columns)] VALUES (...) [WHERE ...], run as the statements SQLite
// knows: a check that no target row matches two source rows, an UPDATE of the matched rows and an
// INSERT of the source rows that match none. The ON condition's columns are not updated, so the
// INSERT sees the rows matched as the UPDATE did.

#include "standins/wire/OraErrors.h"

#include <cstddef>
#include <string>
#include <vector>

namespace standin {

struct MergeStep
{
    enum Kind { StableCheck, Update, Insert } kind = Update;
    std::string sql; // Oracle SQL, its binds as written
    // The MERGE's binds (0-based, in their order in the MERGE) that the step's placeholders take in turn.
    std::vector<size_t> binds;
};

struct MergePlan
{
    bool isMerge = false;
    OraError error;
    std::vector<MergeStep> steps;
};

MergePlan planMerge(const std::string &sql);

} // namespace standin

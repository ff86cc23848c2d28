/*
 * Counts how many consecutive items can share one execute: bound rows with the same statement,
 * types and destination.
 */
#include "transfer/DTRowArray.h"

bool IsArrayRow(const DTData &item)
{
    return item.isBind() && item.size() != 0 && !item.autoCommit() && item.part().isEmpty() &&
           item.needsRowsOf().isEmpty() && item.landsRowsOf().isEmpty() && !item.commitsRows() &&
           !item.rollsBackRows() && !item.dropsNewTable();
}

namespace {
// IsArrayRow(next) has to come first: it ensures that the optionals of next dereferenced after it
// are set. A message ends the run, so only the first row can carry one.
bool SameStatement(const DTData &first, const DTData &next)
{
    return IsArrayRow(next) && !next.hasMessage() && next.sql() == first.sql() &&
           *next.types() == *first.types() && *next.nchars() == *first.nchars() &&
           next.rowsHeldIn() == first.rowsHeldIn() && next.rowsPart() == first.rowsPart() &&
           next.values()->size() == first.values()->size();
}
} // namespace

size_t RowsInOneExecute(const std::vector<DTData> &items, size_t from, const DTRowArrayLimits &limits)
{
    if (from >= items.size() || !IsArrayRow(items[from]))
        return 1;
    const DTData &first = items[from];
    uint64_t bytes = first.size();
    size_t end = from + 1;
    // Bytes are tested before a row is added, so the last may pass the limit: at 1000 bytes, rows
    // of 400 go three together (1200).
    while (end < items.size() && end - from < limits.rows && bytes < limits.bytes &&
           SameStatement(first, items[end])) {
        bytes += items[end].size();
        ++end;
    }
    return end - from;
}

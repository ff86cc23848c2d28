#pragma once

// Consecutive row items of one bound statement go to the server in one execute: how many of a run of
// items from a given one on, within a row count and a byte budget. A row item with a message may only
// begin an array (its message is logged before the array runs); an item that makes, lands, commits or
// rolls back anything, or that waits for other rows, runs alone.

#include "transfer/DTData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct DTRowArrayLimits
{
    size_t rows = 1000;
    uint64_t bytes = uint64_t(1) << 20;
};

// Whether the item is a row of a bound statement that may go in an array.
bool IsArrayRow(const DTData &item);

// The items from `from` on that go in one execute with it (1 when it runs alone).
size_t RowsInOneExecute(const std::vector<DTData> &items, size_t from, const DTRowArrayLimits &limits);

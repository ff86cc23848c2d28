#pragma once

// The in-memory order of fetched rows: runs of 64 sorted by insertion, then merged pairwise with run
// widths 64, 128, ... through one scratch buffer of n/2 slots. Both steps keep equal keys in their order.

#include <cstddef>
#include <functional>

class RowData;

// -1 when the first row comes first, 0 for the same key, 1 otherwise.
using RowKeyComparison = std::function<int(const RowData &, const RowData &)>;

class InsertionSortHandler
{
public:
    explicit InsertionSortHandler(RowKeyComparison compare) : m_compare(std::move(compare)) {}
    void sort(RowData **first, size_t count) const;

private:
    RowKeyComparison m_compare;
};

class MergeSortHandler
{
public:
    explicit MergeSortHandler(RowKeyComparison compare) : m_compare(std::move(compare)) {}
    // The runs of the given width are sorted already.
    void sort(RowData **first, size_t count, size_t width) const;

private:
    RowKeyComparison m_compare;
};

inline constexpr size_t kRowSortRunWidth = 64;

// Sorts the rows in key order (CompareRowDataKeys unless another comparison is given).
void SortRowDataArray(RowData **first, size_t count, const RowKeyComparison &compare = {});

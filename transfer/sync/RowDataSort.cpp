#include "transfer/sync/RowDataSort.h"

#include "transfer/sync/RowData.h"

#include <algorithm>
#include <memory>

void InsertionSortHandler::sort(RowData **first, size_t count) const
{
    for (size_t i = 1; i < count; ++i) {
        RowData *moving = first[i];
        size_t j = i;
        while (j > 0 && m_compare(*moving, *first[j - 1]) == -1) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = moving;
    }
}

void MergeSortHandler::sort(RowData **first, size_t count, size_t width) const
{
    if (count < 2)
        return;
    std::unique_ptr<RowData *[]> scratch(new RowData *[count / 2 + 1]);
    for (size_t w = width; w < count; w *= 2) {
        for (size_t left = 0; left + w < count; left += 2 * w) {
            const size_t middle = left + w;
            size_t end = std::min(left + 2 * w, count);
            // The right run's tail that already sorts after the left run stays where it is.
            RowData *lastOfLeft = first[middle - 1];
            while (end > middle && m_compare(*first[end - 1], *lastOfLeft) != -1)
                --end;
            if (end == middle)
                continue;
            const size_t copied = end - middle;
            std::copy(first + middle, first + end, scratch.get());
            size_t l = middle, s = copied, dest = end;
            while (s > 0) {
                if (l > left && m_compare(*scratch[s - 1], *first[l - 1]) == -1)
                    first[--dest] = first[--l];
                else
                    first[--dest] = scratch[--s];
            }
        }
    }
}

void SortRowDataArray(RowData **first, size_t count, const RowKeyComparison &compare)
{
    const RowKeyComparison order = compare ? compare : RowKeyComparison(CompareRowDataKeys);
    const InsertionSortHandler insertion(order);
    const size_t runs = count / kRowSortRunWidth * kRowSortRunWidth;
    for (size_t i = 0; i < runs; i += kRowSortRunWidth)
        insertion.sort(first + i, kRowSortRunWidth);
    if (runs < count)
        insertion.sort(first + runs, count - runs);
    MergeSortHandler(order).sort(first, count, kRowSortRunWidth);
}

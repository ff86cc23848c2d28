#pragma once

// A stable sort for long lists sorted on the main thread inside a user's command: the same order as
// std::stable_sort, made of short sorted runs merged pairwise, with the event loop served between
// steps (KeepEventLoopAnswering), so a list of tens of thousands never holds the window still.

#include "platform/Task.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

template <typename Iterator, typename Less> void StableSortAnswering(Iterator first, Iterator last, Less less)
{
    constexpr std::ptrdiff_t kRun = 512;
    const std::ptrdiff_t size = std::distance(first, last);
    for (std::ptrdiff_t from = 0; from < size; from += kRun) {
        std::stable_sort(first + from, first + std::min(size, from + kRun), less);
        KeepEventLoopAnswering();
    }
    // Runs merged left before right keep equal elements in their first order.
    for (std::ptrdiff_t width = kRun; width < size; width *= 2) {
        for (std::ptrdiff_t from = 0; from + width < size; from += 2 * width) {
            std::inplace_merge(first + from, first + from + width, first + std::min(size, from + 2 * width),
                               less);
            KeepEventLoopAnswering();
        }
    }
}

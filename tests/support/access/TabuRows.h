#pragma once

#include "access/tabu_table.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

using TabuValue = std::optional<std::string>; // nullopt is SQL NULL

// Builds a row the way every writer does: lengths, buffer, columns.
inline tabu_row MakeTabuRow(const std::vector<TabuValue> &values)
{
    tabu_row row;
    EXPECT_NE(tabu_row_alloc(&row, static_cast<uint32_t>(values.size())), nullptr);
    uint64_t total = 0;
    uint64_t *lengths = tabu_row_init_lengths(&row, &total);
    for (const TabuValue &v : values)
        lengths = tabu_row_add_length(lengths, v ? v->size() : TABU_NULL_LENGTH, &total);
    char *cursor = tabu_row_init_columns(&row, total);
    for (uint32_t i = 0; i < values.size(); ++i)
        cursor = tabu_row_add_column(&row, cursor, i, values[i] ? values[i]->data() : nullptr);
    return row;
}

} // namespace korvane::test

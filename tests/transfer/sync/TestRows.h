#pragma once

// Fetched rows for the tests, built the way a result fills a row record (SQL NULL: a null pointer with
// an all-ones length).

#include "access/tabu_table.h"
#include "transfer/sync/RowData.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace korvane::test {

using RowValue = std::optional<QByteArray>; // none: SQL NULL

inline std::unique_ptr<RowData> Row(const std::vector<RowValue> &values)
{
    std::vector<const char *> pointers;
    std::vector<uint64_t> lengths;
    for (const RowValue &v : values) {
        pointers.push_back(v ? v->constData() : nullptr);
        lengths.push_back(v ? uint64_t(v->size()) : TABU_NULL_LENGTH);
    }
    return RowData::initWithMySQLRow(pointers.data(), lengths.data(), uint32_t(values.size()));
}

} // namespace korvane::test

#pragma once

// DEFAULT as a value: INSERT ... VALUES (DEFAULT, ...) and UPDATE ... SET column = DEFAULT take the
// column's default, NULL when it has none. SQLite takes neither, so the statement is written again
// with each DEFAULT replaced by the column's default expression before it is rewritten.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// A table's columns in their order, each with its default expression as stored ("" when none); empty
// when there is no such table.
using ColumnDefaultsOf = std::function<std::vector<std::pair<std::string, std::string>>(
    const std::string &owner, const std::string &table)>;

// The statement with its DEFAULT values replaced; the statement itself when it has none or when its
// table is unknown (the statement's own error then follows). A VALUES list longer than the columns
// is left as it is for the same reason.
std::string withColumnDefaults(const std::string &sql, const std::string &currentSchema,
                               const ColumnDefaultsOf &columnsOf);

} // namespace standin

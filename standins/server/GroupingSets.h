#pragma once

// GROUP BY ROLLUP (...), CUBE (...) and GROUPING SETS (...), which SQLite has not: a query grouped by
// several sets becomes one query per set joined by UNION ALL, the columns a set leaves out NULL, and
// GROUPING (x) and GROUPING_ID (a, ...) the constants of each set. The form read: SELECT items FROM ...
// [WHERE ...] GROUP BY [plain, ...] sets [HAVING ...] [ORDER BY ...], sets nested no deeper than
// GROUPING SETS of lists; a select item that is a left-out column as a whole becomes NULL, one that
// only holds it is left as it is. Pure: each shape has a golden test.

#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <vector>

namespace standin {

// Rewrites t in place; code 0 also when the statement groups by no such sets.
OraError expandGroupingSets(std::vector<Token> &t);

} // namespace standin

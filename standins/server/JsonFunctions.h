#pragma once

// The JSON functions a 12c server has, on a session's connection: JSON_VALUE, JSON_QUERY and
// JSON_EXISTS (expr, path) as scalar functions, and korvane_json_table, the table JSON_TABLE is written
// as (JsonTableRewrite.h). A BLOB holding JSON text is read as that text; the paths are SQLite's
// (json_extract), with [*] at the end of a row path for each element of an array. A document that is no
// JSON gives NULL, or no rows, as the server's default NULL ON ERROR. UTL_RAW's casts, which load
// JSON into a BLOB, are installed here too (RawFunctions.h).

#include <sqlite3.h>

namespace standin {

void installJsonFunctions(sqlite3 *db);

} // namespace standin

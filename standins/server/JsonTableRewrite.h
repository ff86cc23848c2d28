#pragma once

// JSON_TABLE(expr, 'row path' COLUMNS (...)) [AS] alias in a FROM clause. SQLite has no lateral table, so
// the call becomes the session's table-valued korvane_json_table(expr, 'row path COLUMNS (...)'), whose
// columns are C0, C1, ... in the order the COLUMNS lists (nested ones included) name them; the
// statement's references to the alias's columns are written as those, and a select item that is one
// keeps its name as its alias.

#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <string>
#include <vector>

namespace standin {

struct JsonTableColumn
{
    std::string name; // as stored
    std::string type; // the type word in capitals; empty when none is written
    std::string path; // PATH as written, or $.name
    bool ordinality = false, formatJson = false, exists = false;
    int index = 0; // its C<index> column
};

struct JsonTablePath
{
    std::string path;
    std::vector<JsonTableColumn> columns;
    std::vector<JsonTablePath> nested; // NESTED [PATH] 'path' COLUMNS (...)
};

constexpr int kJsonTableColumns = 64;

// Reads "'row path' [error clause] COLUMNS (...)"; code 0, or the server's error.
OraError readJsonTableSpec(const std::string &spec, JsonTablePath *out);

// Rewrites every JSON_TABLE of the statement's tokens; code 0, or the error of one the server refuses.
OraError rewriteJsonTables(std::vector<Token> &t);

} // namespace standin

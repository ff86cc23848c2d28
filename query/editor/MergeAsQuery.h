#pragma once

// The query a MERGE command amounts to for the names it declares: its target and its source are the two
// tables of a FROM list, its ON condition that query's WHERE. The Oracle engine passes a MERGE over
// without reading it, so the editor hands it this query instead to learn the aliases (and the nested
// queries' aliases) that it should draw as names. Plain C++.

#include "query/editor/EditorSQLScanner.h"

#include <string>
#include <string_view>
#include <vector>

// "SELECT 1 FROM <target>, <source> WHERE <condition>" for every MERGE command of a statement (the
// statement itself, or one inside a block, a label or a FORALL header before it or not), as much of it as is
// typed, each followed by the sub-queries of its WHEN clauses; none without a target.
std::vector<std::string> MergesAsQueries(std::string_view statement, const editorsql::Dialect &dialect);

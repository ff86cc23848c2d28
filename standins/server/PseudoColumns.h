#pragma once

// ROWNUM and ROWID, which SQLite does not have: ROWNUM limits become LIMIT at their own query level,
// ROWNUM in a select list becomes a row number, ROWID becomes a text built from SQLite's rowid, and a
// "schema.table.*" column list loses its schema (SQLite reads "table.*" only).

#include "standins/server/RewriterTokens.h"

#include <string>
#include <utility>
#include <vector>

namespace standin {

// "ROWNUM <op> n" conditions inside parentheses become a LIMIT before the closing parenthesis.
void rewriteNestedRownumLimits(std::vector<Token> &t);
// Every other ROWNUM becomes "row_number() OVER ()".
void rewriteRownumColumns(std::vector<Token> &t);
// ROWID and q.ROWID become korvane_rowid(rowid); answers the result column names that hold one and
// the (schema, name) of every object the statement reads from, when it selects a ROWID.
void rewriteRowidColumns(std::vector<Token> &t, std::vector<std::string> *columns,
                         std::vector<std::pair<std::string, std::string>> *sources);
void dropSchemaOfStarColumns(std::vector<Token> &t);
// An aggregate-only select list without GROUP BY ordered by a plain column: ORA-00979.
bool ordersAggregateByPlainColumn(const std::vector<Token> &t);

// What a view is for selecting ROWID from it, by its CREATE VIEW text.
enum class ViewShape { SingleTable, Join, Aggregate };
ViewShape viewShapeOfCreateText(const std::string &createView);

// The ROWID text of a SQLite rowid: 18 characters of Oracle's base-64 digits.
std::string rowidText(long long rowid);

} // namespace standin

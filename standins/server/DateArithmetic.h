#pragma once

// + and - over dates, timestamps and intervals in plain SQL. SQLite would add a stored date text as a
// number (its year); the server adds days, subtracts dates into days, timestamps into an interval, and
// refuses what its operators do not take (ORA-00975, ORA-00932, ORA-30087). Which operand is a date
// follows from the SQL (SYSDATE, DATE '...', TO_DATE, ADD_MONTHS, ...) and the declared types of the
// columns of the statement's tables; such an operation becomes korvane_datetime('D+N', a, b), which
// computes it (a bind or a nested result is typed by its value, '?').

#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

inline constexpr const char *kDatetimeFunction = "korvane_datetime";

// The declared type of a column of a table or view ("" when there is none); schema is empty for an
// unqualified table, as the statement's own name resolution finds it.
using ColumnTypeLookup = std::function<std::string(const std::string &schema, const std::string &table,
                                                   const std::string &column)>;

// INTERVAL 'text' DAY | HOUR | MINUTE | SECOND | YEAR | MONTH [(p)] [TO ...] literals as the stored
// interval texts to_dsinterval and to_yminterval take; ORA-01867 for a text that is no such interval,
// ORA-01873 for a leading field past its precision.
OraError rewriteIntervalLiterals(std::vector<Token> &t);

// Each + and - with a datetime or interval operand as a korvane_datetime call; the statically typed
// pairs the server refuses answer its error here.
OraError rewriteDateArithmetic(std::vector<Token> &t, const ColumnTypeLookup &columnType);

// A column's DEFAULT whose value the stand-in computes otherwise than SQLite would from its text:
// korvane_written_default(computed, 'as written') answers the computed value and keeps the text the
// dictionary shows.
inline constexpr const char *kWrittenDefaultFunction = "korvane_written_default";
// The text kept by the korvane_written_default call that the solid tokens from `at` begin, with the
// index of its closing parenthesis; nullopt for any other expression.
std::optional<std::pair<std::string, size_t>> writtenDefaultText(const std::vector<Token> &t, size_t at);

// A result column's name with those calls taken out again: "korvane_datetime('D + N', D, 1)" is
// "D + 1".
std::string withoutDatetimeCalls(const std::string &name);

} // namespace standin

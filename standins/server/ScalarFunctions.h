#pragma once

// SQL's text, number and date functions the way the server computes them, for each session's
// connection (PL/SQL evaluates them through it too): LPAD, RPAD, NVL2, GREATEST, LEAST, TO_NUMBER,
// INSTR, REPLACE, TRUNC and ROUND of numbers and dates, MOD, REMAINDER, the divisor of "/" (ORA-01476
// for zero), SQRT, LN and LOG (ORA-01428 outside their domain), ASCII, TRANSLATE, CONCAT, ADD_MONTHS,
// LAST_DAY and MONTHS_BETWEEN. Texts count in characters; a text where a number belongs is ORA-01722.

#include <string>

struct sqlite3;

namespace standin {

// A number in a number format model (9, 0, the group separators "," and G, the point "." or D, $, a
// leading or trailing S, a trailing MI, FM); "#" in every place when the number does not fit. False for
// a format with anything else (the caller answers ORA-01481).
bool numberWithFormat(double value, std::string format, std::string *out);

// korvane_fractions(value, digits): a stored timestamp rounded to a TIMESTAMP(digits) column's precision.
inline constexpr const char *kFractionsFunction = "korvane_fractions";

void installScalarFunctions(sqlite3 *db);

} // namespace standin

#pragma once

// Division as the server computes it: SQLite divides integers as integers (7/2 is 3) and answers NULL
// for a zero divisor, where the server answers 3.5 and ORA-01476 (NULL when the dividend is NULL). Each
// divisor is handed to korvane_divisor with a copy of its dividend, which refuses zero and hands the
// rest back as a real number.

#include "standins/server/RewriterTokens.h"

#include <string>
#include <vector>

namespace standin {

inline constexpr const char *kDivisorFunction = "korvane_divisor";

// Wraps the operand right of each binary "/" in korvane_divisor(divisor, dividend); the dividend is left
// out where it is more than terms joined by "*" and "/".
void rewriteDivisions(std::vector<Token> &t);
// A result column's name with those wrappers taken out again: "7/korvane_divisor(2, 7)" is "7/2".
std::string withoutDivisorCalls(const std::string &name);

} // namespace standin

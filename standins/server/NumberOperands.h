#pragma once

// Texts where the server wants a number: an operand of + - * /, a side of a comparison whose other side
// is a number, and what CAST turns into a number. The server converts them and refuses one that is no
// number (ORA-01722), where SQLite takes 'x' as 0 and compares '1' with 1 as unequal. Each is handed to
// korvane_number, which converts as TO_NUMBER reads.

#include "standins/server/RewriterTokens.h"

#include <vector>

namespace standin {

inline constexpr const char *kNumberOperandFunction = "korvane_number";

// Wraps each such text literal, and each CAST(... AS NUMBER) operand, in korvane_number(...).
void rewriteNumberOperands(std::vector<Token> &t);

} // namespace standin

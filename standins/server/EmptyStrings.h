#pragma once

// The server keeps no empty texts: '' is NULL, and || passes over NULL operands (NULL only when every
// operand is NULL). Rewrites the tokens of a statement SQLite runs so that it answers the same.

#include "standins/server/RewriterTokens.h"

#include <cstddef>
#include <vector>

namespace standin {

void treatEmptyStringsAsNull(std::vector<Token> &t);
// The first solid index (into `s`, the solid tokens of `t`) of the operand that ends at solid index k: a
// name, a call, a bracket or a CASE, with its sign.
size_t operandStart(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k);

} // namespace standin

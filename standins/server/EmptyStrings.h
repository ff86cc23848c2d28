#pragma once

// The server keeps no empty texts: '' is NULL, and || passes over NULL operands (NULL only when every
// operand is NULL). Rewrites the tokens of a statement SQLite runs so that it answers the same.

#include "standins/server/RewriterTokens.h"

#include <vector>

namespace standin {

void treatEmptyStringsAsNull(std::vector<Token> &t);

} // namespace standin

#pragma once

// A comparison with ALL, ANY or SOME over a list of values, which SQLite has not: x > ALL (1, 2) runs as
// (x > 1 AND x > 2), ANY and SOME as the same joined by OR, so that NULLs among the values answer as the
// server's do. A comparison with a sub-query is left as it is.

#include "standins/server/RewriterTokens.h"

#include <vector>

namespace standin {

void rewriteQuantifiedLists(std::vector<Token> &t);

} // namespace standin

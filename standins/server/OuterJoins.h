#pragma once

// Oracle's old outer-join marks: "FROM a x, b y WHERE y.c(+) = x.c" becomes
// "FROM a x LEFT JOIN b y ON y.c = x.c". A marked condition goes to the ON clause of the table it
// marks (on either side of the comparison, also against a constant); the other conditions stay in
// WHERE, so "AND y.c IS NULL" keeps its anti-join meaning. Tables come in an order in which every ON
// clause names only tables joined before. Each SELECT of a UNION is joined on its own.

#include "standins/server/RewriterTokens.h"

namespace standin {

// False when the statement has no marks at its top level; error is set for a shape it cannot
// turn into joins (then the statement is refused).
bool rewriteOuterJoins(std::vector<Token> &tokens, std::string *error);

} // namespace standin

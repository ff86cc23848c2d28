#pragma once

// CAST(value AS TIMESTAMP [(p)] [WITH [LOCAL] TIME ZONE]): the stored text of a date is already the
// timestamp's, where SQLite would take the type name for a number and keep only the year.

#include "standins/server/RewriterTokens.h"

#include <vector>

namespace standin {

// Each such CAST's type becomes TEXT.
void rewriteDatetimeCasts(std::vector<Token> &t);

} // namespace standin

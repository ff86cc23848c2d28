#pragma once

// UTL_RAW.CAST_TO_RAW and CAST_TO_VARCHAR2 in SQL, as scripts load a BLOB from a text: the session's
// korvane_cast_to_raw and korvane_cast_to_varchar2 (JsonFunctions.h installs them).

#include "standins/server/RewriterTokens.h"

#include <vector>

namespace standin {

void rewriteRawFunctions(std::vector<Token> &t);

} // namespace standin

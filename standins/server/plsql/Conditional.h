#pragma once

// Conditional compilation: $IF ... $THEN ... [$ELSIF ... $THEN ...] [$ELSE ...] $END keeps the tokens of
// the branch whose static condition holds, $ERROR ... $END fails the compile (PLS-00179), and the inquiry
// directives $$PLSQL_UNIT and $$PLSQL_LINE read as their values. DBMS_DB_VERSION follows the release the
// server reports.

#include "standins/server/plsql/Lexer.h"

#include <string>
#include <vector>

namespace plsql {

// The release conditions read through DBMS_DB_VERSION, as versionOfBanner gives it (190000 for 19.0).
void setServerRelease(int versionOfBanner);

struct CompileError;

// The tokens the parser reads; false with the error when a directive is malformed or $ERROR stands in
// the branch kept. unit names the unit whose text does not begin with its name (a trigger's body).
bool conditionallyCompiled(std::vector<Token> &tokens, CompileError *error, const std::string &unit = {});

} // namespace plsql

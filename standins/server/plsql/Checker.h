#pragma once

// The compile step after parsing: names and types that are not declared (PLS-00201), calls whose
// arguments fit no parameter list (PLS-00306), a package body without its package spec (PLS-00304)
// and a subprogram of the spec that the body does not define (PLS-00323). Each error in a statement
// is followed, as on the server, by "PL/SQL: Statement ignored" (or "Item ignored" for a declaration).

#include "standins/server/plsql/Host.h"
#include "standins/server/plsql/Parser.h"

#include <vector>

namespace plsql {

// checkTables: the tables of its SQL must exist (an anonymous block's, and a stored unit's compiled
// again when used; one created is not checked, so that a script may create it before its tables).
std::vector<CompileError> checkUnit(const Unit &unit, Host &host, bool checkTables = false);

// The server's errors of a stored unit's source: the parser's, else the checker's.
std::vector<CompileError> compileUnit(const std::string &source, Host &host, std::shared_ptr<Unit> *unit,
                                      bool checkTables = false);

} // namespace plsql

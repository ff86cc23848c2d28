#pragma once

// A strict recursive-descent parser of the PL/SQL the stand-in runs. It stops at the first error and
// reports it as the server does: PLS-00103 at the unexpected token, PLS-00999 at a construct the
// stand-in does not run.

#include "standins/server/plsql/Ast.h"

#include <memory>
#include <string>
#include <vector>

namespace plsql {

struct CompileError
{
    int line = 0, column = 0;
    std::string text; // "PLS-00103: Encountered the symbol ..."
    int number = 0;   // the PLS number
    // Where it sorts when not where it stands: SQL's own error in a statement is listed before the
    // statement's "SQL Statement ignored", though it stands further on.
    int sortLine = 0, sortColumn = 0;
};

struct Parsed
{
    std::shared_ptr<Unit> unit; // null when there is an error
    std::vector<CompileError> errors;
};

// A stored unit's source as ALL_SOURCE keeps it: "PROCEDURE name ...", "FUNCTION", "PACKAGE [BODY]".
Parsed parseUnit(const std::string &source);
// An anonymous block, "DECLARE ..." or "BEGIN ...".
Parsed parseBlock(const std::string &text);
// A trigger's body: a block, or for a compound trigger "COMPOUND TRIGGER ..." with its timing-point
// sections. name: the trigger's, which $$PLSQL_UNIT reads.
Parsed parseTrigger(const std::string &text, bool compound, const std::string &name);

// A trigger's WHEN condition; null with the error when it does not parse.
std::shared_ptr<Expr> parseCondition(const std::string &text, CompileError *error);

// The error text of a PLS number as the server writes it.
CompileError plsError(int number, const Where &at, const std::string &detail = {});

} // namespace plsql

#pragma once

// The tests' own grammar (lexer, AST parser and tree walker of a small SQL) as the record of a dialect:
// SELECT with aliases, JOIN ... ON, subqueries, DECLARE/BEGIN/END blocks, CREATE PROCEDURE/FUNCTION with
// a block or a quoted body. "RAISE" makes its walker throw, "%%" its lexer.

#include "Common/ConnType.h"

struct KParserGrammar;

const KParserGrammar &toyGrammar();
// Binds the grammar to a dialect code, for the engines made from now on.
void installToyGrammar(ConnType type);

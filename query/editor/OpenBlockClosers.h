#pragma once

// What closes the PL/SQL blocks and parentheses a statement leaves open at its end: a block being typed
// has no END yet, and the engine reads the names of a block or a sub-query only once it is closed. Plain C++.
//
// Openers, innermost last: DECLARE and the IS/AS of a routine or unit (a declare section, closed by
// "BEGIN NULL; END;" while no BEGIN came, by "END;" for a package), BEGIN, IF, LOOP and CASE (END IF,
// END LOOP, END CASE, or END for a CASE inside an expression); END closes the innermost one. A
// parenthesis left open (a sub-query being typed) is closed in its place among them, before the blocks
// around it; a ";" ends those still open, and END closes none.

#include <string>
#include <string_view>

// The closers for an Oracle statement, each on a line of its own; empty when nothing is left open.
std::string ClosersOfOpenBlocks(std::string_view statement);

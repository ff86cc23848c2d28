#pragma once

// The MySQL dialect's record for the engine (MySQL and MariaDB text): its lexer, parser and tree
// walker, and the walk's own state, which owns what the model did not take and goes with the walker.

struct KParserGrammar;

const KParserGrammar &mysqlGrammar();
// Binds the record to the MySQL dialect code, for the engines made from now on.
void installMySQLGrammar();

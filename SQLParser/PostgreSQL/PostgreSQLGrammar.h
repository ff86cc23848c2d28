#pragma once

// The PostgreSQL dialect's record for the engine: its lexer, parser and tree walker, and the walk's
// own state, which owns what the model did not take and goes with the walker.

struct KParserGrammar;

const KParserGrammar &postgresqlGrammar();
// Binds the record to the PostgreSQL dialect code, for the engines made from now on.
void installPostgreSQLGrammar();

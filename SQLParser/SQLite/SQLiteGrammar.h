#pragma once

// The SQLite dialect's record for the engine: its lexer, parser and tree walker, and the walk's own
// state, which owns what the model did not take and goes with the walker.

struct KParserGrammar;

const KParserGrammar &sqliteGrammar();
// Binds the record to the SQLite dialect code, for the engines made from now on.
void installSQLiteGrammar();

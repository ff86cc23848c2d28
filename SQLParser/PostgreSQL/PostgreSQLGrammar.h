#pragma once

// The PostgreSQL dialect's record for the engine: its lexer, parser and tree walker, and the walk's
// own state, which owns what the model did not take and goes with the walker.

struct KParserGrammar;
struct ANTLR3_BASE_TREE_ADAPTOR_struct;
struct ANTLR3_VECTOR_FACTORY_struct;

const KParserGrammar &postgresqlGrammar();
// Binds the record to the PostgreSQL dialect code, for the engines made from now on.
void installPostgreSQLGrammar();
// The tree adaptor field of a parser the record made, which frees the adaptor with the parser.
ANTLR3_BASE_TREE_ADAPTOR_struct **postgresqlParserAdaptor(void *parser);
// The vector factory field of such a parser, which it makes and closes but never draws from.
ANTLR3_VECTOR_FACTORY_struct **postgresqlParserVectors(void *parser);

/*
 * Builds the PostgreSQL grammar record once, on first use, binds it to the dialect code, and gives
 * access to two fields of a parser passed in untyped.
 */
#include "SQLParser/PostgreSQL/PostgreSQLGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/PostgreSQL/PostgreSQLLexer.h"
#include "SQLParser/PostgreSQL/PostgreSQLParser.h"
#include "SQLParser/PostgreSQL/PostgreSQLWalker.h"

const KParserGrammar &postgresqlGrammar()
{
    static const KParserGrammar grammar =
        walkers::withWalkState<PostgreSQLWalker, WalkState, PostgreSQLWalkerNew>(
            KPARSER_GRAMMAR(PostgreSQLLexer, PostgreSQLParser, PostgreSQLWalker));
    return grammar;
}

void installPostgreSQLGrammar()
{
    kparserInstallGrammar(ConnTypePostgreSQL, &postgresqlGrammar());
}

ANTLR3_BASE_TREE_ADAPTOR_struct **postgresqlParserAdaptor(void *parser)
{
    // The cast checks nothing, so the pointer must be a PostgreSQL parser. The result points into
    // it.
    return &static_cast<pPostgreSQLParser>(parser)->adaptor;
}

ANTLR3_VECTOR_FACTORY_struct **postgresqlParserVectors(void *parser)
{
    return &static_cast<pPostgreSQLParser>(parser)->vectors;
}

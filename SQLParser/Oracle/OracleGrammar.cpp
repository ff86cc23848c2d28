/*
 * Builds one Oracle grammar descriptor from the ANTLR lexer, parser and walker on first use and
 * registers its address for Oracle connections; being static, it outlives that registration call.
 */
#include "SQLParser/Oracle/OracleGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/Oracle/OracleLexer.h"
#include "SQLParser/Oracle/OracleParser.h"
#include "SQLParser/Oracle/OracleWalker.h"

const KParserGrammar &oracleGrammar()
{
    static const KParserGrammar grammar =
        walkers::withWalkState<OracleWalker, OracleWalkState, OracleWalkerNew>(
            KPARSER_GRAMMAR(OracleLexer, OracleParser, OracleWalker));
    return grammar;
}

void installOracleGrammar()
{
    kparserInstallGrammar(ConnTypeOracle, &oracleGrammar());
}

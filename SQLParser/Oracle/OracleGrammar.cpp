#include "SQLParser/Oracle/OracleGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/Oracle/OracleLexer.h"
#include "SQLParser/Oracle/OracleParser.h"
#include "SQLParser/Oracle/OracleWalker.h"

const KParserGrammar &oracleGrammar()
{
    static const KParserGrammar grammar = [] {
        KParserGrammar g = KPARSER_GRAMMAR(OracleLexer, OracleParser, OracleWalker);
        using Walk = walkers::StatefulWalker<OracleWalker, OracleWalkState, OracleWalkerNew>;
        g.newWalker = Walk::make;
        g.walk = Walk::walk;
        g.freeWalker = Walk::release;
        return g;
    }();
    return grammar;
}

void installOracleGrammar()
{
    kparserInstallGrammar(ConnTypeOracle, &oracleGrammar());
}

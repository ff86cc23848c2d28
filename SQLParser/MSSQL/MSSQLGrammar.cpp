#include "SQLParser/MSSQL/MSSQLGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/MSSQL/MSSQLLexer.h"
#include "SQLParser/MSSQL/MSSQLParser.h"
#include "SQLParser/MSSQL/MSSQLWalker.h"

const KParserGrammar &mssqlGrammar()
{
    static const KParserGrammar grammar = walkers::withWalkState<MSSQLWalker, WalkState, MSSQLWalkerNew>(
        KPARSER_GRAMMAR(MSSQLLexer, MSSQLParser, MSSQLWalker));
    return grammar;
}

void installMSSQLGrammar()
{
    kparserInstallGrammar(ConnTypeMSSQL, &mssqlGrammar());
}

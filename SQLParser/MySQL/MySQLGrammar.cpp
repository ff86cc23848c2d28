/*
 * Builds the MySQL grammar record on first use, with WalkState attached to the walker, and
 * registers its address under ConnTypeMySQL; the static keeps that address valid.
 */
#include "SQLParser/MySQL/MySQLGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/MySQL/MySQLLexer.h"
#include "SQLParser/MySQL/MySQLParser.h"
#include "SQLParser/MySQL/MySQLWalker.h"

const KParserGrammar &mysqlGrammar()
{
    static const KParserGrammar grammar = walkers::withWalkState<MySQLWalker, WalkState, MySQLWalkerNew>(
        KPARSER_GRAMMAR(MySQLLexer, MySQLParser, MySQLWalker));
    return grammar;
}

void installMySQLGrammar()
{
    kparserInstallGrammar(ConnTypeMySQL, &mysqlGrammar());
}

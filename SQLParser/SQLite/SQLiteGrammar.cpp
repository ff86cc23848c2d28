/*
 * Builds one static SQLite grammar record on first use and hands out that same record afterwards;
 * installing registers the accessor, not a record already built.
 */
#include "SQLParser/SQLite/SQLiteGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/SQLite/SQLiteLexer.h"
#include "SQLParser/SQLite/SQLiteParser.h"
#include "SQLParser/SQLite/SQLiteWalker.h"

const KParserGrammar &sqliteGrammar()
{
    static const KParserGrammar grammar = walkers::withWalkState<SQLiteWalker, WalkState, SQLiteWalkerNew>(
        KPARSER_GRAMMAR(SQLiteLexer, SQLiteParser, SQLiteWalker));
    return grammar;
}

void installSQLiteGrammar()
{
    kparserInstallGrammar(ConnTypeSQLite, &sqliteGrammar());
}

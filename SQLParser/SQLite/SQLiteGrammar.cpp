#include "SQLParser/SQLite/SQLiteGrammar.h"

#include "SQLParser/KParserGrammar.h"
#include "SQLParser/SQLite/SQLiteLexer.h"
#include "SQLParser/SQLite/SQLiteParser.h"
#include "SQLParser/SQLite/SQLiteWalker.h"

const KParserGrammar &sqliteGrammar()
{
    static const KParserGrammar grammar = [] {
        KParserGrammar g = KPARSER_GRAMMAR(SQLiteLexer, SQLiteParser, SQLiteWalker);
        using Walk = walkers::StatefulWalker<SQLiteWalker, WalkState, SQLiteWalkerNew>;
        g.newWalker = Walk::make;
        g.walk = Walk::walk;
        g.freeWalker = Walk::release;
        return g;
    }();
    return grammar;
}

void installSQLiteGrammar()
{
    kparserInstallGrammar(ConnTypeSQLite, &sqliteGrammar());
}

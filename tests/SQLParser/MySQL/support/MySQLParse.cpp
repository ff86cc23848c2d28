/*
 * Binds the generated MySQL lexer and parser to the shared grammar harness: one vocabulary serves
 * the name lookup, the token dumps and the parses, and the constructor runs the chosen entry rule
 * and leaves its tree in root.
 */
#include "tests/SQLParser/MySQL/support/MySQLParse.h"

#include "SQLParser/MySQL/MySQLGrammarSupport.h"

#include "SQLParser/MySQL/MySQLLexer.h"
#include "SQLParser/MySQL/MySQLParser.h"

namespace korvane::test::mysql {

namespace {

constexpr ANTLR3_UINT32 kTypes = 185;

// The tokens whose own range the walker reads.
bool carriesRange(ANTLR3_UINT32 type)
{
    return type == KEY_DO || type == KEY_CASE || type == KEY_WHEN || type == KEY_FROM || type == KEY_ON ||
           type == KEY_USING || type == KEY_INSERT || type == KEY_REPLACE || type == KEY_UPDATE ||
           type == KEY_DELETE || type == KEY_BEGIN;
}

} // namespace

const grammar::Vocabulary &vocabulary()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for a run that holds it.
    static const grammar::Vocabulary v{MySQLParserTokenNames, kTypes, SCOPE, carriesRange};
    return v;
}

std::string typeName(ANTLR3_UINT32 type)
{
    return grammar::typeName(vocabulary(), type);
}

std::string lexDump(const std::string &text, KParser *engine, unsigned *errors)
{
    return grammar::lexWith(vocabulary(), MySQLLexerNew, text, engine, errors);
}

MySQLParse::MySQLParse(const std::string &source, KParser *engine, Entry entry)
    : GrammarRun(vocabulary(), source, engine, MySQLLexerNew, MySQLParserNew)
{
    // The base constructor has run by now; it was given the factories for the parser fetched here.
    auto *mysqlParser = generatedParser<pMySQLParser>();
    switch (entry) {
    case Entry::Statements:
        root = mysqlParser->statements(mysqlParser).tree;
        break;
    case Entry::SelectExpression:
        root = mysqlParser->expr_ref(mysqlParser).tree;
        break;
    }
}

} // namespace korvane::test::mysql

#include "tests/SQLParser/MySQL/support/MySQLParse.h"

#include "Common/AntlrTextRange.h"
#include "SQLParser/MySQL/MySQLGrammarSupport.h"

#include "SQLParser/MySQL/MySQLLexer.h"
#include "SQLParser/MySQL/MySQLParser.h"

namespace korvane::test::mysql {

namespace {

constexpr ANTLR3_UINT32 kSizeHint = 1025;
constexpr ANTLR3_UINT32 kTypes = 184;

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
    static const grammar::Vocabulary v{MySQLParserTokenNames, kTypes, SCOPE, carriesRange};
    return v;
}

std::string typeName(ANTLR3_UINT32 type)
{
    return grammar::typeName(vocabulary(), type);
}

std::string lexDump(const std::string &text, KParser *engine, unsigned *errors)
{
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    pMySQLLexer lexer = MySQLLexerNew(input);
    lexer->pLexer->rec->state->userp = engine;
    const std::string out = grammar::dumpTokens(vocabulary(), lexer->pLexer->rec->state->tokSource);
    if (errors)
        *errors = lexer->pLexer->rec->state->errorCount;
    lexer->free(lexer);
    input->close(input);
    return out;
}

MySQLParse::MySQLParse(const std::string &source, KParser *engine, Entry entry) : text(source)
{
    input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    auto *mysqlLexer = MySQLLexerNew(input);
    lexer = mysqlLexer;
    mysqlLexer->pLexer->rec->state->userp = engine;
    tokens = antlr3CommonTokenStreamSourceNew(kSizeHint, mysqlLexer->pLexer->rec->state->tokSource);
    auto *mysqlParser = MySQLParserNew(tokens);
    parser = mysqlParser;
    mysqlParser->pParser->rec->state->userp = engine;
    switch (entry) {
    case Entry::Statements:
        root = mysqlParser->statements(mysqlParser).tree;
        break;
    case Entry::SelectExpression:
        root = mysqlParser->expr_ref(mysqlParser).tree;
        break;
    }
}

MySQLParse::~MySQLParse()
{
    auto *mysqlParser = static_cast<pMySQLParser>(parser);
    mysqlParser->free(mysqlParser);
    tokens->free(tokens);
    auto *mysqlLexer = static_cast<pMySQLLexer>(lexer);
    mysqlLexer->free(mysqlLexer);
    input->close(input);
}

unsigned MySQLParse::errors() const
{
    return static_cast<pMySQLParser>(parser)->pParser->rec->state->errorCount;
}

std::string MySQLParse::dump() const
{
    return grammar::dumpTree(vocabulary(), root);
}

std::vector<ANTLR3_UINT32> MySQLParse::streamTypes() const
{
    return grammar::streamTypes(tokens);
}

} // namespace korvane::test::mysql

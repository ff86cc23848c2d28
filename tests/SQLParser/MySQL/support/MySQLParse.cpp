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
           type == KEY_USING;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case ' ':
            out += "\\s";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += c;
        }
    }
    return out;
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

std::string lexDump(const std::string &text, KParser *engine)
{
    pANTLR3_INPUT_STREAM input = korvane::antlr::newInPlaceStream(text.data(), text.size(), true);
    pMySQLLexer lexer = MySQLLexerNew(input);
    lexer->pLexer->rec->state->userp = engine;
    pANTLR3_TOKEN_SOURCE source = lexer->pLexer->rec->state->tokSource;
    std::string out;
    for (pANTLR3_COMMON_TOKEN token = source->nextToken(source);
         token && token->getType(token) != static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
         token = source->nextToken(source)) {
        if (!out.empty())
            out += ' ';
        out += typeName(token->getType(token));
        if (token->getChannel(token) != 0)
            out += '@' + std::to_string(token->getChannel(token));
        out += ':' + escaped(grammar::tokenText(token));
    }
    lexer->free(lexer);
    input->close(input);
    return out.empty() ? "-" : out;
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
        // The rule sits below the nesting guard's base: it is the top rule here.
        mysqlParser->stackBase = static_cast<const char *>(__builtin_frame_address(0));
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
    std::vector<ANTLR3_UINT32> types;
    pANTLR3_VECTOR all = tokens->getTokens(tokens);
    for (ANTLR3_UINT32 i = 0; all && i < all->count; ++i) {
        auto *token = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, i));
        types.push_back(token->getType(token));
    }
    return types;
}

bool treeHolds(pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type)
{
    if (!tree)
        return false;
    if (!tree->isNilNode(tree) && tree->getType(tree) == type)
        return true;
    for (ANTLR3_UINT32 i = 0; i < tree->getChildCount(tree); ++i)
        if (treeHolds(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), type))
            return true;
    return false;
}

} // namespace korvane::test::mysql

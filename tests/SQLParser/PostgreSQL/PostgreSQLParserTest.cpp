// The PostgreSQL parser: the tree rows of the statement list and dispatch and of the name rules called
// alone (tests/data/sqlparser/postgresql), the statement list's shape, the keywords that may stand as
// names, the rule frame's error count, and deep nesting.
#include "SQLParser/PostgreSQL/PostgreSQLParser.h"
#include "SQLParser/KParser.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readCases;
using korvane::test::postgresql::engineAt;
using korvane::test::postgresql::Entry;
using korvane::test::postgresql::entryNamed;
using korvane::test::postgresql::PostgreSQLParse;

namespace {

constexpr int kParserDefaultVersion = 90100;

class PostgreSQLTrees : public ::testing::TestWithParam<const char *>
{
};

} // namespace

// A row named "rule: ..." calls that rule alone and dumps its record (tree, first and last token, the next
// token); "@VERSION ..." parses at that server version (else 9.1); any other row parses statements.
TEST_P(PostgreSQLTrees, RowsParseToTheirTrees)
{
    const auto rows = readCases(casesFolder("postgresql") + "/" + GetParam());
    ASSERT_FALSE(rows.empty()) << GetParam();
    for (const auto &row : rows) {
        const int version =
            row.name.rfind('@', 0) == 0 ? std::stoi(row.name.substr(1)) : kParserDefaultVersion;
        auto engine = engineAt(version);
        const Entry entry = entryNamed(row.name);
        PostgreSQLParse parse(row.text, engine.get(), entry);
        EXPECT_EQ(entry == Entry::Statements ? parse.dump() : parse.ruleDump(), row.expected)
            << row.name << " [" << row.text << "]";
        EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
        EXPECT_FALSE(hasErrorNode(parse.tree())) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, PostgreSQLTrees,
                         ::testing::Values("statements.txt", "names.txt", "queries.txt", "expressions.txt",
                                           "from.txt", "where.txt", "order.txt", "for.txt", "limit.txt",
                                           "functions.txt", "window.txt", "with.txt"));

// The dumps do not show a nil root: a list of statements has one, a single statement none.
TEST(PostgreSQLStatements, SeveralStatementsHangUnderANilRootAndOneStandsAlone)
{
    struct Row
    {
        const char *text;
        bool list;
        ANTLR3_UINT32 children;
    } rows[] = {
        {"SELECT 1", false, 1},
        {"SELECT 1;", false, 1},
        {"SELECT 1; SELECT 2", true, 2},
        {"GRANT ALL ON t TO u; SELECT 1", false, 1},
        {"SELECT 1; VACUUM; update t set a = 1; delete from t", true, 3},
    };
    auto engine = engineAt(kParserDefaultVersion);
    for (const Row &row : rows) {
        PostgreSQLParse parse(row.text, engine.get());
        pANTLR3_BASE_TREE tree = parse.tree();
        ASSERT_NE(tree, nullptr) << row.text;
        EXPECT_EQ(tree->isNilNode(tree) != 0, row.list) << row.text;
        if (row.list) {
            EXPECT_EQ(tree->getChildCount(tree), row.children) << row.text;
        }
    }
}

// The fourteen identifier tokens stand as names with their own types; every other keyword and reserved
// words are refused with one error.
TEST(PostgreSQLNames, IdentifierTakesItsFourteenTokensOnly)
{
    struct Row
    {
        const char *word;
        ANTLR3_UINT32 type;
    } accepted[] = {
        {"x", IDENT},           {"\"Q\"", IDENT},       {"function", KEY_FUNCTION},
        {"begin", KEY_BEGIN},   {"end", KEY_END},       {"if", KEY_IF},
        {"elsif", KEY_ELSEIF},  {"while", KEY_WHILE},   {"declare", KEY_DECLARE},
        {"with", KEY_WITH},     {"insert", KEY_INSERT}, {"by", KEY_BY},
        {"exists", KEY_EXISTS}, {"do", KEY_DO},         {"until", KEY_UNTIL},
    };
    const char *refused[] = {"select",    "as", "order", "loop", "window",
                             "returning", "is", "from",  "case", "1"};
    auto engine = engineAt(kParserDefaultVersion);
    for (const Row &row : accepted) {
        PostgreSQLParse parse(row.word, engine.get(), Entry::Identifier);
        ASSERT_NE(parse.tree(), nullptr) << row.word;
        EXPECT_EQ(parse.tree()->getType(parse.tree()), row.type) << row.word;
        EXPECT_EQ(parse.errors(), 0u) << row.word;
        EXPECT_TRUE(pgIs(PG_IDENTIFIER, row.type)) << row.word;
    }
    for (const char *word : refused) {
        PostgreSQLParse parse(word, engine.get(), Entry::Identifier);
        EXPECT_EQ(parse.errors(), 1u) << word;
        EXPECT_FALSE(korvane::test::grammar::treeHolds(parse.tree(), KEY_SELECT)) << word;
    }
}

// Nesting far deeper than any script (parentheses, subqueries, CASEs, signs), on an 8 MiB stack as the
// editor's parse thread has.
TEST(PostgreSQLDepth, DeepNestingKeepsATreeWithoutOverflowingTheStack)
{
    auto repeat = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::vector<std::string> texts = {
        repeat("(", 10000) + "SELECT 1" + repeat(")", 10000),
        "SELECT " + repeat("(", 10000) + "1" + repeat(")", 10000),
        repeat("(", 10000) + "1" + repeat(")", 10000) + "; SELECT 1",
        "SELECT " + repeat("(SELECT ", 1000) + "1" + repeat(")", 1000),
        "SELECT a = " + repeat("ANY (SELECT a FROM t WHERE ", 1000) + "1" + repeat(")", 1000),
        "SELECT " + repeat("CASE WHEN a THEN ", 1000) + "1" + repeat(" END", 1000),
        "SELECT " + repeat("CASE ", 1000) + "1" + repeat(" END", 1000),
        "SELECT " + repeat("-", 10000) + "1",
    };
    auto engine = engineAt(kParserDefaultVersion);
    for (const std::string &text : texts) {
        bool tree = false;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            PostgreSQLParse parse(text, engine.get());
            tree = parse.tree() != nullptr;
        });
        EXPECT_TRUE(tree) << text.substr(0, 40);
    }
}

// The start sets and follow lists the decisions and checks read, each exactly: every type of the
// vocabulary and the end of input is a member when the list names it and not otherwise.
TEST(PostgreSQLTokenClasses, EachClassHoldsExactlyItsList)
{
    const std::vector<ANTLR3_UINT32> identifiers = {
        IDENT,       KEY_FUNCTION, KEY_BEGIN,  KEY_END, KEY_IF,     KEY_ELSEIF, KEY_WHILE,
        KEY_DECLARE, KEY_WITH,     KEY_INSERT, KEY_BY,  KEY_EXISTS, KEY_DO,     KEY_UNTIL};
    auto with = [&](std::vector<ANTLR3_UINT32> list) {
        list.insert(list.end(), identifiers.begin(), identifiers.end());
        return list;
    };
    const ANTLR3_UINT32 eof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    struct Row
    {
        PgTokenClass tokenClass;
        std::vector<ANTLR3_UINT32> members;
    } rows[] = {
        {PG_IDENTIFIER, identifiers},
        {PG_ELEM_START, with({PLUS, MINUS, EXCLAMATION, BIT_NOT, LPAREN, KEY_NOT, KEY_ALL, KEY_IN, RESERVED,
                              KEY_CASE, ASTERISK, KEY_CAST, STRING, INTEGER, FLOAT, KEY_DEFAULT, KEY_OR})},
        {PG_ITEM_START,
         {KEY_ALL,      KEY_IN,   KEY_CASE,   KEY_OR,    KEY_NOT, KEY_DEFAULT, KEY_CAST,   IDENT,
          KEY_FUNCTION, STRING,   LPAREN,     KEY_BEGIN, KEY_END, KEY_IF,      KEY_ELSEIF, KEY_WHILE,
          KEY_DECLARE,  RESERVED, KEY_INSERT, ASTERISK,  KEY_BY,  INTEGER,     PLUS,       MINUS,
          EXCLAMATION,  BIT_NOT,  KEY_EXISTS, FLOAT,     KEY_DO,  KEY_UNTIL}},
        {PG_COLUMN_START, with({ASTERISK})},
        {PG_SELECT_EXPR_FOLLOW,
         {COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_OFFSET, KEY_FOR,
          RPAREN, SEMICOLON, KEY_RETURNING, eof}},
        {PG_COLUMN_FOLLOW,
         with({eof, KEY_FROM, KEY_AS, KEY_FOR, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT,
               KEY_EXCEPT, SEMICOLON, COMMA, RPAREN, KEY_LOOP, KEY_RETURNING, ARRAY})},
        {PG_OPERATOR,
         {PLUS,  MINUS, ASTERISK, SOLIDUS,    PERCENT,       BIT_AND,   BIT_OR,     BIT_XOR, AND,    OR,
          EQUAL, LESS,  GREATER,  LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT,  RSHIFT, COLON}},
        {PG_STEP_START,
         with({PLUS,          MINUS,     ASTERISK,   SOLIDUS, PERCENT,     BIT_AND,  BIT_OR,
               BIT_XOR,       AND,       OR,         EQUAL,   LESS,        GREATER,  LESS_EQUAL,
               GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT,  RSHIFT,      COLON,    EXCLAMATION,
               BIT_NOT,       LPAREN,    KEY_NOT,    KEY_ALL, KEY_IN,      RESERVED, KEY_CASE,
               KEY_CAST,      STRING,    INTEGER,    FLOAT,   KEY_DEFAULT, KEY_OR})},
        {PG_SET_OPERATOR, {KEY_UNION, KEY_INTERSECT, KEY_EXCEPT}},
        {PG_JOIN_FOLLOW,
         {KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_WINDOW, KEY_ORDER,
          KEY_LIMIT, KEY_OFFSET, KEY_FOR, COMMA, RPAREN, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, eof}},
        {PG_FROM_ELEM_FOLLOW,
         {KEY_ON,     KEY_USING,  KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,    KEY_WHERE, KEY_GROUP,
          KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT,     KEY_OFFSET,    KEY_FOR,   COMMA,
          RPAREN,     SEMICOLON,  KEY_WITH,  KEY_LOOP,      KEY_RETURNING, eof}},
        {PG_WHERE_FOLLOW,
         {KEY_GROUP, KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT,
          KEY_EXCEPT, KEY_FOR, RPAREN, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, eof}},
        {PG_GROUP_FOLLOW,
         {KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
          KEY_FOR, RPAREN, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, eof}},
        {PG_HAVING_FOLLOW,
         {KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_FOR, RPAREN,
          SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, eof}},
        {PG_ORDER_FOLLOW,
         {KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_FOR, RPAREN, SEMICOLON, KEY_WITH,
          KEY_LOOP, KEY_RETURNING, eof}},
        {PG_ORDER_DIRECTION, {KEY_ASC, KEY_DESC, KEY_USING}},
        {PG_LIMIT_FOLLOW,
         {KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING,
          eof}},
        {PG_WINDOW_FOLLOW,
         {KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_FOR, RPAREN, SEMICOLON,
          KEY_WITH, KEY_LOOP, KEY_RETURNING, eof}},
        {PG_WITH_QUERY_FOLLOW, {KEY_SELECT, LPAREN, RPAREN, COMMA, SEMICOLON, eof}},
        {PG_FUNC_NAME_WORD,
         {KEY_JOIN, KEY_LEFT, KEY_RIGHT, KEY_OUTER, KEY_INNER, KEY_CROSS, KEY_NATURAL, RESERVED}},
    };
    for (const Row &row : rows) {
        for (ANTLR3_UINT32 type = 0; type <= 159; ++type) {
            const ANTLR3_UINT32 t = type == 159 ? eof : type;
            const bool listed = std::find(row.members.begin(), row.members.end(), t) != row.members.end();
            EXPECT_EQ(pgIs(row.tokenClass, t) != 0, listed) << "class " << row.tokenClass << " type " << t;
        }
    }
}

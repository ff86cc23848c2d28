// The PostgreSQL parser: the tree rows of the statement list and dispatch and of the name rules called
// alone (tests/data/sqlparser/postgresql), the statement list's shape, the keywords that may stand as
// names, the rule frame's error count, and deep nesting.
#include "SQLParser/PostgreSQL/PostgreSQLParser.h"
#include "Common/AntlrTextRange.h"
#include "SQLParser/KParser.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readCases;
using korvane::test::grammar::repeated;
using korvane::test::postgresql::engineAt;
using korvane::test::postgresql::Entry;
using korvane::test::postgresql::entryNamed;
using korvane::test::postgresql::PostgreSQLParse;

namespace {

constexpr int kParserDefaultVersion = 90100;

// The row files: the statement list, names and queries; the statements whose rows name their errors.
const char *const kRowFiles[] = {"statements.txt", "names.txt",     "queries.txt", "expressions.txt",
                                 "from.txt",       "where.txt",     "order.txt",   "for.txt",
                                 "limit.txt",      "functions.txt", "window.txt",  "with.txt"};
const char *const kStatementRowFiles[] = {
    "views.txt",           "tables.txt", "insert.txt", "returning.txt", "update.txt",      "delete.txt",
    "create_function.txt", "blocks.txt", "loops.txt",  "decisions.txt", "declarations.txt"};

} // namespace

namespace {

// The dump lines of a row and its "error at ..." lines, apart.
struct ExpectedParse
{
    std::string dump;
    std::vector<std::string> errorLines;
};

// A row named "@VERSION ..." parses at that server version, any other at 9.1.
int rowVersion(const korvane::test::grammar::CaseRow &row)
{
    return row.name.rfind('@', 0) == 0 ? std::stoi(row.name.substr(1)) : kParserDefaultVersion;
}

ExpectedParse expectedOf(const korvane::test::grammar::CaseRow &row)
{
    ExpectedParse expected;
    std::istringstream lines(row.lines);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("error at ", 0) == 0)
            expected.errorLines.push_back(line);
        else
            expected.dump += (expected.dump.empty() ? "" : " ") + line;
    }
    return expected;
}

// A row named "rule: ..." calls that rule alone and dumps its record (tree, first and last token, the next
// token); any other row parses statements (rowVersion gives the server version). With
// positioned, the row lists every error reported, where and what.
void checkRows(const std::string &file, bool positioned)
{
    const auto rows = readCases(casesFolder("postgresql") + "/" + file);
    ASSERT_FALSE(rows.empty()) << file;
    for (const auto &row : rows) {
        auto engine = engineAt(rowVersion(row));
        const Entry entry = entryNamed(row.name);
        PostgreSQLParse parse(row.text, engine.get(), entry);
        const ExpectedParse expected = expectedOf(row);
        EXPECT_EQ(entry == Entry::Statements ? parse.dump() : parse.ruleDump(), expected.dump)
            << row.name << " [" << row.text << "]";
        EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
        if (positioned) {
            EXPECT_EQ(parse.errorLines(), expected.errorLines) << row.name << " [" << row.text << "]";
        }
        EXPECT_FALSE(hasErrorNode(parse.tree())) << row.name;
    }
}

class PostgreSQLTrees : public ::testing::TestWithParam<const char *>
{
};

class PostgreSQLStatementTrees : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(PostgreSQLTrees, RowsParseToTheirTrees)
{
    checkRows(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Parts, PostgreSQLTrees, ::testing::ValuesIn(kRowFiles));

// Views, tables, INSERT, UPDATE, DELETE, RETURNING, functions, blocks, loops and declarations: each row
// names its errors with their positions.
TEST_P(PostgreSQLStatementTrees, RowsParseToTheirTreesAndErrors)
{
    checkRows(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Statements, PostgreSQLStatementTrees, ::testing::ValuesIn(kStatementRowFiles));

// What the editor parses while a statement is typed: every prefix of each row text keeps a tree
// without error nodes whose ranges stay inside the text (a range's end may stay open where its construct
// was cut off).
TEST(PostgreSQLStatements, EveryPrefixOfTheRowsKeepsItsRangesInsideTheText)
{
    std::function<std::string(pANTLR3_BASE_TREE, size_t)> rangeOutside = [&](pANTLR3_BASE_TREE tree,
                                                                             size_t length) -> std::string {
        if (!tree)
            return "";
        pANTLR3_COMMON_TOKEN token = tree->getToken(tree);
        const ANTLR3_UINT32 type = tree->getType(tree);
        if (token && (type == SCOPE || type == KEY_FROM || type == KEY_USING || type == KEY_CASE ||
                      type == KEY_WHEN)) {
            const auto range = korvane::antlr::storedTokenRange(token);
            const bool open = range.end == korvane::antlr::kOpenEnd && type != SCOPE;
            if (range.start > length || (!open && range.end >= length))
                return korvane::test::postgresql::typeName(type) + "[" + std::to_string(range.start) + ".." +
                       std::to_string(range.end) + "]";
        }
        for (ANTLR3_UINT32 i = 0; i < tree->getChildCount(tree); ++i) {
            const std::string outside =
                rangeOutside(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), length);
            if (!outside.empty())
                return outside;
        }
        return "";
    };
    std::vector<const char *> files(std::begin(kRowFiles), std::end(kRowFiles));
    files.insert(files.end(), std::begin(kStatementRowFiles), std::end(kStatementRowFiles));
    for (const char *file : files) {
        for (const auto &row : readCases(casesFolder("postgresql") + "/" + file)) {
            if (entryNamed(row.name) != Entry::Statements)
                continue;
            auto engine = engineAt(rowVersion(row));
            for (size_t length = 1; length <= row.text.size(); ++length) {
                const std::string prefix = row.text.substr(0, length);
                PostgreSQLParse parse(prefix, engine.get());
                EXPECT_FALSE(hasErrorNode(parse.tree())) << "[" << prefix << "]";
                EXPECT_EQ(rangeOutside(parse.tree(), length), "") << "[" << prefix << "]";
            }
        }
    }
}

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
    const std::vector<std::string> texts = {
        repeated("(", 10000) + "SELECT 1" + repeated(")", 10000),
        "SELECT " + repeated("(", 10000) + "1" + repeated(")", 10000),
        repeated("(", 10000) + "1" + repeated(")", 10000) + "; SELECT 1",
        "SELECT " + repeated("(SELECT ", 1000) + "1" + repeated(")", 1000),
        "SELECT a = " + repeated("ANY (SELECT a FROM t WHERE ", 1000) + "1" + repeated(")", 1000),
        "SELECT " + repeated("CASE WHEN a THEN ", 1000) + "1" + repeated(" END", 1000),
        "SELECT " + repeated("CASE ", 1000) + "1" + repeated(" END", 1000),
        "SELECT " + repeated("-", 10000) + "1",
        repeated("BEGIN ", 1000) + repeated("END; ", 1000),
        repeated("IF a THEN ", 1000) + repeated("END IF; ", 1000),
        repeated("LOOP ", 1000) + repeated("END LOOP; ", 1000),
        repeated("FOR r IN (SELECT 1) LOOP ", 1000) + repeated("END LOOP; ", 1000),
        repeated("DECLARE c CURSOR FOR SELECT 1; BEGIN ", 1000) + repeated("END; ", 1000),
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

// Statements of many parts and deep nesting inside them: every part is kept, and the time grows with the
// text, not with the choices (the column list before VALUES and the WHERE part are decided by a scan, not
// a trial); the bound leaves room for a sanitizer build on a busy machine.
TEST(PostgreSQLDepth, LongAndDeepStatementsKeepEveryPartInBoundedTime)
{
    auto directChildren = [](pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type) {
        unsigned count = 0;
        for (ANTLR3_UINT32 i = 0; tree && i < tree->getChildCount(tree); ++i) {
            auto *child = static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i));
            count += child->getType(child) == type ? 1 : 0;
        }
        return count;
    };
    constexpr int kParts = 5000;
    constexpr int kDepth = 500;
    std::string columns = "c0";
    for (int i = 1; i < kParts; ++i)
        columns += ", c" + std::to_string(i);
    struct Row
    {
        std::string text;
        ANTLR3_UINT32 partType; // counted among the statement's own children
        unsigned parts;
    } rows[] = {
        {"INSERT INTO t VALUES " + repeated("(1, 2), ", kParts - 1) + "(1, 2) RETURNING a", LPAREN, kParts},
        {"INSERT INTO t (" + columns + ") VALUES (1)", LPAREN, 1},
        {"INSERT INTO t (" + columns + ") (SELECT 1)", COLLECTED_SELECT_STATEMENT, 1},
        {"UPDATE t SET " + repeated("a = 1, ", kParts - 1) + "b = 2 WHERE c = 1", EQUAL, kParts},
        {"UPDATE t SET a = " + repeated("(", kDepth) + "1" + repeated(")", kDepth) + " WHERE b = 1",
         KEY_WHERE, 1},
        {"DELETE FROM t WHERE " + repeated("(", kDepth) + "1" + repeated(")", kDepth), KEY_WHERE, 1},
        {"DELETE FROM t USING " + repeated("u, ", kParts) + "v RETURNING " + repeated("a, ", kParts) + "b",
         KEY_USING, 1},
        {"CREATE VIEW v AS " + repeated("(", kDepth) + "SELECT 1" + repeated(")", kDepth),
         COLLECTED_SELECT_STATEMENT, 1},
        {"CREATE TABLE t (" + repeated("(", kDepth) + repeated(")", kDepth) + ")", NAME, 1},
        {"CREATE TABLE t AS " + repeated("(", kDepth) + "SELECT 1" + repeated(")", kDepth),
         COLLECTED_SELECT_STATEMENT, 1},
    };
    auto engine = engineAt(kParserDefaultVersion);
    for (const Row &row : rows) {
        unsigned parts = 0;
        double seconds = 0;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            const double start = korvane::test::ThreadCpuSeconds();
            PostgreSQLParse parse(row.text, engine.get());
            seconds = korvane::test::ThreadCpuSeconds() - start; // processor time, not the wall clock
            parts = directChildren(parse.tree(), row.partType);
        });
        EXPECT_EQ(parts, row.parts) << row.text.substr(0, 40);
        EXPECT_LT(seconds, 10.0) << row.text.substr(0, 40);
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
        {PG_ELEM_START,
         with({PLUS, MINUS, EXCLAMATION, BIT_NOT, LPAREN, KEY_NOT, KEY_ALL, KEY_IN, RESERVED, KEY_CASE,
               ASTERISK, KEY_CAST, STRING, INTEGER, FLOAT, KEY_DEFAULT, KEY_OR, BINARY_STRING, HEX_STRING})},
        {PG_ITEM_START,
         {KEY_ALL,      KEY_IN,   KEY_CASE,   KEY_OR,    KEY_NOT, KEY_DEFAULT, KEY_CAST,      IDENT,
          KEY_FUNCTION, STRING,   LPAREN,     KEY_BEGIN, KEY_END, KEY_IF,      KEY_ELSEIF,    KEY_WHILE,
          KEY_DECLARE,  RESERVED, KEY_INSERT, ASTERISK,  KEY_BY,  INTEGER,     PLUS,          MINUS,
          EXCLAMATION,  BIT_NOT,  KEY_EXISTS, FLOAT,     KEY_DO,  KEY_UNTIL,   BINARY_STRING, HEX_STRING}},
        {PG_COLUMN_START, with({ASTERISK})},
        {PG_SELECT_EXPR_FOLLOW,
         {COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_OFFSET, KEY_FOR,
          RPAREN, SEMICOLON, KEY_RETURNING, KEY_INTO, KEY_LOOP, KEY_WITH, eof}},
        {PG_COLUMN_FOLLOW,
         with({eof, KEY_FROM, KEY_INTO, KEY_AS, KEY_FOR, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION,
               KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, COMMA, RPAREN, KEY_LOOP, KEY_RETURNING, ARRAY})},
        {PG_OPERATOR, {PLUS,       MINUS,  ASTERISK, SOLIDUS, PERCENT,  BIT_AND,    BIT_OR,        BIT_XOR,
                       AND,        OR,     EQUAL,    LESS,    GREATER,  LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL,
                       NULL_EQUAL, LSHIFT, RSHIFT,   COLON,   QUESTION, BIT_NOT,    EXCLAMATION}},
        {PG_STEP_START,
         with({PLUS,          MINUS,     ASTERISK,   SOLIDUS, PERCENT,     BIT_AND,  BIT_OR,
               BIT_XOR,       AND,       OR,         EQUAL,   LESS,        GREATER,  LESS_EQUAL,
               GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT,  RSHIFT,      COLON,    EXCLAMATION,
               BIT_NOT,       LPAREN,    KEY_NOT,    KEY_ALL, KEY_IN,      RESERVED, KEY_CASE,
               KEY_CAST,      STRING,    INTEGER,    FLOAT,   KEY_DEFAULT, KEY_OR,   QUESTION,
               BINARY_STRING, HEX_STRING})},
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

// Whether a word may name a function, by the engine's lists at its server version.
TEST(PostgreSQLNames, FunctionNamesAreTheWordsNoListRefuses)
{
    struct Row
    {
        int version;
        const char *word;
        bool name;
    } rows[] = {
        {90100, "SELECT", false}, {90100, "select", false},   {90100, "Select", false},
        {90100, "LEFT", true},    {90100, "COALESCE", false}, {90100, "coalesce", false},
        {90100, "my_func", true}, {70300, "ARRAY", true},     {70400, "ARRAY", false},
        {70400, "array", false},
    };
    for (const Row &row : rows) {
        auto engine = engineAt(row.version);
        EXPECT_EQ(is_function_name(engine.get(), row.word), row.name) << row.version << " " << row.word;
    }
    EXPECT_FALSE(is_function_name(nullptr, "my_func"));
}

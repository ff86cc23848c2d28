// The PostgreSQL parser: the tree rows of the statement list and dispatch and of the name rules called
// alone (tests/data/sqlparser/postgresql), the statement list's shape, the keywords that may stand as
// names, the rule frame's error count, and deep nesting.
#include "SQLParser/PostgreSQL/PostgreSQLParser.h"
#include "SQLParser/KParser.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"

#include <gtest/gtest.h>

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
                         ::testing::Values("statements.txt", "names.txt", "queries.txt", "expressions.txt"));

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

// The SQL Server parser: the tree rows of the statement list and dispatch, of queries and of the rules
// called alone (tests/data/sqlparser/mssql), the keywords that may stand as names, the rule frame's
// macros and error count, and deep nesting. Nothing reaches stdout or stderr.
#include "SQLParser/MSSQL/MSSQLParser.h"
#include "SQLParser/KParser.h"
#include "SQLParser/MSSQL/MSSQLGrammarSupport.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readCases;
using korvane::test::mssql::engineAt;
using korvane::test::mssql::Entry;
using korvane::test::mssql::entryNamed;
using korvane::test::mssql::MSSQLParse;
using korvane::test::mssql::repeated;
using korvane::test::mssql::typeName;

namespace {

constexpr int kParserDefaultVersion = 100000;

class MSSQLTrees : public ::testing::TestWithParam<const char *>
{
};

} // namespace

// A row named "rule: ..." calls that rule alone and dumps its record (tree, first and last token, the next
// token); "@VERSION ..." parses at that server version (else 10.0); any other row parses statements.
TEST_P(MSSQLTrees, RowsParseToTheirTrees)
{
    const auto rows = readCases(casesFolder("mssql") + "/" + GetParam());
    ASSERT_FALSE(rows.empty()) << GetParam();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const auto &row : rows) {
        const int version =
            row.name.rfind('@', 0) == 0 ? std::stoi(row.name.substr(1)) : kParserDefaultVersion;
        auto engine = engineAt(version);
        const Entry entry = entryNamed(row.name);
        MSSQLParse parse(row.text, engine.get(), entry);
        EXPECT_EQ(entry == Entry::Statements ? parse.dump() : parse.ruleDump(), row.expected)
            << row.name << " [" << row.text << "]";
        EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
        EXPECT_FALSE(hasErrorNode(parse.tree())) << row.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MSSQLTrees,
    ::testing::Values("statements.txt", "names.txt", "expressions.txt", "elements.txt", "case-and-calls.txt",
                      "queries.txt", "select-clause.txt", "columns.txt", "from.txt", "table-refs.txt",
                      "row-sets.txt", "pivot.txt", "clauses.txt", "closing-clauses.txt", "derived-tables.txt",
                      "insert.txt", "update-delete.txt", "blocks.txt", "declare-set.txt", "merge-output.txt",
                      "routines.txt", "triggers.txt", "views.txt", "statement-decisions.txt"));

// The twelve identifier tokens stand as names with their own types; every other keyword, reserved words,
// variables, strings and numbers are refused with one error.
TEST(MSSQLNames, IdentifierTakesItsTwelveTokensOnly)
{
    const std::vector<std::pair<const char *, ANTLR3_UINT32>> accepted = {{"x", IDENT},
                                                                          {"[a b]", IDENT},
                                                                          {"\"Q\"", IDENT},
                                                                          {"apply", KEY_APPLY},
                                                                          {"try", KEY_TRY},
                                                                          {"catch", KEY_CATCH},
                                                                          {"returns", KEY_RETURNS},
                                                                          {"after", KEY_AFTER},
                                                                          {"instead", KEY_INSTEAD},
                                                                          {"using", KEY_USING},
                                                                          {"ties", KEY_TIES},
                                                                          {"system", KEY_SYSTEM},
                                                                          {"repeatable", KEY_REPEATABLE},
                                                                          {"external", KEY_EXTERNAL}};
    const char *refused[] = {"select", "as",  "end", "merge", "pivot", "tablesample", "print",
                             "@'v'",   "'s'", "1",   "go",    "top",   "exec"};
    auto engine = engineAt(kParserDefaultVersion);
    for (const auto &[word, type] : accepted) {
        MSSQLParse parse(word, engine.get(), Entry::Identifier);
        ASSERT_NE(parse.tree(), nullptr) << word;
        EXPECT_EQ(parse.tree()->getType(parse.tree()), type) << word;
        EXPECT_EQ(parse.errors(), 0u) << word;
        EXPECT_TRUE(msIs(MS_IDENTIFIER, type)) << word;
    }
    for (const char *word : refused) {
        MSSQLParse parse(word, engine.get(), Entry::Identifier);
        EXPECT_EQ(parse.tree(), nullptr) << word;
        EXPECT_EQ(parse.errors(), 1u) << word;
    }
    size_t members = 0;
    for (ANTLR3_UINT32 type = 0; type < 190; ++type)
        members += msIs(MS_IDENTIFIER, type) ? 1 : 0;
    EXPECT_EQ(members, 12u);
}

// The parser's own tables: its grammar file name, the token names the recognizer reports with.
TEST(MSSQLFrame, ParserNamesItsGrammarAndTokens)
{
    auto engine = engineAt(kParserDefaultVersion);
    MSSQLParse parse("x", engine.get());
    EXPECT_STREQ(parse.grammarFileName(), "MSSQL.g");
    EXPECT_EQ(typeName(KEY_EXECUTE_), "KEY_EXECUTE_");
    EXPECT_EQ(KEY_EXECUTE_, 69);
    EXPECT_EQ(SEMICOLON, 97);
    EXPECT_EQ(IDENT, 122);
    EXPECT_EQ(Z, 185);
}

// Parentheses far deeper than any script, alone and around a name after a statement, on an 8 MiB stack
// as the editor's parse thread has: the parse ends quietly.
TEST(MSSQLDepth, DeepNestingEndsQuietly)
{
    const std::string open(10000, '(');
    const std::string close(10000, ')');
    // Random statements are passed over without an error; the query stops at the nesting guard.
    const std::vector<std::pair<std::string, unsigned>> texts = {
        {open + "x" + close, 0}, {"PRINT 1; " + open + "[a b]" + close, 0}, {open + "SELECT 1" + close, 1}};
    auto engine = engineAt(kParserDefaultVersion);
    for (const auto &[text, expected] : texts) {
        const std::string &statement = text;
        unsigned errors = 99;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            MSSQLParse parse(statement, engine.get());
            errors = parse.errors();
            EXPECT_FALSE(hasErrorNode(parse.tree()));
        });
        EXPECT_EQ(errors, expected) << text.substr(0, 40);
    }
}

// Expressions nested past the guard (parentheses, CASEs, calls, sub-queries): the innermost rule ends,
// the outer ones keep their trees, and nothing is shown.
TEST(MSSQLDepth, DeepExpressionsKeepTheirTrees)
{
    const std::vector<std::string> texts = {
        std::string(10000, '(') + "x" + std::string(10000, ')'),
        repeated("CASE WHEN a THEN ", 1000) + "1" + repeated(" END", 1000),
        repeated("f(", 1000) + "1" + std::string(1000, ')'),
        repeated("(SELECT ", 1000) + "1" + std::string(1000, ')'),
        repeated("EXISTS (SELECT a FROM t WHERE ", 1000) + "1" + std::string(1000, ')'),
    };
    auto engine = engineAt(kParserDefaultVersion);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const std::string &text : texts) {
        bool kept = false;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            MSSQLParse parse(text, engine.get(), Entry::Expr);
            kept = parse.tree() != nullptr && !hasErrorNode(parse.tree());
        });
        EXPECT_TRUE(kept) << text.substr(0, 40);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Derived tables and parenthesised joins nested past the guard, and parentheses that open no FROM list
// (each level's trials fail: tried once per token, not again inside every enclosing trial): the statement
// keeps its tree, quietly.
TEST(MSSQLDepth, DeepFromListsKeepTheirTrees)
{
    const std::vector<std::string> texts = {
        "SELECT * FROM " + repeated("(SELECT * FROM ", 1000) + "t" + repeated(") x", 1000),
        "SELECT * FROM " + repeated("(a JOIN ", 1000) + "b" + repeated(" ON x)", 1000),
        "SELECT * FROM " + std::string(300, '(') + "a b c",
    };
    for (int version : {80000, 100000}) {
        auto engine = engineAt(version);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        for (const std::string &text : texts) {
            bool kept = false;
            korvane::test::grammar::runOnStack(8u << 20, [&] {
                MSSQLParse parse(text, engine.get());
                kept = parse.tree() != nullptr && !hasErrorNode(parse.tree()) &&
                       parse.tree()->getType(parse.tree()) == COLLECTED_SELECT_STATEMENT;
            });
            EXPECT_TRUE(kept) << version << " " << text.substr(0, 40);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// The word test of the sub-query element: without an engine no word is reserved, so ANY and SOME arrive
// as names; before a parenthesised query they take it with them (its tree alone), before a list they are
// a call, and another name before a query is no such word.
TEST(MSSQLElements, AnyAndSomeAsNamesTakeTheirQuery)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ANY (SELECT 1)",
         "(COLLECTED_SELECT_STATEMENT SCOPE[5..12] (SELECT_STATEMENT SCOPE[5..12] (KEY_SELECT:SELECT "
         "(EXPRESSION INTEGER:1 SCOPE[12..12] ALIAS)))) | IDENT:ANY..RPAREN:) | next EOF"},
        {"some(select a from t)",
         "(COLLECTED_SELECT_STATEMENT SCOPE[5..19] (SELECT_STATEMENT SCOPE[5..19] (KEY_SELECT:select (COLUMN (NAME "
         "IDENT:a) PARENT ALIAS)) (KEY_FROM:from[14..19] (TABLE (NAME IDENT:t) PARENT ALIAS)))) | "
         "IDENT:some..RPAREN:) | next EOF"},
        {"ANY (1, 2)",
         "(FUNCTION (NAME IDENT:ANY) PARENT) LPAREN:( INTEGER:1 SCOPE[5..5] INTEGER:2 SCOPE[8..8] "
         "SCOPE[5..8] RPAREN:) | IDENT:ANY..RPAREN:) | next EOF"},
        {"many (SELECT 1)", "(NAME IDENT:many) PARENT | IDENT:many..IDENT:many | next LPAREN:("},
    };
    for (const auto &[text, expected] : cases) {
        MSSQLParse parse(text, nullptr, Entry::ExprElem);
        EXPECT_EQ(parse.ruleDump(), expected) << text;
        EXPECT_EQ(parse.errors(), 0u) << text;
    }
}

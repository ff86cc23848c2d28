// The SQL Server statement rules' decisions, one row per input: the TRY after BEGIN, the condition and
// the semicolon before ELSE of IF, the declaration after DECLARE, the target of UPDATE and DELETE, the
// source of INSERT and the action of a MERGE WHEN clause; the keyword ranges failed statements leave;
// and blocks, IF chains and TRY blocks nested past the guard. Nothing reaches stdout or stderr.
#include "SQLParser/KParser.h"
#include "SQLParser/MSSQL/MSSQLParser.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using korvane::test::grammar::hasErrorNode;
using korvane::test::mssql::engineAt;
using korvane::test::mssql::Entry;
using korvane::test::mssql::MSSQLParse;
using korvane::test::mssql::repeated;

namespace {

constexpr int kStatementVersion = 100000;

struct DecisionRow
{
    const char *text;
    const char *choice;
};

// The first node of a type, depth first (none: null).
pANTLR3_BASE_TREE firstNodeOf(pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type)
{
    if (!tree)
        return nullptr;
    if (!tree->isNilNode(tree) && tree->getType(tree) == type)
        return tree;
    for (ANTLR3_UINT32 i = 0; i < tree->getChildCount(tree); ++i)
        if (auto *found = firstNodeOf(static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, i)), type))
            return found;
    return nullptr;
}

pANTLR3_BASE_TREE childAt(pANTLR3_BASE_TREE node, ANTLR3_UINT32 i)
{
    return i < node->getChildCount(node) ? static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)) : nullptr;
}

ANTLR3_UINT32 typeOf(pANTLR3_BASE_TREE node)
{
    return node ? node->getType(node) : 0;
}

pANTLR3_BASE_TREE lastChild(pANTLR3_BASE_TREE node)
{
    const ANTLR3_UINT32 count = node->getChildCount(node);
    return count ? childAt(node, count - 1) : nullptr;
}

// Parses each row's text as statements and compares the choice that classify reads from the result.
void expectChoices(const std::vector<DecisionRow> &rows, std::string (*classify)(const MSSQLParse &))
{
    auto engine = engineAt(kStatementVersion);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const DecisionRow &row : rows) {
        MSSQLParse parse(row.text, engine.get());
        EXPECT_EQ(classify(parse), row.choice) << row.text;
        EXPECT_FALSE(hasErrorNode(parse.tree())) << row.text;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace

// TRY right after BEGIN is the keyword when no semicolon or an even number of them follows it, the first
// word of a statement after an odd number; the end of the input there leaves no choice (the range open).
TEST(MSSQLDecisions, TryAfterBeginGoesByTheSemicolonsAfterIt)
{
    expectChoices(
        {
            {"BEGIN TRY SELECT 1; END", "keyword"},
            {"BEGIN TRY; SELECT 1; END", "statement"},
            {"BEGIN TRY;; SELECT 1; END", "keyword"},
            {"BEGIN TRY;;; SELECT 1; END", "statement"},
            {"BEGIN SELECT 1; END", "statement"},
            {"BEGIN", "none"},
            {"BEGIN TRY", "none"},
            {"BEGIN TRY;;", "none"},
        },
        [](const MSSQLParse &parse) -> std::string {
            if (parse.rangeOf(KEY_BEGIN) == "[0..open]")
                return "none";
            pANTLR3_BASE_TREE begin = firstNodeOf(parse.tree(), KEY_BEGIN);
            return begin && typeOf(childAt(begin, 0)) == KEY_TRY ? "keyword" : "statement";
        });
}

// The condition of IF is taken when an expression parses from the token after IF; a semicolon after the
// first statement only before ELSE, which then belongs to the IF.
TEST(MSSQLDecisions, IfTakesItsConditionAndElseByTrial)
{
    expectChoices(
        {
            {"IF a = 1 SELECT 1", "condition"},
            {"IF SELECT 1", "no condition"},
            {"IF (SELECT 1", "no condition"},
            {"IF a = 1 SELECT 1 ELSE SELECT 2", "condition, else"},
            {"IF (1 = 1) SELECT 1; ELSE SELECT 2", "condition, else"},
            {"IF (1 = 1) SELECT 1;", "condition"},
            {"IF (1 = 1) SELECT 1; SELECT 2", "condition"},
        },
        [](const MSSQLParse &parse) -> std::string {
            pANTLR3_BASE_TREE ifNode = firstNodeOf(parse.tree(), KEY_IF);
            if (!ifNode)
                return "no tree";
            std::string choice = typeOf(childAt(ifNode, 0)) == SUB_STATEMENT ? "no condition" : "condition";
            pANTLR3_BASE_TREE second = lastChild(ifNode);
            if (typeOf(childAt(second, 0)) == KEY_ELSE)
                choice += ", else";
            return choice;
        });
}

// After DECLARE: a cursor when names, CURSOR, names and FOR follow; a list of variables when the names
// end at a token that may follow them there (the four sets grow as the names go on); no choice else.
TEST(MSSQLDecisions, DeclareReadsNamesAndCursorAhead)
{
    expectChoices(
        {
            {"DECLARE c CURSOR FOR SELECT 1", "cursor"},
            {"DECLARE c SCROLL CURSOR FOR SELECT 1", "cursor"},
            {"DECLARE c CURSOR LOCAL FAST_FORWARD FOR SELECT 1", "cursor"},
            {"DECLARE c CURSOR", "variables"},
            {"DECLARE c CURSOR;", "variables"},
            {"DECLARE a b c", "variables"},
            {"DECLARE @a INT", "variables"},
            {"DECLARE @a AS INT", "variables"},
            {"DECLARE @t TABLE (a INT)", "variables"},
            {"DECLARE @a, @b", "variables"},
            {"DECLARE @a INT = 5", "variables"},
            {"DECLARE @a x.y", "variables"},
            {"DECLARE @a INT AS", "none"},
            {"DECLARE @a INT TABLE", "none"},
            {"DECLARE x = 5", "none"},
            {"DECLARE x.y", "none"},
            {"DECLARE c CURSOR CURSOR", "variables"},
            {"DECLARE c CURSOR = 1", "variables"},
            {"DECLARE c CURSOR LOCAL = 1", "variables"},
            {"DECLARE c CURSOR LOCAL.x", "variables"},
            {"DECLARE c CURSOR.x", "none"},
            {"DECLARE c CURSOR AS", "none"},
            {"DECLARE", "none"},
            {"DECLARE 1", "none"},
        },
        [](const MSSQLParse &parse) -> std::string {
            if (parse.rangeOf(KEY_DECLARE) == "[0..open]")
                return "none";
            pANTLR3_BASE_TREE declare = firstNodeOf(parse.tree(), KEY_DECLARE);
            if (!declare)
                return "no tree";
            return firstNodeOf(declare, COLLECTED_SELECT_STATEMENT) ? "cursor" : "variables";
        });
}

// The target of UPDATE and DELETE by the token after its dotted name: "(" makes it a call, a token that
// may follow a table there a table (the sets differ: SET after an UPDATE target, the clause words and
// the ends of a statement after a DELETE target), anything else no target and no statement.
TEST(MSSQLDecisions, UpdateAndDeleteTargetsGoByTheTokenAfterTheName)
{
    const auto classify = [](const MSSQLParse &parse) -> std::string {
        pANTLR3_BASE_TREE statement = firstNodeOf(parse.tree(), KEY_UPDATE);
        if (!statement)
            statement = firstNodeOf(parse.tree(), KEY_DELETE);
        if (!statement)
            return "none";
        pANTLR3_BASE_TREE table = firstNodeOf(statement, TABLE);
        return typeOf(childAt(table, 0)) == FUNCTION ? "call" : "table";
    };
    expectChoices(
        {
            {"UPDATE t SET a = 1", "table"},
            {"UPDATE t x SET a = 1", "table"},
            {"UPDATE t AS x SET a = 1", "table"},
            {"UPDATE t WITH (NOLOCK) SET a = 1", "table"},
            {"UPDATE t TABLESAMPLE (10 PERCENT) SET a = 1", "table"},
            {"UPDATE a.b.c SET a = 1", "table"},
            {"UPDATE a..c SET a = 1", "table"},
            {"UPDATE f(1) SET a = 1", "call"},
            {"UPDATE a.f(1) SET a = 1", "call"},
            {"UPDATE OPENQUERY(s, 'q') SET a = 1", "call"},
            {"UPDATE t FROM u SET a = 1", "none"},
            {"UPDATE t WHERE a = 1", "none"},
            {"UPDATE a. SET a = 1", "none"},
            {"UPDATE SET a = 1", "none"},
            {"DELETE t", "table"},
            {"DELETE t;", "table"},
            {"DELETE FROM t WHERE a = 1", "table"},
            {"DELETE t FROM t JOIN u ON t.k = u.k", "table"},
            {"DELETE t AS x", "table"},
            {"DELETE t x", "table"},
            {"DELETE t OUTPUT deleted.a", "table"},
            {"DELETE t WITH (ROWLOCK)", "table"},
            {"IF 1 = 1 DELETE t ELSE SELECT 1", "table"},
            {"SELECT * FROM (DELETE t) d", "table"},
            {"DELETE f(1)", "call"},
            {"DELETE t END", "none"},
            {"DELETE t OPTION (x)", "none"},
            {"DELETE t SET a = 1", "none"},
            {"DELETE a.", "none"},
        },
        classify);
}

// The source of INSERT by its first token: VALUES, EXEC or EXECUTE, SELECT itself (not WITH or "("),
// DEFAULT VALUES (a missing VALUES assumed at the end); anything else no source and no statement.
TEST(MSSQLDecisions, InsertSourceGoesByItsFirstToken)
{
    expectChoices(
        {
            {"INSERT t VALUES (1)", "values"},
            {"INSERT t (a) VALUES (1), (2)", "values"},
            {"INSERT t SELECT 1", "query"},
            {"INSERT t EXEC p 1", "none in the tree"},
            {"INSERT t EXECUTE p", "none in the tree"},
            {"INSERT t DEFAULT VALUES", "none in the tree"},
            {"INSERT t WITH c AS (SELECT 1) SELECT 1", "no statement"},
            {"INSERT t (a) (SELECT 1)", "no statement"},
            {"INSERT t SET a = 1", "no statement"},
            {"INSERT t", "no statement"},
            {"INSERT t DEFAULT", "none in the tree"},
        },
        [](const MSSQLParse &parse) -> std::string {
            pANTLR3_BASE_TREE insert = firstNodeOf(parse.tree(), KEY_INSERT);
            if (!insert)
                return "no statement";
            switch (typeOf(lastChild(insert))) {
            case KEY_VALUES:
                return "values";
            case COLLECTED_SELECT_STATEMENT:
                return "query";
            default:
                return "none in the tree";
            }
        });
}

// The action after WHEN ... THEN by its first token: DELETE, UPDATE and its SET list, INSERT or a WITH
// before it; anything else none, the clause keeping its condition and THEN.
TEST(MSSQLDecisions, MergeActionGoesByItsFirstToken)
{
    expectChoices(
        {
            {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE", "KEY_DELETE"},
            {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN UPDATE SET a = 1", "KEY_SET"},
            {"MERGE t USING s ON 1 = 1 WHEN NOT MATCHED THEN INSERT VALUES (1)", "KEY_INSERT"},
            {"MERGE t USING s ON 1 = 1 WHEN NOT MATCHED THEN WITH c AS (SELECT 1) INSERT DEFAULT VALUES",
             "KEY_INSERT"},
            {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN SELECT 1", "KEY_THEN"},
            {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN EXEC p", "KEY_THEN"},
            {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN", "KEY_THEN"},
        },
        [](const MSSQLParse &parse) -> std::string {
            pANTLR3_BASE_TREE when = firstNodeOf(parse.tree(), KEY_WHEN);
            if (!when)
                return "no clause";
            return korvane::test::mssql::typeName(typeOf(lastChild(when)));
        });
}

// A data-changing statement that fails keeps no range on its keyword, as if never read; DECLARE and
// BEGIN keep theirs open from the keyword; the INTO of OUTPUT carries its part's range.
TEST(MSSQLSpans, KeywordsCarryTheirStatementRanges)
{
    struct SpanRow
    {
        const char *text;
        ANTLR3_UINT32 keyword;
        const char *range;
    };
    const SpanRow rows[] = {
        {"INSERT INTO t DEFAULT VALUES", KEY_INSERT, "[0..27]"},
        {"INSERT INTO t SET a = 1", KEY_INSERT, "none"},
        {"UPDATE t FROM u SET a = 1", KEY_UPDATE, "none"},
        {"DELETE t END", KEY_DELETE, "none"},
        {"MERGE t USING", KEY_MERGE, "none"},
        {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE", KEY_MERGE, "[0..48]"},
        {"DECLARE x = 5", KEY_DECLARE, "[0..open]"},
        {"BEGIN TRY", KEY_BEGIN, "[0..open]"},
        {"BEGIN SELECT 1;", KEY_BEGIN, "[0..14]"},
        {"SET", KEY_SET, "[0..2]"},
        {"DELETE t OUTPUT a INTO u (b) OUTPUT c", KEY_INTO, "[18..27]"},
        {"DELETE t OUTPUT a INTO u", KEY_INTO, "[18..23]"},
        {"DELETE t OUTPUT a", KEY_INTO, "none"},
    };
    auto engine = engineAt(kStatementVersion);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const SpanRow &row : rows) {
        MSSQLParse parse(row.text, engine.get());
        EXPECT_EQ(parse.rangeOf(row.keyword), row.range) << row.text;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Blocks, an IF ... ELSE IF chain and TRY blocks nested far deeper than any script, on an 8 MiB stack as
// the editor's parse thread has: the innermost rule ends through the nesting guard, the outer ones keep
// their trees, nothing is shown, and the parse takes time in proportion to the text (a bound far above
// what a linear parse needs even in the sanitizer builds).
TEST(MSSQLDepth, DeepBlocksAndFlowControlKeepTheirTrees)
{
    const std::vector<std::pair<std::string, ANTLR3_UINT32>> texts = {
        {repeated("BEGIN ", 1000) + "SELECT 1; " + repeated("END; ", 1000), KEY_BEGIN},
        {repeated("IF a = 1 SELECT 1 ELSE ", 1000) + "SELECT 2", KEY_IF},
        {repeated("BEGIN TRY ", 1000) + "SELECT 1; " +
             repeated("END TRY BEGIN CATCH SELECT 2; END CATCH; ", 1000),
         KEY_BEGIN},
        // Deep enough for the guard in every build (5,000 levels are not at g++ -O1).
        {repeated("BEGIN ", 12000) + "SELECT 1; " + repeated("END; ", 12000), KEY_BEGIN},
    };
    for (int version : {90000, 100000}) {
        auto engine = engineAt(version);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        for (const auto &row : texts) {
            // Named copies: clang does not let a lambda capture structured bindings.
            const std::string &text = row.first;
            const auto root = row.second;
            bool kept = false;
            const auto started = std::chrono::steady_clock::now();
            korvane::test::grammar::runOnStack(8u << 20, [&] {
                MSSQLParse parse(text, engine.get());
                kept = parse.tree() != nullptr && !hasErrorNode(parse.tree()) &&
                       firstNodeOf(parse.tree(), root) != nullptr;
            });
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            EXPECT_TRUE(kept) << version << " " << text.substr(0, 40);
            EXPECT_LT(took.count(), 60.0) << version << " " << text.substr(0, 40);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

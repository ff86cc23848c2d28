// The SQL Server statement rules' decisions, one row per input: the TRY after BEGIN, the condition and
// the semicolon before ELSE of IF, the declaration after DECLARE, the target of UPDATE and DELETE, the
// source of INSERT and the action of a MERGE WHEN clause; the keyword ranges failed statements leave;
// and blocks, IF chains and TRY blocks nested past the guard. Nothing reaches stdout or stderr.
#include "Common/AntlrTextRange.h"
#include "SQLParser/KParser.h"
#include "SQLParser/MSSQL/MSSQLParser.h"
#include "tests/SQLParser/SQLServer/support/MSSQLParse.h"
#include "tests/support/ThreadCpuTime.h"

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

// Parses each row's text (as statements, or by the entry rule given) and compares the choice that classify
// reads from the result.
void expectChoices(const std::vector<DecisionRow> &rows, std::string (*classify)(const MSSQLParse &),
                   Entry entry = Entry::Statements)
{
    auto engine = engineAt(kStatementVersion);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const DecisionRow &row : rows) {
        MSSQLParse parse(row.text, engine.get(), entry);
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
            {"IF a = 1 INSERT INTO t VALUES (1) ELSE SELECT 2", "condition, else"},
            {"IF a = 1 INSERT INTO t SELECT 1 ELSE SELECT 2", "condition, else"},
            {"IF a = 1 UPDATE t SET b = 1 WHERE c = 2 ELSE SELECT 2", "condition, else"},
            {"IF a = 1 DELETE FROM t WHERE c = 2 ELSE SELECT 2", "condition, else"},
            {"IF a = 1 DELETE t ELSE DELETE u", "condition, else"},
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
            {"DELETE t SET a = 1", "table"},
            {"DELETE FROM t\nINSERT INTO t VALUES (1)", "table"},
            {"DELETE t SELECT 1", "table"},
            {"DELETE t PRINT 'x'", "table"},
            {"DELETE t END CONVERSATION @h", "table"},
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
        {"BEGIN TRANSACTION;", KEY_BEGIN, "none"},
        {"begin distributed tran t1;", KEY_BEGIN, "none"},
        {"BEGIN TRAN", KEY_BEGIN, "none"},
        {"BEGIN UPDATE t SET a = 1 WHERE b = 2 END", KEY_BEGIN, "[0..39]"},
        {"BEGIN INSERT INTO t VALUES (1) END", KEY_BEGIN, "[0..33]"},
        {"BEGIN UPDATE t SET a = CASE WHEN b = 1 THEN 2 ELSE 3 END END", KEY_BEGIN, "[0..59]"},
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

// The statement's alternative by its first tokens: the head trials of queries and data-changing statements
// (parentheses and a WITH clause before the keyword), the object kind after CREATE and ALTER, and the
// keywords of the other rules; what no trial takes is swallowed without a tree.
TEST(MSSQLDecisions, StatementGoesByItsHead)
{
    expectChoices(
        {
            {"IF 1 = 1 SELECT 1", "KEY_IF"},
            {"WHILE 1 = 1 SELECT 1", "KEY_WHILE"},
            {"BEGIN SELECT 1; END", "KEY_BEGIN"},
            {"SELECT 1", "COLLECTED_SELECT_STATEMENT"},
            {"(SELECT 1)", "COLLECTED_SELECT_STATEMENT"},
            {"((WITH c AS (SELECT 1) SELECT * FROM c))", "COLLECTED_SELECT_STATEMENT"},
            {"WITH c AS (SELECT 1) SELECT * FROM c", "COLLECTED_SELECT_STATEMENT"},
            {"WITH c AS (SELECT 1) INSERT INTO t SELECT * FROM c", "KEY_INSERT"},
            {"WITH c AS (SELECT 1) UPDATE t SET a = 1", "KEY_UPDATE"},
            {"WITH c AS (SELECT 1) DELETE t", "KEY_DELETE"},
            {"WITH c AS (SELECT 1) MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE", "KEY_MERGE"},
            {"WITH c AS (SELECT 1) PRINT 1", "none"},
            {"(INSERT INTO t VALUES (1))", "none"},
            {"INSERT t VALUES (1)", "KEY_INSERT"},
            {"UPDATE t SET a = 1", "KEY_UPDATE"},
            {"DELETE t", "KEY_DELETE"},
            {"MERGE t USING s ON 1 = 1 WHEN MATCHED THEN DELETE", "KEY_MERGE"},
            {"CREATE PROC p AS SELECT 1", "CREATE_STORED_PROC_STATEMENT"},
            {"ALTER PROCEDURE p AS SELECT 1", "CREATE_STORED_PROC_STATEMENT"},
            {"CREATE FUNCTION f() RETURNS int AS RETURN 1", "CREATE_STORED_PROC_STATEMENT"},
            {"CREATE TRIGGER g ON t FOR INSERT AS SELECT 1", "CREATE_TRIGGER_STATEMENT"},
            {"ALTER TRIGGER g ON t FOR INSERT AS SELECT 1", "CREATE_TRIGGER_STATEMENT"},
            {"CREATE VIEW v AS SELECT 1", "CREATE_VIEW_STATEMENT"},
            {"ALTER VIEW v AS SELECT 1", "CREATE_VIEW_STATEMENT"},
            {"CREATE TABLE t (a int)", "none"},
            {"ALTER DATABASE x", "none"},
            {"CREATE INDEX i ON t (a)", "none"},
            {"RETURN", "KEY_RETURN"},
            {"DECLARE @a int", "KEY_DECLARE"},
            {"SET @a = 1", "KEY_SET"},
            {"PRINT 1", "none"},
            {"EXEC p", "none"},
        },
        [](const MSSQLParse &parse) -> std::string {
            pANTLR3_BASE_TREE tree = parse.tree();
            if (tree && tree->isNilNode(tree))
                tree = childAt(tree, 0);
            return tree ? korvane::test::mssql::typeName(typeOf(tree)) : "none";
        });
}

// The first statement of a routine or trigger body by the run of ELSE after AS: an even run before an
// ordinary token or an odd one before the end takes it (the body then reaches the end), the others leave
// the body empty at AS (the statement called alone: in a text the ELSE left over fails the list); before
// a semicolon a trial of the statement decides, a one-token statement
// passing only when the semicolon follows it directly.
TEST(MSSQLDecisions, BodyTakesItsFirstStatementByTheElseRun)
{
    const auto classify = [](const MSSQLParse &parse) -> std::string {
        pANTLR3_BASE_TREE root = parse.tree();
        if (root && root->isNilNode(root))
            root = childAt(root, 0);
        const ANTLR3_UINT32 type = typeOf(root);
        if (type != CREATE_STORED_PROC_STATEMENT && type != CREATE_TRIGGER_STATEMENT)
            return "no tree";
        pANTLR3_BASE_TREE scope = childAt(root, 0);
        const korvane::antlr::TextRange span = korvane::antlr::storedTokenRange(scope->getToken(scope));
        const pANTLR3_BASE_TREE last = lastChild(root);
        const bool statement = typeOf(last) == COLLECTED_SELECT_STATEMENT;
        return std::string(statement ? "a query, " : "no query, ") + "span to offset " +
               std::to_string(span.end);
    };
    expectChoices(
        {
            {"CREATE PROC p AS SELECT 1", "a query, span to offset 24"},
            {"CREATE PROC p AS ELSE SELECT 1", "no query, span to offset 15"},
            {"CREATE PROC p AS ELSE ELSE SELECT 1", "no query, span to offset 34"},
            {"CREATE PROC p AS ELSE ELSE ELSE SELECT 1", "no query, span to offset 15"},
            {"CREATE PROC p AS ELSE", "no query, span to offset 20"},
            {"CREATE PROC p AS ELSE ELSE", "no query, span to offset 15"},
            {"CREATE PROC p AS ; SELECT 1", "a query, span to offset 26"},
            {"CREATE PROC p AS ELSE; SELECT 1", "a query, span to offset 30"},
            {"CREATE PROC p AS ELSE ELSE; SELECT 1", "no query, span to offset 15"},
            {"CREATE TRIGGER g ON t FOR INSERT AS ELSE SELECT 1", "no query, span to offset 34"},
            {"CREATE TRIGGER g ON t FOR INSERT AS ELSE ELSE SELECT 1", "no query, span to offset 53"},
            {"CREATE TRIGGER g ON t FOR INSERT AS ELSE", "no query, span to offset 39"},
            {"CREATE TRIGGER g ON t FOR INSERT AS ELSE; SELECT 1", "a query, span to offset 49"},
        },
        classify, Entry::Statement);
}

// The parameter list after a routine's name: written parentheses before a name or ")", a list without
// parentheses on a name (RETURNS among them), nothing otherwise (a parenthesis before any other token is
// the header skip's); the procedure number only as a semicolon and an integer.
TEST(MSSQLDecisions, RoutineParametersGoByTheTokensAfterTheName)
{
    expectChoices(
        {
            {"CREATE PROC p (@a int) AS SELECT 1", "written"},
            {"CREATE PROC p () AS SELECT 1", "written"},
            {"CREATE PROC p @a int AS SELECT 1", "imaginary"},
            {"CREATE FUNCTION f RETURNS int AS RETURN 1", "imaginary"},
            {"CREATE PROC p;2 @a int AS SELECT 1", "imaginary"},
            {"CREATE PROC p (1) AS SELECT 1", "none"},
            {"CREATE PROC p AS SELECT 1", "none"},
            {"CREATE PROC p; SELECT 1", "none"},
            {"CREATE PROC p", "none"},
        },
        [](const MSSQLParse &parse) -> std::string {
            pANTLR3_BASE_TREE routine = firstNodeOf(parse.tree(), CREATE_STORED_PROC_STATEMENT);
            if (!routine)
                return "no tree";
            pANTLR3_BASE_TREE open = childAt(routine, 4);
            if (typeOf(open) != LPAREN)
                return "none";
            pANTLR3_STRING text = open->getText(open);
            return std::string(reinterpret_cast<const char *>(text->chars)) == "(" ? "written" : "imaginary";
        });
}

// After RETURN (the statement called alone): a query on SELECT or WITH; on "(" a query when one parses
// there (what follows it is not looked at), else an expression when one does, else nothing; an expression on
// the other tokens that begin one; nothing on the rest.
TEST(MSSQLDecisions, ReturnTakesAQueryAnExpressionOrNothing)
{
    expectChoices(
        {
            {"RETURN SELECT 1", "query"},
            {"RETURN WITH c AS (SELECT 1) SELECT * FROM c", "query"},
            {"RETURN (SELECT 1)", "query"},
            {"RETURN ((SELECT 1))", "query"},
            {"RETURN (1)", "expression"},
            {"RETURN (1) + 2", "expression"},
            {"RETURN (SELECT 1) + 2", "query"},
            {"RETURN 1", "expression"},
            {"RETURN @a", "expression"},
            {"RETURN -1", "expression"},
            {"RETURN 'x'", "expression"},
            {"RETURN NULL", "expression"},
            {"RETURN x.y", "expression"},
            {"RETURN CASE WHEN a THEN 1 END", "expression"},
            {"RETURN", "nothing"},
            {"RETURN;", "nothing"},
            {"RETURN; SELECT 1", "nothing"},
            {"BEGIN RETURN; END", "nothing"},
            {"RETURN END", "nothing"},
        },
        [](const MSSQLParse &parse) -> std::string {
            pANTLR3_BASE_TREE ret = firstNodeOf(parse.tree(), KEY_RETURN);
            if (!ret)
                return "no tree";
            pANTLR3_BASE_TREE first = childAt(ret, 0);
            if (typeOf(first) != SUB_STATEMENT)
                return "expression";
            return childAt(first, 0) ? "query" : "nothing";
        },
        Entry::Statement);
}

// The ranges the walker cuts the text with: a parameter's declaration from the token after its name to
// its last type token, a return type, the whole statement (a final semicolon or GO included for
// routines and triggers, not for views), and RETURN up to what it returns.
TEST(MSSQLSpans, RoutineTriggerAndViewRangesCutTheirText)
{
    struct CutRow
    {
        const char *text;
        ANTLR3_UINT32 holder;
        int scope; // the holder's n-th SCOPE child; -1: the holder's own token
        const char *cut;
    };
    const char *procedure = "CREATE PROCEDURE dbo.p @a int, @b varchar(10) = 'x' OUTPUT AS SELECT 1";
    const CutRow rows[] = {
        {procedure, CREATE_STORED_PROC_STATEMENT, 0, procedure},
        {procedure, CREATE_STORED_PROC_STATEMENT, 1, "int"},
        {procedure, CREATE_STORED_PROC_STATEMENT, 2, "varchar(10) = 'x' OUTPUT"},
        {"CREATE PROC p @p AS int AS SELECT 1", CREATE_STORED_PROC_STATEMENT, 1, "AS int"},
        {"CREATE PROC p @p int AS BEGIN SELECT 1; END", CREATE_STORED_PROC_STATEMENT, 1, "int"},
        {"CREATE PROC p (@p int = 5, @q int) AS SELECT 1", CREATE_STORED_PROC_STATEMENT, 1, "int = 5"},
        {"CREATE PROC p @a decimal(10, 2)", CREATE_STORED_PROC_STATEMENT, 1, ")"},
        {"CREATE PROC p @a int WITH RECOMPILE AS SELECT 1", CREATE_STORED_PROC_STATEMENT, 1, "int"},
        {"CREATE FUNCTION f(@x int) RETURNS @t TABLE (a int, b int) AS BEGIN RETURN; END", KEY_RETURNS, 0,
         "@t TABLE (a int, b int)"},
        {"CREATE FUNCTION f() RETURNS TABLE AS RETURN (SELECT 1)", KEY_RETURNS, 0, "TABLE"},
        {"CREATE FUNCTION f() RETURNS decimal(10, 2) WITH SCHEMABINDING AS RETURN 1", KEY_RETURNS, 0,
         "decimal(10, 2)"},
        {"CREATE PROC p AS SELECT 1;", CREATE_STORED_PROC_STATEMENT, 0, "CREATE PROC p AS SELECT 1;"},
        {"CREATE TRIGGER g ON t FOR INSERT AS SELECT 1\nGO", CREATE_TRIGGER_STATEMENT, 0,
         "CREATE TRIGGER g ON t FOR INSERT AS SELECT 1\nGO"},
        {"CREATE VIEW v AS SELECT 1; SELECT 2", CREATE_VIEW_STATEMENT, 0, "CREATE VIEW v AS SELECT 1"},
        {"RETURN (SELECT 1) ; SELECT 2", KEY_RETURN, -1, "RETURN (SELECT 1)"},
        {"RETURN @a + 1", KEY_RETURN, -1, "RETURN @a + 1"},
        {"RETURN; SELECT 1", KEY_RETURN, -1, "RETURN"},
    };
    auto engine = engineAt(kStatementVersion);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const CutRow &row : rows) {
        const std::string text = row.text;
        MSSQLParse parse(text, engine.get());
        pANTLR3_BASE_TREE holder = firstNodeOf(parse.tree(), row.holder);
        ASSERT_NE(holder, nullptr) << text;
        pANTLR3_BASE_TREE node = row.scope < 0 ? holder : nullptr;
        for (ANTLR3_UINT32 i = 0, seen = 0; !node && i < holder->getChildCount(holder); ++i)
            if (typeOf(childAt(holder, i)) == SCOPE && static_cast<int>(seen++) == row.scope)
                node = childAt(holder, i);
        ASSERT_NE(node, nullptr) << text << " scope " << row.scope;
        const korvane::antlr::TextRange r = korvane::antlr::storedTokenRange(node->getToken(node));
        ASSERT_LE(r.start, r.end) << text;
        ASSERT_LT(r.end, text.size()) << text;
        EXPECT_EQ(text.substr(r.start, r.end - r.start + 1), row.cut) << text << " scope " << row.scope;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Statements the rules refuse, by where the first error stands: a word test failing (APPEND, SERVER and
// REPLICATION at the token after the word), AS missing, no viable choice (the target of a trigger, an
// event, an INSERT's row source), a principal that is no name, a parameter list cut off at the end, and
// the ELSE a routine's body leaves to the statement list.
TEST(MSSQLErrors, RefusedStatementsFailWhereTheRulesSay)
{
    struct ErrorRow
    {
        const char *text;
        const char *at;
    };
    const ErrorRow rows[] = {
        {"CREATE TRIGGER g ON t AFTER INSERT WITH FOO AS SELECT 1", "44"},
        {"CREATE TRIGGER g ON t AFTER INSERT NOT FOR PRINT AS SELECT 1", "49"},
        {"CREATE TRIGGER g ON t AFTER INSERT NOT FOR x AS SELECT 1", "43"},
        {"CREATE TRIGGER g ON ALL [SERVER] FOR LOGON AS SELECT 1", "33"},
        {"CREATE TRIGGER g ON t WITH APPEND FOR INSERT AS SELECT 1", "34"},
        {"CREATE TRIGGER g ON t AFTER INSERT", "end"},
        {"CREATE TRIGGER g ON 1 FOR INSERT AS SELECT 1", "20"},
        {"CREATE TRIGGER g ON t FOR 1 AS SELECT 1", "26"},
        {"CREATE TRIGGER g ON t WITH EXECUTE AS 'u' FOR INSERT AS SELECT 1", "38"},
        {"CREATE VIEW v WITH SCHEMABINDING; SELECT 1", "32"},
        {"CREATE VIEW v (a, b AS SELECT 1", "20"},
        {"CREATE FUNCTION f(@a int,", "end"},
        {"CREATE PROC p AS ELSE SELECT 1", "17"},
        {"INSERT INTO t WITH c AS (SELECT 1) SELECT * FROM c", "14"},
        {"CREATE PROC p AS SELECT 1", "none"},
    };
    auto engine = engineAt(kStatementVersion);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const ErrorRow &row : rows) {
        MSSQLParse parse(row.text, engine.get());
        EXPECT_EQ(parse.firstErrorAt(), row.at) << row.text;
        EXPECT_EQ(parse.errors() > 0, std::string(row.at) != "none") << row.text;
        EXPECT_FALSE(hasErrorNode(parse.tree())) << row.text;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Blocks, an IF ... ELSE IF chain, TRY blocks and routines holding the next in their bodies, nested far
// deeper than any script, on an 8 MiB stack as the editor's parse thread has: the innermost rule ends through
// the nesting guard, the outer ones keep their trees, nothing is shown, and the parse takes time in
// proportion to the text (a bound far above what a linear parse needs even in the sanitizer builds).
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
        // Each routine's body holds the next: as its first statement, and through the trial of the
        // statement after a semicolon (each level's trial tried once, not again inside the enclosing ones).
        {repeated("CREATE PROCEDURE p AS ", 1000) + "SELECT 1", CREATE_STORED_PROC_STATEMENT},
        {repeated("CREATE PROCEDURE p AS SELECT 1; ", 1000) + "SELECT 2", CREATE_STORED_PROC_STATEMENT},
        {repeated("CREATE TRIGGER g ON t FOR INSERT AS SELECT 1\nGO\n", 1000), CREATE_TRIGGER_STATEMENT},
        {repeated("CREATE PROCEDURE p AS ", 12000) + "SELECT 1", CREATE_STORED_PROC_STATEMENT},
        {repeated("CREATE PROCEDURE p AS SELECT 1; ", 12000) + "SELECT 2", CREATE_STORED_PROC_STATEMENT},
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
            double took = 0; // the parse's processor time, not the wall clock
            korvane::test::grammar::runOnStack(8u << 20, [&] {
                const double started = korvane::test::ThreadCpuSeconds();
                MSSQLParse parse(text, engine.get());
                kept = parse.tree() != nullptr && !hasErrorNode(parse.tree()) &&
                       firstNodeOf(parse.tree(), root) != nullptr;
                took = korvane::test::ThreadCpuSeconds() - started;
            });
            EXPECT_TRUE(kept) << version << " " << text.substr(0, 40);
            EXPECT_LT(took, 60.0) << version << " " << text.substr(0, 40);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

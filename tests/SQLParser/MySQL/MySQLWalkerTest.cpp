// The MySQL tree walker: the code model of the parser's trees (tests/data/sqlparser/mysql/model-*.txt),
// trees built by hand for what the parser never builds, the statement loop and its errors, the units
// whose nodes lead back to them, and many parse-and-walk cycles on one engine.
#include "Common/SelectStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/MySQL/MySQLGrammar.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"
#include "tests/SQLParser/support/ModelDump.h"
#include "tests/SQLParser/support/WalkerRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SQLParser/MySQL/MySQLWalker.h"

// Defined by the generated recognizers (the walker compiled as C++, the parser as C).
extern pANTLR3_UINT8 MySQLWalkerTokenNames[];
extern "C" pANTLR3_UINT8 MySQLParserTokenNames[];

using korvane::test::grammar::columnOf;
using korvane::test::grammar::queryOf;
using korvane::test::grammar::TreeRow;

namespace {

std::unique_ptr<KParser> mysqlEngine()
{
    installMySQLGrammar();
    return korvane::test::grammar::engineOf(ConnTypeMySQL, 80000);
}

using Walked = korvane::test::grammar::DialectWalked<korvane::test::mysql::vocabulary, mysqlGrammar>;

const std::string kQueryHead = "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
                               "  select: Select#2 SELECT_STATEMENT block [10..20] ";

void expectTrees(const std::vector<TreeRow> &rows)
{
    korvane::test::grammar::expectWalkedTrees(
        korvane::test::mysql::vocabulary(), mysqlGrammar(), [] { return mysqlEngine(); }, rows);
}

} // namespace

TEST(MySQLWalkerSetUp, SharesTheParsersVocabularyAndNamesItsGrammar)
{
    korvane::test::grammar::expectWalkerSetUp(
        korvane::test::mysql::vocabulary(), mysqlGrammar(), [] { return mysqlEngine(); },
        MySQLWalkerTokenNames, MySQLParserTokenNames, 185, MySQLWalkerNew, "MySQLWalker.g");
}

// The engine made for dialect 1 walks with this grammar from its first parse on, without any install.
TEST(MySQLWalkerSetUp, TheEngineOfDialectOneParsesWithIt)
{
    EXPECT_EQ(kparserGrammarFor(ConnTypeMySQL), &mysqlGrammar());
    korvane::test::grammar::expectEngineParsesWithoutInstall(ConnTypeMySQL, 80000);
}

class MySQLWalkerRows : public ::testing::TestWithParam<const char *>
{
};

TEST_P(MySQLWalkerRows, TextsWalkToTheirModels)
{
    auto engine = mysqlEngine();
    korvane::test::grammar::expectParsedModels(korvane::test::mysql::vocabulary(), "mysql", GetParam(),
                                               [&](const std::string &) { return engine.get(); });
}

INSTANTIATE_TEST_SUITE_P(Files, MySQLWalkerRows,
                         ::testing::Values("model-statements.txt", "model-select.txt", "model-names.txt",
                                           "model-from.txt", "model-expressions.txt", "model-clauses.txt",
                                           "model-programs.txt", "model-blocks.txt", "model-declarations.txt",
                                           "model-dml.txt", "model-views.txt"));

// The statement loop: statements in order, nodes after the last one left alone, no statement at all
// when the tree does not begin with one, and a statement that breaks off keeps what it built.
TEST(MySQLWalkerStatements, TheLoopTakesStatementStartsOnly)
{
    expectTrees({
        {"nodes after the last statement are not walked",
         queryOf(columnOf("a")) + " SCOPE " + queryOf(columnOf("b")),
         kQueryHead + "holder=#1\n    select: Column#3 COLUMN a holder=#2\n", 0},
        {"a tree that begins with no statement start", "SCOPE " + queryOf(columnOf("a")), "", 1},
        {"a select list that breaks off keeps what was built, and the next statement is walked",
         queryOf(columnOf("a") + " KEY_INTO " + columnOf("b")) + " " + queryOf(columnOf("c")),
         kQueryHead + "holder=#1\n    select: Column#3 COLUMN a holder=#2\n"
                      "Select#4 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#5 holder=-\n"
                      "  select: Select#5 SELECT_STATEMENT block [10..20] holder=#4\n"
                      "    select: Column#6 COLUMN c holder=#5\n",
         2},
        {"a flow-control block's range node belongs to it",
         "(KEY_WHILE (NAME IDENT:x) PARENT SCOPE[6..6] KEY_DO) SCOPE[1..9] " + queryOf(columnOf("c")),
         "Block#1 KEY_WHILE [1..9] scopes=#2 holder=-\n"
         "Select#3 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#4 holder=-\n"
         "  select: Select#4 SELECT_STATEMENT block [10..20] holder=#3\n    select: Column#5 COLUMN c holder=#4\n",
         0},
    });
}

// Names, qualifiers and aliases as the parser never writes them: which leaves are names and aliases.
TEST(MySQLWalkerNames, LeavesThatNameAndAlias)
{
    const auto column = [](const std::string &name, const std::string &parents, const std::string &alias) {
        return queryOf("(COLUMN (NAME " + name + ") " + parents + " " + alias + ")");
    };
    const std::string table = "(TABLE (NAME IDENT:t) PARENT ALIAS INDEX_HINT)";
    expectTrees({
        {"a reserved word is no column name", column("RESERVED:null", "PARENT", "ALIAS"),
         kQueryHead + "holder=#1\n", 1},
        {"a keyword is no alias", column("IDENT:c", "PARENT", "(ALIAS KEY_SELECT:select)"),
         kQueryHead + "holder=#1\n    select: Column#3 COLUMN c holder=#2\n", 1},
        {"a USING list leaves out the column it refuses",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (KEY_JOIN " + table +
                                    " (TABLE (NAME IDENT:u) PARENT ALIAS INDEX_HINT) "
                                    "(KEY_USING[15..20] " +
                                    columnOf("k") + " (COLUMN (NAME RESERVED:null) PARENT ALIAS))))"),
         kQueryHead +
             "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN on[15..20] holder=#2\n      left: Table#5 TABLE t holder=#4\n"
             "      right: Table#6 TABLE u holder=#4\n      using: Column#7 COLUMN k holder=#4\n",
         1},
    });
}

// The implicit-alias flag counts only for an element after the first; an explicit alias wins.
TEST(MySQLWalkerTrees, ImplicitAliasesOnlyAfterTheFirstElement)
{
    expectTrees({
        {"a single element with the flag set",
         queryOf("(EXPRESSION (NAME IDENT:b) PARENT SCOPE[12..12]/1 ALIAS)"),
         kQueryHead + "scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [12..12] holder=#2\n", 0},
        {"a name after an element with the flag set",
         queryOf("(EXPRESSION INTEGER:1 (NAME IDENT:b) PARENT SCOPE[12..14]/1 ALIAS)"),
         kQueryHead + "scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [12..14] holder=#2 alias=b\n", 0},
        {"the same without the flag",
         queryOf("(EXPRESSION INTEGER:1 (NAME IDENT:b) PARENT SCOPE[12..14] ALIAS)"),
         kQueryHead + "scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [12..14] holder=#2\n", 0},
        {"an explicit alias over a flagged name",
         queryOf("(EXPRESSION INTEGER:1 (NAME IDENT:b) PARENT SCOPE[12..14]/1 (ALIAS IDENT:x))"),
         kQueryHead + "scopes=#3 holder=#1\n    select: Expr#3 EXPRESSION [12..14] holder=#2 alias=x\n", 0},
    });
}

// Joins and clauses of shapes the parser does not build, and the tail clauses walked without a trace.
TEST(MySQLWalkerTrees, JoinsAndTailClausesOfOddShapes)
{
    const std::string table = "(TABLE (NAME IDENT:t) PARENT ALIAS INDEX_HINT)";
    const std::string from = "(KEY_FROM[12..20] " + table + ")";
    const std::string head = kQueryHead + "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n";
    expectTrees({
        {"a JOIN without children: nothing but its positions",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] KEY_JOIN)"),
         head + "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n      left: null\n      right: null\n",
         0},
        {"OUTER as the first join word: a join of what came before it",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (KEY_JOIN KEY_OUTER " + table + " " + table + "))"),
         head + "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n      left: null\n      right: null\n",
         2},
        {"a FROM without list keeps its range", queryOf(columnOf("a"), "KEY_FROM[12..20] KEY_WHERE"), head,
         0},
        {"bare LIMIT, PROCEDURE and INTO", queryOf(columnOf("a"), from + " KEY_LIMIT KEY_PROCEDURE KEY_INTO"),
         head + "    from: Table#4 TABLE t holder=#2\n", 0},
        {"an output file with every option, then a lock",
         queryOf(
             columnOf("a"),
             from +
                 " (KEY_INTO KEY_OUTFILE STRING:'f' KEY_CHARACTER KEY_SET IDENT:utf8 IDENT:FIELDS "
                 "KEY_TERMINATED KEY_BY STRING:',' KEY_ENCLOSED KEY_BY STRING:'q' KEY_ESCAPED KEY_BY STRING:'e' "
                 "KEY_LINES KEY_STARTING KEY_BY STRING:'s' KEY_TERMINATED KEY_BY STRING:'t') KEY_LOCK KEY_IN "
                 "IDENT:SHARE IDENT:MODE"),
         head + "    from: Table#4 TABLE t holder=#2\n", 0},
        {"a FIELDS word without an option",
         queryOf(columnOf("a"), from + " (KEY_INTO KEY_OUTFILE STRING:'f' IDENT:FIELDS)"),
         head + "    from: Table#4 TABLE t holder=#2\n", 1},
        {"an ORDER BY list whose item breaks off keeps the next item",
         queryOf(columnOf("a"), "(KEY_ORDER INTEGER:1 KEY_INTO SCOPE[14..14] INTEGER:2 SCOPE[16..16])"),
         kQueryHead + "scopes=#3,#4 holder=#1\n    select: Column#5 COLUMN a holder=#2\n"
                      "    order: Expr#3 [14..14] holder=#2\n    order: Expr#4 [16..16] holder=#2\n",
         1},
    });
}

// A join's type words give their kinds only where the type may end: before its operands, its condition
// or the end of its children. After a word no type continues with, the type is an error and its kinds
// stay empty, whatever words came before it.
TEST(MySQLWalkerTrees, JoinWordsGiveTheirKindsOnlyAsAWholeType)
{
    const std::string t = "(TABLE (NAME IDENT:t) PARENT ALIAS INDEX_HINT)";
    const std::string u = "(TABLE (NAME IDENT:u) PARENT ALIAS INDEX_HINT)";
    const std::string head = kQueryHead + "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n";
    const auto joinOf = [&](const std::string &words) {
        return queryOf(columnOf("a"), "(KEY_FROM[12..20] (KEY_JOIN " + words + " " + t + " " + u + "))");
    };
    const std::string operands =
        "      left: Table#5 TABLE t holder=#4\n      right: Table#6 TABLE u holder=#4\n";
    // The type's error, and the runtime's recovery passes over the operands.
    const std::string noType =
        head +
        "    from: Join#4 KEY_JOIN kinds={} on[none..open] holder=#2\n      left: null\n      right: null\n";
    expectTrees({
        {"NATURAL LEFT OUTER", joinOf("KEY_NATURAL KEY_LEFT KEY_OUTER"),
         head + "    from: Join#4 KEY_JOIN kinds={2,3,5} on[none..open] holder=#2\n" + operands, 0},
        {"RIGHT at the end of the join's children",
         queryOf(columnOf("a"), "(KEY_FROM[12..20] (KEY_JOIN KEY_RIGHT))"),
         head +
             "    from: Join#4 KEY_JOIN kinds={4} on[none..open] holder=#2\n      left: null\n      right: null\n",
         0},
        {"NATURAL INNER", joinOf("KEY_NATURAL KEY_INNER"), noType, 3},
        {"INNER OUTER", joinOf("KEY_INNER KEY_OUTER"), noType, 3},
        {"LEFT CROSS", joinOf("KEY_LEFT KEY_CROSS"), noType, 3},
        {"NATURAL RIGHT OUTER INNER", joinOf("KEY_NATURAL KEY_RIGHT KEY_OUTER KEY_INNER"), noType, 3},
        {"STRAIGHT_JOIN before NATURAL", joinOf("KEY_STRAIGHT_JOIN KEY_NATURAL"), noType, 3},
    });
}

// The clause rules' edge cases. A stray node after the ORDER BY or GROUP BY items is passed over by the
// runtime's repair of the closing match: an error, and the list still goes to the scope. A clause keyword
// without children before the next clause is accepted, before a second WHERE it is an error; a list
// without items is an error too.
TEST(MySQLWalkerTrees, ClausesWithStrayEmptyOrRepeatedParts)
{
    const std::string from = "(KEY_FROM[12..20] (TABLE (NAME IDENT:t) PARENT ALIAS INDEX_HINT)) ";
    const std::string head = kQueryHead + "holder=#1 from[12..20]\n    select: Column#3 COLUMN a holder=#2\n";
    const std::string none = head + "    from: Table#4 TABLE t holder=#2\n";
    expectTrees({
        {"a stray node after the ORDER BY items",
         queryOf(columnOf("a"), from + "(KEY_ORDER INTEGER:1 SCOPE[14..14] KEY_INTO)"),
         kQueryHead + "scopes=#3 holder=#1 from[12..20]\n    select: Column#4 COLUMN a holder=#2\n"
                      "    from: Table#5 TABLE t holder=#2\n    order: Expr#3 [14..14] holder=#2\n",
         1},
        {"a stray node after the GROUP BY items",
         queryOf(columnOf("a"), from + "(KEY_GROUP INTEGER:1 SCOPE[14..14] KEY_INTO)"),
         kQueryHead + "scopes=#3 holder=#1 from[12..20]\n    select: Column#4 COLUMN a holder=#2\n"
                      "    from: Table#5 TABLE t holder=#2\n    group: Expr#3 [14..14] holder=#2\n",
         1},
        {"clause keywords without children, each before the next clause",
         queryOf(columnOf("a"), from + "KEY_WHERE KEY_GROUP KEY_HAVING KEY_ORDER"), none, 0},
        {"WHERE without children, then WHERE", queryOf(columnOf("a"), from + "KEY_WHERE KEY_WHERE"), none, 1},
        {"an ORDER BY list without items", queryOf(columnOf("a"), from + "(KEY_ORDER KEY_ASC)"), none, 1},
    });
}

// Qualifiers of names inside expressions and of called functions are released at once: their leaves no
// longer lead to them, and every unit a leaf still leads to is alive and stands on that leaf.
TEST(MySQLWalkerOwnership, LeavesLeadOnlyToLiveUnits)
{
    korvane::test::grammar::expectReleasedLeaves(
        [] { return mysqlEngine(); }, IDENT,
        {
            {"SELECT db.t.c + 1 FROM t", {"db", "t"}},
            {"SELECT x FROM t WHERE s.u.v = 1 AND db.f(w.z) > 0", {"s", "u", "db", "w"}},
            {"SELECT (SELECT q.r + 1 FROM u) FROM t", {"q"}},
            {"SELECT CASE WHEN a.b THEN c.d END FROM t", {"a", "c"}},
        });
}

TEST(MySQLWalkerOwnership, ManyParseAndWalkCyclesOnOneEngine)
{
    // Every kind of object and every unit the walk keeps nowhere, also after errors; joins inside a
    // sub-query of a WHERE condition, which the expression predicates try first; statements passed over.
    // The sanitizer builds report what leaks or is used after its release.
    const std::string script =
        "SELECT DISTINCT t.a, s.t.* x, (SELECT 1 FROM u) m, count(*) c, 'p' 'q', -a, db.t.c + 1 AS d, "
        "CASE a WHEN 1 THEN 'x' ELSE f(b, c) END e "
        "FROM db.t t USE INDEX (i), (SELECT b FROM u NATURAL LEFT OUTER JOIN v) s STRAIGHT_JOIN w ON s.b = w.b, "
        "(a CROSS JOIN b USING (k)) j "
        "WHERE a IN (1, 2) AND EXISTS (SELECT 1 FROM u JOIN v ON u.x = v.y LEFT JOIN w USING (z)) "
        "GROUP BY a, b + 1 WITH ROLLUP HAVING count(*) > 1 ORDER BY a DESC LIMIT 5, 10 PROCEDURE p(1) "
        "INTO @v FOR UPDATE;\n"
        "SELECT a, FROM t GROUP;\n"
        "SELECT t.a + FROM (t JOIN u ON) w WHERE;\n"
        "INSERT INTO t VALUES (1); BEGIN SELECT 1; END;\n"
        "SELECT * FROM t WHERE a IN (SELECT y FROM u JOIN v\n;"
        "(SELECT a FROM t) UNION SELECT b FROM u UNION SELECT ((((c";
    auto engine = mysqlEngine();
    EXPECT_GE(korvane::test::grammar::expectSteadyModel(korvane::test::mysql::vocabulary(), *engine, script),
              4u);
}

TEST(MySQLWalkerStatements, NothingIsPrinted)
{
    korvane::test::grammar::expectBrokenWalkIsSilent(korvane::test::mysql::vocabulary(), mysqlGrammar(),
                                                     [] { return mysqlEngine(); });
}

// What the scopes answer the engine: a compound query shows its first member's columns, and a caret
// inside a sub-query's parentheses, a CASE or a call's arguments finds that scope.
TEST(MySQLWalkerModel, CompoundQueriesAndSubQueriesAsTheEngineReadsThem)
{
    korvane::test::grammar::expectCompoundShowsFirstMember([] { return mysqlEngine(); });
    korvane::test::grammar::expectScopesFound(
        [] { return mysqlEngine(); },
        {
            {"SELECT * FROM (SELECT a FROM t) AS s", "(SELECT", "(", ")"},
            {"SELECT * FROM (SELECT a FROM t) AS s", "SELECT a", "SELECT a", "FROM t"},
            {"SELECT (SELECT b FROM u) x FROM t", "(SELECT", "(", ")"},
            {"SELECT * FROM t WHERE a IN (1, 2)", ", 2", "1, 2", "1, 2"},
            {"SELECT * FROM t WHERE a IN (1, 2)", "1, 2", "1", "1"},
            {"SELECT * FROM t WHERE a IN (SELECT b FROM u) AND c = 1", "b FROM", "SELECT b", "FROM u"},
            {"SELECT f(x, y) FROM t", ", y", "x, y", "x, y"},
            {"SELECT f(x, y) FROM t", "y)", "y", "y"},
            {"SELECT CASE WHEN a THEN b END FROM t", "THEN", "WHEN", "b"},
        });
}

// Sub-queries nested behind operators: each level's predicates look over the levels inside it, which
// they walk once in all, so forty levels walk as fast as four, each level a scope inside the one before.
TEST(MySQLWalkerModel, SubQueriesNestedBehindOperatorsWalkOnce)
{
    korvane::test::grammar::expectNestedBehindOperatorsWalked([] { return mysqlEngine(); });
}

// Blocks and declarations of shapes the parser does not build: a DECLARE whose type clause breaks off
// leaves its variables untyped, also when a later DECLARE of the block is typed.
TEST(MySQLWalkerTrees, DeclarationsAndBlocksOfOddShapes)
{
    const std::string head = "Block#1 KEY_BEGIN [1..30] holder=-\n";
    expectTrees({
        {"a broken type clause, then a typed DECLARE",
         "(KEY_BEGIN[1..30] (KEY_DECLARE IDENT:c KEY_INTO) (KEY_DECLARE IDENT:b DATATYPE SCOPE[25..27]))",
         head +
             "  var: Var#2 KEY_DECLARE c type=- holder=#1\n  var: Var#3 KEY_DECLARE b type=\"\" holder=#1\n",
         1},
        {"a handler without statement",
         "(KEY_BEGIN[1..30] (KEY_DECLARE RESERVED:EXIT IDENT:HANDLER KEY_FOR IDENT:x))", head, 0},
        {"a handler whose statement breaks off keeps what it built",
         "(KEY_BEGIN[1..30] (KEY_DECLARE RESERVED:EXIT IDENT:HANDLER KEY_FOR IDENT:x (KEY_UPDATE KEY_INTO)))",
         "Block#1 KEY_BEGIN [1..30] scopes=#2 holder=-\n  stmt: Select#2 KEY_UPDATE block [none..none] holder=#1\n",
         2},
        {"a bare WHEN of a CASE block", "(KEY_CASE KEY_WHEN KEY_ELSE) SCOPE[1..30]",
         "Block#1 KEY_CASE [1..30] holder=-\n", 0},
    });
}

// The PostgreSQL tree walker: the code model of the parser's trees (tests/data/sqlparser/postgresql/
// model-*.txt), the statement loop, and many parse-and-walk cycles on one engine over texts with errors.
#include "Common/ParameterCreateStmt.h"
#include "SQLParser/KParser.h"
#include "SQLParser/KParserGrammar.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammar.h"
#include "tests/SQLParser/PostgreSQL/support/PostgreSQLParse.h"
#include "tests/SQLParser/support/ModelDump.h"
#include "tests/SQLParser/support/WalkerRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SQLParser/PostgreSQL/PostgreSQLWalker.h"

// Defined by the generated recognizers (the walker compiled as C++, the parser as C).
extern pANTLR3_UINT8 PostgreSQLWalkerTokenNames[];
extern "C" pANTLR3_UINT8 PostgreSQLParserTokenNames[];

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::readCases;

namespace {

std::unique_ptr<KParser> postgresqlEngine()
{
    return korvane::test::postgresql::engineAt(90600);
}

std::string dump(const KParser &engine)
{
    return korvane::test::grammar::modelDump(korvane::test::postgresql::vocabulary(), engine, true);
}

// In the engine's statement buffer, as the editor parses: only there are function bodies parsed again.
bool parseInBuffer(KParser &engine, const std::string &text)
{
    char *buffer = engine.allocSQLMemory(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return engine.parse(buffer, text.size());
}

} // namespace

TEST(PostgreSQLWalkerSetUp, SharesTheParsersVocabularyAndIsTheEnginesGrammarForDialectTwo)
{
    korvane::test::grammar::expectSharedTokenNames(PostgreSQLWalkerTokenNames, PostgreSQLParserTokenNames,
                                                   Z + 1);
    EXPECT_EQ(kparserGrammarFor(ConnTypePostgreSQL), &postgresqlGrammar());
    korvane::test::grammar::expectEngineParsesWithoutInstall(ConnTypePostgreSQL, 90600);
}

class PostgreSQLWalkerRows : public ::testing::TestWithParam<const char *>
{
};

TEST_P(PostgreSQLWalkerRows, TextsWalkToTheirModels)
{
    auto engine = postgresqlEngine();
    const auto rows = readCases(casesFolder("postgresql") + "/" + GetParam());
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        ASSERT_TRUE(parseInBuffer(*engine, row.text)) << row.name;
        EXPECT_EQ(dump(*engine), row.lines) << row.name << " [" << row.text << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PostgreSQLWalkerRows,
                         ::testing::Values("model-statements.txt", "model-select.txt", "model-names.txt",
                                           "model-from.txt", "model-expressions.txt", "model-clauses.txt",
                                           "model-programs.txt", "model-blocks.txt", "model-changes.txt"));

// An INSERT holds one of its forms; without one the walk counts an error and keeps the statement scope.
TEST(PostgreSQLWalkerTrees, AnInsertWithoutAFormIsAnError)
{
    korvane::test::grammar::expectWalkedTrees(
        korvane::test::postgresql::vocabulary(), postgresqlGrammar(), [] { return postgresqlEngine(); },
        {
            {"no form", "(KEY_INSERT SCOPE[2..12])", "Select#1 KEY_INSERT block [2..12] holder=-\n", 1},
            {"DEFAULT VALUES", "(KEY_INSERT SCOPE[2..30] KEY_DEFAULT IDENT:VALUES)",
             "Select#1 KEY_INSERT block [2..30] holder=-\n", 0},
        });
}

// Trees the parser does not build, or builds only after an error: empty and cut clauses, joins and lists,
// a name the walk cannot take. Each keeps what the walk made before it and counts its error.
TEST(PostgreSQLWalkerTrees, EmptyCutAndStrayPartsKeepWhatWasWalked)
{
    using korvane::test::grammar::columnOf;
    using korvane::test::grammar::queryOf;
    using korvane::test::grammar::tableOf;
    const std::string a = columnOf("a");
    const std::string from = "(KEY_FROM[12..20] " + tableOf("t") + ")";
    const std::string name = "(NAME IDENT:b) PARENT SCOPE[14..14]";
    const std::string join = "(KEY_FROM[12..20] (KEY_JOIN ";
    const std::string two = tableOf("u") + " " + tableOf("v");
    korvane::test::grammar::expectWalkedTrees(
        korvane::test::postgresql::vocabulary(), postgresqlGrammar(), [] { return postgresqlEngine(); },
        {
            {"a query of its range alone", "(COLLECTED_SELECT_STATEMENT SCOPE[10..20])",
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] holder=-\n", 0},
            {"WHERE right after the select list", queryOf(a, "(KEY_WHERE " + name + ")"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1\n"
             "    select: Column#3 COLUMN a holder=#2\n",
             1},
            {"a FROM without list before WHERE", queryOf(a, "KEY_FROM[12..20] KEY_WHERE"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n",
             0},
            {"a comma list of one table", queryOf(a, "(KEY_FROM[12..20] (COMMA " + tableOf("u") + "))"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 COMMA on[none..none] holder=#2\n"
             "      left: Table#5 TABLE u holder=#4\n"
             "      right: null\n",
             0},
            {"a JOIN without children", queryOf(a, "(KEY_FROM[12..20] KEY_JOIN)"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n"
             "      left: null\n"
             "      right: null\n",
             0},
            {"a JOIN of one table", queryOf(a, join + tableOf("u") + "))"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n"
             "      left: Table#5 TABLE u holder=#4\n"
             "      right: null\n",
             0},
            {"USING before no column: an error, the join keeps its tables but no condition range",
             queryOf(a, join + two + " (KEY_USING[14..16] INTEGER:1)))"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Join#4 KEY_JOIN on[none..open] holder=#2\n"
             "      left: Table#5 TABLE u holder=#4\n"
             "      right: Table#6 TABLE v holder=#4\n",
             1},
            {"WHERE without children before GROUP BY",
             queryOf(a, from + " KEY_WHERE (KEY_GROUP " + name + " SCOPE[14..14])"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1 from[12..20]\n"
             "    select: Column#4 COLUMN a holder=#2\n"
             "    from: Table#5 TABLE t holder=#2\n"
             "    group: Expr#6 [14..14] holder=#3\n",
             0},
            {"ORDER BY without children before WHERE", queryOf(a, from + " KEY_ORDER KEY_WHERE"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Table#4 TABLE t holder=#2\n",
             1},
            {"ORDER BY before no expression", queryOf(a, from + " (KEY_ORDER KEY_ASC)"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Table#4 TABLE t holder=#2\n",
             1},
            {"CASE without children", queryOf("(EXPRESSION KEY_CASE[10..14] SCOPE[10..14] ALIAS)"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n"
             "    select: Expr#3 EXPRESSION [10..14] scopes=#4 holder=#2\n"
             "      Expr#4 [10..14] holder=#3\n",
             0},
            {"WHEN without THEN",
             queryOf("(EXPRESSION (KEY_CASE[10..20] (KEY_WHEN[12..16] " + name + ")) SCOPE[10..20] ALIAS)"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1\n"
             "    select: Expr#3 EXPRESSION [10..20] scopes=#4 holder=#2\n"
             "      Expr#4 [10..20] scopes=#5 holder=#3\n"
             "        Expr#5 [12..16] scopes=#6 holder=#4\n"
             "          Expr#6 [14..14] holder=#5\n",
             0},
            {"WINDOW without children, a bare LIMIT, FOR UPDATE NOWAIT",
             queryOf(a, from + " KEY_WINDOW KEY_LIMIT KEY_FOR IDENT:UPDATE IDENT:NOWAIT"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Table#4 TABLE t holder=#2\n",
             0},
            {"a bare OFFSET at the end", queryOf(a, from + " KEY_OFFSET"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] holder=#1 from[12..20]\n"
             "    select: Column#3 COLUMN a holder=#2\n"
             "    from: Table#4 TABLE t holder=#2\n",
             0},
            {"WINDOW without children before ORDER BY",
             queryOf(a, from + " KEY_WINDOW (KEY_ORDER " + name + ")"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1 from[12..20]\n"
             "    select: Column#4 COLUMN a holder=#2\n"
             "    from: Table#5 TABLE t holder=#2\n"
             "    order: Expr#3 [14..14] holder=#2\n",
             0},
            {"a reserved word as a table's name",
             queryOf(a,
                     "(KEY_FROM[12..20] (TABLE (NAME RESERVED:is) PARENT ALIAS)) (KEY_WHERE " + name + ")"),
             "Select#1 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#2 holder=-\n"
             "  select: Select#2 SELECT_STATEMENT block [10..20] scopes=#3 holder=#1 from[12..20]\n"
             "    select: Column#4 COLUMN a holder=#2\n"
             "    from: Table#5 TABLE - holder=#2\n"
             "    where: Expr#3 [14..14] holder=#2\n",
             1},
            {"an UPDATE whose assignment begins with no column",
             "(UPDATE_STATEMENT SCOPE[2..20] " + tableOf("t") + " INTEGER:1)",
             "Select#1 UPDATE_STATEMENT block [2..20] holder=-\n"
             "  from: Table#2 TABLE t holder=-\n",
             1},
            {"a tree that begins with no statement", "INTEGER:1", "", 0},
            {"a CASE statement's WHEN without children", "(KEY_CASE KEY_WHEN) SCOPE[2..20]",
             "Block#1 KEY_CASE [2..20] holder=-\n", 0},
        });
}

// After a statement whose walk counted an error the loop goes on after that statement's tree: the
// runtime's recovery alone may stop at a query inside it, or run past the statement after it.
TEST(PostgreSQLWalkerStatements, AStatementWhoseWalkBrokeEndsAtItsOwnTree)
{
    using korvane::test::grammar::columnOf;
    using korvane::test::grammar::queryOf;
    using korvane::test::grammar::tableOf;
    const std::string next = "Select#3 COLLECTED_SELECT_STATEMENT collected [10..20] scopes=#4 holder=-\n"
                             "  select: Select#4 SELECT_STATEMENT block [10..20] holder=#3\n"
                             "    select: Column#5 COLUMN c holder=#4\n";
    korvane::test::grammar::expectWalkedTrees(
        korvane::test::postgresql::vocabulary(), postgresqlGrammar(), [] { return postgresqlEngine(); },
        {
            {"an UPDATE broken before a query inside it",
             "(UPDATE_STATEMENT SCOPE[2..20] " + tableOf("t") + " INTEGER:1 " + queryOf(columnOf("b")) +
                 ") " + queryOf(columnOf("c")),
             "Select#1 UPDATE_STATEMENT block [2..20] holder=-\n  from: Table#2 TABLE t holder=-\n" + next,
             1},
            {"an UPDATE broken at its end",
             "(UPDATE_STATEMENT SCOPE[2..20] " + tableOf("t") + " INTEGER:1) " + queryOf(columnOf("c")),
             "Select#1 UPDATE_STATEMENT block [2..20] holder=-\n  from: Table#2 TABLE t holder=-\n" + next,
             1},
        });
}

TEST(PostgreSQLWalkerOwnership, ManyParseAndWalkCyclesOnOneEngine)
{
    // Every kind of object and every unit the walk keeps nowhere, also after errors; WITH queries, a
    // DISTINCT ON list and a GROUP BY list that only the block's child scopes list; statements passed
    // over. The sanitizer builds report what leaks or is used after its release.
    const std::string script =
        "WITH RECURSIVE w (x, y) AS (SELECT a FROM t) "
        "SELECT DISTINCT ON (t.a, b) t.a, s.t.* , (SELECT 1 FROM u) m, count(*) c, 'p' 'q', -a, "
        "s.t.c + 1 AS d, a[1][2] e, CASE a WHEN 1 THEN 'x' ELSE f(b, c) END g, "
        "rank() OVER (PARTITION BY a ORDER BY b DESC NULLS LAST) r, CAST(a AS int) h, a::text "
        "FROM ONLY s.t t, (SELECT b FROM u NATURAL LEFT OUTER JOIN v) s FULL OUTER JOIN w ON s.b = w.b, "
        "(a CROSS JOIN b USING (k, l)) j, generate_series(1, 3) g "
        "WHERE a IN (1, 2) AND EXISTS (SELECT 1 FROM u JOIN v ON u.x = v.y LEFT JOIN w USING (z)) "
        "GROUP BY a, b + 1 HAVING count(*) > 1 WINDOW z AS (ORDER BY a) ORDER BY a DESC NULLS FIRST "
        "LIMIT 5 OFFSET 10 FOR UPDATE OF t NOWAIT;\n"
        "SELECT a, FROM t GROUP BY;\n"
        "SELECT t.a + FROM (t JOIN u ON) w WHERE;\n"
        "INSERT INTO t VALUES (1); UPDATE t SET a = 1; DELETE FROM t; CREATE VIEW v AS SELECT 1;\n"
        "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql;\n"
        "CREATE FUNCTION s.g(a int, text) RETURNS t AS $b$ DECLARE v int; c CURSOR FOR SELECT x FROM t; "
        "BEGIN IF a THEN FOR r IN SELECT y FROM u LOOP UPDATE t SET (p, q) = (r.y, 2) FROM v WHERE k = 1 "
        "RETURNING p; END LOOP; ELSIF b THEN WHILE c LOOP DELETE FROM t USING u, v WHERE; END LOOP; "
        "ELSE CASE WHEN 1 THEN INSERT INTO t VALUES (1), (2) RETURNING *; END CASE; END IF; END $b$ "
        "LANGUAGE plpgsql;\n"
        "CREATE FUNCTION h() AS $x$ CREATE FUNCTION i() AS $y$ SELECT FROM ( $y$ LANGUAGE sql $x$;\n"
        "CREATE FUNCTION j(a int AS $$ BEGIN FOR r IN SELECT LOOP;\n"
        "SELECT f() OVER (ORDER BY a), g(a) OVER (PARTITION BY b ORDER BY c) FROM t WINDOW w AS (ORDER BY;\n"
        "WITH w AS (SELECT FROM;\n"
        "SELECT * FROM t WHERE a IN (SELECT y FROM u JOIN v\n;"
        "(SELECT a FROM t) UNION SELECT b FROM u INTERSECT SELECT ((((c;\n"
        "CREATE FUNCTION k() AS $$ SELECT a FROM t";
    auto engine = postgresqlEngine();
    std::string first;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        ASSERT_TRUE(parseInBuffer(*engine, script));
        if (cycle == 0) {
            first = dump(*engine);
        } else if (cycle == 999) {
            EXPECT_EQ(dump(*engine), first);
        }
    }
    EXPECT_GE(engine->getStmts().size(), 4u);
}

TEST(PostgreSQLWalkerStatements, NothingIsPrinted)
{
    korvane::test::grammar::expectNothingPrinted([] {
        auto engine = postgresqlEngine();
        const std::string &broken = korvane::test::grammar::kBrokenText;
        EXPECT_TRUE(engine->parse(broken.c_str(), broken.size()));
    });
}

// Bodies inside bodies are parsed again down to sixteen levels; deeper ones are left as text.
TEST(PostgreSQLWalkerBodies, NestedBodiesAreParsedSixteenLevelsDeep)
{
    std::string text = "SELECT a FROM t";
    for (int level = 19; level >= 0; --level) {
        const std::string tag = "$t" + std::to_string(level) + "$";
        text = "CREATE FUNCTION f() AS " + tag + " " + text + " " + tag + " LANGUAGE sql";
    }
    auto engine = postgresqlEngine();
    ASSERT_TRUE(parseInBuffer(*engine, text));
    ASSERT_EQ(engine->getStmts().size(), 1u);
    int programs = 0;
    for (const CodeScope *scope = engine->getStmts()[0];
         scope && scope->isClassType(ClassTypeParameterCreateStmt);
         scope = scope->getScopes() ? scope->getScopes()->front() : nullptr)
        ++programs;
    EXPECT_EQ(programs, 17);
}

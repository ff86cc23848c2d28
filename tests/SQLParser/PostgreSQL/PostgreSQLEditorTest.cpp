// PostgreSQL completion end to end, asked as the SQL editor asks (the full split, the statement at the
// character before the caret, the engine's buffer, the flat kparser_ functions) with the PostgreSQL
// grammar: tables, aliases and columns of queries, WITH queries, sub-queries and joins, and many cycles
// on one engine over texts with errors.
#include "Common/CodeScope.h"
#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "SQLParser/EditorRows.h"
#include "SQLParser/KParser.h"
#include "tests/support/HeapHeld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using korvane::test::Candidate;
using korvane::test::EditorSession;

namespace {

// One engine and one splitter of the PostgreSQL dialect, made as the editor makes them.
class PostgreSQLEditor : public EditorSession
{
public:
    PostgreSQLEditor() : EditorSession(ConnTypePostgreSQL, 90600) {}
};

void expectCompletions(const std::vector<korvane::test::CompletionRow> &rows)
{
    korvane::test::expectCompletions(ConnTypePostgreSQL, 90600, rows);
}

} // namespace

// The rows the engine's own completion tests ask of every dialect's grammar.
TEST(PostgreSQLEditorCompletion, TheEnginesSelectRows)
{
    expectCompletions(korvane::test::engineSelectRows());
}

TEST(PostgreSQLEditorCompletion, TablesAliasesJoinsAndWithQueries)
{
    expectCompletions({
        {"a qualified table, an alias and a second table",
         "SELECT | FROM s.t1 a, t2",
         {{"s", "t1", 4, 2}, {"", "a", 8, 2}, {"", "t2", 4, 2}}},
        {"a qualifier of a FULL join",
         "SELECT a.x| FROM t1 a FULL JOIN t2 b ON a.id = b.id",
         {{"", "t1", 4, 2}}},
        {"after DISTINCT", "SELECT DISTINCT | FROM t", {{"", "t", 4, 2}}},
        {"a sub-query of an IN condition",
         "SELECT * FROM t WHERE x IN (SELECT y| FROM u)",
         {{"", "u", 4, 2}}},
        {"the second member of a union", "SELECT 1 UNION SELECT a| FROM u", {{"", "u", 4, 2}}},
        {"inside a CASE of a condition",
         "SELECT * FROM t1 a WHERE CASE WHEN a.| = 1 THEN 2 END = 2",
         {{"", "t1", 4, 2}}},
    });
}

// A list left open before the query's FROM (DISTINCT ON without its parenthesis, a call, a window
// definition): the FROM stays the query's, so the qualifier typed last names its table.
TEST(PostgreSQLEditorCompletion, AListLeftOpenBeforeTheFromKeepsTheQuerysTables)
{
    const std::vector<Candidate> t = {{"", "t", 4, 2}};
    expectCompletions({
        {"DISTINCT ON without its parenthesis", "SELECT DISTINCT ON a.| FROM t a", t},
        {"a call", "SELECT f(x.| FROM t x", t},
        {"a window definition after PARTITION BY", "SELECT count(*) OVER (PARTITION BY x.| FROM t x", t},
        {"a window definition after ORDER BY", "SELECT count(*) OVER (ORDER BY x.| FROM t x WHERE x.a > 1",
         t},
    });
}

// A stray word after an item's alias is an error, but the FROM after it stays the query's: the
// qualifier in a later clause names its table.
TEST(PostgreSQLEditorCompletion, AStrayWordInTheSelectListKeepsTheClausesAfterIt)
{
    const std::vector<Candidate> emp = {{"", "emp", 4, 2}};
    expectCompletions({
        {"a WHERE after a third word", "SELECT a b c FROM emp e WHERE e.|", emp},
        {"a GROUP BY after it", "SELECT a b c FROM emp e WHERE e.k = 1 GROUP BY e.|", emp},
        {"a HAVING after it", "SELECT a b c FROM emp e GROUP BY a HAVING e.|", emp},
        {"after a column sub-query's alias", "SELECT (SELECT 1) s y FROM emp e WHERE e.|", emp},
        {"after the second item", "SELECT x, a b c FROM emp e WHERE e.|", emp},
    });
}

// The FROM or FOR inside the parentheses of EXTRACT or SUBSTRING is the call's own: the qualifier after
// it names the query's table, with the parenthesis closed or left open.
TEST(PostgreSQLEditorCompletion, AQualifierAfterACallsOwnFromNamesTheQuerysTable)
{
    const std::vector<Candidate> t = {{"", "t", 4, 2}};
    expectCompletions({
        {"EXTRACT closed", "SELECT extract(year FROM x.|) FROM t x", t},
        {"EXTRACT left open", "SELECT extract(year FROM x.| FROM t x", t},
        {"EXTRACT closed in a condition", "SELECT 1 FROM t x WHERE extract(year FROM x.|) = 2000", t},
        {"the third list of SUBSTRING", "SELECT substring(x.a FROM 1 FOR x.|) FROM t x", t},
    });
}

// A WITH query is a FROM object under its name: its columns answer as a derived table's do under its
// alias, and the block's FROM name that matches it is that query, not a table as well.
TEST(PostgreSQLEditorCompletion, AWithQueryAnswersAsADerivedTable)
{
    const struct
    {
        const char *with;
        const char *derived;
    } pairs[] = {
        {"WITH w AS (SELECT x FROM t) SELECT w.x| FROM w", "SELECT w.x| FROM (SELECT x FROM t) w"},
        {"WITH W AS (SELECT x FROM t) SELECT | FROM w", "SELECT | FROM (SELECT x FROM t) W"},
        {"WITH a AS (SELECT x FROM t), b AS (SELECT y FROM u) SELECT b.| FROM b",
         "WITH a AS (SELECT x FROM t) SELECT b.| FROM (SELECT y FROM u) b"},
    };
    for (const auto &pair : pairs) {
        PostgreSQLEditor with;
        PostgreSQLEditor derived;
        const std::vector<Candidate> expected = derived.complete(pair.derived);
        EXPECT_FALSE(expected.empty()) << pair.derived;
        EXPECT_EQ(with.complete(pair.with), expected) << pair.with;
    }
    PostgreSQLEditor derived;
    EXPECT_EQ(derived.complete("SELECT d.x| FROM (SELECT x FROM t) d"),
              (std::vector<Candidate>{{"", "x", 2, 2}}));
}

// A LATERAL derived table answers as a plain one under its alias.
TEST(PostgreSQLEditorCompletion, ALateralDerivedTableAnswersAsAPlainOne)
{
    PostgreSQLEditor lateral;
    PostgreSQLEditor plain;
    const std::vector<Candidate> expected =
        plain.complete("SELECT m.| FROM s LEFT JOIN (SELECT x FROM t WHERE t.k = 1) m ON true");
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(
        lateral.complete("SELECT m.| FROM s LEFT JOIN LATERAL (SELECT x FROM t WHERE t.k = s.k) m ON true"),
        expected);
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there.
TEST(PostgreSQLEditorCompletion, TheCaretAtTheVeryEndFindsTheScopeThatEndsThere)
{
    korvane::test::expectCaretAtEndAsWithTextAfter(ConnTypePostgreSQL, 90600, " AND true");
}

// Parse and completion over texts with errors, again and again on one engine: the sanitizer builds
// report what leaks or is used after its release.
TEST(PostgreSQLEditorCompletion, ManyCyclesOverTextsWithErrors)
{
    const std::vector<std::string> texts = {
        "SELECT a.| FROM t a JOIN (SELECT b FROM u NATURAL LEFT JOIN v) s ON",
        "SELECT * FROM t WHERE a IN (SELECT y FROM u JOIN v USING (k) WHERE v.|",
        "SELECT count(*) c, 'p' 'q', t. FROM t GROUP BY|",
        "SELECT (SELECT | FROM (a JOIN b) j",
        "WITH w AS (SELECT | FROM",
        "SELECT DISTINCT ON (a.|) FROM t a FULL OUTER JOIN u ON",
        "SELECT CASE WHEN a.| THEN (SELECT 1 FROM u) END FROM t a CROSS JOIN u WINDOW w AS (",
        "INSERT INTO t VALUES (1); SELECT b.| FROM t b ORDER BY",
        "CREATE FUNCTION f(a int) AS $$ DECLARE v int; c CURSOR FOR SELECT | FROM t; BEGIN FOR r IN SELECT x "
        "FROM u LOOP UPDATE t SET y = r.| FROM v WHERE; END LOOP; END $$ LANGUAGE plpgsql; CREATE FUNCTION "
        "g(b int) AS $$ BEGIN IF b THEN DELETE FROM t USING u, v WHERE u.| RETURNING",
        "CREATE FUNCTION f() AS $a$ CREATE FUNCTION g() AS $b$ SELECT | FROM ( $b$ $a$; INSERT INTO t VALUES "
        "(1), (| RETURNING",
    };
    PostgreSQLEditor editor;
    korvane::test::expectSteadyCompletions(editor, texts);
}

// Functions and their bodies, blocks and the data-changing statements: parameters, variables, loop
// variables' columns, tables and aliases, each answered from the body or statement the caret is in.
TEST(PostgreSQLEditorCompletion, FunctionsBlocksAndChanges)
{
    expectCompletions({
        {"a parameter, a variable and a table in a function body",
         "CREATE FUNCTION f(a int) RETURNS int AS $$ DECLARE v int; BEGIN SELECT | FROM t; END $$ LANGUAGE "
         "plpgsql;",
         {{"", "t", 4, 2}, {"", "v", 16, 2}, {"", "a", 16, 2}},
         ""},
        {"a FOR loop variable's columns",
         "CREATE FUNCTION f() RETURNS int AS $$ BEGIN FOR r IN SELECT x, y FROM t LOOP SELECT r.| FROM u; END "
         "LOOP; END $$ LANGUAGE plpgsql",
         {{"", "u", 4, 2}, {"", "x", 2, 2}, {"", "y", 2, 2}},
         "r"},
        {"a body's variables after a cursor declared first",
         "CREATE FUNCTION f() RETURNS int AS $$ DECLARE c CURSOR FOR SELECT x FROM t; d integer; BEGIN SELECT | "
         "FROM u; END $$ LANGUAGE plpgsql",
         {{"", "u", 4, 2}, {"", "c", 16, 2}, {"", "d", 16, 2}},
         ""},
        {"a query inside a FOR loop over a query without FROM",
         "CREATE FUNCTION f() RETURNS int AS $$ BEGIN FOR r IN SELECT now() AS n LOOP SELECT | FROM u; END "
         "LOOP; END $$ LANGUAGE plpgsql",
         {{"", "u", 4, 2}, {"", "r", 16, 2}},
         ""},
        {"parameters declared by their type alone offer no name, the named one stays",
         "CREATE FUNCTION f(integer, a text, text) RETURNS int AS $$ BEGIN SELECT | FROM t; END $$ LANGUAGE "
         "plpgsql;",
         {{"", "t", 4, 2}, {"", "a", 16, 2}},
         ""},
        {"a function whose parameters all lack names",
         "CREATE FUNCTION f(integer, text) RETURNS int AS $$ SELECT | FROM t $$ LANGUAGE sql",
         {{"", "t", 4, 2}},
         ""},
        {"a second function answers from its own body",
         "CREATE FUNCTION f(a int) AS $$ SELECT a FROM t $$ LANGUAGE sql; CREATE FUNCTION g(b int) AS $$ "
         "SELECT | FROM u $$ LANGUAGE sql",
         {{"", "u", 4, 2}, {"", "b", 16, 2}},
         ""},
        {"an UPDATE's target under its alias", "UPDATE t1 a SET b = 1, c = a.| FROM t2", {{"", "t1", 4, 2}}},
        {"a FROM item of an UPDATE under its alias in the WHERE",
         "UPDATE t1 a SET b = 1 FROM t2 b2 WHERE b2.|",
         {{"", "t2", 4, 2}}},
        {"INSERT ... SELECT", "INSERT INTO t SELECT | FROM u x", {{"", "u", 4, 2}, {"", "x", 8, 2}}},
        {"a FROM item of an UPDATE after a WITH, under its alias in the WHERE",
         "WITH q AS (SELECT 1 AS k) UPDATE t1 a SET b = 1 FROM t2 b2 WHERE b2.|",
         {{"", "t2", 4, 2}}},
        {"a sub-query that sets a column list answers from its own FROM",
         "UPDATE t1 a SET (b, c) = (SELECT b2.|, y FROM t2 b2 WHERE b2.k = a.k) WHERE a.k = 1",
         {{"", "t2", 4, 2}}},
        {"a DELETE's target after a WITH, under its alias",
         "WITH q AS (SELECT 1 AS k) DELETE FROM t1 a WHERE a.|",
         {{"", "t1", 4, 2}}},
    });
}

// The queries of a PL/pgSQL body's SELECT ... INTO, RETURN (SELECT ...), RETURN QUERY and PERFORM have
// the scope of a plain query: the qualifier's table; an anonymous block is a body too.
TEST(PostgreSQLEditorCompletion, QueriesOfPlpgsqlStatements)
{
    const std::string head = "CREATE FUNCTION f() RETURNS int AS $$ DECLARE v int; BEGIN ";
    const std::string tail = " END $$ LANGUAGE plpgsql";
    const std::vector<Candidate> x = {{"", "t", 4, 2}};
    expectCompletions({
        {"SELECT ... INTO", head + "SELECT x.| INTO v FROM t x;" + tail, x, "x"},
        {"RETURN (SELECT ...)", head + "RETURN (SELECT x.| FROM t x);" + tail, x, "x"},
        {"RETURN QUERY SELECT", head + "RETURN QUERY SELECT x.| FROM t x;" + tail, x, "x"},
        {"PERFORM", head + "PERFORM x.| FROM t x;" + tail, x, "x"},
        {"DO with a block", "DO $$ BEGIN PERFORM x.| FROM t x; END $$", x, "x"},
        {"DO with a language", "DO LANGUAGE plpgsql $$ BEGIN SELECT x.| INTO v FROM t x; END $$", x, "x"},
    });
}

// A trigger function's NEW and OLD are rows of the tables of the script's triggers that execute it,
// wherever those stand in the script; without such a trigger they name nothing.
TEST(PostgreSQLEditorCompletion, NewAndOldInATriggerFunctionAreRowsOfItsTriggersTables)
{
    const std::string f = "CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN ";
    const std::string end = " END $$ LANGUAGE plpgsql;";
    const std::string onT = "\nCREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION f();";
    const std::vector<Candidate> t = {{"", "t", 4, 2}};
    expectCompletions({
        {"the trigger after the function, its table qualified",
         f + "NEW.| := now(); RETURN NEW;" + end +
             "\nCREATE OR REPLACE TRIGGER g BEFORE UPDATE OF a, b ON s.t FOR EACH ROW EXECUTE FUNCTION f();",
         {{"s", "t", 4, 2}}},
        {"the trigger before the function, EXECUTE PROCEDURE, old in an IF",
         "CREATE CONSTRAINT TRIGGER g AFTER DELETE ON t EXECUTE PROCEDURE public.f();\n"
         "CREATE OR REPLACE FUNCTION public.f() RETURNS TRIGGER AS $$ BEGIN IF old.| THEN RETURN NULL; END IF;" +
             end,
         t},
        {"NEW in a query of the body, a word typed",
         f + "SELECT x.a INTO v FROM u x WHERE x.k = NEW.k|; RETURN NEW;" + end + onT, t},
        {"several triggers on several tables, one table twice, another function's trigger left out",
         onT + "\nCREATE TRIGGER h AFTER UPDATE ON \"Log Rows\" FOR EACH ROW EXECUTE FUNCTION f();\n" +
             "CREATE TRIGGER k AFTER DELETE ON t FOR EACH ROW EXECUTE FUNCTION f();\n" +
             "CREATE TRIGGER m AFTER DELETE ON other FOR EACH ROW EXECUTE FUNCTION other_f();\n" + f +
             "NEW.|" + end,
         {{"", "t", 4, 2}, {"", "Log Rows", 4, 2}}},
        {"a trigger of a function of the same name in another schema is not this one's",
         "CREATE TRIGGER g BEFORE INSERT ON u FOR EACH ROW EXECUTE FUNCTION s2.f();\n"
         "CREATE TRIGGER h BEFORE INSERT ON t FOR EACH ROW EXECUTE FUNCTION s1.f();\n"
         "CREATE FUNCTION s1.f() RETURNS trigger AS $$ BEGIN NEW.| END $$ LANGUAGE plpgsql;",
         t},
        {"triggers in a comment, a string and another function's body name no table",
         "-- CREATE TRIGGER g BEFORE INSERT ON c1 FOR EACH ROW EXECUTE FUNCTION f();\n"
         "/* CREATE TRIGGER g BEFORE INSERT ON c2 /* nested */ EXECUTE FUNCTION f(); */\n"
         "SELECT 'CREATE TRIGGER g BEFORE INSERT ON c3 EXECUTE FUNCTION f()';\n"
         "DO $x$ BEGIN EXECUTE 'x'; END $x$; CREATE FUNCTION e() RETURNS int AS $$ SELECT 1; "
         "CREATE TRIGGER g BEFORE INSERT ON c4 EXECUTE FUNCTION f(); $$ LANGUAGE sql;\n" +
             f + "NEW.|" + end + onT,
         t},
        {"no trigger executes the function", f + "NEW.|" + end, {{"", "", 0, 2}}},
    });
}

// A letter typed in a function body begins a name in scope: the body's variables and the function's
// parameters come with the query's tables, whether the editor passes the word or not.
TEST(PostgreSQLEditorCompletion, AWordTypedInABodyOffersItsVariables)
{
    const std::string head = "CREATE FUNCTION f(a_in int) RETURNS int AS $$ DECLARE v_total int; BEGIN ";
    const std::string tail = "; END $$ LANGUAGE plpgsql";
    const std::vector<Candidate> names = {{"", "v_total", 16, 2}, {"", "a_in", 16, 2}};
    expectCompletions({
        {"an assignment's value", head + "v_total := v|" + tail, names},
        {"the same with the word passed", head + "v_total := v|" + tail, names, "v"},
        {"a query's select list",
         head + "SELECT v| FROM t" + tail,
         {{"", "t", 4, 2}, {"", "v_total", 16, 2}, {"", "a_in", 16, 2}}},
        {"a qualifier's member is no variable", head + "SELECT t.v| FROM t" + tail, {{"", "t", 4, 2}}},
    });
}

// The editor passes no word before one is typed; the word at the caret is then read from the body's own
// tokens, not from the one literal the whole body is in the statement's tokens.
TEST(PostgreSQLEditorCompletion, WithoutAWordTheBodysOwnTokensAreRead)
{
    expectCompletions({
        {"a parameter, a variable and a table in a function body",
         "CREATE FUNCTION f(a int) RETURNS int AS $$ DECLARE v int; BEGIN SELECT | FROM t; END $$ LANGUAGE "
         "plpgsql;",
         {{"", "t", 4, 2}, {"", "v", 16, 2}, {"", "a", 16, 2}}},
        {"a FOR loop variable's columns",
         "CREATE FUNCTION f() RETURNS int AS $$ BEGIN FOR r IN SELECT x, y FROM t LOOP SELECT r.| FROM u; END "
         "LOOP; END $$ LANGUAGE plpgsql",
         {{"", "u", 4, 2}, {"", "x", 2, 2}, {"", "y", 2, 2}}},
        {"a second function answers from its own body",
         "CREATE FUNCTION f(a int) AS $$ SELECT a FROM t $$ LANGUAGE sql; CREATE FUNCTION g(b int) AS $$ "
         "SELECT | FROM u $$ LANGUAGE sql",
         {{"", "u", 4, 2}, {"", "b", 16, 2}}},
        {"a body inside a body",
         "CREATE FUNCTION f() AS $a$ BEGIN CREATE FUNCTION g(b int) AS $b$ SELECT | FROM u $b$ LANGUAGE sql; "
         "END $a$ LANGUAGE plpgsql",
         {{"", "u", 4, 2}, {"", "b", 16, 2}}},
        {"a single-quoted body",
         "CREATE FUNCTION f(a int) AS ' DECLARE v int; BEGIN SELECT | FROM t; END ' LANGUAGE plpgsql",
         {{"", "t", 4, 2}, {"", "v", 16, 2}, {"", "a", 16, 2}}},
    });
}

// A function's outline names it and lists its typed parameters, a parameter written without a name with
// no name; its body's blocks are its child scopes, not its statements, so the outline lists none. A query
// has no outline.
TEST(PostgreSQLEditorOutline, AFunctionListsItsParametersAndNoBodyBlock)
{
    struct Parameter
    {
        const char *name; // null: none
        const char *type;
    };
    const struct
    {
        std::string text;
        std::vector<Parameter> parameters;
    } rows[] = {
        {"CREATE FUNCTION s.f(a integer, b text) RETURNS integer AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql",
         {{"a", "integer"}, {"b", "text"}}},
        {"CREATE FUNCTION s.f(integer[], double precision, character varying(9), timestamp with time zone, "
         "VARIADIC text[], b double precision) AS $$ BEGIN NULL; END $$ LANGUAGE plpgsql",
         {{nullptr, "integer[]"},
          {nullptr, "double precision"},
          {nullptr, "character varying(9)"},
          {nullptr, "timestamp with time zone"},
          {nullptr, "text[]"},
          {"b", "double precision"}}},
    };
    PostgreSQLEditor editor;
    for (const auto &row : rows) {
        ASSERT_TRUE(editor.requestAtEnd(row.text));
        CompoundStmtIdent *outline = kparser_get_outline(editor.engine, 20);
        ASSERT_NE(outline, nullptr) << row.text;
        EXPECT_EQ(compound_stmt_ident_mask(outline), 128);
        EXPECT_STREQ(compound_stmt_ident_name1(outline), "s");
        EXPECT_STREQ(compound_stmt_ident_name2(outline), "f");
        ASSERT_EQ(compound_stmt_ident_number_of_parameters(outline), row.parameters.size()) << row.text;
        for (unsigned long i = 0; i < row.parameters.size(); ++i) {
            VariableIdent *parameter = compound_stmt_ident_parameter_at(outline, i);
            EXPECT_STREQ(variable_ident_name2(parameter), row.parameters[i].name) << row.text << " " << i;
            EXPECT_STREQ(variable_ident_type(parameter), row.parameters[i].type) << row.text << " " << i;
            EXPECT_EQ(variable_ident_mask(parameter), 16);
        }
        EXPECT_EQ(compound_stmt_ident_body_number_of_blocks(outline), 0u);
        kparser_clear_outline_data(editor.engine);
    }

    ASSERT_TRUE(editor.requestAtEnd("SELECT a FROM t"));
    EXPECT_EQ(kparser_get_outline(editor.engine, 5), nullptr);
    kparser_clear_outline_data(editor.engine);
}

namespace {

// What an engine holds after parsing n small functions with PL/pgSQL bodies.
size_t heldAfterFunctions(KParser *engine, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "CREATE FUNCTION f" + std::to_string(i) +
                "(a int) RETURNS int AS $$ DECLARE v int; BEGIN SELECT v FROM t WHERE a = 1; END $$ LANGUAGE "
                "plpgsql;\n";
    char *buffer = kparser_alloc_sql_memory(engine, text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    EXPECT_TRUE(kparser_parse(engine, buffer));
    return korvane::test::heapHeldBytes();
}

} // namespace

// A body's engine keeps its tokens and tree, not the recognizers' fixed pools of its own: a tree
// adaptor's pools alone take about 700 KB, so what a parse holds grows far less than that per body.
TEST(PostgreSQLEditorCompletion, FunctionBodiesHoldLittleMemoryEach)
{
    KParser *engine = kparser_create(ConnTypePostgreSQL);
    kparser_set_version(engine, 90600);
    const size_t one = heldAfterFunctions(engine, 1);
    const size_t many = heldAfterFunctions(engine, 41);
    ASSERT_EQ(engine->getStmts().size(), 41u);
    for (CodeScope *function : engine->getStmts())
        ASSERT_TRUE(function->getScopes() && !function->getScopes()->empty()) << "every body parsed again";
    ASSERT_GT(many, one);
    EXPECT_LT((many - one) / 40, size_t{512} * 1024);
    kparser_free(engine);
}

// SQL Server completion end to end, asked as the SQL editor asks (the full split, the statement at the
// character before the caret, the engine's buffer, the flat kparser_ functions) with the SQL Server
// grammar at the server versions the editor passes: tables, aliases, common table expressions and row
// sets of queries, and many cycles on one engine over texts with errors.
#include "Common/ConnType.h"
#include "SQLParser/EditorRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Candidate;
using korvane::test::CompletionRow;
using korvane::test::EditorSession;
using korvane::test::OutlineRow;

namespace {

class MSSQLEditor : public ::testing::TestWithParam<int>
{
protected:
    void expectCompletions(const std::vector<CompletionRow> &rows)
    {
        korvane::test::expectCompletions(ConnTypeMSSQL, GetParam(), rows);
    }
};

} // namespace

// The rows the engine's own completion tests ask of every dialect's grammar.
TEST_P(MSSQLEditor, TheEnginesSelectRows)
{
    expectCompletions(korvane::test::engineSelectRows());
}

TEST_P(MSSQLEditor, TablesAliasesCommonTableExpressionsAndRowSets)
{
    expectCompletions({
        {"a qualified table, an alias and a second table",
         "SELECT | FROM dbo.t1 a, t2",
         {{"dbo", "t1", 4, 2}, {"", "a", 8, 2}, {"", "t2", 4, 2}}},
        {"a common table expression: the table, the query named after it and its column",
         "WITH c AS (SELECT a FROM t) SELECT | FROM c",
         {{"", "c", 4, 2}, {"", "c", 8, 2}, {"", "a", 2, 2}}},
        {"a bracketed table, named without its brackets",
         "SELECT x.| FROM [My Table] x",
         {{"", "My Table", 4, 2}}},
        {"inside an ON range, the dot the caret's own token",
         "SELECT * FROM t1 a LEFT JOIN t2 b ON b.|",
         {{"", "t2", 4, 2}}},
        {"inside an ON range after a qualifier",
         "SELECT * FROM t1 a LEFT JOIN t2 b ON b.x|",
         {{"", "t2", 4, 2}}},
        {"a VALUES row set: its column alias",
         "SELECT * FROM (VALUES (1)) v (c) WHERE v.|",
         {{"", "c", 2, 2}}},
    });
}

// Inside expressions, calls, CASE, clauses, derived tables, table-valued functions and pivots.
TEST_P(MSSQLEditor, InsideExpressionsClausesAndRowSources)
{
    expectCompletions({
        {"a sub-query of a WHERE condition",
         "SELECT * FROM t WHERE x IN (SELECT u.| FROM u)",
         {{"", "u", 4, 2}}},
        {"a CASE condition", "SELECT CASE WHEN a.| = 1 THEN 0 END FROM t1 a", {{"", "t1", 4, 2}}},
        {"a WHERE after a CASE whose ELSE has no expression",
         "SELECT CASE WHEN a THEN 1 ELSE THEN END FROM t1 x WHERE x.|",
         {{"", "t1", 4, 2}}},
        {"a call's arguments", "SELECT COUNT(a.|) FROM t1 a", {{"", "t1", 4, 2}}},
        {"a derived table's alias: its columns", "SELECT d.| FROM (SELECT a FROM t) d", {{"", "a", 2, 2}}},
        {"inside a derived table's own query", "SELECT * FROM (SELECT x.| FROM u x) d", {{"", "u", 4, 2}}},
        {"an ORDER BY", "SELECT a FROM t1 x ORDER BY x.|", {{"", "t1", 4, 2}}},
        {"a HAVING", "SELECT a FROM t1 x GROUP BY a HAVING COUNT(x.|) > 1", {{"", "t1", 4, 2}}},
        {"a WHERE after a call with DISTINCT in the select list",
         "SELECT COUNT(DISTINCT x) AS n FROM t WHERE t.|",
         {{"", "t", 4, 2}}},
        {"the same with ALL", "SELECT SUM(ALL x) FROM t1 a WHERE a.|", {{"", "t1", 4, 2}}},
        {"inside the call with DISTINCT", "SELECT COUNT(DISTINCT a.|) FROM t1 a", {{"", "t1", 4, 2}}},
        {"a WHERE after an item whose alias is not typed yet",
         "SELECT a AS FROM t1 WHERE t1.|",
         {{"", "t1", 4, 2}}},
        {"the same after an expression", "SELECT a + 1 AS FROM t1 WHERE t1.|", {{"", "t1", 4, 2}}},
        {"the same after a column sub-query", "SELECT (SELECT 1) AS FROM t1 WHERE t1.|", {{"", "t1", 4, 2}}},
        {"a WHERE after a third word in the select list",
         "SELECT a b c FROM t1 x WHERE x.|",
         {{"", "t1", 4, 2}}},
        {"the same after a column sub-query's alias",
         "SELECT (SELECT 1) s y FROM t1 x WHERE x.|",
         {{"", "t1", 4, 2}}},
        {"inside an IN sub-query with a third word in its select list",
         "SELECT * FROM t1 WHERE k IN (SELECT a b c FROM u y WHERE y.|)",
         {{"", "u", 4, 2}}},
        {"the next statement after a third word in a select list",
         "SELECT a b c UPDATE t1 SET k = 1 WHERE t1.|",
         {{"", "t1", 4, 2}}},
        {"a sub-query in the condition after it",
         "SELECT * FROM t1 WHERE k IN (SELECT a b c FROM u) AND EXISTS (SELECT 1 FROM u y WHERE y.|)",
         {{"", "u", 4, 2}}},
    });
}

// Inside blocks: a block's declared variables, IF and WHILE conditions and branches.
TEST_P(MSSQLEditor, InsideBlocks)
{
    expectCompletions({
        {"in a query of a block the query answers first, and stops before the block's variables",
         "BEGIN DECLARE @total int SELECT @t| END",
         {{"", "", 0, 2}}},
        {"a statement after a semicolon in a block stands alone",
         "BEGIN DECLARE @total int; SELECT @t| END",
         {{"", "", 0, 2}}},
        {"an IF condition", "IF EXISTS (SELECT a.| FROM t1 a) SELECT 1", {{"", "t1", 4, 2}}},
        {"an IF branch", "IF @x = 1 SELECT a.| FROM t1 a ELSE SELECT 2", {{"", "t1", 4, 2}}},
        // A condition whose parenthesis is not closed yet leaves its query out of the tree: no table of it.
        {"an IF condition's query still open", "IF EXISTS (SELECT a.| FROM t1 a", {{"", "", 0, 2}}},
        {"an IF condition's IN list still open", "IF @x IN (SELECT a.| FROM t1 a", {{"", "", 0, 2}}},
        {"an ELSE branch", "IF @x = 1 SELECT 1 ELSE SELECT b.| FROM t2 b", {{"", "t2", 4, 2}}},
        {"an ELSE branch after a query with FROM and WHERE",
         "IF @x = 1 SELECT a FROM t1 WHERE a > 0 ELSE SELECT b.| FROM t2 b",
         {{"", "t2", 4, 2}}},
        {"an ELSE branch after a third word in a select list of the IF's block",
         "IF 1 = 1 BEGIN SELECT a b c END ELSE SELECT y.| FROM u y",
         {{"", "u", 4, 2}}},
        {"a procedure body", "CREATE PROCEDURE p AS BEGIN SELECT a.| FROM t1 a END", {{"", "t1", 4, 2}}},
        {"the second of two queries in a block without a semicolon between them",
         "CREATE PROCEDURE p AS BEGIN SELECT x FROM t0 SELECT a.| FROM t1 a END",
         {{"", "t1", 4, 2}}},
        {"the first of them", "BEGIN SELECT a.| FROM t1 a SELECT x FROM t0 END", {{"", "t1", 4, 2}}},
        {"a function's query",
         "CREATE FUNCTION f () RETURNS TABLE AS RETURN (SELECT x.| FROM u x)",
         {{"", "u", 4, 2}}},
        {"a trigger body",
         "CREATE TRIGGER trg ON t AFTER INSERT AS SELECT a.| FROM t1 a",
         {{"", "t1", 4, 2}}},
        {"a view's query", "CREATE VIEW v AS SELECT a.| FROM t1 a", {{"", "t1", 4, 2}}},
        {"an INSERT's source query", "INSERT INTO t SELECT a.| FROM t1 a", {{"", "t1", 4, 2}}},
        {"a SET item of UPDATE ... FROM",
         "UPDATE t SET x = u.y| FROM t JOIN u ON u.k = t.k",
         {{"", "u", 4, 2}}},
        {"DELETE ... FROM", "DELETE FROM t WHERE t.x| = 1", {{"", "t", 4, 2}}},
        // The target stands first among the FROM objects: the ON after it still holds the caret.
        {"the ON of UPDATE ... FROM", "UPDATE x SET a = 1 FROM t1 x JOIN t2 y ON y.|", {{"", "t2", 4, 2}}},
        {"the ON of DELETE ... FROM", "DELETE x FROM t1 x JOIN t2 y ON y.|", {{"", "t2", 4, 2}}},
        {"the first ON of two in UPDATE ... FROM",
         "UPDATE x SET a = 1 FROM t1 x JOIN t2 y ON y.| = x.k JOIN t3 z ON z.k = y.k",
         {{"", "t2", 4, 2}}},
        {"nothing typed after the JOIN of UPDATE ... FROM",
         "UPDATE x SET a = 1 FROM t1 x JOIN |",
         {{"", "", 0, 4}}},
        {"a query after BEGIN TRAN, without a semicolon",
         "BEGIN TRAN\nSELECT a.| FROM t1 a\nCOMMIT",
         {{"", "t1", 4, 2}}},
        {"a query after a DELETE of a bare target, without a semicolon",
         "BEGIN DELETE FROM t0\nSELECT a.| FROM t1 a END",
         {{"", "t1", 4, 2}}},
        {"a WHILE body", "WHILE @i < 10 BEGIN SELECT a.| FROM t1 a END", {{"", "t1", 4, 2}}},
        {"a query after a declaration in an IF branch, without semicolons",
         "IF @x = 1 DECLARE @y INT SELECT a.| FROM t1 a",
         {{"", "t1", 4, 2}}},
        {"a query after a declaration and a SET, without semicolons",
         "DECLARE @y INT SET @y = 1 SELECT a.| FROM t1 a",
         {{"", "t1", 4, 2}}},
    });
}

// The caret on the text's last character and the same caret with more text after it ask the same
// scope: the WHERE condition that ends there.
TEST_P(MSSQLEditor, TheCaretAtTheVeryEndAnswersAsWithTextAfterIt)
{
    korvane::test::expectCaretAtEndAsWithTextAfter(ConnTypeMSSQL, GetParam());
}

// Parse and completion over texts with errors, again and again on one engine: the sanitizer builds
// report what leaks or is used after its release.
TEST(MSSQLEditorCycles, ManyCyclesOverTextsWithErrors)
{
    const std::vector<std::string> texts = {
        "SELECT a.| FROM t a JOIN (SELECT b FROM u LEFT OUTER JOIN v ON) s ON",
        "SELECT * FROM t WHERE a IN (SELECT y FROM u FULL JOIN v ON v.|",
        "WITH c (x, y AS (SELECT | FROM w",
        "SELECT TOP (| a INTO x. FROM OPENXML(1, 'r') WITH (",
        "SELECT * FROM (VALUES (1, 2), (3|) v (a, ",
        "SELECT * FROM t CROSS APPLY (SELECT | FROM u) x OUTER APPLY",
        "SELECT * FROM (SELECT x.| FROM u x JOIN (SELECT CASE WHEN",
        "SELECT * FROM (SELECT a, b FROM t) s PIVOT (SUM(b) FOR c IN (x|",
        "SELECT * FROM t WHERE EXISTS (SELECT 1 FROM u PIVOT (SUM(b) FOR c.d IN (x)) p WHERE p.|) AND f(",
        "SELECT COUNT(DISTINCT a.|), CASE x WHEN 1 THEN (SELECT y FROM z ORDER BY",
    };
    EditorSession editor(ConnTypeMSSQL, 100000);
    korvane::test::expectSteadyCompletions(editor, texts);
}

// APPLY and PIVOT come with 9.0: a table-valued function's alias names objects of kind 128, right after
// its dot as after letters typed; a pivot's alias names the columns it exposes.
TEST(MSSQLEditorFromNine, TableValuedFunctionsAndPivots)
{
    const std::vector<CompletionRow> rows = {
        {"after a table-valued function's alias and a dot",
         "SELECT * FROM t1 a CROSS APPLY f(a.x) g WHERE g.|",
         {{"", "f", 128, 2}}},
        {"a table-valued function's alias as qualifier",
         "SELECT * FROM t1 a CROSS APPLY f(a.x) g WHERE g.y|",
         {{"", "f", 128, 2}}},
        {"an OUTPUT list", "DELETE FROM t1 OUTPUT t1.x| WHERE id = 1", {{"", "t1", 4, 2}}},
        {"a pivot's alias: the columns it exposes",
         "SELECT p.| FROM (SELECT a, b, c FROM t) s PIVOT (SUM(b) FOR c IN (x, y)) p",
         {{"", "x", 2, 2}, {"", "y", 2, 2}, {"", "a", 2, 2}}},
    };
    for (int version : {90000, 100000})
        for (const CompletionRow &row : rows) {
            EditorSession editor(ConnTypeMSSQL, version);
            EXPECT_EQ(editor.complete(row.text), row.expected) << version << " " << row.what;
        }
}

// MERGE comes with 10.0: its ON condition sees the target; its USING source is no FROM object, so a WHEN
// condition's qualifier naming it answers as a name nothing holds.
TEST(MSSQLEditorFromTen, MergeConditions)
{
    const std::vector<CompletionRow> rows = {
        {"MERGE's ON condition",
         "MERGE t1 a USING t2 b ON a.x| = b.id WHEN MATCHED THEN DELETE;",
         {{"", "t1", 4, 2}}},
        {"a WHEN condition naming the USING source",
         "MERGE t1 a USING t2 b ON a.id = b.id WHEN MATCHED AND b.y| > 0 THEN DELETE;",
         {{"", "b", 5, 2}}},
    };
    for (const CompletionRow &row : rows) {
        EditorSession editor(ConnTypeMSSQL, 100000);
        EXPECT_EQ(editor.complete(row.text), row.expected) << row.what;
    }
}

namespace {

// Each row's outline asked at its caret at every server version the editor passes.
void expectOutlines(const std::vector<OutlineRow> &rows)
{
    for (int version : {80000, 90000, 100000})
        korvane::test::expectOutlines(ConnTypeMSSQL, version, rows);
}

} // namespace

// Outlines of stored programs, asked at the end of the statement as the editor asks.
TEST(MSSQLEditorOutline, StoredPrograms)
{
    const std::vector<OutlineRow> rows = {
        {"a procedure with schema, typed parameters and its body block",
         "CREATE PROCEDURE dbo.p @a INT, @b VARCHAR(10) AS BEGIN SELECT 1 END|",
         "dbo.p mask 64 [17..66]\n  parameter -.@a \"INT\" mask 16 @23\n  parameter -.@b \"VARCHAR(10)\" mask 16 @31\n  body -.krv_block_0 mask 32 [49..66]\n"},
        {"a function with its return type", "CREATE FUNCTION f (@x INT) RETURNS INT AS BEGIN RETURN @x END|",
         "-.f mask 128 [16..60]\n  parameter -.@x \"INT\" mask 16 @19\n  body -.krv_block_0 mask 32 [42..60]\n    body -.krv_block_1 mask 32 [48..56]\n"},
        {"a trigger", "CREATE TRIGGER dbo.trg ON dbo.t AFTER INSERT AS SELECT 1|",
         "dbo.trg mask 1024 [15..55]\n"},
        {"a procedure being typed", "CREATE PROCEDURE p @a INT AS BEGIN SELECT|",
         "-.p mask 64 [17..40]\n  parameter -.@a \"INT\" mask 16 @19\n  body -.krv_block_0 mask 32 [29..open]\n"},
        {"a plain query has none", "SELECT a FROM t|", "null\n"},
    };
    expectOutlines(rows);
}

// A stored program's outline lists what its body declares, in text order: variables, a table variable and
// a cursor, whether the DECLARE stands in the body's BEGIN ... END block or directly in the body, with or
// without semicolons between the statements; a block nested deeper keeps its own.
TEST(MSSQLEditorOutline, VariablesDeclaredInABody)
{
    const std::vector<OutlineRow> rows = {
        {"variables, a table variable and a cursor of a procedure's body block",
         "CREATE PROCEDURE dbo.p @a INT AS BEGIN DECLARE @x INT, @y VARCHAR(10); DECLARE @t TABLE (c INT); "
         "DECLARE cur CURSOR FOR SELECT c FROM t; SELECT @x END|",
         "dbo.p mask 64 [17..149]\n  parameter -.@a \"INT\" mask 16 @23\n  variable -.@x \"-\" mask 16 @47\n"
         "  variable -.@y \"-\" mask 16 @55\n  variable -.@t \"-\" mask 16 @79\n"
         "  variable -.cur \"-\" mask 16 @105\n  body -.krv_block_0 mask 32 [33..149]\n"},
        {"a DECLARE directly in a body without BEGIN, after a SET",
         "CREATE PROCEDURE p AS SET NOCOUNT ON; DECLARE @x INT; SELECT @x|",
         "-.p mask 64 [17..62]\n  variable -.@x \"-\" mask 16 @46\n  body -.krv_block_0 mask 32 [22..35]\n"},
        {"a function's variable beside its parameter",
         "CREATE FUNCTION f (@a INT) RETURNS INT AS BEGIN DECLARE @r INT; SET @r = @a; RETURN @r END|",
         "-.f mask 128 [16..89]\n  parameter -.@a \"INT\" mask 16 @19\n  variable -.@r \"-\" mask 16 @56\n"
         "  body -.krv_block_0 mask 32 [42..89]\n    body -.krv_block_1 mask 32 [64..74]\n"
         "    body -.krv_block_2 mask 32 [77..85]\n"},
        {"a trigger's variable",
         "CREATE TRIGGER dbo.trg ON dbo.t AFTER INSERT AS BEGIN DECLARE @n INT; SELECT @n END|",
         "dbo.trg mask 1024 [15..82]\n  variable -.@n \"-\" mask 16 @62\n  body -.krv_block_0 mask 32 [48..82]\n"},
        {"a trigger's body block without semicolons: the declaration before END",
         "CREATE TRIGGER trg ON DATABASE FOR create_table AS BEGIN declare @n int END|",
         "-.trg mask 1024 [15..74]\n  variable -.@n \"-\" mask 16 @65\n  body -.krv_block_0 mask 32 [51..74]\n"},
        {"a procedure's body block without semicolons: declarations before the next statement and END",
         "CREATE PROCEDURE p AS BEGIN DECLARE @x INT SET @x = 1 DECLARE @y INT END|",
         "-.p mask 64 [17..71]\n  variable -.@x \"-\" mask 16 @36\n  variable -.@y \"-\" mask 16 @62\n"
         "  body -.krv_block_0 mask 32 [22..71]\n    body -.krv_block_1 mask 32 [43..52]\n"},
        {"a body without semicolons: the declaration and the statements after it",
         "CREATE PROCEDURE p (@d char(8)) AS DECLARE @r varchar(255) IF @d = '1' BEGIN SET @r = 'a'; RETURN 1 END "
         "BEGIN SET @r = 'b' END|",
         "-.p mask 64 [17..125]\n  parameter -.@d \"char(8)\" mask 16 @20\n  variable -.@r \"-\" mask 16 @43\n"
         "  body -.krv_block_0 mask 32 [59..102]\n    body -.krv_block_1 mask 32 [71..102]\n"
         "      body -.krv_block_2 mask 32 [77..88]\n      body -.krv_block_3 mask 32 [91..98]\n"
         "  body -.krv_block_4 mask 32 [104..125]\n    body -.krv_block_5 mask 32 [110..121]\n"},
        {"a block under an IF keeps its own variable",
         "CREATE PROCEDURE p @a INT AS BEGIN DECLARE @x INT; IF @a > 0 BEGIN DECLARE @y INT; SELECT @y END END|",
         "-.p mask 64 [17..99]\n  parameter -.@a \"INT\" mask 16 @19\n  variable -.@x \"-\" mask 16 @43\n"
         "  body -.krv_block_0 mask 32 [29..99]\n    body -.krv_block_1 mask 32 [51..95]\n"
         "      body -.krv_block_2 mask 32 [61..95]\n        variable -.@y \"-\" mask 16 @75\n"},
        {"a procedure being typed keeps its variable",
         "CREATE PROCEDURE p @a INT AS BEGIN DECLARE @x INT; SELECT|",
         "-.p mask 64 [17..56]\n  parameter -.@a \"INT\" mask 16 @19\n  variable -.@x \"-\" mask 16 @43\n"
         "  body -.krv_block_0 mask 32 [29..open]\n"},
        {"a script of two batches: the second procedure alone, measured from its own start",
         "CREATE PROCEDURE p AS BEGIN DECLARE @x INT; SELECT @x END\nGO\n"
         "CREATE PROCEDURE q @a INT AS BEGIN DECLARE @y INT; SELECT @y END|",
         "-.q mask 64 [18..64]\n  parameter -.@a \"INT\" mask 16 @20\n  variable -.@y \"-\" mask 16 @44\n"
         "  body -.krv_block_0 mask 32 [30..64]\n"},
    };
    expectOutlines(rows);
}

INSTANTIATE_TEST_SUITE_P(ServerVersions, MSSQLEditor, ::testing::Values(80000, 90000, 100000));

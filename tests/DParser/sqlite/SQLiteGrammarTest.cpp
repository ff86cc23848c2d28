/*
 * Runs SQL texts through the analyser and compares what it builds with expected results. A large
 * table pairs each text with a dump of its query models, its errors and its statement count.
 * Further tests pin how deep parentheses may nest, where the clauses of a query are cut, and which
 * steps the parser engine takes. Each handle created directly here is read first and freed last.
 * The dumps and the trace are compared as text, so a change in the grammar, in operator precedence
 * or in the dump format shows up as a failing row.
 */
#include "DParser/support/CaseTable.h"
#include "DParser/support/EngineTrace.h"

#include "DParser/src/common/dparser.h"
#include "DParser/src/sqlite/dparser_sqlite_int.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SQLiteGrammar, BuildsTheModelsOfEachText)
{
    // In the dumps a:a@7 is the bare name, its spelling in the text and its offset, counted from
    // the start of its own SELECT. That is why b and u in the derived table stand at 7 and 14
    // although the inner query begins at 15. A quoted name adds its opening quote after a slash,
    // and ^2 counts enclosing parentheses. An inner select is listed before the outer one because
    // it is completed first. USING (y) is turned into a comparison: y = t3.y when the left side is
    // itself a join, main.t1.k = t2.k when it is a single table.
    RunDParserCases(
        4,
        {
            {"clauses", "SELECT a, b FROM t WHERE a > 1 ORDER BY b DESC LIMIT 5 OFFSET 10",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  col 'b' = b:b@10\n"
             "  from\n"
             "    tab 't' t:t@17\n"
             "  where (a:a@25 > '1')\n"
             "  order 'ORDER BY b DESC'\n"
             "    item b:b@40 desc\n"
             "  limit 'LIMIT 5 OFFSET 10' limit=5 offset=10\n",
             0, nullptr, 1},
            {"limit with comma", "SELECT * FROM t LIMIT 10, 5",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  limit 'LIMIT 10, 5' limit=5 offset=10\n",
             0, nullptr, 1},
            {"join tree with using", "SELECT a FROM t1 LEFT OUTER JOIN t2 ON t1.x = t2.x JOIN t3 USING (y)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on (y = t3.y)\n"
             "      join 'LEFT OUTER JOIN' on (t1:t1@39.x:x@42 = t2:t2@46.x:x@49)\n"
             "        tab 't1' t1:t1@14\n"
             "        tab 't2' t2:t2@33\n"
             "      tab 't3' t3:t3@56\n",
             0, nullptr, 1},
            {"using names the tables, not their aliases", "SELECT a FROM main.t1 x JOIN t2 y USING (k)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on (main.t1.k = t2.k)\n"
             "      tab 'main.t1' main:main@14.t1:t1@19 as x:x@22\n"
             "      tab 't2' t2:t2@29 as y:y@32\n",
             0, nullptr, 1},
            {"indexed by drops alias", "SELECT a FROM t AS x INDEXED BY i",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't AS x INDEXED BY i' t:t@14\n",
             0, nullptr, 1},
            {"qualified table", "SELECT a FROM main.t x",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 'main.t' main:main@14.t:t@19 as x:x@21\n",
             0, nullptr, 1},
            {"derived table", "SELECT a FROM (SELECT b FROM u) AS s",
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n"
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab '(SELECT b FROM u)' as s:s@35\n",
             0, nullptr, 1},
            {"keywords as names", "SELECT key, desc FROM action",
             "select d=0\n"
             "  col 'key' = key:key@7\n"
             "  col 'desc' = desc:desc@12\n"
             "  from\n"
             "    tab 'action' action:action@22\n",
             0, nullptr, 1},
            {"union all", "SELECT a FROM t UNION ALL SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 1},
            {"union after table name", "SELECT a FROM t UNION SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 1},
            {"view counts as create", "CREATE VIEW v AS SELECT a FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"insert select counts nothing", "INSERT INTO t(a) SELECT b FROM u",
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 0},
            {"delete", "DELETE FROM t WHERE a = 1", "", 0, nullptr, 0},
            {"virtual table arguments", "CREATE VIRTUAL TABLE v USING fts3(content TEXT, tokenize porter)",
             "", 0, nullptr, 0},
            {"unfinished select list", "SELECT a, FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@15\n",
             0, nullptr, 1},
            {"unfinished from list", "SELECT * FROM",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    tab ''\n",
             0, nullptr, 1},
            {"unfinished from join", "SELECT a FROM t JOIN",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN'\n"
             "      tab 't' t:t@14\n"
             "      tab ''\n",
             0, nullptr, 1},
            {"unfinished create table", "CREATE TABLE t(a", "", 1, "near \"a\": syntax error", 1},
            {"stops at third statement", "SELECT 1; SELECT 2; SELECT 3; SELECT 4",
             "select d=0\n"
             "  col '1' = '1'\n"
             "select d=0\n"
             "  col '2' = '2'\n",
             0, nullptr, 2},
            {"third statement ends the text", "SELECT 1; SELECT 2; SELECT 3;",
             "select d=0\n"
             "  col '1' = '1'\n"
             "select d=0\n"
             "  col '2' = '2'\n"
             "select d=0\n"
             "  col '3' = '3'\n",
             0, nullptr, 3},
            {"illegal token", "SELECT 1 ^ 2", "", 1, "unrecognized token: \"^\"", 0},
            {"create table without name", "CREATE TABLE", "", 1, "near \"TABLE\": syntax error", 0},
            {"closing separator carries the blank", "CREATE TABLE ", "", 1, "near \" \": syntax error", 0},
            {"default reductions complete the query", "SELECT 1 2",
             "select d=0\n"
             "  col '1' = '1'\n",
             1, "near \"2\": syntax error", 1},
            {"precedence of arithmetic", "SELECT a + b * c FROM t",
             "select d=0\n"
             "  col 'a + b * c' = (a:a@7 + (b:b@11 * c:c@15))\n"
             "  from\n"
             "    tab 't' t:t@22\n",
             0, nullptr, 1},
            {"precedence of logic", "SELECT a OR b AND c FROM t",
             "select d=0\n"
             "  col 'a OR b AND c' = (a:a@7 OR (b:b@12 AND c:c@18))\n"
             "  from\n"
             "    tab 't' t:t@25\n",
             0, nullptr, 1},
            {"prefix operators are leaves", "SELECT -a, NOT b FROM t",
             "select d=0\n"
             "  col '-a' = '-a'\n"
             "  col 'NOT b' = 'NOT b'\n"
             "  from\n"
             "    tab 't' t:t@22\n",
             0, nullptr, 1},
            {"is null", "SELECT x FROM t WHERE a IS NULL",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 IS NULL '')\n",
             0, nullptr, 1},
            {"is not null", "SELECT x FROM t WHERE a IS NOT NULL",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 IS NOT NULL '')\n",
             0, nullptr, 1},
            {"is", "SELECT x FROM t WHERE a IS b",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 IS b:b@27)\n",
             0, nullptr, 1},
            {"isnull leaf", "SELECT x FROM t WHERE a ISNULL",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where 'a ISNULL'\n",
             0, nullptr, 1},
            {"not null leaf", "SELECT x FROM t WHERE a NOT NULL",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where 'a NOT NULL'\n",
             0, nullptr, 1},
            {"between", "SELECT x FROM t WHERE a BETWEEN 1 AND 5 AND b = 2",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where ((a:a@22 BETWEEN '1 AND 5'{'1', '5'}) AND (b:b@44 = '2'))\n",
             0, nullptr, 1},
            {"between high bound", "SELECT x FROM t WHERE a BETWEEN b AND c < d",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 BETWEEN 'b AND c < d'{b:b@32, (c:c@38 < d:d@42)})\n",
             0, nullptr, 1},
            {"not in list", "SELECT x FROM t WHERE a NOT IN (1, 2)",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 NOT IN '(1, 2)'{'1', '2'})\n",
             0, nullptr, 1},
            {"in table", "SELECT x FROM t WHERE a IN main.u",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 IN main:main@27.u:u@32)\n",
             0, nullptr, 1},
            {"like escape", "SELECT x FROM t WHERE a LIKE 'x%' ESCAPE '!'",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 LIKE ''x%'')\n",
             0, nullptr, 1},
            {"like binds looser than less", "SELECT x FROM t WHERE a LIKE b < c",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where ((a:a@22 LIKE b:b@29) < c:c@33)\n",
             0, nullptr, 1},
            {"like pattern takes concat", "SELECT x FROM t WHERE a LIKE b || c",
             "select d=0\n"
             "  col 'x' = x:x@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 LIKE (b:b@29 || c:c@34))\n",
             0, nullptr, 1},
            {"collate", "SELECT a COLLATE nocase FROM t",
             "select d=0\n"
             "  col 'a COLLATE nocase' = a:a@7 op=COLLATE nocase\n"
             "  from\n"
             "    tab 't' t:t@29\n",
             0, nullptr, 1},
            {"count star", "SELECT COUNT(*) FROM t",
             "select d=0\n"
             "  col 'COUNT(*)' = 'COUNT(*)'!COUNT(*)\n"
             "  from\n"
             "    tab 't' t:t@21\n",
             0, nullptr, 1},
            {"count distinct", "SELECT count(DISTINCT a) FROM t",
             "select d=0\n"
             "  col 'count(DISTINCT a)' = 'count(DISTINCT a)'\n"
             "  from\n"
             "    tab 't' t:t@30\n",
             0, nullptr, 1},
            {"sum with qualifier", "SELECT sum(t.a) AS s FROM t",
             "select d=0\n"
             "  col 'sum(t.a)' as s:s@19 = t:t@11.a:a@13!sum(t.a)\n"
             "  from\n"
             "    tab 't' t:t@26\n",
             0, nullptr, 1},
            {"two arguments", "SELECT sum(a, b) FROM t",
             "select d=0\n"
             "  col 'sum(a, b)' = 'sum(a, b)'\n"
             "  from\n"
             "    tab 't' t:t@22\n",
             0, nullptr, 1},
            {"cast", "SELECT CAST(a AS INTEGER) FROM t",
             "select d=0\n"
             "  col 'CAST(a AS INTEGER)' = 'CAST(a AS INTEGER)'(_ ? a:a@12)\n"
             "  from\n"
             "    tab 't' t:t@31\n",
             0, nullptr, 1},
            {"parenthesised column", "SELECT (a) FROM t",
             "select d=0\n"
             "  col '(a)' = a:a@8^1\n"
             "  from\n"
             "    tab 't' t:t@16\n",
             0, nullptr, 1},
            {"dotted name ends with dot", "SELECT t. FROM t",
             "select d=0\n"
             "  col 't' = t:t@7\n"
             "  from\n"
             "    tab 't' t:t@15\n",
             0, nullptr, 1},
            {"two dots", "SELECT s.t. FROM x",
             "select d=0\n"
             "  col 's.t' = s:s@7.t:t@9\n"
             "  from\n"
             "    tab 'x' x:x@17\n",
             0, nullptr, 1},
            {"three part name", "SELECT s.t.c FROM x",
             "select d=0\n"
             "  col 's.t.c' = s:s@7.t:t@9.c:c@11\n"
             "  from\n"
             "    tab 'x' x:x@18\n",
             0, nullptr, 1},
            {"subquery in where", "SELECT a FROM t WHERE b IN (SELECT c FROM u)",
             "select d=0\n"
             "  col 'c' = c:c@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n"
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (b:b@22 IN '(SELECT c FROM u)')\n",
             0, nullptr, 1},
            {"parenthesised table", "SELECT a FROM (t)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    paren^1\n"
             "      tab 't' t:t@15\n",
             0, nullptr, 1},
            {"twice parenthesised table", "SELECT a FROM ((t))",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    paren^2\n"
             "      tab 't' t:t@16\n",
             0, nullptr, 1},
            {"parenthesised join", "SELECT a FROM (a JOIN b)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN'^1\n"
             "      tab 'a' a:a@15\n"
             "      tab 'b' b:b@22\n",
             0, nullptr, 1},
            {"comma join", "SELECT a FROM a, b",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join ','\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@17\n",
             0, nullptr, 1},
            {"join with nested join", "SELECT a FROM a JOIN (b JOIN c) ON a.x = c.x",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on (a:a@35.x:x@37 = c:c@41.x:x@43)\n"
             "      tab 'a' a:a@14\n"
             "      join 'JOIN'^1\n"
             "        tab 'b' b:b@22\n"
             "        tab 'c' c:c@29\n",
             0, nullptr, 1},
            {"natural join", "SELECT a FROM a NATURAL LEFT OUTER JOIN b",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'NATURAL LEFT OUTER JOIN'\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@40\n",
             0, nullptr, 1},
            {"group by having", "SELECT a FROM t GROUP BY a, b HAVING count(*) > 1",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  group 'a, b'\n"
             "    item a:a@25\n"
             "    item b:b@28\n"
             "  having ('count(*)'!count(*) > '1')\n",
             0, nullptr, 1},
            {"distinct", "SELECT DISTINCT a FROM t",
             "select d=1\n"
             "  col 'a' = a:a@16\n"
             "  from\n"
             "    tab 't' t:t@23\n",
             0, nullptr, 1},
            {"quoted names", "SELECT \"A b\".[c d], `e` FROM [t x]",
             "select d=0\n"
             "  col '\"A b\".[c d]' = A b:\"A b\"@7/\".c d:[c d]@13/[\n"
             "  col '`e`' = e:`e`@20/`\n"
             "  from\n"
             "    tab '[t x]' t x:[t x]@29/[\n",
             0, nullptr, 1},
            {"case", "SELECT CASE a WHEN 1 THEN 'x' ELSE 'y' END FROM t",
             "select d=0\n"
             "  col 'CASE a WHEN 1 THEN 'x' ELSE 'y' END' = 'CASE a WHEN 1 THEN 'x' ELSE 'y' END'\n"
             "  from\n"
             "    tab 't' t:t@48\n",
             0, nullptr, 1},
            {"exists", "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u)",
             "select d=0\n"
             "  col '1' = '1'\n"
             "  from\n"
             "    tab 'u' u:u@14\n"
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where 'EXISTS (SELECT 1 FROM u)'\n",
             0, nullptr, 1},
            {"empty text", "", "", 0, nullptr, 0},
            {"only separators", ";;", "", 0, nullptr, 0},
            {"explain", "EXPLAIN QUERY PLAN SELECT a FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"transactions", "BEGIN IMMEDIATE TRANSACTION", "", 0, nullptr, 0},
            {"pragma", "PRAGMA main.cache_size = -2000", "", 0, nullptr, 0},
        });
}

// Builds a query whose single column sits inside the given number of parenthesis pairs: 0 gives
// SELECT a and 2 gives SELECT ((a)). The count must not be negative. The cast to size_t would turn
// -1 into the largest possible length, and the string constructor would throw instead of returning
// a text.
std::string nested(int pairs)
{
    // The fill constructor repeats one character, so opening and closing runs have the same length
    // by construction and the text is balanced at any depth. An error reported for it therefore
    // comes from the depth and not from the syntax.
    return "SELECT " + std::string(static_cast<size_t>(pairs), '(') + "a" +
           std::string(static_cast<size_t>(pairs), ')');
}

// Pins the deepest nesting the parser's stack takes. An opening parenthesis stays on the stack
// until its partner arrives, so each pair costs one entry at the deepest point. As the trace test
// further down shows, the symbols explain, SELECT, distinct and sclp already lie beneath the
// expression, which makes 4 + 93 = 97 entries before the name a is read. One more pair is too
// much. A grammar change that puts another symbol below the expression, or a different stack size,
// moves this limit and both numbers here must move with it.
TEST(SQLiteGrammar, StackHoldsNinetyThreeParenthesisPairs)
{
    // The string returned by nested(93) is a temporary that is destroyed at the end of this
    // statement, so its characters are available during the call and not afterwards. The checks on
    // this handle read two numbers and no text.
    DParser *p = dparser_create(4, nested(93).c_str(), 0);
    EXPECT_EQ(dparser_number_of_error(p), 0);
    // The type is 2 for a select; the schema tests see 1 for CREATE TABLE and CREATE TRIGGER.
    // Checking it shows that the statement was recognised as a whole, beyond the mere absence of
    // errors.
    EXPECT_EQ(dparser_last_stmt_type(p), 2);
    dparser_free(p);
    // Here the text gets a name and so outlives the handle, which is still queried for its error
    // message below. The variable p can be reused because the first handle has been freed by now.
    std::string deeper = nested(94);
    p = dparser_create(4, deeper.c_str(), 0);
    // Running out of stack is reported like any other error: the call still returns a handle, the
    // count goes to one, and the message names the overflow instead of a nearby token.
    EXPECT_EQ(dparser_number_of_error(p), 1);
    EXPECT_STREQ(dparser_last_error_msg(p), "parser stack overflow");
    dparser_free(p);
}

// Cuts one query into its clauses. A part runs from its own keyword up to the keyword of the next
// clause that is present, so it keeps the blank in between, and the last part runs to the end of
// the text. Joined in order, the parts give back the original query character by character. Code
// that shifts a clause start by even one position fails two neighbouring checks here, since one
// part grows by what the other loses.
TEST(SQLiteGrammar, ClauseStartsAndPartsFollowTheText)
{
    const char *text = "SELECT a FROM t WHERE x = 1 GROUP BY a HAVING a > 0 ORDER BY a LIMIT 3";
    DParser *p = dparser_create(4, text, 0);
    // The array is left uninitialised, so the call has to write all eight slots, including those
    // of clauses that do not occur. The check for null in slot 1 relies on that: a slot that was
    // skipped would hold an arbitrary pointer.
    char *parts[8];
    dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5], &parts[6],
                            &parts[7]);
    // The trailing blank belongs to the part. SELECT a with its blank is 9 characters long, and
    // FROM starts at offset 9; FROM t with its blank adds 7, and WHERE starts at 16.
    EXPECT_STREQ(parts[0], "SELECT a ");
    // A clause that does not occur is reported as null and not as an empty string. It takes
    // nothing from its neighbours: the part before it still ends exactly where FROM begins.
    EXPECT_EQ(parts[1], nullptr);
    EXPECT_STREQ(parts[2], "FROM t ");
    EXPECT_STREQ(parts[3], "WHERE x = 1 ");
    EXPECT_STREQ(parts[4], "GROUP BY a ");
    EXPECT_STREQ(parts[5], "HAVING a > 0 ");
    EXPECT_STREQ(parts[6], "ORDER BY a ");
    // No clause follows, so this part ends with the text and carries no blank. It starts at offset
    // 63 and its 7 characters complete the 70 of the query.
    EXPECT_STREQ(parts[7], "LIMIT 3");
    dparser_free(p);
}

// The engine's trace, in the wording of the parser template the grammar is built with: every step of
// a short query, and a syntax error that no recovery rule absorbs.
TEST(SQLiteEngine, TracesEachStepInItsTemplatesWording)
{
    // Rule and state numbers appear as # in the expected lines, so renumbering the grammar does
    // not matter but the order of steps does. A shift marked as pending reduce is completed when
    // the next token arrives: INTEGER becomes a term, then an expr, once SEMI is read. SEMI is
    // supplied by the analyser, as SELECT 1 contains no semicolon, and the remaining symbols are
    // popped at the end. For the lone parenthesis the empty explain is reduced first, then the
    // error pops it, leaving the stack empty.
    ExpectEngineTraces(
        DParserSQLiteParseTrace, 4,
        {
            {"SELECT 1",
             {"Input 'SELECT' in state #",
              "Reduce # [explain ::=] without external action.",
              "... then shift 'explain', go to state #",
              "Shift 'SELECT', go to state #",
              "Return. Stack=[explain SELECT]",
              "Input 'INTEGER' in state #",
              "Reduce # [distinct ::=].",
              "... then shift 'distinct', go to state #",
              "Reduce # [sclp ::=].",
              "... then shift 'sclp', go to state #",
              "Shift 'INTEGER', pending reduce #",
              "Return. Stack=[explain SELECT distinct sclp INTEGER]",
              "Input 'SEMI' with pending reduce #",
              "Reduce # [term ::= INTEGER|FLOAT|BLOB], pop back to state #.",
              "... then shift 'term', pending reduce #",
              "Reduce # [expr ::= term], pop back to state #.",
              "... then shift 'expr', go to state #",
              "Reduce # [as ::=].",
              "... then shift 'as', pending reduce #",
              "Reduce # [selcollist ::= sclp expr as], pop back to state #.",
              "... then shift 'selcollist', go to state #",
              "Reduce # [from ::=].",
              "... then shift 'from', go to state #",
              "Reduce # [where_opt ::=].",
              "... then shift 'where_opt', go to state #",
              "Reduce # [groupby_opt ::=].",
              "... then shift 'groupby_opt', go to state #",
              "Reduce # [having_opt ::=].",
              "... then shift 'having_opt', go to state #",
              "Reduce # [orderby_opt ::=].",
              "... then shift 'orderby_opt', go to state #",
              "Reduce # [limit_opt ::=].",
              "... then shift 'limit_opt', pending reduce #",
              "Reduce # [oneselect ::= SELECT distinct selcollist from where_opt groupby_opt having_opt "
              "orderby_opt limit_opt], pop back to state #.",
              "... then shift 'oneselect', pending reduce #",
              "Reduce # [select ::= oneselect], pop back to state #.",
              "... then shift 'select', go to state #",
              "Reduce # [cmd ::= select], pop back to state #.",
              "... then shift 'cmd', go to state #",
              "Shift 'SEMI', pending reduce #",
              "Return. Stack=[explain cmd SEMI]",
              "Popping SEMI",
              "Popping cmd",
              "Popping explain"}},
            {")",
             {"Input 'RP' in state #", "Reduce # [explain ::=] without external action.",
              "... then shift 'explain', go to state #", "Syntax Error!", "Popping explain", "Fail!",
              "Return. Stack=]"}},
        });
}

} // namespace

/*
 * Pins what dialect 5 makes of a text, from three sides: the dump of its select models for a table
 * of queries, the names read back under both settings of the double-quote option, and the engine's
 * trace of single steps. The dumps catch a change in what a query means. The trace catches a
 * change in how the grammar gets there: one more optional clause in a select adds steps to it even
 * when every dump stays the same. A change to the grammar therefore has to be checked against both
 * tables.
 */
#include "DParser/support/CaseTable.h"
#include "DParser/support/EngineTrace.h"

#include "DParser/src/common/dparser.h"
#include "DParser/src/mssql/dparser_mssql_int.h"

#include <gtest/gtest.h>

namespace {

// In a dump, name:token@offset gives a name, the token it came from and that token's place,
// counted from zero at the start of its own SELECT. In "SELECT a x, b AS y FROM t" the x stands at
// 9 and t at 24. For the derived table the inner a is @7 although it is character 22 of the whole
// text, and the inner model is listed before the outer one. After the dump come the error count,
// the message or nullptr, and a count that is 3 for three statements but stays 1 for a union.
TEST(MSSQLGrammar, BuildsTheModelsOfEachText)
{
    // Several rows fix edges that are easy to break. LIMIT works after WHERE, where "5, 10" and
    // "10 OFFSET 5" both give limit 10 and offset 5, but right after a table it becomes the alias
    // and the 5 is the error. ";SELECT" without a space is one token and fails, while "; SELECT"
    // starts a new statement. Unfinished text such as "SELECT a, FROM t" or "WHERE a =" counts no
    // error. Equal signs and "|" share one level and group from the left, so a = b | c is ((a = b)
    // | c).
    RunDParserCases(
        5,
        {
            {"aliases", "SELECT a x, b AS y FROM t",
             "select d=0\n"
             "  col 'a' as x:x@9 = a:a@7\n"
             "  col 'b' as y:y@17 = b:b@12\n"
             "  from\n"
             "    tab 't' t:t@24\n",
             0, nullptr, 1},
            {"left outer join", "SELECT a FROM t1 LEFT OUTER JOIN t2 ON t1.id = t2.id",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'LEFT OUTER JOIN' on (t1:t1@39.id:id@42 = t2:t2@47.id:id@50)\n"
             "      tab 't1' t1:t1@14\n"
             "      tab 't2' t2:t2@33\n",
             0, nullptr, 1},
            {"cross apply", "SELECT a FROM t1 CROSS APPLY f(t1.x)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'CROSS APPLY'\n"
             "      tab 't1' t1:t1@14\n"
             "      tab 'f(t1.x)'\n",
             0, nullptr, 1},
            {"join hint", "SELECT a FROM t1 LEFT HASH JOIN t2 ON t1.k = t2.k",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'LEFT HASH JOIN' on (t1:t1@38.k:k@41 = t2:t2@45.k:k@48)\n"
             "      tab 't1' t1:t1@14\n"
             "      tab 't2' t2:t2@32\n",
             0, nullptr, 1},
            {"table hint", "SELECT a FROM t WITH (NOLOCK)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't WITH (NOLOCK)'\n",
             0, nullptr, 1},
            {"alias and name expression", "SELECT a FROM db.dbo.t x",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 'db.dbo.t' db:db@14.dbo:dbo@17.t:t@21 as x:x@23\n",
             0, nullptr, 1},
            {"four part table", "SELECT a FROM srv.db..t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 'srv.db..t' srv:srv@14.db:db@18.t:t@22\n",
             0, nullptr, 1},
            {"derived table with column aliases", "SELECT a FROM (SELECT a FROM u) AS s (c)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n"
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab '(SELECT a FROM u)' as s (c):s (c)@35\n",
             0, nullptr, 1},
            {"using", "SELECT a FROM t1 JOIN t2 USING (a, b)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on ((a = a) AND (b = b))\n"
             "      tab 't1' t1:t1@14\n"
             "      tab 't2' t2:t2@22\n",
             0, nullptr, 1},
            {"union", "SELECT a FROM t UNION SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 1},
            {"parenthesised union", "(SELECT a FROM t) UNION ALL SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 1},
            {"order by", "SELECT a FROM t ORDER BY a DESC, b",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  order 'ORDER BY a DESC, b'\n"
             "    item a:a@25 desc\n"
             "    item b:b@33\n",
             0, nullptr, 1},
            {"order by collate", "SELECT a FROM t ORDER BY a COLLATE Latin1_General_CI_AS DESC",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  order 'ORDER BY a COLLATE Latin1_General_CI_AS DESC'\n"
             "    item a:a@25 op=COLLATE Latin1_General_CI_AS desc\n",
             0, nullptr, 1},
            {"group by rollup", "SELECT a FROM t GROUP BY a, b WITH ROLLUP",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  group 'a, b WITH ROLLUP'\n"
             "    item 'a, b WITH ROLLUP'\n",
             0, nullptr, 1},
            {"group by all", "SELECT a FROM t GROUP BY ALL a",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  group 'ALL a'\n"
             "    item 'ALL a'\n",
             0, nullptr, 1},
            {"grouping sets", "SELECT a FROM t GROUP BY GROUPING SETS (a, b)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  group 'GROUPING SETS (a, b)'\n"
             "    item 'GROUPING SETS (a, b)'\n",
             0, nullptr, 1},
            {"group by", "SELECT a FROM t GROUP BY a, b",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  group 'a, b'\n"
             "    item a:a@25\n"
             "    item b:b@28\n",
             0, nullptr, 1},
            {"limit comma", "SELECT a FROM t WHERE b = 1 LIMIT 5, 10",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (b:b@22 = '1')\n"
             "  limit 'LIMIT 5, 10' limit=10 offset=5\n",
             0, nullptr, 1},
            {"limit offset", "SELECT a FROM t WHERE b = 1 LIMIT 10 OFFSET 5",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (b:b@22 = '1')\n"
             "  limit 'LIMIT 10 OFFSET 5' limit=10 offset=5\n",
             0, nullptr, 1},
            {"limit as alias", "SELECT a FROM t LIMIT 5",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as LIMIT:LIMIT@16\n",
             1, "near \"5\": syntax error", 1},
            {"limit in order by", "SELECT a FROM t ORDER BY a LIMIT 5",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  order 'ORDER BY a LIMIT'\n"
             "    item 'a LIMIT'\n",
             1, "near \"5\": syntax error", 1},
            {"operators", "SELECT x IS NULL, x IS NOT y, a * b, a *= b, a =* b, a / b, a % b FROM t",
             "select d=0\n"
             "  col 'x IS NULL' = (x:x@7 IS NULL '')\n"
             "  col 'x IS NOT y' = (x:x@18 IS NOT y:y@27)\n"
             "  col 'a * b' = (a:a@30 * b:b@34)\n"
             "  col 'a *= b' = (a:a@37 *= b:b@42)\n"
             "  col 'a =* b' = (a:a@45 =* b:b@50)\n"
             "  col 'a / b' = (a:a@53 / b:b@57)\n"
             "  col 'a % b' = (a:a@60 % b:b@64)\n"
             "  from\n"
             "    tab 't' t:t@71\n",
             0, nullptr, 1},
            {"calls",
             "SELECT CAST(x AS int), COUNT(*), SUM(x), COUNT(DISTINCT x), CONVERT(int, a), dbo.f(1) FROM t",
             "select d=0\n"
             "  col 'CAST(x AS int)' = 'CAST(x AS int)'(_ ? x:x@12)\n"
             "  col 'COUNT(*)' = 'COUNT(*)'!COUNT(*)\n"
             "  col 'SUM(x)' = x:x@37!SUM(x)\n"
             "  col 'COUNT(DISTINCT x)' = 'COUNT(DISTINCT x)'\n"
             "  col 'CONVERT(int, a)' = 'CONVERT(int, a)'\n"
             "  col 'dbo.f(1)' = 'dbo.f(1)'\n"
             "  from\n"
             "    tab 't' t:t@91\n",
             0, nullptr, 1},
            {"precedence", "SELECT a | b = c, a = b | c, NOT a = b, a LIKE b + c, a LIKE b = c FROM t",
             "select d=0\n"
             "  col 'a | b = c' = ((a:a@7 | b:b@11) = c:c@15)\n"
             "  col 'a = b | c' = ((a:a@18 = b:b@22) | c:c@26)\n"
             "  col 'NOT a = b' = 'NOT a = b'\n"
             "  col 'a LIKE b + c' = (a:a@40 LIKE (b:b@47 + c:c@51))\n"
             "  col 'a LIKE b = c' = ((a:a@54 LIKE b:b@61) = c:c@65)\n"
             "  from\n"
             "    tab 't' t:t@72\n",
             0, nullptr, 1},
            {"top star", "SELECT TOP 10 * FROM t",
             "select d=0\n"
             "  col 't' = t:t@21\n",
             0, nullptr, 1},
            {"top percent", "SELECT TOP (10) PERCENT WITH TIES * FROM t",
             "select d=0\n"
             "  col *:*@34\n"
             "  from\n"
             "    tab 't' t:t@41\n",
             0, nullptr, 1},
            {"into", "SELECT a INTO #tmp FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@24\n",
             0, nullptr, 1},
            {"for xml and option",
             "SELECT a FROM t FOR XML PATH('r'), ROOT('x') OPTION (MAXDOP 1, RECOMPILE)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"compute", "SELECT a FROM t COMPUTE SUM(a) BY a",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"unfinished select list", "SELECT a, FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@15\n",
             0, nullptr, 1},
            {"unfinished where", "SELECT a FROM t WHERE a =",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 = '')\n",
             0, nullptr, 1},
            {"dot at end", "SELECT t.",
             "select d=0\n"
             "  col 't' = t:t@7\n",
             0, nullptr, 1},
            {"two dots at end", "SELECT s.t. FROM x",
             "select d=0\n"
             "  col 's.t' = s:s@7.t:t@9\n"
             "  from\n"
             "    tab 'x' x:x@17\n",
             0, nullptr, 1},
            {"identity column", "SELECT t.IDENTITYCOL, ROWGUIDCOL g FROM t",
             "select d=0\n"
             "  col t:t@7.IDENTITYCOL:IDENTITYCOL@9\n"
             "  col ROWGUIDCOL:ROWGUIDCOL@22\n"
             "  from\n"
             "    tab 't' t:t@40\n",
             0, nullptr, 1},
            {"variables and invoke", "SELECT @x, @@ROWCOUNT, a::b, geography::Point FROM t",
             "select d=0\n"
             "  col '@x' = '@x'\n"
             "  col '@@ROWCOUNT' = '@@ROWCOUNT'\n"
             "  col 'a::b' = 'a::b'\n"
             "  col 'geography::Point' = 'geography::Point'\n"
             "  from\n"
             "    tab 't' t:t@51\n",
             0, nullptr, 1},
            {"all and some", "SELECT a FROM t WHERE a = ALL (SELECT b FROM u)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 = 'ALL (SELECT b FROM u)')\n",
             0, nullptr, 1},
            {"xor is an error", "SELECT a ^ b FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n",
             1, "near \"^\": syntax error", 1},
            {"insert", "INSERT INTO t VALUES (1)", "", 1, "near \"INSERT\": syntax error", 0},
            {"proc num", "SELECT 1;SELECT 2",
             "select d=0\n"
             "  col '1' = '1'\n",
             1, "near \";SELECT\": syntax error", 1},
            {"three statements", "SELECT 1; SELECT 2; SELECT 3;",
             "select d=0\n"
             "  col '1' = '1'\n"
             "select d=0\n"
             "  col '2' = '2'\n"
             "select d=0\n"
             "  col '3' = '3'\n",
             0, nullptr, 3},
            {"postfix NOT NULL binds at the level of NOT", "SELECT a = b NOT NULL, a AND b NOT NULL FROM t",
             "select d=0\n"
             "  col 'a = b NOT NULL' = 'a = b NOT NULL'\n"
             "  col 'a AND b NOT NULL' = (a:a@23 AND 'b NOT NULL')\n"
             "  from\n"
             "    tab 't' t:t@45\n",
             0, nullptr, 1},
            {"bare four part name", "srv.db.dbo.t", "", 0, nullptr, 0},
        });
}

// Parses the same text twice and changes only the last argument of dparser_create, so any
// difference in the answers comes from that option. With 1 a double-quoted text is a name, with 0
// it is a string. Each parser is freed before the next is made, and the model pointer is fetched
// anew for each.
TEST(MSSQLGrammar, DoubleQuotesFollowTheOption)
{
    // The column name holds a space, so it can only come through whole if the quotes are read as
    // name quotes; a bare a b would be column a with the alias b.
    DParser *names = dparser_create(5, "SELECT \"a b\" FROM \"t\"", 1);
    EXPECT_EQ(dparser_number_of_error(names), 0);
    // The model is reached through the parser and has no free call of its own, so everything that
    // is wanted from it has to be read before dparser_free.
    DParserSelectModel *m = dparser_select(names);
    // The names come back without their quotes and with the inner space kept.
    EXPECT_STREQ(dparser_select_column_name(dparser_select_column_at(m, 0)), "a b");
    EXPECT_STREQ(dparser_select_tab_name(dparser_select_tab_first(m)), "t");
    dparser_free(names);

    // Read as strings, "t" after FROM is no table name.
    DParser *strings = dparser_create(5, "SELECT \"a b\" FROM \"t\"", 0);
    // The variable still points at the model of the first parser, which is gone by now, so it must
    // be set again before it is used.
    m = dparser_select(strings);
    // A string in the select list is a column without a name, and the answer for that is null
    // rather than an empty string. Callers that print or compare the name have to test for it
    // first.
    EXPECT_EQ(dparser_select_column_name(dparser_select_column_at(m, 0)), nullptr);
    EXPECT_EQ(dparser_select_tab_name(dparser_select_tab_first(m)), nullptr);
    dparser_free(strings);
}

// The engine's trace, in the wording of the parser template the grammar is built with: every step of
// a short query, and a syntax error that no recovery rule absorbs.
TEST(MSSQLEngine, TracesEachStepInItsTemplatesWording)
{
    // State and rule numbers stand as # in these lines, so renumbering them does no harm, while a
    // changed rule text or order of steps fails. "SELECT 1" has no semicolon, yet the trace shows
    // SEMI arriving after the 1, which closes the statement at the end of the text. The clauses
    // left out are each reduced from nothing, which gives the long middle part. The lone ")" fails
    // on an empty stack, printed as "Stack=]" because the opening bracket comes with the first
    // entry.
    ExpectEngineTraces(
        DParserMSSQLParseTrace, 5,
        {
            {"SELECT 1",
             {"Input 'SELECT' in state #",
              "Shift 'SELECT', go to state #",
              "Return. Stack=[SELECT]",
              "Input 'INTEGER_VALUE' in state #",
              "Reduce # [distinct ::=].",
              "... then shift 'distinct', go to state #",
              "Reduce # [top_opt ::=].",
              "... then shift 'top_opt', go to state #",
              "Reduce # [sclp ::=].",
              "... then shift 'sclp', go to state #",
              "Shift 'INTEGER_VALUE', pending reduce #",
              "Return. Stack=[SELECT distinct top_opt sclp INTEGER_VALUE]",
              "Input 'SEMI' with pending reduce #",
              "Reduce # [term ::= INTEGER_VALUE|FLOAT_VALUE|BLOB_VALUE|BIT_VALUE], pop back to state #.",
              "... then shift 'term', pending reduce #",
              "Reduce # [expr ::= term], pop back to state #.",
              "... then shift 'expr', go to state #",
              "Reduce # [as ::=].",
              "... then shift 'as', pending reduce #",
              "Reduce # [selcollist ::= sclp expr as], pop back to state #.",
              "... then shift 'selcollist', go to state #",
              "Reduce # [into_opt ::=].",
              "... then shift 'into_opt', go to state #",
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
              "... then shift 'limit_opt', go to state #",
              "Reduce # [compute_opt ::=].",
              "... then shift 'compute_opt', go to state #",
              "Reduce # [for_opt ::=].",
              "... then shift 'for_opt', go to state #",
              "Reduce # [option_opt ::=].",
              "... then shift 'option_opt', pending reduce #",
              "Reduce # [oneselect ::= SELECT distinct top_opt selcollist into_opt from where_opt groupby_opt "
              "having_opt orderby_opt limit_opt compute_opt for_opt option_opt], pop back to state #.",
              "... then shift 'oneselect', pending reduce #",
              "Reduce # [select ::= oneselect], pop back to state #.",
              "... then shift 'select', go to state #",
              "Reduce # [cmd ::= select], pop back to state #.",
              "... then shift 'cmd', go to state #",
              "Shift 'SEMI', pending reduce #",
              "Return. Stack=[cmd SEMI]",
              "Popping SEMI",
              "Popping cmd"}},
            {")", {"Input 'RP' in state #", "Syntax Error!", "Fail!", "Return. Stack=]"}},
        });
}

} // namespace

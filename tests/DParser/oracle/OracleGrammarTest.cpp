// Oracle SELECTs through dparser_create(3, ...), compared by the canonical model dump.
#include "DParser/support/CaseTable.h"
#include "DParser/support/ModelDump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int OracleTexts = 3; // the dialect number

TEST(OracleGrammar, QueriesAndTheirModels)
{
    RunDParserCases(
        OracleTexts,
        {
            {"aliases, schema-qualified tables, comma join",
             "SELECT e.ename \"Name\", d.dname AS dept FROM scott.emp e, scott.dept d WHERE e.deptno = d.deptno",
             "select d=0\n"
             "  col 'e.ename' as Name:\"Name\"@15/\" = E:e@7.ENAME:ename@9\n"
             "  col 'd.dname' as DEPT:dept@34 = D:d@23.DNAME:dname@25\n"
             "  from\n"
             "    join ','\n"
             "      tab 'scott.emp' SCOTT:scott@44.EMP:emp@50 as E:e@54\n"
             "      tab 'scott.dept' SCOTT:scott@57.DEPT:dept@63 as D:d@68\n"
             "  where (E:e@76.DEPTNO:deptno@78 = D:d@87.DEPTNO:deptno@89)\n"},
            {"quoted names keep their case and quote",
             "SELECT \"Ab\".x, COUNT(*), MAX(o.total) AS m FROM \"Ab\" JOIN o USING (x, y)",
             "select d=0\n"
             "  col '\"Ab\".x' = Ab:\"Ab\"@7/\".X:x@12\n"
             "  col 'COUNT(*)' = 'COUNT(*)'!COUNT(*)\n"
             "  col 'MAX(o.total)' as M:m@41 = O:o@29.TOTAL:total@31!MAX(o.total)\n"
             "  from\n"
             "    join 'JOIN' on ((Ab.X = O.X) AND (Ab.Y = O.Y))\n"
             "      tab '\"Ab\"' Ab:\"Ab\"@48/\"\n"
             "      tab 'o' O:o@58\n"},
            {"left outer join with ON", "SELECT * FROM a LEFT OUTER JOIN b ON a.x = b.x",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join 'LEFT OUTER JOIN' on (A:a@37.X:x@39 = B:b@43.X:x@45)\n"
             "      tab 'a' A:a@14\n"
             "      tab 'b' B:b@32\n"},
            {"natural left outer join", "SELECT * FROM a NATURAL LEFT OUTER JOIN b",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join 'NATURAL LEFT OUTER JOIN'\n"
             "      tab 'a' A:a@14\n"
             "      tab 'b' B:b@40\n"},
            {"cross join", "SELECT * FROM a CROSS JOIN b",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join 'CROSS JOIN'\n"
             "      tab 'a' A:a@14\n"
             "      tab 'b' B:b@27\n"},
            {"FULL is the alias of the left table", "SELECT * FROM a FULL OUTER JOIN b ON a.x = b.x",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join 'OUTER JOIN' on (A:a@37.X:x@39 = B:b@43.X:x@45)\n"
             "      tab 'a' A:a@14 as FULL:FULL@16\n"
             "      tab 'b' B:b@32\n"},
            {"parenthesised join is raised, not wrapped",
             "SELECT * FROM a JOIN (b JOIN c ON b.y = c.y) ON a.x = b.x",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join 'JOIN' on (A:a@48.X:x@50 = B:b@54.X:x@56)\n"
             "      tab 'a' A:a@14\n"
             "      join 'JOIN' on (B:b@34.Y:y@36 = C:c@40.Y:y@42)^1\n"
             "        tab 'b' B:b@22\n"
             "        tab 'c' C:c@29\n"},
            {"derived table: the subquery's model comes first", "SELECT * FROM (SELECT a FROM t) v",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    tab '(SELECT a FROM t)' as V:v@32\n"},
            {"subqueries in WHERE are leaves",
             "SELECT a FROM t WHERE a IN (SELECT b FROM u) AND EXISTS (SELECT 1 FROM w)",
             "select d=0\n"
             "  col 'b' = B:b@7\n"
             "  from\n"
             "    tab 'u' U:u@14\n"
             "select d=0\n"
             "  col '1' = '1'\n"
             "  from\n"
             "    tab 'w' W:w@14\n"
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where ((A:a@22 IN '(SELECT b FROM u)') AND 'EXISTS (SELECT 1 FROM w)')\n"},
            {"aggregates, GROUP BY, HAVING, ORDER BY",
             "SELECT d, COUNT(*), SUM(t.a), COUNT(DISTINCT b) FROM t GROUP BY d HAVING COUNT(*) > 1 ORDER BY d",
             "select d=0\n"
             "  col 'd' = D:d@7\n"
             "  col 'COUNT(*)' = 'COUNT(*)'!COUNT(*)\n"
             "  col 'SUM(t.a)' = T:t@24.A:a@26!SUM(t.a)\n"
             "  col 'COUNT(DISTINCT b)' = 'COUNT(DISTINCT b)'\n"
             "  from\n"
             "    tab 't' T:t@53\n"
             "  group 'd'\n"
             "    item D:d@64\n"
             "  having ('COUNT(*)'!COUNT(*) > '1')\n"
             "  order 'ORDER BY d'\n"
             "    item D:d@95\n"},
            {"ORDER BY with directions and NULLS FIRST/LAST; the words still serve as names",
             "SELECT a nulls, first FROM t ORDER BY a DESC NULLS FIRST, nulls NULLS LAST, last",
             "select d=0\n"
             "  col 'a' as NULLS:nulls@9 = A:a@7\n"
             "  col 'first' = FIRST:first@16\n"
             "  from\n"
             "    tab 't' T:t@27\n"
             "  order 'ORDER BY a DESC NULLS FIRST, nulls NULLS LAST, last'\n"
             "    item A:a@38 desc nulls=1\n"
             "    item NULLS:nulls@58 nulls=2\n"
             "    item LAST:last@76\n"},
            {"bind variables", "SELECT a FROM t WHERE b = :b AND c = :1 AND d = ?",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where (((B:b@22 = ':b') AND (C:c@33 = ':1')) AND (D:d@44 = '?'))\n"},
            {"alternative-quote and national strings; FROM DUAL has no table name",
             "SELECT q'[a]b]', N'x', :v FROM dual",
             "select d=0\n"
             "  col 'q'[a]b]'' = 'q'[a]b]''\n"
             "  col 'N'x'' = 'N'x''\n"
             "  col ':v' = ':v'\n"
             "  from\n"
             "    tab 'dual'\n"},
            {"null tests, NOT IN and NOT BETWEEN",
             "SELECT a FROM t WHERE x IS NOT NULL AND y NOT IN (1,2) OR z NOT BETWEEN 1 AND 2",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where (((X:x@22 IS NOT NULL '') AND (Y:y@40 NOT IN '(1,2)'{'1', '2'})) OR "
             "(Z:z@58 NOT BETWEEN '1 AND 2'{'1', '2'}))\n"},
            {"nested parentheses count on the leaf; a parenthesised table is wrapped",
             "SELECT (((a))) FROM (t)",
             "select d=0\n"
             "  col '(((a)))' = A:a@10^3\n"
             "  from\n"
             "    paren^1\n"
             "      tab 't' T:t@21\n"},
            {"LIMIT offset, count", "SELECT a FROM t LIMIT 5, 10",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  limit 'LIMIT 5, 10' limit=10 offset=5\n"},
            {"LIMIT count OFFSET offset", "SELECT a FROM t LIMIT 10 OFFSET 5",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  limit 'LIMIT 10 OFFSET 5' limit=10 offset=5\n"},
            {"FOR UPDATE after an alias", "SELECT a FROM t x FOR UPDATE",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14 as X:x@16\n"},
            {"FOR UPDATE NOWAIT after WHERE", "SELECT a FROM t WHERE c = 1 FOR UPDATE NOWAIT",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where (C:c@22 = '1')\n"},
            {"date and interval literals are leaves",
             "SELECT a FROM t WHERE d = DATE '2020-01-01' AND i = INTERVAL '1' DAY(2) TO SECOND",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where ((D:d@22 = 'DATE '2020-01-01'') AND (I:i@48 = 'INTERVAL '1' DAY(2) TO SECOND'))\n"},
            {"interval precisions",
             "SELECT INTERVAL '1' SECOND(2,3) x, INTERVAL '2' DAY(2) TO SECOND(3) y FROM dual",
             "select d=0\n"
             "  col 'INTERVAL '1' SECOND(2,3)' as X:x@32 = 'INTERVAL '1' SECOND(2,3)'\n"
             "  col 'INTERVAL '2' DAY(2) TO SECOND(3)' as Y:y@68 = 'INTERVAL '2' DAY(2) TO SECOND(3)'\n"
             "  from\n"
             "    tab 'dual'\n"},
            {"an interval without precision drops the select item", "SELECT INTERVAL '1' DAY FROM DUAL",
             "select d=0\n"
             "  from\n"
             "    tab 'DUAL'\n"},
            {"CAST keeps its operand on the right", "SELECT CAST(a AS NUMBER(10,2)) FROM t",
             "select d=0\n"
             "  col 'CAST(a AS NUMBER(10,2))' = 'CAST(a AS NUMBER(10,2))'(_ ? A:a@12)\n"
             "  from\n"
             "    tab 't' T:t@36\n"},
            {"CASE is a leaf", "SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM t",
             "select d=0\n"
             "  col 'CASE WHEN a = 1 THEN 'x' ELSE 'y' END' = 'CASE WHEN a = 1 THEN 'x' ELSE 'y' END'\n"
             "  from\n"
             "    tab 't' T:t@50\n"},
            {"outer-join marker on an unqualified column", "SELECT a FROM t WHERE a = b(+)",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where (A:a@22 = 'b(+)')\n"},
            {"outer-join marker on a qualified column recovers as a call",
             "SELECT a FROM t, u WHERE t.a = u.b(+)",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    join ','\n"
             "      tab 't' T:t@14\n"
             "      tab 'u' U:u@17\n"
             "  where (T:t@25.A:a@27 = 'u.b(+)')\n"},
            {"multiplication binds tighter", "SELECT a + b * c FROM t",
             "select d=0\n"
             "  col 'a + b * c' = (A:a@7 + (B:b@11 * C:c@15))\n"
             "  from\n"
             "    tab 't' T:t@22\n"},
            {"NOT is a leaf below AND", "SELECT a FROM t WHERE NOT a = 1 AND b = 2",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where ('NOT a = 1' AND (B:b@36 = '2'))\n"},
            {"three-part column names", "SELECT s.t.c FROM s.t",
             "select d=0\n"
             "  col 's.t.c' = S:s@7.T:t@9.C:c@11\n"
             "  from\n"
             "    tab 's.t' S:s@18.T:t@20\n"},
            {"database links and partitions leave no table name; PARTITION BY drops the alias",
             "SELECT * FROM t@link, t PARTITION (p), t x PARTITION BY (c)",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join ','\n"
             "      join ','\n"
             "        tab 't@link'\n"
             "        tab 't PARTITION (p)'\n"
             "      tab 't x PARTITION BY (c)' T:t@39\n"},
            {"DISTINCT", "SELECT DISTINCT a FROM t",
             "select d=1\n  col 'a' = A:a@16\n  from\n    tab 't' T:t@23\n"},
            {"DISTINCTROW", "SELECT DISTINCTROW a FROM t",
             "select d=2\n  col 'a' = A:a@19\n  from\n    tab 't' T:t@26\n"},
            {"ALL", "SELECT ALL a FROM t", "select d=0\n  col 'a' = A:a@11\n  from\n    tab 't' T:t@18\n"},
            {"LIKE with ESCAPE and NOT LIKE",
             "SELECT a FROM t WHERE x LIKE 'a%' ESCAPE '!' AND y NOT LIKE 'b'",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where ((X:x@22 LIKE ''a%'') AND (Y:y@49 NOT LIKE ''b''))\n"},
            {"qualified star", "SELECT a, t.* FROM t",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  col T:t@10.*:*@12\n"
             "  from\n"
             "    tab 't' T:t@19\n"},
            {"non-reserved keywords fall back to names", "SELECT type, key, year y, a year FROM key, if",
             "select d=0\n"
             "  col 'type' = TYPE:type@7\n"
             "  col 'key' = KEY:key@13\n"
             "  col 'year' as Y:y@23 = YEAR:year@18\n"
             "  col 'a' as YEAR:year@28 = A:a@26\n"
             "  from\n"
             "    join ','\n"
             "      tab 'key' KEY:key@38\n"
             "      tab 'if' IF:if@43\n"},
            {"back-quoted and bracketed names", "SELECT a FROM t WHERE `x` = [y]",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where (x:`x`@22/` = y:[y]@28/[)\n"},
            {"compound query after WHERE", "SELECT a FROM t WHERE c = 1 UNION SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where (C:c@22 = '1')\n"
             "select d=0\n"
             "  col 'b' = B:b@7\n"
             "  from\n"
             "    tab 'u' U:u@14\n",
             0, nullptr, 1},
        });
}

TEST(OracleGrammar, ErrorsAndRecovery)
{
    RunDParserCases(
        OracleTexts,
        {
            {"default reductions complete the query before the error", "SELECT 1 2",
             "select d=0\n"
             "  col '1' = '1'\n",
             1, "near \"2\": syntax error", 1},
            {"UNION right after a table is its alias", "SELECT a FROM t UNION SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14 as UNION:UNION@16\n",
             1, "near \"SELECT\": syntax error"},
            {"MINUS is a name, no set operator", "SELECT a FROM t x MINUS SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14 as X:x@16\n",
             1, "near \"MINUS\": syntax error"},
            {"FOR right after a table is its alias", "SELECT a FROM t FOR UPDATE",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14 as FOR:FOR@16\n",
             1, "near \"UPDATE\": syntax error"},
            {"ORDER BY then FOR UPDATE", "SELECT a FROM t ORDER BY a FOR UPDATE",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  order 'ORDER BY a'\n"
             "    item A:a@25\n",
             1, "near \"FOR\": syntax error"},
            {"ORDER BY then LIMIT", "SELECT a FROM t ORDER BY a LIMIT 1",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  order 'ORDER BY a'\n"
             "    item A:a@25\n",
             1, "near \"LIMIT\": syntax error"},
            {"INTERSECT right after a table is its alias",
             "SELECT a FROM t x UNION ALL SELECT b FROM u INTERSECT SELECT c FROM DUAL",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14 as X:x@16\n"
             "select d=0\n"
             "  col 'b' = B:b@7\n"
             "  from\n"
             "    tab 'u' U:u@14 as INTERSECT:INTERSECT@16\n",
             1, "near \"SELECT\": syntax error"},
            {"only SECOND takes two precisions", "SELECT INTERVAL '1' DAY(2,3) FROM dual", "", 1,
             "near \",\": syntax error"},
            {"only SECOND takes a precision after TO", "SELECT INTERVAL '1' DAY(2) TO DAY(3) FROM dual", "",
             1, "near \"(\": syntax error"},
            {"unfinished join", "SELECT * FROM t JOIN",
             "select d=0\n"
             "  col *:*@7\n"
             "  from\n"
             "    join 'JOIN'\n"
             "      tab 't' T:t@14\n"
             "      tab ''\n"},
            {"unfinished select list", "SELECT a, FROM t",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@15\n"},
            // The select-list recovery absorbs the error at ORDER; the error at x, two tokens
            // on, passes unreported and the engine discards the rest: no error, no statement and
            // no model, which every caller refuses.
            {"a comma before ORDER that is no ORDER BY", "SELECT a, ORDER x FROM t", "", 0, nullptr, 0},
            {"dotted name ending with its dot", "SELECT a FROM t WHERE t.",
             "select d=0\n"
             "  col 'a' = A:a@7\n"
             "  from\n"
             "    tab 't' T:t@14\n"
             "  where T:t@22\n"},
        });
}

TEST(OracleGrammar, StatementCounting)
{
    RunDParserCases(
        OracleTexts,
        {
            {"the loop stops at the third separator", "SELECT 1; SELECT 2; SELECT 3; SELECT 4",
             "select d=0\n  col '1' = '1'\nselect d=0\n  col '2' = '2'\n", 0, nullptr, 2},
            {"a third separator at the end completes the third statement", "SELECT 1; SELECT 2; SELECT 3;",
             "select d=0\n  col '1' = '1'\nselect d=0\n  col '2' = '2'\nselect d=0\n  col '3' = '3'\n", 0,
             nullptr, 3},
            {"a stored-program body swallows the rest",
             "CREATE OR REPLACE PROCEDURE s.p AS BEGIN NULL; END; SELECT 1 FROM dual", "", 0, nullptr, 0},
        });
}

} // namespace

namespace {

TEST(OracleGrammar, OperatorPrecedence)
{
    struct Row
    {
        const char *condition;
        const char *tree; // WHERE tree; offsets count from the SELECT of "SELECT 1 FROM t WHERE "
    } rows[] = {
        {"a = b IS c", "((A:a@22 = B:b@26) IS C:c@31)"},
        {"a > b LIKE c", "((A:a@22 > B:b@26) LIKE C:c@33)"},
        {"a LIKE b > c", "((A:a@22 LIKE B:b@29) > C:c@33)"},
        {"NOT a = b AND c", "('NOT a = b' AND C:c@36)"},
        {"- a * b", "('- a' * B:b@28)"},
        {"a + b || c", "(A:a@22 + (B:b@26 || C:c@31))"},
        {"a || b COLLATE x", "(A:a@22 || B:b@27 op=COLLATE x)"},
        {"a BETWEEN b AND c AND d", "((A:a@22 BETWEEN 'b AND c'{B:b@32, C:c@38}) AND D:d@44)"},
        {"a BETWEEN b AND c = d", "((A:a@22 BETWEEN 'b AND c'{B:b@32, C:c@38}) = D:d@42)"},
        {"- a COLLATE b", "'- a COLLATE b' op=COLLATE b"},
        {"NOT a COLLATE b", "'NOT a COLLATE b'"},
        {"x IS y", "(X:x@22 IS Y:y@27)"},
        {"a = b OR c = d AND e = f", "((A:a@22 = B:b@26) OR ((C:c@31 = D:d@35) AND (E:e@41 = F:f@45)))"},
    };
    for (const Row &row : rows) {
        std::string text = std::string("SELECT 1 FROM t WHERE ") + row.condition;
        DParser *p = dparser_create(OracleTexts, text.c_str(), 0);
        DParserSelectModel *m = dparser_select(p);
        EXPECT_EQ(dparser_number_of_error(p), 0) << row.condition;
        EXPECT_EQ(DumpExpr(m, dparser_select_where_expr(m)), row.tree) << row.condition;
        dparser_free(p);
    }
}

TEST(OracleGrammar, ClauseOrders)
{
    // Which clauses may follow which: after GROUP BY, HAVING or LIMIT the clause order is fixed; without them
    // FOR UPDATE may come before ORDER BY. A USING list after the first table is dropped.
    RunDParserCases(
        OracleTexts,
        {
            {"LIMIT then FOR UPDATE", "SELECT a FROM t LIMIT 1 FOR UPDATE",
             "select d=0\n  col 'a' = A:a@7\n  from\n    tab 't' T:t@14\n  limit 'LIMIT 1' limit=1 offset=-\n"},
            {"FOR UPDATE then ORDER BY", "SELECT a FROM t WHERE c = 1 FOR UPDATE ORDER BY a",
             "select d=0\n  col 'a' = A:a@7\n  from\n    tab 't' T:t@14\n  where (C:c@22 = '1')\n"
             "  order 'ORDER BY a'\n    item A:a@48\n"},
            {"GROUP BY, ORDER BY, LIMIT, FOR UPDATE",
             "SELECT a FROM t GROUP BY a ORDER BY a LIMIT 1 FOR UPDATE",
             "select d=0\n  col 'a' = A:a@7\n  from\n    tab 't' T:t@14\n  group 'a'\n    item A:a@25\n"
             "  order 'ORDER BY a'\n    item A:a@36\n  limit 'LIMIT 1' limit=1 offset=-\n"},
            {"USING after the first table", "SELECT * FROM a USING (x)",
             "select d=0\n  col *:*@7\n  from\n    tab 'a' A:a@14\n"},
        });
}

} // namespace

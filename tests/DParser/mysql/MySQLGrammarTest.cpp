/*
 * Pins what the MySQL grammar accepts and which model or record it builds. A table of cases
 * compares dumps of the select models along with errors, a second test holds dialects 1 and 6
 * against each other, and the last reads stored programs and events straight from the internal
 * state. Selects end up as models, while routine and event headers go to linked lists of their own
 * that keep the body as an offset. Many rows hold choices of the grammar that are not obvious, so
 * a change to keyword handling or operator precedence shows up as a changed dump.
 */
#include "DParser/src/mysql/dparser_mysql_int.h"
#include "DParser/support/CaseTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// In the dumps the number after @ is an offset counted from the SELECT of its own query, not from
// the start of the text. The second half of a union therefore starts again at b@7, and the inner
// query of the derived table shows a@7 although that a stands at 22. In the versioned comment row
// SELECT begins at 9, so the table at 26 is dumped as t@17. Adding text before a SELECT leaves
// these numbers alone; adding it after the keyword shifts them.
TEST(MySQLGrammar, BuildsTheModelsOfEachText)
{
    // A row holds a name, the text, the dump, the error count, the message or null, and a number
    // that is 1 where a select is dumped and 0 where the dump is empty. After an error the dump
    // keeps what was built so far. UNION or FOR right after a bare table is taken as its alias, so
    // a union needs an alias or a clause before it. USING (x, y) becomes a.x = b.x AND a.y = b.y,
    // LIMIT 10, 20 is offset 10 and limit 20, and < binds tighter than =.
    RunDParserCases(
        1,
        {
            {"distinctrow", "SELECT DISTINCTROW a FROM t",
             "select d=2\n"
             "  col 'a' = a:a@19\n"
             "  from\n"
             "    tab 't' t:t@26\n",
             0, nullptr, 1},
            {"all", "SELECT ALL a FROM t",
             "select d=0\n"
             "  col 'a' = a:a@11\n"
             "  from\n"
             "    tab 't' t:t@18\n",
             0, nullptr, 1},
            {"select options", "SELECT SQL_CALC_FOUND_ROWS STRAIGHT_JOIN a FROM t",
             "select d=0\n"
             "  col 'a' = a:a@41\n"
             "  from\n"
             "    tab 't' t:t@48\n",
             0, nullptr, 1},
            {"aliases and stars", "SELECT a AS x, b y, t.*, * FROM db.t1 AS u",
             "select d=0\n"
             "  col 'a' as x:x@12 = a:a@7\n"
             "  col 'b' as y:y@17 = b:b@15\n"
             "  col t:t@20.*:*@22\n"
             "  col *:*@25\n"
             "  from\n"
             "    tab 'db.t1' db:db@32.t1:t1@35 as u:u@41\n",
             0, nullptr, 1},
            {"aggregates", "SELECT COUNT(*), SUM(o.total) FROM o",
             "select d=0\n"
             "  col 'COUNT(*)' = 'COUNT(*)'!COUNT(*)\n"
             "  col 'SUM(o.total)' = o:o@21.total:total@23!SUM(o.total)\n"
             "  from\n"
             "    tab 'o' o:o@35\n",
             0, nullptr, 1},
            {"count distinct", "SELECT COUNT(DISTINCT x) FROM t",
             "select d=0\n"
             "  col 'COUNT(DISTINCT x)' = 'COUNT(DISTINCT x)'\n"
             "  from\n"
             "    tab 't' t:t@30\n",
             0, nullptr, 1},
            {"left deep joins", "SELECT a FROM a LEFT OUTER JOIN b ON a.x = b.x NATURAL JOIN c",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'NATURAL JOIN'\n"
             "      join 'LEFT OUTER JOIN' on (a:a@37.x:x@39 = b:b@43.x:x@45)\n"
             "        tab 'a' a:a@14\n"
             "        tab 'b' b:b@32\n"
             "      tab 'c' c:c@60\n",
             0, nullptr, 1},
            {"using", "SELECT a FROM a JOIN b USING (x, y)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on ((a.x = b.x) AND (a.y = b.y))\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@21\n",
             0, nullptr, 1},
            {"comma", "SELECT a FROM a, b",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join ','\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@17\n",
             0, nullptr, 1},
            {"straight join", "SELECT a FROM a STRAIGHT_JOIN b ON a.x = b.x",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'STRAIGHT_JOIN' on (a:a@35.x:x@37 = b:b@41.x:x@43)\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@30\n",
             0, nullptr, 1},
            {"index hints", "SELECT a FROM a USE INDEX (i1) IGNORE KEY FOR ORDER BY (i2)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 'a' a:a@14\n",
             0, nullptr, 1},
            {"hint after on", "SELECT a FROM a JOIN b ON a.x = b.x FORCE INDEX (i)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on (a:a@26.x:x@28 = b:b@32.x:x@34)\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@21\n",
             0, nullptr, 1},
            {"hint before on", "SELECT a FROM a JOIN b FORCE INDEX (i) ON a.x = b.x",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN'\n"
             "      tab 'a' a:a@14\n"
             "      tab 'b' b:b@21\n",
             1, "near \"ON\": syntax error", 1},
            {"derived table", "SELECT a FROM (SELECT a FROM t) AS d",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab '(SELECT a FROM t)' as d:d@35\n",
             0, nullptr, 1},
            {"parenthesised join", "SELECT a FROM (a JOIN b)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN'^1\n"
             "      tab 'a' a:a@15\n"
             "      tab 'b' b:b@22\n",
             0, nullptr, 1},
            {"rollup", "SELECT a FROM t GROUP BY a, b WITH ROLLUP",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  group 'a, b'\n"
             "    item a:a@25\n"
             "    item b:b@28\n",
             0, nullptr, 1},
            {"limit comma", "SELECT a FROM t LIMIT 10, 20",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  limit 'LIMIT 10, 20' limit=20 offset=10\n",
             0, nullptr, 1},
            {"limit offset", "SELECT a FROM t LIMIT 20 OFFSET 10",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  limit 'LIMIT 20 OFFSET 10' limit=20 offset=10\n",
             0, nullptr, 1},
            {"into outfile", "SELECT a FROM t INTO OUTFILE 'f' FIELDS TERMINATED BY ','",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"into outfile alone", "SELECT a FROM t INTO OUTFILE 'f'",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"into variables", "SELECT a FROM t INTO x, y",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"into before from", "SELECT a INTO x, y FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n",
             1, "near \"FROM\": syntax error", 1},
            {"lock in share mode", "SELECT a FROM t LOCK IN SHARE MODE",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"for update after alias", "SELECT a FROM t AS x FOR UPDATE",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as x:x@19\n",
             0, nullptr, 1},
            {"for update as alias", "SELECT a FROM t FOR UPDATE",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as FOR:FOR@16\n",
             1, "near \"UPDATE\": syntax error", 1},
            {"union after where", "SELECT a FROM t WHERE x = 1 UNION ALL SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (x:x@22 = '1')\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 1},
            {"union as alias", "SELECT a FROM t UNION ALL SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as UNION:UNION@16\n",
             1, "near \"ALL\": syntax error", 1},
            {"union after alias", "SELECT a FROM t AS x UNION SELECT b FROM u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as x:x@19\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n",
             0, nullptr, 1},
            {"select union select", "SELECT 1 UNION SELECT 2",
             "select d=0\n"
             "  col '1' as UNION:UNION@9 = '1'\n",
             1, "near \"SELECT\": syntax error", 1},
            {"dual", "SELECT a FROM DUAL",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab ''\n",
             0, nullptr, 1},
            {"equal and less", "SELECT a = b < c",
             "select d=0\n"
             "  col 'a = b < c' = (a:a@7 = (b:b@11 < c:c@15))\n",
             0, nullptr, 1},
            {"less and equal", "SELECT a < b = c",
             "select d=0\n"
             "  col 'a < b = c' = ((a:a@7 < b:b@11) = c:c@15)\n",
             0, nullptr, 1},
            {"like and less", "SELECT a LIKE b < c",
             "select d=0\n"
             "  col 'a LIKE b < c' = ((a:a@7 LIKE b:b@14) < c:c@18)\n",
             0, nullptr, 1},
            {"like and equal", "SELECT a LIKE b = c",
             "select d=0\n"
             "  col 'a LIKE b = c' = ((a:a@7 LIKE b:b@14) = c:c@18)\n",
             0, nullptr, 1},
            {"like and plus", "SELECT a LIKE b + c",
             "select d=0\n"
             "  col 'a LIKE b + c' = (a:a@7 LIKE (b:b@14 + c:c@18))\n",
             0, nullptr, 1},
            {"between high bound", "SELECT a BETWEEN b AND c < d",
             "select d=0\n"
             "  col 'a BETWEEN b AND c < d' = (a:a@7 BETWEEN 'b AND c < d'{b:b@17, (c:c@23 < d:d@27)})\n",
             0, nullptr, 1},
            {"between and", "SELECT a BETWEEN b AND c AND d",
             "select d=0\n"
             "  col 'a BETWEEN b AND c AND d' = ((a:a@7 BETWEEN 'b AND c'{b:b@17, c:c@23}) AND d:d@29)\n",
             0, nullptr, 1},
            {"is null", "SELECT x IS NULL",
             "select d=0\n"
             "  col 'x IS NULL' = (x:x@7 IS NULL '')\n",
             0, nullptr, 1},
            {"is not null", "SELECT x IS NOT NULL",
             "select d=0\n"
             "  col 'x IS NOT NULL' = (x:x@7 IS NOT NULL '')\n",
             0, nullptr, 1},
            {"is", "SELECT x IS y",
             "select d=0\n"
             "  col 'x IS y' = (x:x@7 IS y:y@12)\n",
             0, nullptr, 1},
            {"isnull", "SELECT x ISNULL",
             "select d=0\n"
             "  col 'x ISNULL' = 'x ISNULL'\n",
             0, nullptr, 1},
            {"not null", "SELECT x NOT NULL",
             "select d=0\n"
             "  col 'x NOT NULL' = 'x NOT NULL'\n",
             0, nullptr, 1},
            {"not", "SELECT NOT a = b",
             "select d=0\n"
             "  col 'NOT a = b' = 'NOT a = b'\n",
             0, nullptr, 1},
            {"cast", "SELECT CAST(a AS CHAR(10))",
             "select d=0\n"
             "  col 'CAST(a AS CHAR(10))' = 'CAST(a AS CHAR(10))'(_ ? a:a@12)\n",
             0, nullptr, 1},
            {"dot at end", "SELECT t. FROM t",
             "select d=0\n"
             "  col 't' = t:t@7\n"
             "  from\n"
             "    tab 't' t:t@15\n",
             0, nullptr, 1},
            {"keywords as names", "SELECT data, comment FROM t",
             "select d=0\n"
             "  col 'data' = data:data@7\n"
             "  col 'comment' = comment:comment@13\n"
             "  from\n"
             "    tab 't' t:t@26\n",
             0, nullptr, 1},
            {"xor", "SELECT a FROM t WHERE x XOR y",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where x:x@22\n",
             1, "near \"XOR\": syntax error", 1},
            {"case", "SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM t",
             "select d=0\n"
             "  col 'CASE WHEN a = 1 THEN 'x' ELSE 'y' END' = 'CASE WHEN a = 1 THEN 'x' ELSE 'y' END'\n"
             "  from\n"
             "    tab 't' t:t@50\n",
             0, nullptr, 1},
            {"interval", "SELECT a + INTERVAL 1 DAY FROM t",
             "select d=0\n"
             "  col 'a + INTERVAL 1 DAY' = (a:a@7 + 'INTERVAL 1 DAY')\n"
             "  from\n"
             "    tab 't' t:t@31\n",
             0, nullptr, 1},
            {"charset literal", "SELECT _utf8'abc', N'x' FROM t",
             "select d=0\n"
             "  col '_utf8'abc'' = '_utf8'abc''\n"
             "  col 'N'x'' = 'N'x''\n"
             "  from\n"
             "    tab 't' t:t@29\n",
             0, nullptr, 1},
            {"qualified function", "SELECT db.f(1), LEFT(a, 2) FROM t",
             "select d=0\n"
             "  col 'db.f(1)' = 'db.f(1)'\n"
             "  col 'LEFT(a, 2)' = 'LEFT(a, 2)'\n"
             "  from\n"
             "    tab 't' t:t@32\n",
             0, nullptr, 1},
            {"row list", "SELECT (1, 2) FROM t",
             "select d=0\n"
             "  col '(1, 2)' = '(1, 2)'\n"
             "  from\n"
             "    tab 't' t:t@19\n",
             0, nullptr, 1},
            {"in list", "SELECT a FROM t WHERE a NOT IN (1, 2)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 NOT IN '(1, 2)'{'1', '2'})\n",
             0, nullptr, 1},
            {"regexp", "SELECT a FROM t WHERE a RLIKE 'x'",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 RLIKE ''x'')\n",
             0, nullptr, 1},
            {"insert", "INSERT INTO t VALUES (1)", "", 1, "near \"INSERT\": syntax error", 0},
            {"create table", "CREATE TABLE t (a INT)", "", 1, "near \"TABLE\": syntax error", 0},
            {"empty", "", "", 0, nullptr, 0},
            {"semicolons", ";;;", "", 0, nullptr, 0},
            {"procedure",
             "CREATE DEFINER=`root` PROCEDURE p(IN a INT, OUT b VARCHAR(10)) BEGIN SELECT 1; SELECT 2; END",
             "", 0, nullptr, 0},
            {"select before procedure", "SELECT a FROM t; CREATE PROCEDURE p() BEGIN END",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             0, nullptr, 1},
            {"function body ends at semicolon", "CREATE FUNCTION f() RETURNS INT x; SELECT 1", "", 1,
             "near \" \": syntax error", 0},
            {"qualified routine name", "CREATE PROCEDURE db.p() BEGIN END", "", 1, "near \".\": syntax error",
             0},
            {"unfinished header", "CREATE PROCEDURE p(", "", 1, "near \"(\": syntax error", 0},
            {"versioned comment", "/*!40101 SELECT a */ FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@17\n",
             0, nullptr, 1},
        });
}

// Dialect 6 is compared with dialect 1 instead of with fixed values, so this states only that the
// two agree. The first text has UNION right after a bare table, which the table above shows being
// read as an alias. Equal error counts are therefore expected here, not a count of zero.
TEST(MySQLGrammar, MariaDBReadsLikeMySQL)
{
    const char *texts[] = {"SELECT a FROM t UNION SELECT b FROM u", "SELECT `a` FROM db.t WHERE x LIKE 'y%'"};
    for (const char *text : texts) {
        // Both handles are released by hand at the end of the pass. Only EXPECT checks stand in
        // between, and those do not return early, so an ASSERT added here would leak.
        DParser *my = dparser_create(1, text, 0);
        DParser *maria = dparser_create(6, text, 0);
        EXPECT_EQ(dparser_number_of_error(my), dparser_number_of_error(maria)) << text;
        EXPECT_EQ(dparser_last_stmt_type(my), dparser_last_stmt_type(maria)) << text;
        // Only the number of columns is compared; their names and expressions could differ
        // unnoticed.
        EXPECT_EQ(dparser_select_number_of_columns(dparser_select(my)),
                  dparser_select_number_of_columns(dparser_select(maria)))
            << text;
        dparser_free(my);
        dparser_free(maria);
    }
}

// Deleter for the test below, which uses ASSERT and can therefore return before its end.
struct Free
{
    void operator()(DParser *p) const { dparser_free(p); }
};
using Handle = std::unique_ptr<DParser, Free>;

// Unchecked cast to the MySQL state, so it fits only a handle created under a MySQL dialect
// number; the callers below all use 1. The result is borrowed: it and the records behind it must
// not be used once the handle is gone.
DParserMySQLState *state(const Handle &p)
{
    return static_cast<DParserMySQLState *>(p->state);
}

// Turns an absent field into the word <null>, since constructing a std::string from null is
// undefined. Fields that are required to be null are compared with nullptr directly below, because
// a field holding that very word would look the same here.
std::string str(const char *s)
{
    return s ? s : "<null>";
}

// Procedures, functions and events go to three lists, each with a count and a head pointer. The
// count is asserted before the head is followed, so a missing record ends the test instead of
// dereferencing null.
TEST(MySQLGrammar, RecordsStoredProgramsAndEvents)
{
    // The two SELECT statements between BEGIN and END bring semicolons of their own, and neither
    // of these may end the body.
    const char *procText =
        "CREATE DEFINER=`root` PROCEDURE p(IN a INT, OUT b VARCHAR(10)) BEGIN SELECT 1; SELECT 2; END";
    Handle proc(dparser_create(1, procText, 0));
    EXPECT_EQ(dparser_number_of_error(proc.get()), 0);
    // A routine is not counted as a statement, and the queries in its body are not modelled, so
    // the counter stays 0 and there is no select to fetch.
    EXPECT_EQ(proc->stmtCount, 0);
    EXPECT_EQ(dparser_select(proc.get()), nullptr);
    ASSERT_EQ(state(proc)->procCount, 1);
    DParserMySQLStoredProg *p = state(proc)->procs;
    EXPECT_EQ(str(p->name), "p");
    // The text between the outer parentheses, unchanged. The inner pair of VARCHAR(10) must not be
    // taken for the end of the list.
    EXPECT_EQ(str(p->params), "IN a INT, OUT b VARCHAR(10)");
    // A procedure has no RETURNS clause, and the field is then null rather than empty.
    EXPECT_EQ(p->returnType, nullptr);
    // The whole clause as written, with the keyword, the equals sign and the backquotes.
    EXPECT_EQ(str(p->definer), "DEFINER=`root`");
    // The offset points to the first token of the body, here 63. Searching for BEGIN gives the
    // same position because the word does not occur in the header.
    EXPECT_EQ(p->bodyOffset, static_cast<int>(std::string(procText).find("BEGIN")));

    // Here the clause has spaces around the equals sign and a user with a host part. Both stay in
    // the definer as written, whereas the routine name loses its backquotes.
    Handle host(dparser_create(1, "CREATE DEFINER = 'u'@'%' PROCEDURE `q`() SELECT 1", 0));
    ASSERT_EQ(state(host)->procCount, 1);
    EXPECT_EQ(str(state(host)->procs->definer), "DEFINER = 'u'@'%'");
    EXPECT_EQ(str(state(host)->procs->name), "q");
    // An empty pair of parentheses is stored as null, not as an empty string.
    EXPECT_EQ(state(host)->procs->params, nullptr);

    // DETERMINISTIC stands between the type and the body, so the type has to end before a word
    // that is neither punctuation nor the start of the body.
    Handle func(dparser_create(1, "CREATE FUNCTION f() RETURNS DECIMAL(10,2) DETERMINISTIC RETURN 1", 0));
    EXPECT_EQ(dparser_number_of_error(func.get()), 0);
    ASSERT_EQ(state(func)->funcCount, 1);
    // A function must not show up in the procedure list as well.
    EXPECT_EQ(state(func)->procCount, 0);
    // The size in parentheses belongs to the type, including its comma.
    EXPECT_EQ(str(state(func)->funcs->returnType), "DECIMAL(10,2)");
    EXPECT_EQ(state(func)->funcs->params, nullptr);

    const char *eventText = "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO DELETE FROM t";
    Handle event(dparser_create(1, eventText, 0));
    // The body is not checked against the grammar: DELETE raises no error here, while an INSERT
    // standing alone is a syntax error in the first test.
    EXPECT_EQ(dparser_number_of_error(event.get()), 0);
    ASSERT_EQ(state(event)->eventCount, 1);
    EXPECT_EQ(str(state(event)->events->name), "e");
    // DO belongs to the header, so the body begins at DELETE, position 42.
    EXPECT_EQ(state(event)->events->bodyOffset, static_cast<int>(std::string(eventText).find("DELETE")));

    // Puts the optional event clauses into one header: IF NOT EXISTS, a single AT time with an
    // interval, ON COMPLETION, DISABLE ON SLAVE and a comment. ON occurs three times with a
    // different word after it, and the header has to be followed through all of them to DO.
    Handle full(dparser_create(
        1,
        "CREATE DEFINER=CURRENT_USER EVENT IF NOT EXISTS e2 ON SCHEDULE AT CURRENT_TIMESTAMP "
        "+ INTERVAL 1 HOUR ON COMPLETION NOT PRESERVE DISABLE ON SLAVE COMMENT 'c' DO SELECT 1",
        0));
    EXPECT_EQ(dparser_number_of_error(full.get()), 0);
    ASSERT_EQ(state(full)->eventCount, 1);
    // CURRENT_USER without quotes is kept in the same form as a quoted user, keyword included.
    EXPECT_EQ(str(state(full)->events->definer), "DEFINER=CURRENT_USER");

    // A statement after a body belongs to the body; one before it is modelled.
    Handle after(dparser_create(1, "CREATE PROCEDURE p() BEGIN END; SELECT a FROM t", 0));
    EXPECT_EQ(dparser_number_of_error(after.get()), 0);
    // In the first test the same kind of select stands before the procedure and is modelled, so
    // the order of the two decides.
    EXPECT_EQ(dparser_select(after.get()), nullptr);
    EXPECT_EQ(state(after)->procCount, 1);

    // A one-token body ends at its semicolon; what follows reaches the parser as ANY and fails.
    Handle single(dparser_create(1, "CREATE FUNCTION f() RETURNS INT x; SELECT 1", 0));
    // The function is recorded even though the text after its body fails, so a record alone does
    // not mean that the whole input was accepted.
    EXPECT_EQ(state(single)->funcCount, 1);
    // The first test has a row for this same text and shows the message: the error falls on the
    // space right after the semicolon.
    EXPECT_EQ(dparser_number_of_error(single.get()), 1);
    // The select behind the failing part gets no model, although it would parse on its own.
    EXPECT_EQ(dparser_select(single.get()), nullptr);
}

} // namespace

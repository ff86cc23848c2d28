/*
 * Parses PostgreSQL text and checks what the parser leaves behind: a text dump of the statement
 * models, the error count and message, the recorded function parameters and the bracketed
 * parameters. The statement cases go through a shared table runner; the remaining tests create a
 * parser, read its results and free it themselves. The same parser takes both SELECT statements
 * and bare parameter lists, so the input decides which kind of result appears. Anything taken from
 * a parser has to be copied or compared before that parser is freed.
 */
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "DParser/support/CaseTable.h"
#include "DParser/support/KorvaneParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The number after @ is the byte offset of a name, counted from the SELECT it belongs to and not
// from the start of the text. In SELECT a FROM (SELECT b FROM u) AS d the inner SELECT stands at
// 15 and b at 22, so b is shown as @7, while d keeps its full 35. A nested SELECT is listed before
// the one around it; the members of a UNION follow the order of the text.
TEST(PostgreSQLGrammar, BuildsTheModelsOfEachText)
{
    // A row holds a name, the SQL, the expected dump, the error count, the last message or null,
    // and a number that is 0 in just those rows whose dump is empty. An error does not always
    // empty the dump: SELECT a.b.c.d FROM t keeps the column a.b.c and stops at the third dot.
    // Some entries are derived rather than copied: USING (k) between x and y becomes x.k = y.k,
    // USING > after a sort item becomes desc, and NULLS FIRST and NULLS LAST become 1 and 2.
    RunDParserCases(
        2,
        {
            {"two columns", "SELECT a, b FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  col 'b' = b:b@10\n"
             "  from\n"
             "    tab 't' t:t@17\n",
             0, nullptr, 1},
            {"quoted qualifier folded name", "SELECT \"Ab\".X FROM t",
             "select d=0\n"
             "  col '\"Ab\".X' = Ab:\"Ab\"@7/\".x:X@12\n"
             "  from\n"
             "    tab 't' t:t@19\n",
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
            {"union all and except", "SELECT a FROM t UNION ALL SELECT b FROM u EXCEPT SELECT c FROM v",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n"
             "select d=0\n"
             "  col 'c' = c:c@7\n"
             "  from\n"
             "    tab 'v' v:v@14\n",
             0, nullptr, 1},
            {"order by nulls and using",
             "SELECT a FROM t ORDER BY a DESC NULLS FIRST, b USING >, c USING <, d NULLS LAST",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  order 'ORDER BY a DESC NULLS FIRST, b USING >, c USING <, d NULLS LAST'\n"
             "    item a:a@25 desc nulls=1\n"
             "    item b:b@45 desc\n"
             "    item c:c@56\n"
             "    item d:d@67 nulls=2\n",
             0, nullptr, 1},
            {"limit all offset", "SELECT a FROM t LIMIT ALL OFFSET 5",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  limit 'LIMIT ALL OFFSET 5' limit=all offset=5\n",
             0, nullptr, 1},
            {"limit offset rows", "SELECT a FROM t LIMIT 10 OFFSET 5 ROWS",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  limit 'LIMIT 10 OFFSET 5 ROWS' limit=10 offset=5\n",
             0, nullptr, 1},
            {"offset without limit", "SELECT a FROM t OFFSET 5",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n",
             1, "near \"OFFSET\": syntax error", 1},
            {"ends after where", "SELECT a FROM t WHERE", "", 0, nullptr, 0},
            {"ends after from", "SELECT a FROM",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab ''\n",
             0, nullptr, 1},
            {"unfinished select list", "SELECT a, FROM t",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  col 't' as t:t@15 = ''\n",
             0, nullptr, 1},
            {"precedence",
             "SELECT a OR b LIKE c AND d, a + b LIKE c, a = b NOT IN (1), a = b = c, a BETWEEN b AND c AND d",
             "select d=0\n"
             "  col 'a OR b LIKE c AND d' = (a:a@7 OR (b:b@12 LIKE (c:c@19 AND d:d@25)))\n"
             "  col 'a + b LIKE c' = (a:a@28 + (b:b@32 LIKE c:c@39))\n"
             "  col 'a = b NOT IN (1)' = ((a:a@42 = b:b@46) NOT IN '(1)'{'1'})\n"
             "  col 'a = b = c' = (a:a@60 = (b:b@64 = c:c@68))\n"
             "  col 'a BETWEEN b AND c AND d' = ((a:a@71 BETWEEN 'b AND c'{b:b@81, c:c@87}) AND d:d@93)\n",
             0, nullptr, 1},
            {"not binds looser", "SELECT NOT a = b, - a * b FROM t",
             "select d=0\n"
             "  col 'NOT a = b' = 'NOT a = b'\n"
             "  col '- a * b' = ('- a' * b:b@24)\n"
             "  from\n"
             "    tab 't' t:t@31\n",
             0, nullptr, 1},
            {"casts and dollar strings", "SELECT $$x$$, x::int, (a)::numeric(10,2) FROM ONLY t",
             "select d=0\n"
             "  col '$$x$$' = '$$x$$'\n"
             "  col 'x::int' = 'x::int'(_ ? x:x@14)\n"
             "  col '(a)::numeric(10,2)' = '(a)::numeric(10,2)'(_ ? a:a@23^1)\n"
             "  from\n"
             "    tab 'ONLY t' t:t@51\n",
             0, nullptr, 1},
            {"using then comma", "SELECT a FROM x JOIN y USING (k), z",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join ','\n"
             "      join 'JOIN' on (x.k = y.k)\n"
             "        tab 'x' x:x@14\n"
             "        tab 'y' y:y@21\n"
             "      tab 'z' z:z@34\n",
             0, nullptr, 1},
            {"on after first table", "SELECT a FROM x ON x.a = 1",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 'x' x:x@14\n",
             0, nullptr, 1},
            {"parenthesised join alias dropped", "SELECT a FROM (x JOIN y ON x.k = y.k) AS j",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    join 'JOIN' on (x:x@27.k:k@29 = y:y@33.k:k@35)^1\n"
             "      tab 'x' x:x@15\n"
             "      tab 'y' y:y@22\n",
             0, nullptr, 1},
            {"derived table", "SELECT a FROM (SELECT b FROM u) AS d",
             "select d=0\n"
             "  col 'b' = b:b@7\n"
             "  from\n"
             "    tab 'u' u:u@14\n"
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab '(SELECT b FROM u)' as d:d@35\n",
             0, nullptr, 1},
            {"dotted names", "SELECT s.t.c, t.*, s.t.* FROM s.t",
             "select d=0\n"
             "  col 's.t.c' = s:s@7.t:t@9.c:c@11\n"
             "  col t:t@14.*:*@16\n"
             "  col 's.t.*' = s:s@19.t:t@21.*:*@23\n"
             "  from\n"
             "    tab 's.t' s:s@30.t:t@32\n",
             0, nullptr, 1},
            {"four parts", "SELECT a.b.c.d FROM t",
             "select d=0\n"
             "  col 'a.b.c' = a:a@7.b:b@9.c:c@11\n",
             1, "near \".\": syntax error", 1},
            {"parenthesised name", "SELECT (a) FROM t",
             "select d=0\n"
             "  col '(a)' = a:a@8^1\n"
             "  from\n"
             "    tab 't' t:t@16\n",
             0, nullptr, 1},
            {"comparison", "SELECT a FROM t WHERE a >= 10",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (a:a@22 >= '10')\n",
             0, nullptr, 1},
            {"aggregates", "SELECT COUNT(*), count(DISTINCT a), count(ALL a), max(t.x) FROM t",
             "select d=0\n"
             "  col 'COUNT(*)' = 'COUNT(*)'!COUNT(*)\n"
             "  col 'count(DISTINCT a)' = 'count(DISTINCT a)'\n"
             "  col 'count(ALL a)' = 'count(ALL a)'\n"
             "  col 'max(t.x)' = t:t@54.x:x@56!max(t.x)\n"
             "  from\n"
             "    tab 't' t:t@64\n",
             0, nullptr, 1},
            {"opaque leaves",
             "SELECT CASE WHEN a THEN 1 END, EXISTS (SELECT 1), lower(a), ARRAY[1, 2], a[1], a[1:2] FROM t",
             "select d=0\n"
             "  col '1' = '1'\n"
             "select d=0\n"
             "  col 'CASE WHEN a THEN 1 END' = 'CASE WHEN a THEN 1 END'\n"
             "  col 'EXISTS (SELECT 1)' = 'EXISTS (SELECT 1)'\n"
             "  col 'lower(a)' = 'lower(a)'\n"
             "  col 'ARRAY[1, 2]' = 'ARRAY[1, 2]'\n"
             "  col 'a[1]' = 'a[1]'\n"
             "  col 'a[1:2]' = 'a[1:2]'\n"
             "  from\n"
             "    tab 't' t:t@91\n",
             0, nullptr, 1},
            {"in table", "SELECT a FROM t WHERE t.x IN s.u",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14\n"
             "  where (t:t@22.x:x@24 IN s:s@29.u:u@31)\n",
             0, nullptr, 1},
            {"is null forms", "SELECT a IS NULL, a IS NOT NULL, a IS b, a ISNULL, a NOTNULL FROM t",
             "select d=0\n"
             "  col 'a IS NULL' = (a:a@7 IS NULL '')\n"
             "  col 'a IS NOT NULL' = (a:a@18 IS NOT NULL '')\n"
             "  col 'a IS b' = (a:a@33 IS b:b@38)\n"
             "  col 'a ISNULL' = 'a ISNULL'\n"
             "  col 'a NOTNULL' = 'a NOTNULL'\n"
             "  from\n"
             "    tab 't' t:t@66\n",
             0, nullptr, 1},
            {"dot then from", "SELECT t. FROM t",
             "select d=0\n"
             "  col 't' = t:t@7\n"
             "  from\n"
             "    tab 't' t:t@15\n",
             0, nullptr, 1},
            {"distinct on", "SELECT DISTINCT ON (a) a, b FROM t",
             "select d=1\n"
             "  col 'a' = a:a@23\n"
             "  col 'b' = b:b@26\n"
             "  from\n"
             "    tab 't' t:t@33\n",
             0, nullptr, 1},
            {"window as alias", "SELECT a FROM t WINDOW w AS (ORDER BY a)",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as window:WINDOW@16\n",
             1, "near \"w\": syntax error", 1},
            {"window fetch and locking",
             "SELECT a FROM t AS x WINDOW w AS (PARTITION BY a) FETCH FIRST 5 ROWS ONLY FOR UPDATE OF t "
             "NOWAIT",
             "select d=0\n"
             "  col 'a' = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@14 as x:x@19\n",
             0, nullptr, 1},
            {"keywords as names", "SELECT first, share FROM share",
             "select d=0\n"
             "  col 'first' = first:first@7\n"
             "  col 'share' = share:share@14\n"
             "  from\n"
             "    tab 'share' share:share@25\n",
             0, nullptr, 1},
            {"with type word alias", "SELECT a zone FROM t",
             "select d=0\n"
             "  col 'a' as zone:zone@9 = a:a@7\n"
             "  from\n"
             "    tab 't' t:t@19\n",
             0, nullptr, 1},
            {"parameter declarations", "a int, b varchar(10)", "", 0, nullptr, 0},
            {"parenthesised parameters", "(IN x text, OUT y integer)", "", 0, nullptr, 0},
            {"illegal dollar", "SELECT $1", "", 1, "unrecognized token: \"$\"", 0},
            {"parameter in full parse", "SELECT [$p] FROM t", "", 1, "unrecognized token: \"$\"", 0},
        });
}

// One recorded function parameter, copied out of the parser. A missing name or type is held as a
// marker text, so it differs from an empty one.
struct Param
{
    std::string name;
    std::string type;
    // The comparison is exact, so the letter case of a type counts.
    bool operator==(const Param &o) const { return name == o.name && type == o.type; }
};

std::ostream &operator<<(std::ostream &os, const Param &p)
{
    return os << "{" << p.name << " : " << p.type << "}";
}

// Parses text as a parameter list and returns the records in list order, which the expected rows
// take to be the order of declaration. On the way it also checks that the text gave no error and
// left the statement type at 0.
std::vector<Param> params(const char *text)
{
    std::vector<Param> out;
    DParser *p = dparser_create(2, text, 0);
    // These checks are EXPECT and not ASSERT: a fatal assertion returns without a value, which a
    // function returning a vector cannot do, and it would also skip the dparser_free below.
    EXPECT_EQ(dparser_number_of_error(p), 0) << text;
    EXPECT_EQ(dparser_last_stmt_type(p), 0) << text;
    // The cast is unchecked and fits only because the parser was created with the same 2 as the
    // statement cases above.
    auto *s = static_cast<DParserPostgreSQLState *>(p->state);
    // Name and type can each be null, and a std::string must not be built from a null pointer,
    // hence the replacement text in the loop body.
    for (DParserPostgreSQLFuncParam *r = s->funcParams; r; r = r->next)
        out.push_back({r->name ? r->name : "<null>", r->type ? r->type : "<null>"});
    // The counter is kept apart from the links, so a record added to one and not to the other is
    // caught here.
    EXPECT_EQ(s->funcParamCount, static_cast<int>(out.size()));
    // This has to come after the loop and the count check, which read through s. The result does
    // not point into the parser, because its strings are copies.
    dparser_free(p);
    return out;
}

TEST(PostgreSQLGrammar, RecordsFunctionParameters)
{
    struct Row
    {
        const char *text;
        std::vector<Param> expected;
    };
    // A single word is a type without a name. Unquoted it is folded to lower case, so Integer
    // gives integer, while a quoted one keeps its case and loses the quotes. After a name the type
    // keeps its spelling, as Numeric does. Length and precision in parentheses are left out: v
    // character varying(20) x gives the type character varying x, with the word after the
    // parentheses joined on. An empty text is accepted and gives no record.
    const std::vector<Row> rows = {
        {"a int, b varchar(10)", {{"a", "int"}, {"b", "varchar"}}},
        {"(IN x text, OUT y integer, INOUT z Numeric(10, 2))",
         {{"x", "text"}, {"y", "integer"}, {"z", "Numeric"}}},
        {"Integer", {{"<null>", "integer"}}},
        {"\"MyType\"", {{"<null>", "MyType"}}},
        {"TIMESTAMP WITH TIME ZONE", {{"<null>", "TIMESTAMP WITH TIME ZONE"}}},
        {"ts TIMESTAMP WITH TIME ZONE", {{"ts", "TIMESTAMP WITH TIME ZONE"}}},
        {"public.mytype", {{"<null>", "public.mytype"}}},
        {"p public.mytype", {{"p", "public.mytype"}}},
        {"v character varying(20) x", {{"v", "character varying x"}}},
        {"", {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(params(row.text), row.expected) << row.text;
}

// Lexing alone finds bracketed parameters anywhere in the text. An entry is an offset and, where
// given, a length: [$second] starts at 4 + 1 + 6 + 1 = 12 and has 9 characters. [$ ] at 27 counts
// although only a blank follows its dollar, but [x] has no dollar and [$open no closing bracket,
// so neither is recorded.
TEST(PostgreSQLGrammar, LexOnlyModeRecordsBracketedParameters)
{
    const char *text = "[$p] SELECT [$second] FROM [$ ] [x] [$open";
    DParser *p = dparser_create_lex(2, text, 0);
    // The text is no valid statement, so a zero here shows that no grammar rule was applied to it.
    EXPECT_EQ(dparser_number_of_error(p), 0);
    ExpectKorvaneParams(p, {{0, 4}, {12, 9}, {27}});
    // The variable is reused below, so the first parser has to be released here or its pointer is
    // lost.
    dparser_free(p);

    // A full parse records the first parameter and stops at the "$" after its bracket.
    p = dparser_create(2, "SELECT [$p], [$q]", 0);
    // One and not two, because the parse ends before it reaches [$q].
    EXPECT_EQ(dparser_number_of_korvane_param(p), 1);
    EXPECT_STREQ(dparser_last_error_msg(p), "unrecognized token: \"$\"");
    dparser_free(p);
}

} // namespace

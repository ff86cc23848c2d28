// The flat interface over Oracle texts: handle life cycle, parameters, errors, statement counts,
// accessors and the cutting of a SELECT into its parts.
#include "DParser/src/common/dparser.h"
#include "DParser/src/common/dparser_build.h"
#include "DParser/src/oracle/dparser_oracle.h"
#include "DParser/support/KorvaneParams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Dialect number that the fixture passes to both create calls, and one for which they return a
// handle.
const int Oracle = 3;

// Owns one parser handle: the constructor creates it and the destructor frees it. Keep it as a
// local and don't copy it, since the implicit copy would hold the same p and free it a second
// time.
struct Analysis
{
    DParser *p;
    // With lexOnly set, the text is only scanned: parameters are collected, but no statement is
    // counted and no select model is built.
    explicit Analysis(const char *text, bool lexOnly = false)
        : p(lexOnly ? dparser_create_lex(Oracle, text, 0) : dparser_create(Oracle, text, 0))
    {
    }
    ~Analysis() { dparser_free(p); }
    DParserSelectModel *model() const { return dparser_select(p); }
    // The cast from the handle's generic state pointer holds only because the handle is created
    // with the Oracle dialect.
    DParserOracleState *state() const { return static_cast<DParserOracleState *>(p->state); }
};

// Makes a null C string comparable and printable. Building a std::string from null is undefined,
// so a missing text becomes "<null>" and shows up as an ordinary mismatch.
std::string orNull(const char *s)
{
    return s ? s : "<null>";
}

TEST(OracleInterface, UnknownDialectsCreateNothing)
{
    // Values below, at and above the edges of the dialect numbers must give a null handle, not one
    // that fails later.
    for (int dialect : {0, 7, -1})
        EXPECT_EQ(dparser_create(dialect, "SELECT 1", 0), nullptr) << dialect;
    // Freeing null has to be a no-op. There is nothing to compare, so the check is that the call
    // returns.
    dparser_free(nullptr);
}

TEST(OracleInterface, NullArgumentsAnswerZeroNullOrMinusOne)
{
    EXPECT_EQ(dparser_number_of_error(nullptr), 0);
    EXPECT_EQ(dparser_last_error_msg(nullptr), nullptr);
    EXPECT_EQ(dparser_last_stmt_type(nullptr), 0);
    EXPECT_EQ(dparser_is_multi_stmts(nullptr), 0);
    EXPECT_EQ(dparser_select(nullptr), nullptr);
    EXPECT_EQ(dparser_number_of_korvane_param(nullptr), 0);
    EXPECT_EQ(dparser_korvane_param_at(nullptr, 0), nullptr);
    EXPECT_EQ(dparser_korvane_param_start(nullptr), 0);
    EXPECT_EQ(dparser_korvane_param_length(nullptr), 0);
    EXPECT_EQ(dparser_select_number_of_columns(nullptr), 0);
    EXPECT_EQ(dparser_select_column_at(nullptr, 0), nullptr);
    EXPECT_EQ(dparser_select_tab_first(nullptr), nullptr);
    EXPECT_EQ(dparser_select_where_string(nullptr), nullptr);
    EXPECT_EQ(dparser_select_column_name(nullptr), nullptr);
    EXPECT_EQ(dparser_select_column_formatted_name_start(nullptr, nullptr), -1);
    EXPECT_EQ(dparser_select_column_formatted_alias_length(nullptr), 0);
    EXPECT_EQ(dparser_select_tab_formatted_name_start(nullptr, nullptr), -1);
    EXPECT_EQ(dparser_select_tab_next(nullptr), nullptr);
    EXPECT_EQ(dparser_select_tab_parens_level(nullptr), 0);
    EXPECT_EQ(dparser_expr_complex(nullptr), nullptr);
    EXPECT_EQ(dparser_expr_complex_start(nullptr, nullptr), -1);
    EXPECT_EQ(dparser_expr_next(nullptr), nullptr);
    // The pointer starts as a made-up non-null address that is never dereferenced. Only a call
    // that really stores null into its output can satisfy the check below, and the remaining
    // outputs are null, so the call must also accept callers that want just some of the parts.
    char *part = reinterpret_cast<char *>(1);
    dparser_select_by_parts(nullptr, &part, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(part, nullptr);

    Analysis a("SELECT a FROM t");
    DParserColumn *c = dparser_select_column_at(a.model(), 0);
    // A valid column is not enough: the start is relative to a select model, so a null model gives
    // -1. With the model, the "a" after "SELECT " is at 7.
    EXPECT_EQ(dparser_select_column_formatted_name_start(nullptr, c), -1);
    EXPECT_EQ(dparser_select_column_formatted_name_start(a.model(), c), 7);
}

TEST(OracleInterface, EmptyTextHasNothing)
{
    for (const char *text : {"", "   ", "-- only a comment"}) {
        Analysis a(text);
        // A text without any statement still yields a usable handle. What is null is the select
        // model, so callers must check that separately from the handle.
        ASSERT_NE(a.p, nullptr);
        EXPECT_EQ(dparser_number_of_error(a.p), 0) << text;
        EXPECT_EQ(a.p->stmtCount, 0) << text;
        EXPECT_EQ(dparser_last_stmt_type(a.p), 0) << text;
        EXPECT_EQ(dparser_number_of_korvane_param(a.p), 0) << text;
        EXPECT_EQ(a.model(), nullptr) << text;
    }
}

TEST(OracleInterface, StatementKindsAndTheLastSelect)
{
    Analysis two("SELECT a FROM t; SELECT b FROM u");
    EXPECT_EQ(dparser_is_multi_stmts(two.p), 1);
    // Statement type 2 stands for SELECT here, while 0 means that no statement was seen.
    EXPECT_EQ(dparser_last_stmt_type(two.p), 2);
    // The model belongs to the last statement, hence B and not A. Unquoted names are reported in
    // upper case.
    EXPECT_STREQ(dparser_select_column_name(dparser_select_column_at(two.model(), 0)), "B");

    // A subquery is not a statement of its own. Although the inner SELECT is complete before the
    // outer one, the model handed out must be the outer, whose first column is A.
    Analysis nested("SELECT a FROM (SELECT b FROM t) x");
    EXPECT_EQ(dparser_is_multi_stmts(nested.p), 0);
    EXPECT_STREQ(dparser_select_column_name(dparser_select_column_at(nested.model(), 0)), "A");

    Analysis one("SELECT 1");
    EXPECT_EQ(one.p->stmtCount, 1);
    EXPECT_EQ(dparser_last_stmt_type(one.p), 2);
}

TEST(OracleInterface, ParametersAreListedWithStartAndLength)
{
    Analysis parsed("SELECT a FROM t WHERE b = [$first] AND c = [$x]");
    EXPECT_EQ(dparser_number_of_error(parsed.p), 0);
    // Start is the zero-based offset of the opening bracket, and length counts the brackets and
    // the dollar sign: "[$first]" covers 26 to 33, which is 8 characters.
    ExpectKorvaneParams(parsed.p, {{26, 8}, {43, 4}});
    // Two parameters have indexes 0 and 1, so index 2 is the first one out of range and gives
    // null.
    EXPECT_EQ(dparser_korvane_param_at(parsed.p, 2), nullptr);

    // Scanning only: parameters are found even in text that is no SQL, and nothing else happens.
    Analysis lexed("SELECT [$a] ^ := [$bc]", true);
    EXPECT_EQ(dparser_number_of_error(lexed.p), 0);
    EXPECT_EQ(lexed.p->stmtCount, 0);
    EXPECT_EQ(lexed.model(), nullptr);
    ExpectKorvaneParams(lexed.p, {{-1}, {17, 5}});

    // Without the closing bracket nothing is recorded as a parameter, not even a partial one.
    Analysis unclosed("SELECT [$p", true);
    EXPECT_EQ(dparser_number_of_korvane_param(unclosed.p), 0);
}

TEST(OracleInterface, ErrorMessages)
{
    // Two kinds of message are covered. Text the scanner can't cut into a token is reported as
    // unrecognized, quoting just the piece it stopped at: ":=" gives ":" and "q' x'" gives "q'". A
    // valid token in the wrong place is reported as a syntax error near that token.
    struct Row
    {
        const char *text;
        const char *message;
    } rows[] = {
        {"SELECT 1 ^ 2", "unrecognized token: \"^\""},
        {"SELECT a FROM t WHERE a := 1", "unrecognized token: \":\""},
        {"SELECT 'abc", "unrecognized token: \"'abc\""},
        {"SELECT q' x' FROM dual", "unrecognized token: \"q'\""},
        {"SELECT 12ab FROM t", "unrecognized token: \"12ab\""},
        {"CREATE TABLE t (a NUMBER)", "near \"TABLE\": syntax error"},
        {"INSERT INTO t VALUES (1)", "near \"INSERT\": syntax error"},
        {"SELECT 1 2", "near \"2\": syntax error"},
        // An unfinished statement is closed by a separator carrying the last token cut, blanks included.
        {"CREATE", "near \"CREATE\": syntax error"},
        {"CREATE ", "near \" \": syntax error"},
    };
    for (const Row &row : rows) {
        Analysis a(row.text);
        // The count must be exactly 1, so one bad spot does not set off a chain of further errors.
        EXPECT_EQ(dparser_number_of_error(a.p), 1) << row.text;
        EXPECT_EQ(orNull(dparser_last_error_msg(a.p)), row.message) << row.text;
    }
}

// Wraps the column in the given number of parentheses: nested(2) is "SELECT ((a)) FROM t".
std::string nested(int pairs)
{
    return "SELECT " + std::string(static_cast<size_t>(pairs), '(') + "a" +
           std::string(static_cast<size_t>(pairs), ')') + " FROM t";
}

TEST(OracleInterface, DeepParenthesesOverflowTheStackWithoutCrashing)
{
    // 100 entries: the start entry, SELECT, distinct, the empty select list, the parentheses and the name.
    Analysis fits(nested(94).c_str());
    EXPECT_EQ(dparser_number_of_error(fits.p), 0);
    // The parentheses are kept as a count on the expression they enclose, so the column's
    // expression is "a" itself with 94 pairs around it.
    EXPECT_EQ(dparser_expr_inside_number_of_parens(dparser_select_column_at(fits.model(), 0)->expr), 94);
    // 95 is one pair more than the deepest text that fits, which pins the limit exactly. 100000
    // shows that going far beyond it ends in the same single error.
    for (int pairs : {95, 100000}) {
        Analysis deep(nested(pairs).c_str());
        EXPECT_EQ(dparser_number_of_error(deep.p), 1) << pairs;
        EXPECT_EQ(orNull(dparser_last_error_msg(deep.p)), "parser stack overflow") << pairs;
    }
}

// The engine's trace is kept in every build: lines with the prefix while a stream is set, none after.
TEST(OracleInterface, TheEngineTracesWhileAStreamIsSet)
{
    char *buffer = nullptr;
    size_t size = 0;
    // The memory stream allocates and may move the buffer as it grows. Buffer and size are valid
    // only after a flush or close, and the buffer has to be freed by the caller once the stream is
    // closed.
    FILE *stream = open_memstream(&buffer, &size);
    ASSERT_NE(stream, nullptr);
    char prefix[] = "trace> ";
    // No handle is passed, so the trace setting is shared by all parsers and applies to those
    // created afterwards.
    DParserOracleParseTrace(stream, prefix);
    {
        // The inner scope ends the parser's life while the trace is still on, so its destruction
        // cannot write after the switch-off.
        Analysis traced("SELECT a FROM t");
    }
    // The trace must be off before the stream is closed, or a later parse would write to a closed
    // stream.
    DParserOracleParseTrace(nullptr, nullptr);
    std::fflush(stream);
    // The flush before this brings buffer and size up to date. The copy is needed because closing
    // the stream may change both.
    const std::string during(buffer, size);
    {
        Analysis quiet("SELECT b FROM t");
    }
    // Closing writes out whatever is still pending, so any trace line from the second parse would
    // appear in the text read next.
    std::fclose(stream);
    const std::string after(buffer, size);
    std::free(buffer);
    for (const char *line : {"trace> Input", "trace> Shift", "trace> Reduce"})
        EXPECT_NE(during.find(line), std::string::npos) << line;
    // Equal texts prove that the second parse added nothing.
    EXPECT_EQ(after, during);
}

TEST(OracleInterface, RecoveryClearsTheError)
{
    // Lists cut short, a join without its right side, a dangling dot and the (+) outer join mark
    // must all leave a usable model. Both the error count and the message are checked, since
    // neither may keep a trace of a problem met on the way.
    for (const char *text : {"SELECT a, FROM t", "SELECT * FROM t JOIN", "SELECT a FROM t WHERE s.t.",
                             "SELECT a FROM t WHERE a = b(+)", "SELECT a FROM t, u WHERE t.a = u.b(+)"}) {
        Analysis a(text);
        EXPECT_EQ(dparser_number_of_error(a.p), 0) << text;
        EXPECT_EQ(dparser_last_error_msg(a.p), nullptr) << text;
        EXPECT_NE(a.model(), nullptr) << text;
    }
    Analysis dotted("SELECT a FROM t WHERE s.t.");
    DParserExpr *where = dparser_select_where_expr(dotted.model());
    // The name parts before the dangling dot survive: "s.t." is read as name T with parent S.
    EXPECT_STREQ(dparser_expr_parent2(where), "S");
    EXPECT_STREQ(dparser_expr_name(where), "T");
}

TEST(OracleInterface, ColumnNamePartsComeFromColumnAndExpression)
{
    Analysis a("  SELECT abc, \"Ab\".x AS \"Y\", t.*, MAX(o.total) m FROM t");
    DParserSelectModel *m = a.model();
    ASSERT_EQ(dparser_select_number_of_columns(m), 4);
    DParserColumn *abc = dparser_select_column_at(m, 0);
    EXPECT_STREQ(dparser_select_column_name(abc), "ABC");
    EXPECT_STREQ(dparser_select_column_formatted_name(abc), "abc");
    // Offsets count from the SELECT keyword, not from the start of the text. The two leading
    // blanks put "abc" at 9 in the text, but at 7 in the statement; the alias and complex starts
    // below are shifted in the same way.
    EXPECT_EQ(dparser_select_column_formatted_name_start(m, abc), 7);
    EXPECT_EQ(dparser_select_column_formatted_name_quote(abc), nullptr);
    EXPECT_EQ(dparser_select_column_parent2(abc), nullptr);

    DParserColumn *x = dparser_select_column_at(m, 1);
    // A quoted name keeps its case and loses its quotes. The formatted variant keeps the quotes,
    // and they count in its length: "Ab" with quotes is 4.
    EXPECT_STREQ(dparser_select_column_parent2(x), "Ab");
    EXPECT_STREQ(dparser_select_column_formatted_parent2(x), "\"Ab\"");
    EXPECT_EQ(dparser_select_column_formatted_parent2_length(x), 4);
    EXPECT_STREQ(dparser_select_column_formatted_parent2_quote(x), "\"");
    EXPECT_STREQ(dparser_select_column_alias(x), "Y");
    EXPECT_EQ(dparser_select_column_formatted_alias_start(m, x), 22);
    EXPECT_EQ(dparser_select_column_complex_start(m, x), 12);

    DParserColumn *star = dparser_select_column_at(m, 2);
    EXPECT_STREQ(dparser_select_column_parent2(star), "T");
    EXPECT_STREQ(dparser_select_column_name(star), "*");
    // The text of a qualified star shows the upper-cased table name, unlike the aggregate
    // parameter below, which stays as written.
    EXPECT_STREQ(dparser_select_column_complex(star), "T.*");

    DParserColumn *agg = dparser_select_column_at(m, 3);
    EXPECT_STREQ(dparser_select_column_aggre_func(agg), "MAX");
    EXPECT_STREQ(dparser_select_column_aggre_func_param(agg), "o.total");
    // For an aggregate, name and parent come from its argument, so MAX(o.total) answers TOTAL and
    // O.
    EXPECT_STREQ(dparser_select_column_name(agg), "TOTAL");
    EXPECT_STREQ(dparser_select_column_parent2(agg), "O");
    EXPECT_STREQ(dparser_select_column_alias(agg), "M");
    EXPECT_EQ(dparser_select_column_next(agg), nullptr);
}

TEST(OracleInterface, JoinTreeNavigation)
{
    Analysis a("SELECT * FROM a JOIN (b JOIN c ON b.y = c.y) ON a.x = b.x");
    DParserSelectModel *m = a.model();
    EXPECT_EQ(dparser_select_number_of_tables(m), 3);
    DParserTab *ta = dparser_select_tab_first(m);
    DParserTab *tb = dparser_select_tab_next(ta);
    DParserTab *tc = dparser_select_tab_next(tb);
    EXPECT_STREQ(dparser_select_tab_name(ta), "A");
    EXPECT_STREQ(dparser_select_tab_name(tb), "B");
    EXPECT_STREQ(dparser_select_tab_name(tc), "C");
    EXPECT_EQ(dparser_select_tab_next(tc), nullptr);
    EXPECT_STREQ(dparser_expr_complex(dparser_select_tab_on_expr_lr(tb, tc)), "b.y = c.y");
    // The pair of tables selects the join: b and c meet in the inner one, a and c only in the
    // outer one. The outer condition is returned even though it does not mention c.
    EXPECT_STREQ(dparser_expr_complex(dparser_select_tab_on_expr_lr(ta, tc)), "a.x = b.x");
    EXPECT_EQ(dparser_select_tab_inside_number_of_parens(tb), 1);
    EXPECT_EQ(dparser_select_tab_parens_level(ta), 0);
    EXPECT_EQ(dparser_select_tab_parens_level(tb), 0);
    // b and c stand in the same parentheses, yet the level is 0 for b and 1 for c. The opening
    // parenthesis shows up on b as its inside count of 1.
    EXPECT_EQ(dparser_select_tab_parens_level(tc), 1);
    EXPECT_EQ(dparser_select_tab_complex_start(m, ta), 14);
    // The operator belongs to the join node at the root of the tree; a plain table such as a has
    // none and answers null.
    EXPECT_STREQ(dparser_select_tab_join_op(dparser_select_tab(m)), "JOIN");
    EXPECT_EQ(dparser_select_tab_join_op(ta), nullptr);

    Analysis schema("SELECT * FROM \"Hr\".emp e");
    DParserTab *t = dparser_select_tab_first(schema.model());
    EXPECT_STREQ(dparser_select_tab_parent(t), "Hr");
    EXPECT_STREQ(dparser_select_tab_formatted_parent_quote(t), "\"");
    EXPECT_STREQ(dparser_select_tab_name(t), "EMP");
    EXPECT_EQ(dparser_select_tab_formatted_name_start(schema.model(), t), 19);
    EXPECT_STREQ(dparser_select_tab_alias(t), "E");
}

// A FROM list is a left-deep join tree as deep as the list is long: counting its tables must not
// take a stack frame per table (a hundred thousand overflowed the stack).
TEST(OracleInterface, ALongFromListIsCountedInConstantStack)
{
    const int joins = 100000;
    std::string text = "SELECT a FROM t0";
    // Each ", t" adds 3 characters, so 4 per join is enough to build the text without
    // reallocating.
    text.reserve(text.size() + 4 * joins);
    for (int i = 0; i < joins; i++)
        text += ", t";
    Analysis a(text.c_str());
    ASSERT_EQ(dparser_number_of_error(a.p), 0);
    DParserSelectModel *m = a.model();
    // Repeated names are not merged: t0 plus 100000 references to t make 100001 tables.
    EXPECT_EQ(dparser_select_number_of_tables(m), joins + 1);
    int walked = 0;
    DParserTab *last = nullptr;
    // Walking with next must reach every table once, from the leftmost to the last, and agree with
    // the count.
    for (DParserTab *t = dparser_select_tab_first(m); t; t = dparser_select_tab_next(t), walked++)
        last = t;
    EXPECT_EQ(walked, joins + 1);
    EXPECT_STREQ(dparser_select_tab_name(last), "T");
    EXPECT_STREQ(dparser_select_tab_name(dparser_select_tab_first(m)), "T0");
}

TEST(OracleInterface, ExpressionIterationAndClauseTexts)
{
    Analysis a("SELECT a FROM t WHERE a = 1 AND b = 2 GROUP BY a, b HAVING COUNT(*) > 1 ORDER BY a DESC");
    DParserSelectModel *m = a.model();
    std::string leaves;
    // The iteration visits just the operands, from left to right. The comparisons and the AND
    // joining them are not returned.
    for (DParserExpr *e = dparser_expr_first(dparser_select_where_expr(m)); e; e = dparser_expr_next(e))
        leaves += orNull(dparser_expr_complex(e)) + ";";
    EXPECT_EQ(leaves, "a;1;b;2;");
    EXPECT_STREQ(dparser_select_where_string(m), "a = 1 AND b = 2");
    EXPECT_STREQ(dparser_select_having_string(m), "COUNT(*) > 1");
    EXPECT_STREQ(dparser_select_group_by_string(m), "a, b");
    EXPECT_EQ(dparser_select_group_by_number_of_columns(m), 2);
    // The ORDER BY text includes its keywords, while the WHERE, HAVING and GROUP BY texts start
    // after theirs.
    EXPECT_STREQ(dparser_select_order_by_string(m), "ORDER BY a DESC");
    EXPECT_EQ(dparser_select_column_is_desc(dparser_select_order_by_column_at(m, 0)), 1);
    EXPECT_EQ(dparser_select_order_by_column_at(m, 1), nullptr);
    EXPECT_EQ(dparser_expr_complex_start(m, dparser_select_where_expr(m)), 22);
}

// The join's text runs to the end of its last reference, the alias of a parenthesised table included.
TEST(OracleInterface, JoinTextEndsAfterTheLastReference)
{
    const struct
    {
        const char *text;
        const char *join;
    } cases[] = {
        {"SELECT * FROM a JOIN (b) z", "a JOIN (b) z"},
        {"SELECT * FROM a JOIN (b) AS z WHERE 1 = 1", "a JOIN (b) AS z"},
        {"SELECT * FROM a JOIN (b) ON a.x = b.x", "a JOIN (b) ON a.x = b.x"},
        {"SELECT * FROM a JOIN (b JOIN c ON b.y = c.y) z ON a.x = z.x",
         "a JOIN (b JOIN c ON b.y = c.y) z ON a.x = z.x"},
        {"SELECT * FROM a JOIN b z", "a JOIN b z"},
    };
    for (const auto &c : cases) {
        Analysis a(c.text);
        // The table at the root is the whole join here. Its text must stop before WHERE but
        // include an ON condition and an alias that follows the parentheses.
        EXPECT_EQ(orNull(dparser_select_tab_complex(dparser_select_tab(a.model()))), c.join) << c.text;
    }
}

TEST(OracleInterface, SelectByParts)
{
    struct Row
    {
        const char *text;
        // Expected parts in the order of the output arguments. Each part runs up to the next
        // clause, so it keeps the blank before it, and a final ";" stays with the last clause. FOR
        // UPDATE belongs to no part: "LIMIT 5 " ends in front of it.
        std::string parts[8];
    } rows[] = {
        {"SELECT a FROM t WHERE x = 1",
         {"SELECT a ", "<null>", "FROM t ", "WHERE x = 1", "<null>", "<null>", "<null>", "<null>"}},
        {"SELECT 1", {"SELECT 1", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}},
        {"SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY a LIMIT 5 FOR UPDATE",
         {"SELECT a ", "<null>", "FROM t ", "<null>", "GROUP BY a ", "HAVING COUNT(*) > 1 ", "ORDER BY a ",
          "LIMIT 5 "}},
        {"SELECT a FROM t ORDER BY a;",
         {"SELECT a ", "<null>", "FROM t ", "<null>", "<null>", "<null>", "ORDER BY a;", "<null>"}},
    };
    for (const Row &row : rows) {
        Analysis a(row.text);
        // The second round asks the same handle again: cutting the text must not use it up or
        // change the answers.
        for (int round = 0; round < 2; round++) {
            // Left uninitialised, so the call has to write all eight outputs, with null for each
            // clause that is absent.
            char *p[8];
            dparser_select_by_parts(a.p, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]);
            for (int i = 0; i < 8; i++)
                EXPECT_EQ(orNull(p[i]), row.parts[i]) << row.text << " part " << i;
        }
    }
}

TEST(OracleInterface, StoredProgramHeadsAreRecordedNotCounted)
{
    Analysis proc("CREATE OR REPLACE PROCEDURE s.p AS BEGIN NULL; END; SELECT 1 FROM dual");
    EXPECT_EQ(dparser_number_of_error(proc.p), 0);
    // Everything after the head counts as body, including the SELECT behind the final END. That is
    // why there is no statement, no type and no model.
    EXPECT_EQ(proc.p->stmtCount, 0);
    EXPECT_EQ(dparser_last_stmt_type(proc.p), 0);
    EXPECT_EQ(proc.model(), nullptr);
    // Has to stop the test on failure, because the checks below dereference the first entry of the
    // list.
    ASSERT_EQ(proc.state()->procedureCount, 1);
    EXPECT_EQ(orNull(proc.state()->procedures->schema), "S");
    EXPECT_EQ(orNull(proc.state()->procedures->name), "P");
    // The range covers the qualified name with an exclusive end: "s.p" takes 28 to 30, so the end
    // is 31.
    EXPECT_EQ(proc.state()->procedures->nameStart, 28);
    EXPECT_EQ(proc.state()->procedures->nameEnd, 31);

    // The token after the first body token is still read with its kind: a ";" there ends the statement
    // and what follows arrives as arbitrary tokens at the start of a new one.
    Analysis shortBody("CREATE PROCEDURE p x; SELECT 1");
    EXPECT_EQ(shortBody.state()->procedureCount, 1);
    EXPECT_EQ(dparser_number_of_error(shortBody.p), 1);
    EXPECT_EQ(orNull(dparser_last_error_msg(shortBody.p)), "near \" \": syntax error");

    struct Row
    {
        const char *text;
        // One-based index into the counters below: 1 procedure, 2 function, 3 package, 4 type. A
        // package body counts as a package.
        int kind;
    } rows[] = {{"CREATE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;", 2},
                {"CREATE PACKAGE BODY pk AS END;", 3},
                {"CREATE OR REPLACE TYPE ty AS OBJECT (a NUMBER);", 4}};
    for (const Row &row : rows) {
        Analysis a(row.text);
        EXPECT_EQ(dparser_number_of_error(a.p), 0) << row.text;
        DParserOracleState *s = a.state();
        // The order must match the kind numbers, since kind k is looked up at k - 1.
        int counts[] = {s->procedureCount, s->functionCount, s->packageCount, s->typeCount};
        // Checks all four counters, so a head filed under a second kind as well would fail too.
        for (int kind = 1; kind <= 4; kind++)
            EXPECT_EQ(counts[kind - 1], kind == row.kind ? 1 : 0) << row.text;
    }
}

} // namespace

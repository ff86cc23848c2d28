/*
 * Parses T-SQL texts and checks the records the MSSQL analyser keeps for views, triggers, routines
 * and dotted names, and that very long bodies and lists still parse. Cases turn a text into an
 * owning handle, ask it for a record by zero-based index and compare names, option bits and text
 * ranges. Offsets and lengths are positions in the input, so the expected piece is cut back out of
 * the same string. Records are reached through the handle, which has to stay alive while they are
 * read. Some accessors are also given null, an index past the end or a handle of another dialect,
 * and must answer null or 0.
 */
#include "DParser/src/mssql/dparser_mssql.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// Deleter that ties a parser handle to its scope, so a test that an ASSERT ends early still
// releases it.
struct Free
{
    // unique_ptr skips this call when it holds null, so a null result from create needs no check
    // here.
    void operator()(DParser *p) const { dparser_free(p); }
};
using Handle = std::unique_ptr<DParser, Free>;

// Dialect number 5 selects the MSSQL analyser. A literal argument becomes a temporary string that
// dies with the calling statement, so a case that needs the text again to check offsets keeps it
// in a variable of its own.
Handle parse(const std::string &text, int option = 0)
{
    return Handle(dparser_create(5, text.c_str(), option));
}

// Building a std::string from a null pointer is undefined, so an absent value becomes the word
// <null>. Table rows use the same word to say that a part must be absent, such as the schema of an
// unqualified routine.
std::string str(const char *s)
{
    return s ? s : "<null>";
}

// Cuts the body out of the text, which must be the very string that was parsed. A negative offset
// would turn into a huge size_t and make substr throw, so a badly wrong record cannot pass
// unnoticed.
std::string body(const std::string &text, DParserMSSQLView *v)
{
    return text.substr(static_cast<size_t>(dparser_mssql_view_body_offset(v)),
                       static_cast<size_t>(dparser_mssql_view_body_len(v)));
}

TEST(MSSQLObjects, RecordsViewsWithTheirBodies)
{
    const std::string text =
        "CREATE VIEW dbo.v (a, b) WITH SCHEMABINDING, VIEW_METADATA AS SELECT a, b FROM t WITH CHECK OPTION";
    Handle p = parse(text);
    EXPECT_EQ(dparser_number_of_error(p.get()), 0);
    EXPECT_EQ(dparser_last_stmt_type(p.get()), 1);
    ASSERT_EQ(dparser_mssql_number_of_views(p.get()), 1);
    DParserMSSQLView *v = dparser_mssql_view_at(p.get(), 0);
    EXPECT_EQ(str(dparser_mssql_view_name(v)), "v");
    EXPECT_EQ(dparser_mssql_view_col_offset(v), static_cast<int>(text.find('(')));
    // The range covers both parentheses: (a, b) is six characters.
    EXPECT_EQ(dparser_mssql_view_col_len(v), 6);
    // The options are a sum of bits. Other cases in these tests give 8 for the check clause alone
    // and 9 with ENCRYPTION added, which leaves 6 of the 14 for SCHEMABINDING and VIEW_METADATA
    // together.
    EXPECT_EQ(dparser_mssql_view_with_options(v), 14);
    // The body stops where the trailing WITH begins, so the space before it stays in.
    EXPECT_EQ(body(text, v), "SELECT a, b FROM t ");
    EXPECT_EQ(dparser_mssql_view_at(p.get(), 1), nullptr);

    struct Row
    {
        std::string text, body;
        int options, errors;
    };
    // The rows fix where a body ends. A body of several tokens swallows a semicolon and what
    // follows, while the one-token body x stops at it and leaves an error behind, though the view
    // is still recorded. The check clause is cut off only as the full WITH CHECK OPTION, also in
    // lower case and with a comment between its words; a lone OPTION or CHECK OPTION stays body
    // text and sets no bit.
    const Row rows[] = {
        {"CREATE VIEW v AS SELECT 1; SELECT 2", "SELECT 1; SELECT 2", 0, 0},
        {"CREATE VIEW v AS x; SELECT 1", "x", 0, 1},
        {"CREATE VIEW v AS OPTION", "OPTION", 0, 0},
        {"CREATE VIEW [my v] WITH ENCRYPTION AS SELECT a FROM t with check /* c */ option -- end\n",
         "SELECT a FROM t ", 9, 0},
        {"CREATE VIEW v AS SELECT a FROM t CHECK OPTION", "SELECT a FROM t CHECK OPTION", 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Handle q = parse(row.text);
        EXPECT_EQ(dparser_number_of_error(q.get()), row.errors);
        DParserMSSQLView *w = dparser_mssql_view_at(q.get(), 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(body(row.text, w), row.body);
        EXPECT_EQ(dparser_mssql_view_with_options(w), row.options);
    }
    // The temporary handle lives to the end of the full expression, and str copies the name before
    // then. The brackets are not part of the stored name.
    EXPECT_EQ(str(dparser_mssql_view_name(dparser_mssql_view_at(parse(rows[3].text).get(), 0))), "my v");

    // Two views: the first body runs to the end of the text.
    Handle two = parse("CREATE VIEW a AS SELECT 1; CREATE VIEW b AS SELECT 2");
    EXPECT_EQ(dparser_mssql_number_of_views(two.get()), 1);
    EXPECT_EQ(dparser_mssql_view_at(two.get(), 1), nullptr);

    Handle none = parse("SELECT 1");
    EXPECT_EQ(dparser_mssql_view_at(none.get(), 0), nullptr);
    // Index 0 of an empty list gives null, which is passed straight on: the offset accessor has to
    // answer 0 for it.
    EXPECT_EQ(dparser_mssql_view_body_offset(dparser_mssql_view_at(none.get(), 0)), 0);
    EXPECT_EQ(dparser_mssql_view_body_len(nullptr), 0);
    // The text does create a view, but under dialect 4 the MSSQL accessors must still answer null
    // and 0.
    Handle sqlite(dparser_create(4, "CREATE VIEW v AS SELECT 1", 0));
    EXPECT_EQ(dparser_mssql_view_at(sqlite.get(), 0), nullptr);
    EXPECT_EQ(dparser_mssql_number_of_views(sqlite.get()), 0);
    EXPECT_EQ(dparser_mssql_view_at(nullptr, 0), nullptr);
}

// Bodies and lists of a few hundred thousand items: each item used to walk the list built so far, so a
// 21 KB view body took seconds and these never finished.
TEST(MSSQLObjects, LongBodiesAndListsAreBuiltInOnePass)
{
    // Large enough for quadratic work to show: walking the list built so far for each of 200000
    // items would take about 20 billion steps.
    const int n = 200000;
    auto repeat = [](const std::string &item, int times) {
        std::string out;
        out.reserve(item.size() * static_cast<size_t>(times));
        for (int i = 0; i < times; i++)
            out += item;
        return out;
    };
    // Goes through a column list once and returns its length and last node; a null start gives 0
    // and null. The loop stops on the node that has no successor, so c still points to a real node
    // afterwards.
    auto lastOf = [](DParserColumn *c) {
        int count = c ? 1 : 0;
        for (; c && dparser_select_column_next(c); c = dparser_select_column_next(c))
            count++;
        return std::make_pair(count, c);
    };

    const std::string viewText = "CREATE VIEW v AS " + repeat("x ", n) + "WITH CHECK OPTION";
    Handle view = parse(viewText);
    EXPECT_EQ(dparser_number_of_error(view.get()), 0);
    DParserMSSQLView *v = dparser_mssql_view_at(view.get(), 0);
    ASSERT_NE(v, nullptr);
    // "CREATE VIEW v AS" and the space after it take 17 characters. The body is n copies of a
    // two-character item, and the space before WITH belongs to it, hence a length of 400000.
    EXPECT_EQ(dparser_mssql_view_body_offset(v), 17);
    EXPECT_EQ(dparser_mssql_view_body_len(v), 2 * n);
    EXPECT_EQ(dparser_mssql_view_with_options(v), 8);

    // Tells the loop which list to walk. None marks the USING text, where the checks end after the
    // table count.
    enum List { Columns, SortItems, None };
    struct Row
    {
        const char *shape;
        std::string text;
        List list;
    };
    const Row rows[] = {
        {"select list", "SELECT " + repeat("c, ", n) + "z FROM t", Columns},
        {"sort list", "SELECT a FROM t ORDER BY " + repeat("c, ", n) + "z DESC", SortItems},
        {"using list", "SELECT a FROM t JOIN u USING (" + repeat("c, ", n) + "z)", None},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shape);
        Handle p = parse(row.text);
        EXPECT_EQ(dparser_number_of_error(p.get()), 0) << str(dparser_last_error_msg(p.get()));
        DParserSelectModel *m = dparser_select(p.get());
        ASSERT_NE(m, nullptr);
        // The comparison yields 1 or 0: the select and sort texts read one table, the USING join
        // two.
        EXPECT_EQ(dparser_select_number_of_tables(m), 2 - (row.list != None));
        if (row.list == None)
            continue;
        DParserColumn *first =
            row.list == SortItems ? dparser_select_order_by_column_at(m, 0) : dparser_select_column_at(m, 0);
        auto [count, last] = lastOf(first);
        // The n repeated items and the closing z make 200001.
        EXPECT_EQ(count, n + 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(str(dparser_select_column_name(last)), "z");
        // DESC follows only the last sort item and must not spread to the first, which the next
        // check covers.
        EXPECT_EQ(dparser_select_column_is_desc(last), row.list == SortItems ? 1 : 0);
        EXPECT_EQ(dparser_select_column_is_desc(first), 0);
    }
}

TEST(MSSQLObjects, RecordsTriggers)
{
    struct Row
    {
        std::string text;
        std::string name;
        std::string bodyStart; // the text from the body offset on
        int options;
    };
    // The body starts at the first token after the AS that closes the header. The line break in
    // the first row is skipped, the AS of EXECUTE AS in t3 is passed over, and for an external
    // trigger the body begins at the name after EXTERNAL NAME. NOT FOR REPLICATION alone gives 2,
    // and WITH APPEND brings the second row to 3.
    const Row rows[] = {
        {"CREATE TRIGGER trg ON t FOR INSERT AS\r\nSELECT 1", "trg", "SELECT 1", 0},
        {"CREATE TRIGGER dbo.trg ON dbo.t AFTER INSERT, UPDATE WITH APPEND NOT FOR REPLICATION AS SELECT 1",
         "trg", "SELECT 1", 3},
        {"CREATE TRIGGER t2 ON DATABASE FOR CREATE_TABLE AS PRINT 1", "t2", "PRINT 1", 0},
        {"CREATE TRIGGER t3 ON ALL SERVER WITH EXECUTE AS CALLER FOR LOGON NOT FOR REPLICATION AS EXTERNAL "
         "NAME a.b",
         "t3", "a.b", 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Handle p = parse(row.text);
        EXPECT_EQ(dparser_number_of_error(p.get()), 0);
        DParserMSSQLTrigger *t = dparser_mssql_trigger_at(p.get(), 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(str(dparser_mssql_trigger_name(t)), row.name);
        // With no length given, substr runs to the end of the text, so this checks the start
        // offset alone.
        EXPECT_EQ(row.text.substr(static_cast<size_t>(dparser_mssql_trigger_body_offset(t))), row.bodyStart);
        EXPECT_EQ(dparser_mssql_trigger_options(t), row.options);
        EXPECT_EQ(dparser_mssql_trigger_at(p.get(), 1), nullptr);
    }
}

TEST(MSSQLObjects, RecordsRoutinesWithNameOffsets)
{
    struct Row
    {
        std::string text;
        std::string schema, name, type, number, qualifiedName;
        int createOffset;
    };
    // The type is the keyword as written, so proc stays proc. Brackets are removed from schema and
    // name but remain in the qualified name, because that is cut from the text. The number is
    // stored without its semicolon. The third row has a header and no body, and is still recorded
    // without an error.
    const Row rows[] = {
        {"CREATE PROCEDURE dbo.p;2 AS SELECT 1", "dbo", "p", "PROCEDURE", "2", "dbo.p", 0},
        {"CREATE PROCEDURE [dbo].[p] AS SELECT 1", "dbo", "p", "PROCEDURE", "<null>", "[dbo].[p]", 0},
        {"CREATE PROCEDURE p", "<null>", "p", "PROCEDURE", "<null>", "p", 0},
        {"  ALTER FUNCTION f() RETURNS int AS BEGIN RETURN 1 END", "<null>", "f", "FUNCTION", "<null>", "f",
         2},
        {"create proc s.q @a int as select @a", "s", "q", "proc", "<null>", "s.q", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Handle p = parse(row.text);
        EXPECT_EQ(dparser_number_of_error(p.get()), 0);
        EXPECT_EQ(dparser_last_stmt_type(p.get()), 1);
        DParserMSSQLProcFunc *r = dparser_mssql_proc_func_at(p.get(), 0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(str(dparser_mssql_proc_func_schema(r)), row.schema);
        EXPECT_EQ(str(dparser_mssql_proc_func_name(r)), row.name);
        EXPECT_EQ(str(dparser_mssql_proc_func_type(r)), row.type);
        EXPECT_EQ(str(dparser_mssql_proc_func_num(r)), row.number);
        // Position of the CREATE or ALTER keyword, which is 2 in the row with two leading spaces.
        EXPECT_EQ(dparser_mssql_proc_func_create_offset(r), row.createOffset);
        // The end position is exclusive and lies before a procedure number: in the first row 17 to
        // 22 gives dbo.p and leaves out ;2.
        int from = dparser_mssql_proc_func_pos_of_name(r), to = dparser_mssql_proc_func_pos_after_name(r);
        EXPECT_EQ(row.text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
                  row.qualifiedName);
        EXPECT_EQ(dparser_mssql_proc_func_at(p.get(), 1), nullptr);
    }
    Handle view = parse("ALTER VIEW v AS SELECT 1");
    // ALTER is accepted for a routine above but is an error for a view, and the failed text must
    // leave no routine record.
    EXPECT_EQ(dparser_number_of_error(view.get()), 1);
    EXPECT_EQ(dparser_mssql_proc_func_at(view.get(), 0), nullptr);
}

TEST(MSSQLObjects, KeepsTheLastFourPartName)
{
    struct Row
    {
        const char *text;
        const char *parts[4];
    };
    // Parts are filled from the right, so a lone name is part 4 and db.dbo.t leaves part 1 null.
    // An empty part between dots is null too, not an empty string: srv...t keeps only the first
    // and the last. When a text holds two names the later one wins, so a.b; x.y.z ends as x, y, z.
    const Row rows[] = {
        {"srv.db.dbo.t", {"srv", "db", "dbo", "t"}}, {"db..t", {nullptr, "db", nullptr, "t"}},
        {"srv.db..t", {"srv", "db", nullptr, "t"}},  {"srv..dbo.t", {"srv", nullptr, "dbo", "t"}},
        {"srv...t", {"srv", nullptr, nullptr, "t"}}, {"db.dbo.t", {nullptr, "db", "dbo", "t"}},
        {"[t]", {nullptr, nullptr, nullptr, "t"}},   {"a.b; x.y.z", {nullptr, "x", "y", "z"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Handle p = parse(row.text);
        EXPECT_EQ(dparser_number_of_error(p.get()), 0);
        // A bare name parses without error yet leaves the statement type at 0.
        EXPECT_EQ(dparser_last_stmt_type(p.get()), 0);
        const char *got[4] = {dparser_mssql_4parts_part1(p.get()), dparser_mssql_4parts_part2(p.get()),
                              dparser_mssql_4parts_part3(p.get()), dparser_mssql_4parts_part4(p.get())};
        // Both sides go through str, so characters are compared rather than pointers, and two
        // nulls count as equal.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(str(got[i]), str(row.parts[i])) << "part " << i + 1;
    }
    Handle select = parse("SELECT 1");
    EXPECT_EQ(dparser_mssql_4parts_part4(select.get()), nullptr);
    EXPECT_EQ(dparser_mssql_4parts_part1(nullptr), nullptr);
}

} // namespace

// Names as the server keeps and describes them: a name created in quotes keeps its letters and its
// quote characters, one created without quotes is in capitals.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

// The column names the describe of a query gives.
std::vector<std::string> describedNames(Client &c, const std::string &sql)
{
    OCIStmt *st = c.prepare(sql);
    std::vector<std::string> names;
    // Describe-only mode fills in the select list without running the query, so an expression that
    // would fail on real rows, such as '(/)'/1, can still be described.
    if (OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DESCRIBE_ONLY) != OCI_SUCCESS) {
        // The message is recorded in c.err and not in the statement, so freeing the statement
        // first does not lose it.
        OCIHandleFree(st, OCI_HTYPE_STMT);
        // The failure comes back as a single name, so a caller's comparison fails and prints the
        // ORA message.
        return {"<error> " + c.error()};
    }
    ub4 count = 0;
    OCIAttrGet(st, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, c.err);
    // OCI numbers select-list positions from 1, hence the inclusive upper bound.
    for (ub4 i = 1; i <= count; ++i) {
        void *param = nullptr;
        OCIParamGet(st, OCI_HTYPE_STMT, c.err, &param, i);
        OraText *name = nullptr;
        ub4 length = 0;
        OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &length, OCI_ATTR_NAME, c.err);
        // OCI gives the name as a pointer and a byte length, with no promise of a terminator. The
        // text belongs to the descriptor, so it is copied before the descriptor is freed.
        names.emplace_back(reinterpret_cast<char *>(name), length);
        OCIDescriptorFree(param, OCI_DTYPE_PARAM);
    }
    OCIHandleFree(st, OCI_HTYPE_STMT);
    return names;
}

} // namespace

TEST_F(StandinClient, DescribeKeepsTheLettersOfQuotedNames)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("create table \"<b>red</b>\" (id number, \"<i>c5</i>\" varchar2(10), \"Mixed\" number, "
                    "lower_case number)"),
              OCI_SUCCESS)
        << c.error();
    // Without an alias, an expression is named by its own text in capitals with its spacing kept:
    // id / (id + 1) gives ID / (ID + 1). An alias follows the quoting rule, so "aLias" stays and
    // other becomes OTHER.
    const struct
    {
        const char *sql;
        std::vector<std::string> names;
    } cases[] = {
        {"select * from \"<b>red</b>\"", {"ID", "<i>c5</i>", "Mixed", "LOWER_CASE"}},
        {"select t.* from \"<b>red</b>\" t", {"ID", "<i>c5</i>", "Mixed", "LOWER_CASE"}},
        {"select \"<i>c5</i>\", \"Mixed\", id, lower_case from \"<b>red</b>\"",
         {"<i>c5</i>", "Mixed", "ID", "LOWER_CASE"}},
        {"select id as \"aLias\", id as other, \"Mixed\" m, count(*) from \"<b>red</b>\" group by id, \"Mixed\"",
         {"aLias", "OTHER", "M", "COUNT(*)"}},
        // A division is named as written, whatever the server does to run it.
        {"select id/2, id / (id + 1), count(*)/2, '(/)'/1 from \"<b>red</b>\" group by id",
         {"ID/2", "ID / (ID + 1)", "COUNT(*)/2", "'(/)'/1"}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(describedNames(c, k.sql), k.names) << k.sql;
}

TEST_F(StandinClient, AQuoteInANameIsOneCharacterOfIt)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // Inside a quoted name, two quote characters stand for one: "T""Q" is the three-character name
    // T"Q.
    ASSERT_EQ(c.run("CREATE TABLE \"T\"\"Q\" (\"C\"\"1\" NUMBER, N NUMBER)"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO SCOTT.\"T\"\"Q\" VALUES (1, 2)"), OCI_SUCCESS) << c.error();
    // The dictionary holds the name with its single quote character, and a text literal needs no
    // doubling for it, so 'T"Q' matches. The exact lists also require that SCOTT owns no other
    // table.
    const struct
    {
        const char *sql;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SCOTT'", {"T\"Q"}},
        {"SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'T\"Q' ORDER BY COLUMN_ID",
         {"C\"1", "N"}},
        {"SELECT OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_TYPE = 'TABLE'", {"T\"Q"}},
        {"SELECT \"C\"\"1\" FROM \"SCOTT\".\"T\"\"Q\"", {"1"}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(rowsOf(c, k.sql), k.rows) << k.sql;
    EXPECT_EQ(describedNames(c, "SELECT * FROM \"T\"\"Q\""), (std::vector<std::string>{"C\"1", "N"}));
    EXPECT_EQ(c.run("DROP TABLE \"SCOTT\".\"T\"\"Q\""), OCI_SUCCESS) << c.error();
    // A failing query would yield an <error> row, so an empty list shows that the query ran and
    // the table is gone.
    EXPECT_EQ(rowsOf(c, "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SCOTT'"),
              std::vector<std::string>{});
}

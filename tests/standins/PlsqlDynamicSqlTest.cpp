// EXECUTE IMMEDIATE as real code writes it: DML and queries built as text, values bound by USING in the
// order of the placeholders, one row fetched INTO variables, and blocks with OUT binds.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

TEST_F(StandinClient, ExecuteImmediateRunsTextWithItsBinds)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE DYN (ID NUMBER, NAME VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *block;
        const char *error; // the message's first line; empty: it runs
    } cases[] = {
        {"DECLARE T VARCHAR2(10) := 'DYN'; BEGIN EXECUTE IMMEDIATE 'INSERT INTO ' || T || ' VALUES (:id, :name)' "
         "USING 1, 'one'; EXECUTE IMMEDIATE 'INSERT INTO DYN VALUES (:1, :2)' USING IN 2, 'it''s'; END;",
         ""},
        {"DECLARE N NUMBER; S VARCHAR2(10); BEGIN EXECUTE IMMEDIATE 'SELECT COUNT(*), MAX(NAME) FROM DYN WHERE "
         "ID <= :m' INTO N, S USING 2; INSERT INTO DYN VALUES (N + 10, S); END;",
         ""},
        {"DECLARE N NUMBER; BEGIN EXECUTE IMMEDIATE 'SELECT ID FROM DYN WHERE ID > 100' INTO N; END;",
         "ORA-01403: no data found"},
        {"DECLARE N NUMBER; BEGIN EXECUTE IMMEDIATE 'SELECT ID FROM DYN' INTO N; END;",
         "ORA-01422: exact fetch returns more than requested number of rows"},
        {"BEGIN EXECUTE IMMEDIATE 'DELETE FROM DYN WHERE ID = :a AND NAME = :b' USING 1; END;",
         "ORA-01008: not all variables bound"},
        {"BEGIN EXECUTE IMMEDIATE 'SELECT * FROM NOSUCH'; END;", "ORA-00942: table or view does not exist"},
        // A block as its text: its placeholders bound by name, OUT ones handed back.
        {"DECLARE N NUMBER; M NUMBER := 5; BEGIN EXECUTE IMMEDIATE 'BEGIN SELECT COUNT(*) INTO :n FROM DYN; "
         ":m := :m * 2; END;' USING OUT N, IN OUT M; INSERT INTO DYN VALUES (N * 100 + M, 'block'); END;",
         ""},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN NOPE; END;'; END;", "ORA-06550: line 1, column 7:"},
        {"DECLARE T VARCHAR2(20) := 'DROP TABLE DYN'; BEGIN EXECUTE IMMEDIATE T; END;",
         "ORA-03001: unimplemented feature"},
    };
    for (const auto &k : cases) {
        const sword rc = c.run(k.block);
        if (!*k.error) {
            EXPECT_EQ(rc, OCI_SUCCESS) << k.block << "\n" << c.error();
            continue;
        }
        EXPECT_NE(rc, OCI_SUCCESS) << k.block;
        const std::string error = c.error();
        EXPECT_EQ(error.substr(0, error.find('\n')), k.error) << k.block << "\n" << error;
    }
    EXPECT_EQ(rowsOf(c, "SELECT ID, NAME FROM DYN ORDER BY ID"),
              (std::vector<std::string>{"1|one", "2|it's", "12|one", "310|block"}));
}

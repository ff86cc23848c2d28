// MERGE on the stand-in: matched rows updated and the rest inserted in one statement, from SQL, from a
// block's own SQL with its variables and as a dynamic text with its binds, all or nothing of it kept.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

// Every test starts from the same two tables: STOCK with keys 1 and 2, DELIVERY with keys 2 and 3.
// Joined on ID, key 2 therefore matches, key 3 does not, and key 1 has no source row and must stay
// as it is.
class Merges : public StandinClient
{
protected:
    void SetUp() override
    {
        // Must come first: the next line uses server, which this class neither declares nor sets.
        StandinClient::SetUp();
        // A fatal failure here or in the loop below makes gtest skip the test body, so no test
        // runs on half-built tables.
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        // The primary key on STOCK matters to the failure test, whose second insert of key 9 has
        // to collide with the first.
        for (const char *sql :
             {"CREATE TABLE STOCK (ID NUMBER PRIMARY KEY, QTY NUMBER, NOTE VARCHAR2(20))",
              "CREATE TABLE DELIVERY (ID NUMBER, QTY NUMBER)", "INSERT INTO STOCK VALUES (1, 10, 'a')",
              "INSERT INTO STOCK VALUES (2, 20, 'b')", "INSERT INTO DELIVERY VALUES (2, 5)",
              "INSERT INTO DELIVERY VALUES (3, 7)"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // Rows come back with their columns joined by a bar and NULL as <null>; ORDER BY ID keeps the
    // comparison independent of the order of insertion.
    std::vector<std::string> stock() { return rowsOf(c, "SELECT ID, QTY, NOTE FROM STOCK ORDER BY ID"); }
    Client c;
};

} // namespace

TEST_F(Merges, MatchedRowsAreUpdatedAndTheOthersInserted)
{
    // Delivery 2 finds stock 2 and makes it 20 + 5 = 25, while delivery 3 finds nothing and goes
    // in with 7. The SET list names one column with the alias and one without.
    const auto [code, rows] = c.runCounted(
        "MERGE INTO STOCK S USING DELIVERY D ON (S.ID = D.ID) WHEN MATCHED THEN UPDATE SET S.QTY = S.QTY + D.QTY, "
        "NOTE = 'topped' WHEN NOT MATCHED THEN INSERT (ID, QTY, NOTE) VALUES (D.ID, D.QTY, 'new')");
    EXPECT_EQ(code, 0) << c.error();
    // One count covers both clauses: one row updated plus one inserted.
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(stock(), (std::vector<std::string>{"1|10|a", "2|25|topped", "3|7|new"}));
    // Either clause alone, with its condition, and a subquery as the source.
    EXPECT_EQ(
        c.runCounted("MERGE INTO STOCK USING (SELECT ID, QTY * 2 AS QTY FROM DELIVERY) D ON (STOCK.ID = "
                     "D.ID) WHEN MATCHED THEN UPDATE SET QTY = D.QTY WHERE D.QTY > 10"),
        (std::pair<sb4, ub4>{0, 1}));
    // Neither 4 nor 5 is in stock, but the condition on the insert lets only 5 through, so the
    // count is 1. Without a column list the values follow the order of the table's columns.
    EXPECT_EQ(
        c.runCounted("MERGE INTO STOCK S USING (SELECT 4 AS ID FROM DUAL UNION ALL SELECT 5 FROM DUAL) D ON "
                     "(S.ID = D.ID) WHEN NOT MATCHED THEN INSERT VALUES (D.ID, 0, 'only') WHERE D.ID > 4"),
        (std::pair<sb4, ub4>{0, 1}));
    // The doubled source offered 10 for key 2 and 14 for key 3; only 14 is above 10, so row 2
    // keeps its 25.
    EXPECT_EQ(stock(), (std::vector<std::string>{"1|10|a", "2|25|topped", "3|14|new", "5|0|only"}));
}

TEST_F(Merges, BlocksMergeWithTheirVariablesAndBinds)
{
    ASSERT_EQ(c.run("CREATE TABLE COUNTED (N NUMBER)"), OCI_SUCCESS) << c.error();
    // SQL%ROWCOUNT is saved in V_ROWS straight after the MERGE, since the INSERT that follows sets
    // it anew.
    const char *unit =
        "CREATE PROCEDURE PUT_STOCK (P_ID NUMBER, P_QTY NUMBER) IS V_ROWS NUMBER; BEGIN MERGE INTO STOCK S USING (SELECT "
        "P_ID AS ID, P_QTY AS QTY FROM DUAL) D ON (S.ID = D.ID) WHEN MATCHED THEN UPDATE SET QTY = D.QTY WHEN NOT "
        "MATCHED THEN INSERT (ID, QTY) VALUES (D.ID, D.QTY); V_ROWS := SQL%ROWCOUNT; INSERT INTO COUNTED VALUES (V_ROWS); "
        "END;";
    ASSERT_EQ(c.run(unit), OCI_SUCCESS) << c.error();
    // Oracle stores a procedure even when its body does not compile, so the status is asked for as
    // well.
    EXPECT_EQ(korvane::test::ObjectStatus(c, "PUT_STOCK", "PROCEDURE"), "VALID");
    for (
        const char *block : {
            "BEGIN PUT_STOCK(1, 11); PUT_STOCK(4, 40); END;",
            // The binds taken by name in the order they stand, each where the text repeats it.
            "BEGIN EXECUTE IMMEDIATE 'MERGE INTO STOCK S USING (SELECT :id AS ID FROM DUAL) D ON (S.ID = D.ID) "
            "WHEN MATCHED THEN UPDATE SET NOTE = :note WHERE S.QTY > :least' USING 2, 'dynamic', 15; END;",
        })
        EXPECT_EQ(c.run(block), OCI_SUCCESS) << block << ": " << c.error();
    // Row 1 takes 11 and keeps its note; row 4 is new and its insert names no NOTE, hence the
    // NULL. Row 2 gets its note because 20 is above the bound 15.
    EXPECT_EQ(stock(), (std::vector<std::string>{"1|11|a", "2|20|dynamic", "4|40|<null>"}));
    // One row for each PUT_STOCK call, the first an update and the second an insert; the dynamic
    // MERGE records nothing.
    EXPECT_EQ(rowsOf(c, "SELECT N FROM COUNTED"), (std::vector<std::string>{"1", "1"}));
}

TEST_F(Merges, AMergeThatFailsChangesNothing)
{
    // The cases run in one session with no reset between them, so each relies on the ones before
    // having left both tables untouched.
    const struct
    {
        const char *sql, *error;
    } cases[] = {
        {"MERGE INTO STOCK S USING DELIVERY D ON (S.ID = D.ID) WHEN MATCHED THEN UPDATE SET S.ID = D.ID",
         "ORA-38104: Columns referenced in the ON Clause cannot be updated: \"S\".\"ID\""},
        // Two source rows for one target row.
        {"MERGE INTO STOCK S USING (SELECT 2 AS ID FROM DUAL UNION ALL SELECT 2 FROM DUAL) D ON (S.ID = D.ID) WHEN "
         "MATCHED THEN UPDATE SET QTY = 0",
         "ORA-30926: unable to get a stable set of rows in the source tables"},
        // The rows updated are undone with the insert that fails after them.
        {"MERGE INTO STOCK S USING (SELECT 1 AS ID FROM DUAL UNION ALL SELECT 9 FROM DUAL UNION ALL SELECT 9 FROM "
         "DUAL) D ON (S.ID = D.ID) WHEN MATCHED THEN UPDATE SET QTY = 0 WHEN NOT MATCHED THEN INSERT (ID) VALUES "
         "(D.ID)",
         "ORA-00001: unique constraint"},
        {"MERGE INTO STOCK S USING DELIVERY D ON (S.ID = D.ID) WHEN MATCHED THEN UPDATE SET QTY = 0 DELETE WHERE "
         "QTY = 0",
         "ORA-03001: unimplemented feature"},
        {"MERGE INTO STOCK S USING DELIVERY D ON S.ID = D.ID WHEN MATCHED THEN UPDATE SET QTY = 0",
         "ORA-00969: missing ON keyword"},
        {"MERGE INTO STOCK S USING DELIVERY D ON (S.ID = D.ID) WHEN MATCHED UPDATE SET QTY = 0",
         "ORA-00905: missing keyword"},
    };
    for (const auto &k : cases) {
        EXPECT_NE(c.run(k.sql), OCI_SUCCESS) << k.sql;
        // Only the start of the message is compared, because the server's text may go on, as
        // ORA-00001 does with the constraint's name.
        EXPECT_EQ(c.error().substr(0, std::string(k.error).size()), k.error) << k.sql;
    }
    // In the unique constraint case row 1 would show 0 here if its update had outlived the failed
    // insert.
    EXPECT_EQ(stock(), (std::vector<std::string>{"1|10|a", "2|20|b"}));
}

// Date arithmetic in plain SQL as the server computes it: days added to and taken from dates, the days
// between two dates, the interval between two timestamps, intervals added, in select lists, conditions
// and the values of changes (from PL/SQL too, whose variables are binds); and the server's errors for
// the pairs its operators refuse.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

// A query's rows joined by blanks, or its error.
std::string answer(Client &c, const std::string &sql)
{
    std::string out;
    for (const std::string &row : rowsOf(c, sql))
        out += (out.empty() ? "" : " ") + row;
    return out;
}

// The first column of a query's one row with a date bound at its first placeholder and a number at its
// second, as the program binds them (OCIDate, integer).
std::string boundAnswer(Client &c, const std::string &sql, const OCIDate &date, int days)
{
    OCIStmt *st = c.prepare(sql);
    OCIBind *b1 = nullptr, *b2 = nullptr;
    OCIBindByPos(st, &b1, c.err, 1, const_cast<OCIDate *>(&date), sizeof date, SQLT_ODT, nullptr, nullptr,
                 nullptr, 0, nullptr, OCI_DEFAULT);
    OCIBindByPos(st, &b2, c.err, 2, &days, sizeof days, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr,
                 OCI_DEFAULT);
    char buffer[128] = {0};
    sb2 indicator = 0;
    ub2 length = 0;
    std::string out = "<error> ";
    if (OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT) == OCI_SUCCESS) {
        OCIDefine *d = nullptr;
        OCIDefineByPos(st, &d, c.err, 1, buffer, sizeof buffer, SQLT_STR, &indicator, &length, nullptr,
                       OCI_DEFAULT);
        out = OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT) == OCI_SUCCESS
                  ? std::string(buffer, length)
                  : "<error> " + c.error();
    } else {
        out += c.error();
    }
    OCIHandleFree(st, OCI_HTYPE_STMT);
    return out;
}

} // namespace

TEST_F(StandinClient, DatesAddSubtractAndCompareAsTheServerComputesThem)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (ID NUMBER, D DATE, TS TIMESTAMP(6), IV INTERVAL DAY TO SECOND, V "
                    "VARCHAR2(20))"),
              OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("INSERT INTO T VALUES (1, DATE '2024-01-31', TIMESTAMP '2024-01-31 10:00:00.5', "
                    "TO_DSINTERVAL('1 02:00:00'), '2024-01-31')"),
              OCI_SUCCESS)
        << c.error();
    const std::string at = "'YYYY-MM-DD HH24:MI:SS'";
    const struct
    {
        std::string sql;
        const char *answer;
    } cases[] = {
        {"SELECT TO_CHAR(D + 1, " + at + ") FROM T", "2024-02-01 00:00:00"},
        {"SELECT TO_CHAR(D - 1.5, " + at + ") FROM T", "2024-01-29 12:00:00"},
        {"SELECT TO_CHAR(1 + D + 1/24, " + at + ") FROM T", "2024-02-01 01:00:00"},
        {"SELECT D - DATE '2024-01-01', TO_DATE('2024-03-01', 'YYYY-MM-DD') - D FROM T", "30|30"},
        {"SELECT (D + 2) - D, TRUNC(D) - TRUNC(D, 'MM') + 1 FROM T", "2|31"},
        {"SELECT TS - TIMESTAMP '2024-01-30 09:00:00' FROM T", "+000000001 01:00:00.500000000"},
        {"SELECT TO_CHAR(TS + 1, " + at + ") FROM T", "2024-02-01 10:00:00"},
        {"SELECT TO_CHAR(D + INTERVAL '1' DAY, " + at + "), TO_CHAR(D + IV, " + at + ") FROM T",
         "2024-02-01 00:00:00|2024-02-01 02:00:00"},
        {"SELECT TO_CHAR(D - INTERVAL '1-1' YEAR TO MONTH, " + at + ") FROM T", "2022-12-31 00:00:00"},
        {"SELECT TO_CHAR(TRUNC(SYSDATE) + 1 - TRUNC(SYSDATE)) FROM DUAL", "1"},
        {"SELECT ID FROM T WHERE D + 1 = DATE '2024-02-01' AND D > SYSDATE - 36500", "1"},
        {"SELECT ID FROM T WHERE D BETWEEN TO_DATE('2024-02-01', 'YYYY-MM-DD') - 1 AND SYSDATE", "1"},
        {"SELECT NULL + D FROM T", "<null>"},
        // What the server's operators refuse.
        {"SELECT D + D FROM T", "<error> ORA-00975: date + date not allowed"},
        {"SELECT TS + SYSTIMESTAMP FROM T", "<error> ORA-30087: Adding two datetime values is not allowed"},
        {"SELECT 1 - D FROM T", "<error> ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT D * 2 + 1 FROM T", "<error> ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        {"SELECT D + INTERVAL '1' MONTH FROM T", "<error> ORA-01839: date not valid for month specified"},
        {"SELECT D + INTERVAL '100' DAY FROM T",
         "<error> ORA-01873: the leading precision of the interval is too small"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(answer(c, k.sql), k.answer) << k.sql;

    // The values of changes, from SQL and from PL/SQL.
    ASSERT_EQ(c.run("INSERT INTO T (ID, D) VALUES (2, TO_DATE('2024-02-29', 'YYYY-MM-DD') + 1)"), OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("UPDATE T SET D = D + 1/24 WHERE ID = 1"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("DECLARE n NUMBER := 2; BEGIN UPDATE T SET D = D - n WHERE ID = 2; "
                    "INSERT INTO T (ID, D) VALUES (3, DATE '2024-01-01' + n * 7); END;"),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(rowsOf(c, "SELECT ID, TO_CHAR(D, " + at + ") FROM T ORDER BY ID"),
              (std::vector<std::string>{"1|2024-01-31 01:00:00", "2|2024-02-28 00:00:00",
                                        "3|2024-01-15 00:00:00"}));
    // Binds, a date and a number, typed by their values.
    OCIDate date{};
    date.OCIDateYYYY = 2024;
    date.OCIDateMM = 2;
    date.OCIDateDD = 28;
    date.OCIDateTime.OCITimeHH = 6;
    EXPECT_EQ(boundAnswer(c, "SELECT TO_CHAR(:1 + :2, " + at + ") FROM DUAL", date, 2),
              "2024-03-01 06:00:00");
    EXPECT_EQ(boundAnswer(c, "SELECT :1 - D FROM T WHERE ID = 3 AND :2 = 2", date, 2), "44.25");
    EXPECT_EQ(boundAnswer(c, "SELECT TO_CHAR(:1 - :2, " + at + ") FROM DUAL", date, 5),
              "2024-02-23 06:00:00");
    EXPECT_EQ(boundAnswer(c, "SELECT :1 + D FROM T WHERE ID = 3 AND :2 = 2", date, 2),
              "<error> ORA-00975: date + date not allowed");
    // A view computes its dates and keeps its text as written.
    ASSERT_EQ(c.run("CREATE VIEW W AS SELECT ID, D + 1 AS NEXT_DAY, D - DATE '2024-01-01' AS DAYS FROM T"),
              OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(answer(c, "SELECT TO_CHAR(NEXT_DAY, " + at + "), DAYS FROM W WHERE ID = 3"),
              "2024-01-16 00:00:00|14");
    EXPECT_EQ(answer(c, "SELECT TEXT FROM USER_VIEWS WHERE VIEW_NAME = 'W'"),
              "SELECT ID, D + 1 AS NEXT_DAY, D - DATE '2024-01-01' AS DAYS FROM T");
    // A refused change leaves the rows as they were.
    EXPECT_NE(c.run("UPDATE T SET D = D + D"), OCI_SUCCESS);
    EXPECT_EQ(answer(c, "SELECT COUNT(*) FROM T WHERE D = DATE '2024-01-15'"), "1");
}

// A column's DEFAULT computes its dates as the server does when an INSERT leaves the column out or
// names DEFAULT, and the dictionary keeps the default's text as written.
TEST_F(StandinClient, ColumnDefaultsComputeTheirDatesAsTheServerDoes)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE T (ID NUMBER, TOMORROW DATE DEFAULT SYSDATE + 1 NOT NULL, "
                    "WEEK_AGO DATE DEFAULT TRUNC(SYSDATE) - 7, "
                    "LATER TIMESTAMP(6) DEFAULT SYSTIMESTAMP + INTERVAL '1' HOUR, "
                    "SOON DATE DEFAULT (SYSDATE + 1/24), PLAIN DATE DEFAULT SYSDATE)"),
              OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("INSERT INTO T (ID) VALUES (1)"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(
        c.run("INSERT INTO T (ID, TOMORROW, WEEK_AGO, LATER, SOON) VALUES (2, DEFAULT, DEFAULT, DEFAULT, "
              "DEFAULT)"),
        OCI_SUCCESS)
        << c.error();
    // Measured against the clock when read, so each bound holds whenever the test runs.
    const std::string checks = "SELECT ID, ROUND(TOMORROW - SYSDATE, 2), TRUNC(SYSDATE) - WEEK_AGO, "
                               "CASE WHEN LATER > SYSTIMESTAMP + INTERVAL '50' MINUTE AND LATER <= "
                               "SYSTIMESTAMP + INTERVAL '1' HOUR THEN 'an hour on' ELSE TO_CHAR(LATER) END, "
                               "ROUND((SOON - SYSDATE) * 24, 1), ROUND(SYSDATE - PLAIN) FROM T ORDER BY ID";
    EXPECT_EQ(rowsOf(c, checks), (std::vector<std::string>{"1|1|7|an hour on|1|0", "2|1|7|an hour on|1|0"}));
    EXPECT_EQ(rowsOf(c, "SELECT COLUMN_NAME || '=' || DATA_DEFAULT FROM USER_TAB_COLUMNS WHERE TABLE_NAME = "
                        "'T' AND COLUMN_NAME <> 'ID' ORDER BY COLUMN_ID"),
              (std::vector<std::string>{"TOMORROW=SYSDATE + 1", "WEEK_AGO=TRUNC(SYSDATE) - 7",
                                        "LATER=SYSTIMESTAMP + INTERVAL '1' HOUR", "SOON=(SYSDATE + 1/24)",
                                        "PLAIN=SYSDATE"}));
    // A default the server's operators refuse is refused when the table is made.
    EXPECT_NE(c.run("CREATE TABLE U (D DATE DEFAULT SYSDATE + SYSDATE)"), OCI_SUCCESS);
    EXPECT_EQ(c.error().substr(0, 9), "ORA-00975");
}

// Values as the server computes and refuses them: a division is exact and refuses a zero divisor
// (ORA-01476) wherever it stands, MOD by zero answers its dividend, REMAINDER by zero is refused; a date
// text with a field out of its range is refused with the field's own error. A refused change leaves the
// rows as they were.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::StandinClient;

namespace {

// The rows of a query joined by blanks, its first column as text, or the error it answers, when it runs
// or at a fetch.
std::string rowsAnswer(Client &c, const std::string &sql)
{
    OCIStmt *st = c.prepare(sql);
    char buffer[512] = {0};
    sb2 indicator = 0;
    ub2 length = 0;
    std::string out;
    sword rc = OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT);
    if (rc == OCI_SUCCESS) {
        OCIDefine *d = nullptr;
        OCIDefineByPos(st, &d, c.err, 1, buffer, sizeof buffer, SQLT_STR, &indicator, &length, nullptr,
                       OCI_DEFAULT);
        while ((rc = OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT)) == OCI_SUCCESS)
            out += (out.empty() ? "" : " ") +
                   (indicator == -1 ? std::string("<null>") : std::string(buffer, length));
    }
    OCIHandleFree(st, OCI_HTYPE_STMT);
    return rc == OCI_SUCCESS || rc == OCI_NO_DATA ? out : "<error> " + c.error();
}

const char *const kZeroDivisor = "<error> ORA-01476: divisor is equal to zero";

} // namespace

TEST_F(StandinClient, DivisionIsExactAndRefusesZero)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE N (ID NUMBER, A NUMBER, B NUMBER, T VARCHAR2(10))"), OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("INSERT INTO N VALUES (1, 7, 2, '4')"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO N VALUES (2, 9, 0, 'x')"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *sql;
        const char *answer; // the rows joined by blanks, or the error
    } cases[] = {
        {"SELECT 1/0 FROM DUAL", kZeroDivisor},
        {"SELECT 0/0 FROM DUAL", kZeroDivisor},
        {"SELECT 1/0.0 FROM DUAL", kZeroDivisor},
        {"SELECT 1/(2-2) FROM DUAL", kZeroDivisor},
        {"SELECT 5 / -0 FROM DUAL", kZeroDivisor},
        {"SELECT A/B FROM N ORDER BY ID", kZeroDivisor},
        {"SELECT COUNT(*)/0 FROM N", kZeroDivisor},
        {"SELECT ID FROM N WHERE A/B > 1", kZeroDivisor},
        {"SELECT ID FROM N ORDER BY A/B", kZeroDivisor},
        {"SELECT (SELECT 1/0 FROM DUAL) FROM DUAL", kZeroDivisor},
        {"SELECT CASE WHEN ID = 2 THEN A / B END FROM N ORDER BY ID", kZeroDivisor},
        // Rows that never divide by zero are answered.
        {"SELECT A/B FROM N WHERE B <> 0", "3.5"},
        {"SELECT CASE WHEN B = 0 THEN NULL ELSE A/B END FROM N ORDER BY ID", "3.5 <null>"},
        // Exact, not an integer division.
        {"SELECT 7/2 FROM DUAL", "3.5"},
        {"SELECT -7/2 FROM DUAL", "-3.5"},
        {"SELECT 1/4 FROM DUAL", ".25"},
        {"SELECT 6/2 FROM DUAL", "3"},
        {"SELECT 10/4*2 FROM DUAL", "5"},
        {"SELECT 2*10/4 FROM DUAL", "5"},
        {"SELECT 18/3/4 FROM DUAL", "1.5"},
        {"SELECT 9/(1+1) FROM DUAL", "4.5"},
        {"SELECT 9/ABS(-2) FROM DUAL", "4.5"},
        {"SELECT N.A/N.B FROM N WHERE ID = 1", "3.5"},
        {"SELECT SCOTT.N.A/SCOTT.N.B FROM SCOTT.N WHERE ID = 1", "3.5"},
        {"SELECT SUM(A)/COUNT(*) FROM N", "8"},
        {"SELECT A/CASE WHEN B = 0 THEN 4 ELSE B END FROM N ORDER BY ID", "3.5 2.25"},
        {"SELECT TRUNC(7/2) FROM DUAL", "3"},
        {"SELECT 3/1.5e-1 FROM DUAL", "20"},
        // A text divisor converts as TO_NUMBER reads it.
        {"SELECT A/T FROM N WHERE ID = 1", "1.75"},
        {"SELECT A/T FROM N WHERE ID = 2", "<error> ORA-01722: invalid number"},
        // NULL divides to NULL; a slash in a text, a comment or a hint divides nothing.
        {"SELECT 1/NULL FROM DUAL", "<null>"},
        {"SELECT '1/0' FROM DUAL", "1/0"},
        {"SELECT /*+ FIRST_ROWS */ 1 /* /0 */ FROM DUAL", "1"},
        // MOD by zero is the dividend; REMAINDER rounds to the nearest (even) quotient and refuses zero.
        {"SELECT MOD(7, 0) FROM DUAL", "7"},
        {"SELECT MOD(-7, 2) FROM DUAL", "-1"},
        {"SELECT REMAINDER(7, 0) FROM DUAL", kZeroDivisor},
        {"SELECT REMAINDER(7, 2) FROM DUAL", "-1"},
        {"SELECT REMAINDER(5, 2) FROM DUAL", "1"},
        {"SELECT REMAINDER(11, 4) FROM DUAL", "-1"},
        {"SELECT REMAINDER(NULL, 0) FROM DUAL", "<null>"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(rowsAnswer(c, k.sql), k.answer) << k.sql;

    // A change that divides by zero is refused whole.
    const std::vector<korvane::test::ChangeRow> changes = {
        {"UPDATE N SET A = A/B", 1476, 0, "1:7 2:9"},
        {"INSERT INTO N (ID, A) SELECT 3, A/B FROM N", 1476, 0, "1:7 2:9"},
        {"DELETE FROM N WHERE A/B > 0", 1476, 0, "1:7 2:9"},
        {"UPDATE N SET A = A/B WHERE B <> 0", 0, 1, "1:3.5 2:9"},
        {"INSERT INTO N (ID, A) VALUES (3, 10/4)", 0, 1, "1:3.5 2:9 3:2.5"},
    };
    korvane::test::expectChanges(c, changes, "SELECT ID || ':' || A FROM N ORDER BY ID");
}

TEST_F(StandinClient, DateTextsOutOfRangeAreRefused)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE D (ID NUMBER, W DATE)"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *text;
        const char *answer; // TO_DATE(text, 'YYYY-MM-DD HH24:MI:SS') as text, or the error
    } cases[] = {
        {"2020-02-29 23:59:59", "2020-02-29 23:59:59"},
        {"2000-02-29 00:00:00", "2000-02-29 00:00:00"},
        {"2021-02-29 00:00:00", "<error> ORA-01839: date not valid for month specified"},
        {"1900-02-29 00:00:00", "<error> ORA-01839: date not valid for month specified"},
        {"2020-04-31 00:00:00", "<error> ORA-01839: date not valid for month specified"},
        {"2020-01-32 00:00:00", "<error> ORA-01847: day of month must be between 1 and last day of month"},
        {"2020-01-00 00:00:00", "<error> ORA-01847: day of month must be between 1 and last day of month"},
        {"2020-13-01 00:00:00", "<error> ORA-01843: not a valid month"},
        {"2020-00-01 00:00:00", "<error> ORA-01843: not a valid month"},
        {"2020-01-01 24:00:00", "<error> ORA-01850: hour must be between 0 and 23"},
        {"2020-01-01 10:60:00", "<error> ORA-01851: minutes must be between 0 and 59"},
        {"2020-01-01 10:00:60", "<error> ORA-01852: seconds must be between 0 and 59"},
        {"2020-01-0x 00:00:00", "<error> ORA-01861: literal does not match format string"},
    };
    for (const auto &k : cases) {
        const std::string literal = "'" + std::string(k.text) + "'";
        EXPECT_EQ(rowsAnswer(c, "SELECT TO_CHAR(TO_DATE(" + literal +
                                    ", 'YYYY-MM-DD HH24:MI:SS'), 'YYYY-MM-DD HH24:MI:SS') FROM DUAL"),
                  k.answer)
            << k.text;
        // The timestamp the grid writes, and a date of another format, read the same fields.
        const std::string timestamp = std::string(k.text) + ".5";
        EXPECT_EQ(rowsAnswer(c, "SELECT TO_CHAR(TO_TIMESTAMP('" + timestamp +
                                    "', 'YYYY-MM-DD HH24:MI:SS.FF'), 'YYYY-MM-DD HH24:MI:SS') FROM DUAL"),
                  k.answer)
            << timestamp;
    }
    // A refused date writes nothing.
    const std::vector<korvane::test::ChangeRow> changes = {
        {"INSERT INTO D VALUES (1, TO_DATE('2021-02-29 00:00:00', 'YYYY-MM-DD HH24:MI:SS'))", 1839, 0, ""},
        {"INSERT INTO D VALUES (1, TO_DATE('2020-02-29 00:00:00', 'YYYY-MM-DD HH24:MI:SS'))", 0, 1,
         "1:2020-02-29"},
        {"UPDATE D SET W = TO_DATE('2020-02-30 00:00:00', 'YYYY-MM-DD HH24:MI:SS')", 1839, 0, "1:2020-02-29"},
        {"UPDATE D SET W = TO_DATE('31.12.2020', 'DD.MM.YYYY')", 0, 1, "1:2020-12-31"},
        {"UPDATE D SET W = TO_DATE('31.11.2020', 'DD.MM.YYYY')", 1839, 0, "1:2020-12-31"},
    };
    korvane::test::expectChanges(c, changes,
                                 "SELECT ID || ':' || TO_CHAR(W, 'YYYY-MM-DD') FROM D ORDER BY ID");
}

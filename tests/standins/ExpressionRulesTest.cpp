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
    ASSERT_EQ(c.run("INSERT INTO N VALUES (3, NULL, 0, NULL)"), OCI_SUCCESS) << c.error();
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
        {"SELECT CASE WHEN B = 0 THEN NULL ELSE A/B END FROM N ORDER BY ID", "3.5 <null> <null>"},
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
        {"SELECT SUM(A)/COUNT(A) FROM N", "8"},
        {"SELECT A/CASE WHEN B = 0 THEN 4 ELSE B END FROM N ORDER BY ID", "3.5 2.25 <null>"},
        {"SELECT TRUNC(7/2) FROM DUAL", "3"},
        {"SELECT 3/1.5e-1 FROM DUAL", "20"},
        // A text divisor converts as TO_NUMBER reads it.
        {"SELECT A/T FROM N WHERE ID = 1", "1.75"},
        {"SELECT A/T FROM N WHERE ID = 2", "<error> ORA-01722: invalid number"},
        // NULL divides to NULL, by zero too; a slash in a text, a comment or a hint divides nothing.
        {"SELECT 1/NULL FROM DUAL", "<null>"},
        {"SELECT NULL/0 FROM DUAL", "<null>"},
        {"SELECT NULL/0/0 FROM DUAL", "<null>"},
        {"SELECT 2 * NULL / 0 FROM DUAL", "<null>"},
        {"SELECT T/0 FROM N WHERE ID = 3", "<null>"},
        {"SELECT NVL(T, 1)/0 FROM N WHERE ID = 3", kZeroDivisor},
        {"SELECT NVL(A/0, 5) FROM N WHERE ID = 3", "5"},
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
        {"UPDATE N SET A = A/B", 1476, 0, "1:7 2:9 3:"},
        {"INSERT INTO N (ID, A) SELECT 4, A/B FROM N", 1476, 0, "1:7 2:9 3:"},
        {"DELETE FROM N WHERE A/B > 0", 1476, 0, "1:7 2:9 3:"},
        {"UPDATE N SET A = A/B WHERE B <> 0", 0, 1, "1:3.5 2:9 3:"},
        {"UPDATE N SET A = A/B WHERE ID = 3", 0, 1, "1:3.5 2:9 3:"},
        {"INSERT INTO N (ID, A) VALUES (4, 10/4)", 0, 1, "1:3.5 2:9 3: 4:2.5"},
    };
    korvane::test::expectChanges(c, changes, "SELECT ID || ':' || A FROM N ORDER BY ID");
}

// A text where a number belongs converts as TO_NUMBER reads it or is refused; SQRT, LN and LOG refuse an
// argument outside their domain.
TEST_F(StandinClient, TextsWhereNumbersBelongAndDomainsAreChecked)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE N (ID NUMBER, T VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO N VALUES (1, '4')"), OCI_SUCCESS) << c.error();
    const char *const invalid = "<error> ORA-01722: invalid number";
    const struct
    {
        const char *sql;
        const char *answer;
    } cases[] = {
        {"SELECT 'x' + 1 FROM DUAL", invalid},
        {"SELECT 1 - 'x' FROM DUAL", invalid},
        {"SELECT 2 * 'x' FROM DUAL", invalid},
        {"SELECT ID FROM N WHERE 'x' = 1", invalid},
        {"SELECT ID FROM N WHERE 1 < 'x'", invalid},
        {"SELECT CAST('x' AS NUMBER) FROM DUAL", invalid},
        {"SELECT CAST('x' AS NUMBER(5, 2)) FROM DUAL", invalid},
        {"SELECT CAST(T || 'x' AS INTEGER) FROM N", invalid},
        // Texts that are numbers convert; a comparison of two texts stays one of texts.
        {"SELECT '1' + 1 FROM DUAL", "2"},
        {"SELECT ' 2.5 ' * 2 FROM DUAL", "5"},
        {"SELECT ID FROM N WHERE '1' = 1", "1"},
        {"SELECT ID FROM N WHERE '01' = 1", "1"},
        {"SELECT ID FROM N WHERE '01' = '1'", ""},
        {"SELECT CAST('12' AS NUMBER) + 1 FROM DUAL", "13"},
        {"SELECT CAST(T AS NUMBER) * 2 FROM N", "8"},
        {"SELECT CAST(NULL AS NUMBER) FROM DUAL", "<null>"},
        {"SELECT 'x' || 1 FROM DUAL", "x1"},
        // The domains of the functions.
        {"SELECT SQRT(-1) FROM DUAL", "<error> ORA-01428: argument '-1' is out of range"},
        {"SELECT SQRT(-.5) FROM DUAL", "<error> ORA-01428: argument '-.5' is out of range"},
        {"SELECT LN(0) FROM DUAL", "<error> ORA-01428: argument '0' is out of range"},
        {"SELECT LN(-3) FROM DUAL", "<error> ORA-01428: argument '-3' is out of range"},
        {"SELECT LOG(1, 8) FROM DUAL", "<error> ORA-01428: argument '1' is out of range"},
        {"SELECT LOG(2, 0) FROM DUAL", "<error> ORA-01428: argument '0' is out of range"},
        {"SELECT SQRT(16), LN(1), LOG(2, 8) FROM DUAL", "4"},
        {"SELECT SQRT(NULL) FROM DUAL", "<null>"},
        {"SELECT SQRT('x') FROM DUAL", invalid},
    };
    for (const auto &k : cases)
        EXPECT_EQ(rowsAnswer(c, k.sql), k.answer) << k.sql;
    EXPECT_EQ(korvane::test::rowsOf(c, "SELECT SQRT(16), LN(1), LOG(2, 8), '1' + 1 FROM DUAL"),
              (std::vector<std::string>{"4|0|3|2"}));
}

// A TIMESTAMP(p) column keeps p digits of a second, rounded as the server rounds them.
TEST_F(StandinClient, TimestampsKeepTheirColumnsPrecision)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(
        c.run("CREATE TABLE S (ID NUMBER, T6 TIMESTAMP(6), T0 TIMESTAMP(0), T3 TIMESTAMP(3), T TIMESTAMP, "
              "T9 TIMESTAMP(9))"),
        OCI_SUCCESS)
        << c.error();
    const struct
    {
        const char *written; // every column's value
        const char *kept;    // T6, T0, T3, T and T9 with nine digits
    } cases[] = {
        {"2021-02-04 13:20:22.245676861",
         "13:20:22.245677000|13:20:22.000000000|13:20:22.246000000|13:20:22.245677000|13:20:22.245676861"},
        {"2021-02-04 13:20:22.245676499",
         "13:20:22.245676000|13:20:22.000000000|13:20:22.246000000|13:20:22.245676000|13:20:22.245676499"},
        // A carry goes on into the seconds, the minutes and the day.
        {"2020-12-31 23:59:59.9999996",
         "00:00:00.000000000|00:00:00.000000000|00:00:00.000000000|00:00:00.000000000|23:59:59.999999600"},
        {"2021-02-04 13:20:22.5",
         "13:20:22.500000000|13:20:23.000000000|13:20:22.500000000|13:20:22.500000000|"
         "13:20:22.500000000"},
    };
    int id = 0;
    for (const auto &k : cases) {
        ++id;
        const std::string value =
            "TO_TIMESTAMP('" + std::string(k.written) + "', 'YYYY-MM-DD HH24:MI:SS.FF')";
        ASSERT_EQ(c.run("INSERT INTO S VALUES (" + std::to_string(id) + ", " + value + ", " + value + ", " +
                        value + ", " + value + ", " + value + ")"),
                  OCI_SUCCESS)
            << c.error();
        const std::string columns =
            "TO_CHAR(T6, 'HH24:MI:SS.FF9'), TO_CHAR(T0, 'HH24:MI:SS.FF9'), TO_CHAR(T3, "
            "'HH24:MI:SS.FF9'), TO_CHAR(T, 'HH24:MI:SS.FF9'), TO_CHAR(T9, 'HH24:MI:SS.FF9')";
        EXPECT_EQ(korvane::test::rowsOf(c, "SELECT " + columns + " FROM S WHERE ID = " + std::to_string(id)),
                  (std::vector<std::string>{k.kept}))
            << k.written;
        // An update rounds as an insert does.
        ASSERT_EQ(c.run("UPDATE S SET T6 = " + value + " WHERE ID = " + std::to_string(id)), OCI_SUCCESS)
            << c.error();
        EXPECT_EQ(c.scalar("SELECT TO_CHAR(T6, 'HH24:MI:SS.FF9') FROM S WHERE ID = " + std::to_string(id)),
                  std::string(k.kept).substr(0, 18));
    }
    EXPECT_EQ(c.scalar("SELECT TO_CHAR(T6, 'YYYY-MM-DD') FROM S WHERE ID = 3"), "2021-01-01");
}

// A table's checks follow it when it is renamed, and a table made again under the name of one dropped
// into the recycle bin has checks of its own.
TEST_F(StandinClient, ColumnChecksFollowARenamedTableAndANewOneOfADroppedName)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE WORK_T (ID NUMBER, T6 TIMESTAMP(6), NAME VARCHAR2(3))"), OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("ALTER TABLE WORK_T RENAME TO RENAMED_T"), OCI_SUCCESS) << c.error();
    const std::string moment = "TO_TIMESTAMP('2021-02-04 13:20:22.245676861', 'YYYY-MM-DD HH24:MI:SS.FF')";
    ASSERT_EQ(c.run("INSERT INTO RENAMED_T VALUES (1, " + moment + ", 'abc')"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.scalar("SELECT TO_CHAR(T6, 'HH24:MI:SS.FF9') FROM RENAMED_T"), "13:20:22.245677000");
    EXPECT_NE(c.run("INSERT INTO RENAMED_T VALUES (2, NULL, 'abcd')"), OCI_SUCCESS);
    EXPECT_NE(c.error().find("ORA-12899"), std::string::npos) << c.error();

    ASSERT_EQ(c.run("DROP TABLE RENAMED_T"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE RENAMED_T (ID NUMBER, NAME VARCHAR2(2))"), OCI_SUCCESS) << c.error();
    EXPECT_NE(c.run("INSERT INTO RENAMED_T VALUES (3, 'abc')"), OCI_SUCCESS);
    EXPECT_NE(c.error().find("ORA-12899"), std::string::npos) << c.error();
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

// A comparison with ALL, ANY or SOME over a list of values answers as the server's: each value compared,
// a NULL among them unknown, so NOT of such a comparison keeps only the rows one value decides.
TEST_F(StandinClient, ComparisonsWithAllAnyOrSomeOverAList)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE Q (ID NUMBER, S NUMBER)"), OCI_SUCCESS) << c.error();
    for (const char *row : {"1, 1000", "2, 1500", "3, 2500", "4, NULL"})
        ASSERT_EQ(c.run(std::string("INSERT INTO Q VALUES (") + row + ")"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *condition;
        const char *ids;
    } cases[] = {
        {"S > ALL (1000, 2000)", "3"},
        {"S > ANY (1000, 2000)", "2 3"},
        {"S = SOME (1500, 2500)", "2 3"},
        {"S <> ALL (1000, 2500)", "2"},
        {"S * 2 >= ALL (2000, 3000)", "2 3"},
        {"NOT (S > ALL (1000, NULL))", "1"},
        {"S < ANY (1200, NULL)", "1"},
        {"NOT (S < ANY (1200, 1300))", "2 3"},
        {"(S) + 1 > ALL (1000) AND S < ANY (2000)", "1 2"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(rowsAnswer(c, std::string("SELECT ID FROM Q WHERE ") + k.condition + " ORDER BY ID"), k.ids)
            << k.condition;
}

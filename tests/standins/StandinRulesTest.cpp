// The server's own rules for values, patterns and locks, as the stand-in must answer them: empty texts
// are NULL, LIKE tells capitals from small letters, a failed statement undoes only itself and leaves no
// lock behind, and numbers become text without a zero before the decimal point.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

// Runs sql with one text bind in the session's transaction (no commit); OCI_SUCCESS or the error.
sword runWithTextBind(Client &c, const std::string &sql, const std::string &value)
{
    OCIStmt *st = c.prepare(sql);
    OCIBind *b = nullptr;
    std::string buffer = value;
    OCIBindByPos(st, &b, c.err, 1, buffer.data(), static_cast<sb4>(buffer.size()), SQLT_CHR, nullptr, nullptr,
                 nullptr, 0, nullptr, OCI_DEFAULT);
    const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    return rc;
}

// Runs sql without committing; the ORA number it fails with, 0 when it succeeds.
sb4 failureOf(Client &c, const std::string &sql, ub4 mode = OCI_DEFAULT)
{
    OCIStmt *st = c.prepare(sql);
    const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, mode);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    sb4 code = 0;
    if (rc != OCI_SUCCESS)
        c.error(&code);
    return code;
}

} // namespace

TEST_F(StandinClient, EmptyTextIsNull)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE E (ID NUMBER, S VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    // An empty text stored by a literal, a bind and an update.
    ASSERT_EQ(c.run("INSERT INTO E VALUES (1, '')"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(runWithTextBind(c, "INSERT INTO E VALUES (2, :1)", ""), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO E VALUES (3, 'x')"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("UPDATE E SET S = '' WHERE ID = 3"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO E VALUES (4, 'y')"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *sql;
        const char *value;
    } cases[] = {
        {"SELECT CASE WHEN '' IS NULL THEN 'null' ELSE 'text' END FROM DUAL", "null"},
        {"SELECT COUNT(*) FROM E WHERE S IS NULL", "3"},
        {"SELECT COUNT(*) FROM E WHERE S = ''", "0"},
        {"SELECT COUNT(*) FROM E WHERE S <> ''", "0"},
        {"SELECT LENGTH('') FROM DUAL", "<null>"},
        {"SELECT '' || 'a' FROM DUAL", "a"},
        {"SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
        {"SELECT NVL('' || '', 'none') FROM DUAL", "none"},
        {"SELECT NVL(S || S, 'none') FROM E WHERE ID = 1", "none"},
        {"SELECT S || ID || S FROM E WHERE ID = 2", "2"},
        {"SELECT UPPER(S || 'b') || S FROM E WHERE ID = 4", "YBy"},
        {"SELECT SUBSTR('abc', 4) FROM DUAL", "<null>"},
        {"SELECT DECODE(S, NULL, 'empty', S) FROM E WHERE ID = 3", "empty"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(c.scalar(k.sql), k.value) << k.sql;
    // A concatenation keeps the column name its text gives.
    OCIStmt *st = c.prepare("SELECT S || 'a' FROM E");
    ASSERT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
    void *param = nullptr;
    OCIParamGet(st, OCI_HTYPE_STMT, c.err, &param, 1);
    OraText *name = nullptr;
    ub4 length = 0;
    OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &length, OCI_ATTR_NAME, c.err);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(name), length), "S || 'A'");
    OCIDescriptorFree(param, OCI_DTYPE_PARAM);
    OCIHandleFree(st, OCI_HTYPE_STMT);
}

// A number column takes what reads as a number and refuses any other text with ORA-01722, by a literal,
// a bind and an update; a character column takes the same texts.
TEST_F(StandinClient, ANumberColumnRefusesTextThatIsNoNumber)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE NUMS (ID INTEGER, N NUMBER(7,2), F BINARY_DOUBLE, S VARCHAR2(10))"),
              OCI_SUCCESS)
        << c.error();
    const struct
    {
        const char *sql;
        sb4 code;
    } cases[] = {
        {"INSERT INTO NUMS (ID, N) VALUES (1, '12.5')", 0},
        {"INSERT INTO NUMS (ID, N) VALUES (2, ' 7 ')", 0},
        {"INSERT INTO NUMS (ID, N) VALUES (3, '1e3')", 0},
        {"INSERT INTO NUMS (ID, N) VALUES (4, '')", 0},
        {"INSERT INTO NUMS (ID, N) VALUES (5, '[Null]')", 1722},
        {"INSERT INTO NUMS (ID, N) VALUES (6, '1,5')", 1722},
        {"INSERT INTO NUMS (ID, F) VALUES (7, 'abc')", 1722},
        {"INSERT INTO NUMS (ID) VALUES ('x')", 1722},
        {"INSERT INTO NUMS (ID, S) VALUES (8, '[Null]')", 0},
        {"UPDATE NUMS SET N = 'q' WHERE ID = 1", 1722},
    };
    for (const auto &k : cases)
        EXPECT_EQ(failureOf(c, k.sql), k.code) << k.sql;
    EXPECT_EQ(runWithTextBind(c, "INSERT INTO NUMS (ID, N) VALUES (9, :1)", "ten"), OCI_ERROR);
    sb4 code = 0;
    c.error(&code);
    EXPECT_EQ(code, 1722);
    EXPECT_EQ(c.scalar("SELECT N FROM NUMS WHERE ID = 1"), "12.5") << "the refused update left the row";
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM NUMS WHERE N IS NULL AND ID = 4"), "1");
}

TEST_F(StandinClient, LikeTellsCapitalsFromSmallLetters)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE NAMES (N VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    for (const char *n : {"Smith", "SMITH", "smith", "S_mith", "S%x", "Smïth"})
        ASSERT_EQ(c.run(std::string("INSERT INTO NAMES VALUES ('") + n + "')"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *condition;
        std::vector<std::string> names;
    } cases[] = {
        {"N LIKE 'S%'", {"S%x", "SMITH", "S_mith", "Smith", "Smïth"}},
        {"N LIKE 's%'", {"smith"}},
        {"N LIKE 'SMITH'", {"SMITH"}},
        {"N LIKE '_mith'", {"Smith", "smith"}},
        {"N NOT LIKE '%ith'", {"S%x", "SMITH", "Smïth"}},
        {"N LIKE '%m%t%'", {"S_mith", "Smith", "Smïth", "smith"}},
        {"N LIKE '%ï%'", {"Smïth"}},
        {"N LIKE 'Sm_th'", {"Smith", "Smïth"}},
        {"N LIKE '%h%h'", {}},
        {"N LIKE 'S\\_%' ESCAPE '\\'", {"S_mith"}},
        {"N LIKE 'S\\%%' ESCAPE '\\'", {"S%x"}},
        {"N LIKE 'S!%_' ESCAPE '!'", {"S%x"}},
    };
    for (const auto &k : cases) {
        std::vector<std::string> found = rowsOf(c, std::string("SELECT N FROM NAMES WHERE ") + k.condition);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, k.names) << k.condition;
    }
    EXPECT_EQ(
        rowsOf(c, "SELECT N FROM NAMES WHERE N LIKE 'S%' ESCAPE '!!'"),
        std::vector<std::string>{"<error> ORA-01425: escape character must be character string of length 1"});
    // The dictionary's views match as the server's do.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME LIKE 'NAM%'"),
              "1");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT' AND TABLE_NAME LIKE 'nam%'"),
              "0");
}

// A pattern that comes from the row itself is read again for every row, and a constant one keeps
// its meaning when the escape character changes from row to row.
TEST_F(StandinClient, LikePatternsTakenFromTheRows)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE PAIRS (ID NUMBER, V VARCHAR2(10), P VARCHAR2(10), E VARCHAR2(1))"),
              OCI_SUCCESS)
        << c.error();
    for (const char *row : {"1, 'Smith', 'S%', '!'", "2, 'Smith', 's%', '!'", "3, 'abc', 'a_c', '!'",
                            "4, 'a%c', 'a!%c', '!'", "5, 'abc', 'a!%c', '!'", "6, 'a_c', 'a#_c', '#'",
                            "7, 'Åsa', '_sa', '!'", "8, 'Åsa', '__sa', '!'", "9, 'a!xc', 'xy', '#'"})
        ASSERT_EQ(c.run(std::string("INSERT INTO PAIRS VALUES (") + row + ")"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *condition;
        std::vector<std::string> ids;
    } cases[] = {
        {"V LIKE P", {"1", "3", "7"}},
        {"V LIKE P ESCAPE E", {"1", "3", "4", "6", "7"}},
        {"V LIKE 'a!%c' ESCAPE E", {"4", "9"}},
        {"V LIKE '%' || SUBSTR(P, 2)", {"1", "2", "3", "7", "8"}},
    };
    for (const auto &k : cases) {
        std::vector<std::string> found =
            rowsOf(c, std::string("SELECT ID FROM PAIRS WHERE ") + k.condition + " ORDER BY ID");
        EXPECT_EQ(found, k.ids) << k.condition;
    }
    EXPECT_EQ(rowsOf(c, "SELECT ID FROM PAIRS WHERE V LIKE 'a!' ESCAPE E"),
              std::vector<std::string>{"<error> ORA-01424: missing or illegal character following the escape "
                                       "character"});
}

TEST_F(StandinClient, FailedStatementLeavesNoLock)
{
    Client a, b;
    ASSERT_EQ(a.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << a.error();
    ASSERT_EQ(b.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << b.error();
    ASSERT_EQ(a.run("CREATE TABLE K (ID NUMBER PRIMARY KEY, N NUMBER NOT NULL)"), OCI_SUCCESS) << a.error();
    ASSERT_EQ(a.run("INSERT INTO K VALUES (1, 1)"), OCI_SUCCESS) << a.error();
    const struct
    {
        const char *sql;
        ub4 mode;
        sb4 code;
    } failures[] = {
        {"INSERT INTO K (ID, N) VALUES (1, 2)", OCI_DEFAULT, 1},
        {"INSERT INTO K (ID) VALUES (5)", OCI_DEFAULT, 1400},
        {"UPDATE K SET N = NULL", OCI_DEFAULT, 1407},
        {"INSERT INTO K (ID, N) VALUES (1, 2)", OCI_COMMIT_ON_SUCCESS, 1},
        {"DELETE FROM NOPE", OCI_DEFAULT, 942},
        {"BEGIN INSERT INTO K (ID, N) VALUES (7, 7); INSERT INTO K (ID, N) VALUES (7, 8); END;", OCI_DEFAULT,
         1},
    };
    int column = 0;
    for (const auto &f : failures) {
        SCOPED_TRACE(f.sql);
        EXPECT_EQ(failureOf(a, f.sql, f.mode), f.code);
        // Nothing of a's is pending: another session's DDL does not wait for it.
        EXPECT_EQ(failureOf(b, "ALTER TABLE K ADD (C" + std::to_string(++column) + " NUMBER)"), 0)
            << b.error();
    }
    // The block's first insert went with its failed second one.
    EXPECT_EQ(b.scalar("SELECT COUNT(*) FROM K"), "1");

    // A failed statement after a pending change undoes only itself; the change stays, and holds its lock.
    ASSERT_EQ(failureOf(a, "INSERT INTO K (ID, N) VALUES (2, 2)"), 0) << a.error();
    EXPECT_EQ(failureOf(a, "INSERT INTO K (ID, N) VALUES (2, 3)"), 1);
    EXPECT_EQ(
        failureOf(a, "BEGIN INSERT INTO K (ID, N) VALUES (8, 8); INSERT INTO K (ID, N) VALUES (2, 9); END;"),
        1);
    EXPECT_EQ(failureOf(b, "ALTER TABLE K ADD (D NUMBER)"), 54);
    ASSERT_EQ(a.run("COMMIT"), OCI_SUCCESS) << a.error();
    EXPECT_EQ(rowsOf(b, "SELECT ID, N FROM K ORDER BY ID"), (std::vector<std::string>{"1|1", "2|2"}));
}

TEST_F(StandinClient, NumbersAsTextLeaveOutTheLeadingZero)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE NUMS (ID NUMBER, N NUMBER)"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *literal;
        const char *text;
    } cases[] = {
        {"0.063", ".063"},
        {"-0.5", "-.5"},
        {"12.5", "12.5"},
        {"100", "100"},
        {"-0.0001", "-.0001"},
        {"123456.789", "123456.789"},
        {"1e20", "100000000000000000000"},
        {"0.1 + 0.2", ".3"},
        {"0", "0"},
    };
    int id = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.literal);
        ASSERT_EQ(c.run("INSERT INTO NUMS VALUES (" + std::to_string(++id) + ", " + k.literal + ")"),
                  OCI_SUCCESS)
            << c.error();
        const std::string row = " FROM NUMS WHERE ID = " + std::to_string(id);
        // Defined as a string, through TO_CHAR, and an expression straight from DUAL.
        EXPECT_EQ(c.scalar("SELECT N" + row), k.text);
        EXPECT_EQ(c.scalar("SELECT TO_CHAR(N)" + row), k.text);
        EXPECT_EQ(c.scalar(std::string("SELECT TO_CHAR(") + k.literal + ") FROM DUAL"), k.text);
    }
}

// Object, collection and XMLTYPE columns come back as constructor text, and NULL only when the value is;
// a reference comes back as the text of the object it points at.

#include "OracleTestSupport.h"

namespace {

using OracleObjectValues = OracleStandinTest;

TEST_F(OracleObjectValues, ReadAsConstructorText)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    const char *setup[] = {
        "CREATE TYPE ADDRESS_T AS OBJECT (STREET VARCHAR2(30), NO NUMBER, SINCE DATE, CODE RAW(4))",
        "CREATE TYPE PHONES_T AS VARRAY(5) OF VARCHAR2(20)",
        "CREATE TYPE PERSON_T AS OBJECT (NAME VARCHAR2(20), HOME ADDRESS_T, PHONES PHONES_T)",
        "CREATE TABLE P (ID NUMBER, WHO PERSON_T, TAGS PHONES_T, DOC XMLTYPE)",
        "INSERT INTO P VALUES (1, PERSON_T('O''Brien', ADDRESS_T('Main St', 5.5, TO_DATE('2020-01-02 03:04:05', "
        "'YYYY-MM-DD HH24:MI:SS'), HEXTORAW('0AFF')), PHONES_T('1', '2')), PHONES_T(), XMLTYPE('<a x=\"1\">it''s</a>'))",
        "INSERT INTO P VALUES (2, NULL, NULL, NULL)",
        "INSERT INTO P VALUES (3, PERSON_T(NULL, NULL, NULL), PHONES_T('x', NULL), XMLTYPE(''))",
    };
    for (const char *sql : setup)
        ASSERT_EQ(run(*socket, sql), 0) << sql << ": " << socket->getLastErrorMessage().toStdString();

    ASSERT_EQ(run(*socket, "SELECT WHO, TAGS, DOC FROM P ORDER BY ID"), 0)
        << socket->getLastErrorMessage().toStdString();
    const std::vector<std::vector<std::optional<std::string>>> expected = {
        {"\"SCOTT\".\"PERSON_T\"('O''Brien',\"SCOTT\".\"ADDRESS_T\"('Main St',5.5,TO_DATE('2020-01-02 03:04:05',"
         "'YYYY-MM-DD HH24:MI:SS'),HEXTORAW('0AFF')),\"SCOTT\".\"PHONES_T\"('1','2'))",
         "\"SCOTT\".\"PHONES_T\"()", "\"SYS\".\"XMLTYPE\"('<a x=\"1\">it''s</a>')"},
        {std::nullopt, std::nullopt, std::nullopt},
        {"\"SCOTT\".\"PERSON_T\"(NULL,NULL,NULL)", "\"SCOTT\".\"PHONES_T\"('x',NULL)", "\"SYS\".\"XMLTYPE\""},
    };
    // Batches of two: the object defines serve every fetch call.
    EXPECT_EQ(fetchAll(*socket, 2).rows, expected);
    EXPECT_EQ(socket->getLastErrorMessage(), "");
}

TEST_F(OracleObjectValues, ReferencesReadAsTheirObjects)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    const char *setup[] = {
        "CREATE TYPE POINT_T AS OBJECT (X NUMBER, LABEL VARCHAR2(10))",
        "CREATE TABLE PTS OF POINT_T",
        "INSERT INTO PTS VALUES (1, 'a')",
        "INSERT INTO PTS VALUES (2, NULL)",
        "CREATE TABLE HOLDER (ID NUMBER, P REF POINT_T)",
        "INSERT INTO HOLDER SELECT q.X, REF(q) FROM PTS q",
        "INSERT INTO HOLDER VALUES (3, NULL)",
    };
    for (const char *sql : setup)
        ASSERT_EQ(run(*socket, sql), 0) << sql << ": " << socket->getLastErrorMessage().toStdString();

    ASSERT_EQ(run(*socket, "SELECT P FROM HOLDER ORDER BY ID"), 0)
        << socket->getLastErrorMessage().toStdString();
    const std::vector<std::vector<std::optional<std::string>>> stored = {
        {"\"SCOTT\".\"POINT_T\"(1,'a')"}, {"\"SCOTT\".\"POINT_T\"(2,NULL)"}, {std::nullopt}};
    EXPECT_EQ(fetchAll(*socket, 2).rows, stored);
    // A reference read straight from the object table.
    ASSERT_EQ(run(*socket, "SELECT REF(p) FROM PTS p WHERE p.X = 2"), 0)
        << socket->getLastErrorMessage().toStdString();
    EXPECT_EQ(fetchAll(*socket, 1).rows,
              (std::vector<std::vector<std::optional<std::string>>>{{"\"SCOTT\".\"POINT_T\"(2,NULL)"}}));
    // Only the operator is a reference: the same text in a string stays text, and a string's end is
    // where the server ends it (an alternative-quote string with a quote inside).
    const struct
    {
        const char *sql;
        std::vector<std::optional<std::string>> row;
    } strings[] = {
        {"SELECT 'REF(q)' FROM PTS q WHERE q.X = 1", {"REF(q)"}},
        {"SELECT q'[REF(q)]' FROM PTS q WHERE q.X = 1", {"REF(q)"}},
        {"SELECT q'[it's]', REF(q) FROM PTS q WHERE q.X = 2", {"it's", "\"SCOTT\".\"POINT_T\"(2,NULL)"}},
    };
    for (const auto &c : strings) {
        ASSERT_EQ(run(*socket, c.sql), 0) << c.sql << ": " << socket->getLastErrorMessage().toStdString();
        EXPECT_EQ(fetchAll(*socket).rows, (std::vector<std::vector<std::optional<std::string>>>{c.row}))
            << c.sql;
        EXPECT_EQ(socket->getLastErrorMessage(), "");
    }
}

TEST_F(OracleObjectValues, TypeStatementsAreChecked)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TYPE T1 AS OBJECT (A NUMBER)"), 0);
    ASSERT_EQ(run(*socket, "CREATE TABLE T1S OF T1"), 0);
    const struct
    {
        const char *sql;
        int code;
    } cases[] = {
        {"CREATE TYPE T1 AS OBJECT (A NUMBER)", 955},
        {"CREATE TYPE T2 AS OBJECT (A NO_SUCH_TYPE)", 902},
        {"SELECT T1(1, 2) FROM DUAL", 2315},
        {"DROP TYPE NO_SUCH_TYPE", 4043},
        {"CREATE TABLE T1S OF T1", 955},
        {"CREATE TABLE NOPE OF NO_SUCH_TYPE", 902},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(run(*socket, c.sql), OCI_ERROR);
        EXPECT_EQ(socket->errorNo(), c.code) << socket->getLastErrorMessage().toStdString();
    }
    EXPECT_EQ(run(*socket, "CREATE OR REPLACE TYPE T1 AS OBJECT (A NUMBER, B VARCHAR2(5))"), 0);
    EXPECT_EQ(run(*socket, "DROP TYPE T1"), 0);
}

} // namespace

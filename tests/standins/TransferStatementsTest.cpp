// The statements a transfer onto a server sends, as the server answers them: the page query in the
// order of the table's key or of its row identifiers, a new table put in place of an old one while
// views name the tables being replaced, and the dictionary query of the code a transfer leaves out.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

std::string OrderedPage(const std::string &order, int offset, int limit)
{
    return "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (SELECT "
           "\"SCOTT\".\"P\".*, ROWID \"KORVANE_ROWID\" FROM \"SCOTT\".\"P\" ORDER BY " +
           order + ") \"KORVANE_TABLE\" WHERE ROWNUM <= " + std::to_string(offset + limit) +
           ") WHERE \"KORVANE_ROWNUM\" > " + std::to_string(offset);
}

// The first column of each row.
std::vector<std::string> FirstColumns(const std::vector<std::string> &rows)
{
    std::vector<std::string> ids;
    for (const std::string &row : rows)
        ids.push_back(row.substr(0, row.find('|')));
    return ids;
}

} // namespace

// Pages in the key's order, or in the row identifiers' (the order the rows are stored in, not that
// of the identifiers' texts), together hold every row once.
TEST_F(StandinClient, OrderedPagesHoldEveryRowOnce)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE P (ID NUMBER PRIMARY KEY, NAME VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    for (const int id : {5, 3, 9, 1, 7, 2, 8, 4, 6})
        ASSERT_EQ(c.run("INSERT INTO P VALUES (" + std::to_string(id) + ", 'r')"), OCI_SUCCESS);
    ASSERT_EQ(c.run("DELETE FROM P WHERE ID = 7"), OCI_SUCCESS);
    ASSERT_EQ(c.run("INSERT INTO P VALUES (10, 'r')"), OCI_SUCCESS);
    const struct
    {
        const char *order;
        std::vector<std::string> ids; // in the order the pages give them
    } orders[] = {{"\"ID\"", {"1", "2", "3", "4", "5", "6", "8", "9", "10"}},
                  {"ROWID", {"5", "3", "9", "1", "2", "8", "4", "6", "10"}}};
    for (const auto &o : orders) {
        SCOPED_TRACE(o.order);
        std::vector<std::string> all;
        for (int offset = 0; offset < 12; offset += 4) {
            const std::vector<std::string> rows = rowsOf(c, OrderedPage(o.order, offset, 4));
            ASSERT_LE(rows.size(), 4u);
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i].substr(rows[i].rfind('|') + 1), std::to_string(offset + int(i) + 1))
                    << "the row number counts on from the page before";
            const std::vector<std::string> ids = FirstColumns(rows);
            all.insert(all.end(), ids.begin(), ids.end());
        }
        std::vector<std::string> distinct = all;
        std::sort(distinct.begin(), distinct.end(),
                  [](const std::string &a, const std::string &b) { return std::stoi(a) < std::stoi(b); });
        EXPECT_EQ(distinct, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "8", "9", "10"}));
        EXPECT_EQ(all, o.ids) << "the order of the key, or the order the rows were stored in";
    }
}

// A new table takes an old one's place: the old one, referenced by another table's key and named by
// views, goes with the key; the new one is renamed while a view names a table that is not there, and
// the views read it afterwards.
TEST_F(StandinClient, ANewTableTakesTheOldOnesPlace)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE TABLE DEPT (DEPTNO NUMBER PRIMARY KEY)",
          "CREATE TABLE EMP (EMPNO NUMBER, DEPTNO NUMBER REFERENCES DEPT)", "INSERT INTO DEPT VALUES (1)",
          "INSERT INTO EMP VALUES (7, 1)",
          "CREATE VIEW EMP_V AS SELECT E.EMPNO, D.DEPTNO FROM EMP E JOIN DEPT D ON D.DEPTNO = E.DEPTNO",
          "CREATE TABLE \"KRV$NEW$1\" (DEPTNO NUMBER)", "INSERT INTO \"KRV$NEW$1\" VALUES (2)",
          "CREATE TABLE \"KRV$NEW$2\" (EMPNO NUMBER, DEPTNO NUMBER)",
          "INSERT INTO \"KRV$NEW$2\" VALUES (8, 2)"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const struct
    {
        const char *sql;
        int code;
    } steps[] = {
        {"DROP TABLE \"SCOTT\".\"KRV$NEW$3\" PURGE", 942},
        {"DROP TABLE \"SCOTT\".\"DEPT\" CASCADE CONSTRAINTS", 0},
        {"ALTER TABLE \"SCOTT\".\"KRV$NEW$1\" RENAME TO \"DEPT\"", 0},
        {"DROP TABLE \"SCOTT\".\"EMP\" CASCADE CONSTRAINTS", 0},
        {"ALTER TABLE \"SCOTT\".\"KRV$NEW$2\" RENAME TO \"EMP\"", 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.sql);
        sb4 code = 0;
        if (c.run(s.sql) != OCI_SUCCESS)
            c.error(&code);
        EXPECT_EQ(code, s.code) << c.error();
    }
    EXPECT_EQ(rowsOf(c, "SELECT EMPNO, DEPTNO FROM EMP_V"), (std::vector<std::string>{"8|2"}));
    EXPECT_EQ(rowsOf(c, "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SCOTT' ORDER BY 1"),
              (std::vector<std::string>{"DEPT", "EMP"}));
}

// An index-organized table made aside under a key name of its own takes the old one's place and its
// key the old key's name, which no other table of the schema may hold while it stands.
TEST_F(StandinClient, ANewIndexOrganizedTableTakesBackItsKeysName)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE TABLE T_IOT (ID NUMBER CONSTRAINT T_IOT_PK PRIMARY KEY, V VARCHAR2(9)) ORGANIZATION INDEX",
          "INSERT INTO T_IOT VALUES (7, 'old')",
          "CREATE TABLE \"KRV$NEW$1\" (\"ID\" NUMBER, \"V\" VARCHAR2(9), CONSTRAINT \"KRV$NEW$1$PK\" "
          "PRIMARY KEY (\"ID\")) ORGANIZATION INDEX",
          "INSERT INTO \"KRV$NEW$1\" VALUES (1, 'new')"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const struct
    {
        const char *sql;
        int code;
    } steps[] = {
        {"ALTER TABLE \"SCOTT\".\"KRV$NEW$1\" RENAME CONSTRAINT \"KRV$NEW$1$PK\" TO \"T_IOT_PK\"", 2264},
        {"ALTER TABLE \"SCOTT\".\"KRV$NEW$1\" RENAME CONSTRAINT \"NO_SUCH_KEY\" TO \"OTHER\"", 23292},
        {"ALTER TABLE \"SCOTT\".\"KRV$NEW$1\" RENAME CONSTRAINT \"KRV$NEW$1$PK\"", 905},
        {"DROP TABLE \"SCOTT\".\"T_IOT\" CASCADE CONSTRAINTS", 0},
        {"ALTER TABLE \"SCOTT\".\"KRV$NEW$1\" RENAME TO \"T_IOT\"", 0},
        {"ALTER TABLE \"SCOTT\".\"T_IOT\" RENAME CONSTRAINT \"KRV$NEW$1$PK\" TO \"T_IOT_PK\"", 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.sql);
        sb4 code = 0;
        if (c.run(s.sql) != OCI_SUCCESS)
            c.error(&code);
        EXPECT_EQ(code, s.code) << c.error();
    }
    EXPECT_EQ(rowsOf(c, "SELECT ID, V FROM T_IOT"), (std::vector<std::string>{"1|new"}));
    EXPECT_EQ(
        rowsOf(
            c,
            "SELECT CONSTRAINT_NAME, TABLE_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'SCOTT' AND CONSTRAINT_TYPE = 'P'"),
        (std::vector<std::string>{"T_IOT_PK|T_IOT"}));
    EXPECT_EQ(
        rowsOf(
            c,
            "SELECT INDEX_NAME, INDEX_TYPE FROM ALL_INDEXES WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'T_IOT'"),
        (std::vector<std::string>{"T_IOT_PK|IOT - TOP"}));
    // The key keeps the rows unique under its new name.
    EXPECT_NE(c.run("INSERT INTO T_IOT VALUES (1, 'twice')"), OCI_SUCCESS);
}

// The code of a schema that a transfer does not carry, by kind and name.
TEST_F(StandinClient, PackagesAndTypesOfASchemaAreListed)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE OR REPLACE PACKAGE PK AS PROCEDURE P; END PK;",
          "CREATE OR REPLACE PACKAGE BODY PK AS PROCEDURE P IS BEGIN NULL; END P; END PK;",
          "CREATE TYPE T_OBJ AS OBJECT (A NUMBER)", "CREATE PROCEDURE PR IS BEGIN NULL; END;"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    EXPECT_EQ(
        rowsOf(c, "SELECT OBJECT_TYPE, OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_TYPE IN "
                  "('PACKAGE', 'PACKAGE BODY', 'TYPE', 'TYPE BODY') ORDER BY OBJECT_NAME, OBJECT_TYPE"),
        (std::vector<std::string>{"PACKAGE|PK", "PACKAGE BODY|PK", "TYPE|T_OBJ"}));
}

// A view made over a table that did not exist yet is valid once compiled after the table came.
TEST_F(StandinClient, CompilingAViewAfterItsTableCameMakesItValid)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    const std::string status = "SELECT STATUS FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'V'";
    c.run("CREATE OR REPLACE FORCE VIEW \"SCOTT\".\"V\" AS SELECT ID FROM LATER");
    EXPECT_EQ(c.scalar(status), "INVALID");
    const struct
    {
        const char *before; // run first
        const char *status;
    } steps[] = {
        {"", "INVALID"}, {"CREATE TABLE LATER (ID NUMBER)", "VALID"}, {"DROP TABLE LATER", "INVALID"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.status);
        if (*s.before) {
            ASSERT_EQ(c.run(s.before), OCI_SUCCESS) << c.error();
        }
        ASSERT_EQ(c.run("ALTER VIEW \"SCOTT\".\"V\" COMPILE"), OCI_SUCCESS) << c.error();
        EXPECT_EQ(c.scalar(status), s.status);
    }
    EXPECT_NE(c.run("ALTER VIEW \"SCOTT\".\"NOPE\" COMPILE"), OCI_SUCCESS);
}

// Golden statements of a schema copied from the demo's by a DBA login and by the copy's own: views
// that name their own schema's tables, with or without the schema, and tables made from a query,
// as the server takes them and lists them in the dictionary; a seeded schema's checks, and a data
// folder an older server left with views that named a database.

#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinServerProcess;

namespace {

// The demo schema as the demo script seeds it, its DBA login, and an empty schema COPY.
class SchemaCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string demo = std::string(getenv("KORVANE_SOURCE_DIR")) + "/standins/demo/";
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "demo:demo", "--user", "demoadmin:demoadmin:dba", "--seed",
                                     "demo=" + demo + "demo.sql"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(admin.connect(server->descriptor(), "demoadmin", "demoadmin"), OCI_SUCCESS)
            << admin.error();
        for (const char *sql : {"CREATE USER COPY IDENTIFIED BY copy",
                                "GRANT CREATE SESSION, CREATE TABLE, CREATE VIEW TO COPY"})
            ASSERT_EQ(admin.run(sql), OCI_SUCCESS) << sql << ": " << admin.error();
        ASSERT_EQ(copy.connect(server->descriptor(), "copy", "copy"), OCI_SUCCESS) << copy.error();
    }
    std::unique_ptr<StandinServerProcess> server;
    Client admin, copy;
};

} // namespace

// A view of COPY naming COPY's table, with the schema or without, made by COPY or by a DBA for it:
// it answers its rows to both, its text is listed as written, and every schema's dictionary stays
// readable, also after a restart. One over another schema's table is refused, and stores nothing.
TEST_F(SchemaCopy, AViewNamingItsOwnSchemaKeepsEveryCatalogReadable)
{
    ASSERT_EQ(admin.run("CREATE TABLE COPY.EMP AS SELECT * FROM DEMO.EMP"), OCI_SUCCESS) << admin.error();
    const struct
    {
        const char *who;
        const char *sql;
        const char *text; // ALL_VIEWS.TEXT
    } views[] = {
        {"dba", "CREATE OR REPLACE VIEW COPY.EMP_DETAILS AS SELECT EMPNO FROM COPY.EMP",
         "SELECT EMPNO FROM COPY.EMP"},
        {"dba",
         "CREATE OR REPLACE VIEW \"COPY\".\"EMP_NAMES\" AS SELECT E.ENAME FROM \"COPY\".\"EMP\" E "
         "WHERE E.EMPNO IN (SELECT EMPNO FROM COPY.EMP WHERE COPY.EMP.SAL >= 3000)",
         "SELECT E.ENAME FROM \"COPY\".\"EMP\" E WHERE E.EMPNO IN (SELECT EMPNO FROM COPY.EMP WHERE "
         "COPY.EMP.SAL >= 3000)"},
        {"copy", "CREATE OR REPLACE VIEW COPY.EMP_OWN AS SELECT EMPNO FROM COPY.EMP WHERE SAL >= 3000",
         "SELECT EMPNO FROM COPY.EMP WHERE SAL >= 3000"},
        {"copy", "CREATE VIEW EMP_PLAIN AS SELECT EMPNO FROM EMP WHERE SAL >= 3000",
         "SELECT EMPNO FROM EMP WHERE SAL >= 3000"},
    };
    for (const auto &v : views) {
        SCOPED_TRACE(v.sql);
        Client &c = std::string(v.who) == "dba" ? admin : copy;
        ASSERT_EQ(c.run(v.sql), OCI_SUCCESS) << c.error();
    }
    // A view over another schema's table is more than the stand-in keeps: refused, never stored.
    ASSERT_EQ(admin.run("GRANT SELECT ON DEMO.DEPT TO COPY"), OCI_SUCCESS) << admin.error();
    for (Client *c : {&admin, &copy})
        EXPECT_EQ(korvane::test::statementFailure(
                      *c, "CREATE OR REPLACE VIEW COPY.DEPT_NAMES AS SELECT DNAME FROM DEMO.DEPT"),
                  3001)
            << c->error();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "after a restart" : "as made");
        if (run) {
            server->stop();
            ASSERT_TRUE(server->start());
        }
        Client dba, own, demo;
        ASSERT_EQ(dba.connect(server->descriptor(), "demoadmin", "demoadmin"), OCI_SUCCESS) << dba.error();
        ASSERT_EQ(own.connect(server->descriptor(), "copy", "copy"), OCI_SUCCESS) << own.error();
        ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
        for (Client *c : {&dba, &own}) {
            EXPECT_EQ(rowsOf(*c, "SELECT EMPNO FROM COPY.EMP_DETAILS ORDER BY 1").size(), 6u) << c->error();
            EXPECT_EQ(rowsOf(*c, "SELECT ENAME FROM COPY.EMP_NAMES ORDER BY 1"),
                      (std::vector<std::string>{"KING", "SCOTT"}))
                << c->error();
            EXPECT_EQ(rowsOf(*c, "SELECT * FROM COPY.EMP_OWN ORDER BY 1"),
                      (std::vector<std::string>{"7788", "7839"}))
                << c->error();
            EXPECT_EQ(rowsOf(*c, "SELECT * FROM COPY.EMP_PLAIN ORDER BY 1"),
                      (std::vector<std::string>{"7788", "7839"}))
                << c->error();
        }
        std::vector<std::string> texts;
        for (const auto &v : views)
            texts.push_back(v.text);
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(own.column("SELECT TEXT FROM USER_VIEWS ORDER BY 1"), texts) << own.error();
        EXPECT_EQ(dba.column("SELECT TEXT FROM ALL_VIEWS WHERE OWNER = 'COPY' ORDER BY 1"), texts)
            << dba.error();
        // Every session's dictionary reads every schema's catalog.
        for (Client *c : {&dba, &own, &demo})
            EXPECT_EQ(
                c->scalar("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OWNER = 'COPY' AND OBJECT_TYPE = 'VIEW'"),
                "4")
                << c->error();
    }
}

// A table made from a query declares the types of its source's columns, as the server lists them:
// each demo table copied by a DBA and by COPY itself, an expression a NUMBER; NOT NULL is copied
// (a key's column's too), the key is not.
TEST_F(SchemaCopy, ATableFromAQueryTakesItsSourcesTypes)
{
    const std::string columns = "SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, "
                                "NULLABLE, CHAR_LENGTH FROM ALL_TAB_COLUMNS WHERE OWNER = '";
    ASSERT_EQ(admin.run("GRANT SELECT ON DEMO.DEPT TO COPY"), OCI_SUCCESS) << admin.error();
    ASSERT_EQ(admin.run("CREATE TABLE DEMO.NAMED (ID NUMBER(6) NOT NULL, LABEL VARCHAR2(20 CHAR) NOT NULL, "
                        "NOTE VARCHAR2(30))"),
              OCI_SUCCESS)
        << admin.error();
    const struct
    {
        const char *who;
        const char *table;
    } copies[] = {{"dba", "DEPT"}, {"dba", "EMP"}, {"dba", "NAMED"}, {"copy", "DEPT"}};
    for (const auto &k : copies) {
        SCOPED_TRACE(std::string(k.who) + " copies " + k.table);
        Client &c = std::string(k.who) == "dba" ? admin : copy;
        const std::string create =
            "CREATE TABLE COPY." + std::string(k.table) + " AS SELECT * FROM DEMO." + k.table;
        ASSERT_EQ(c.run(create), OCI_SUCCESS) << c.error();
        const std::string ofTable = "' AND TABLE_NAME = '" + std::string(k.table) + "' ORDER BY COLUMN_ID";
        const std::vector<std::string> source = rowsOf(admin, columns + "DEMO" + ofTable);
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(rowsOf(admin, columns + "COPY" + ofTable), source);
        EXPECT_EQ(rowsOf(admin, "SELECT * FROM COPY." + std::string(k.table) + " ORDER BY 1"),
                  rowsOf(admin, "SELECT * FROM DEMO." + std::string(k.table) + " ORDER BY 1"));
        EXPECT_EQ(
            admin.scalar("SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE OWNER = 'COPY' AND TABLE_NAME = '" +
                         std::string(k.table) + "' AND CONSTRAINT_TYPE IN ('P', 'U', 'R')"),
            "0");
        ASSERT_EQ(c.run("DROP TABLE COPY." + std::string(k.table) + " PURGE"), OCI_SUCCESS) << c.error();
    }
    // An expression is a NUMBER of no precision.
    ASSERT_EQ(admin.run("CREATE TABLE COPY.SUMS AS SELECT DEPTNO, DEPTNO * 2 AS TWICE, DNAME FROM DEMO.DEPT"),
              OCI_SUCCESS)
        << admin.error();
    EXPECT_EQ(rowsOf(admin, columns + "COPY' AND TABLE_NAME = 'SUMS' ORDER BY COLUMN_ID"),
              (std::vector<std::string>{"DEPTNO|NUMBER|22|2|0|N|0", "TWICE|NUMBER|22|<null>|<null>|Y|0",
                                        "DNAME|VARCHAR2|14|<null>|<null>|Y|14"}));
}

// A value too long for its column is refused with the column named by its owner, table and name and
// the value's length in the column's measure (bytes, or characters), in a table the schema's owner
// made, one a DBA made for it, and one made from a query.
TEST_F(SchemaCopy, AValueTooLargeNamesItsColumnAndLength)
{
    for (const char *sql :
         {"CREATE TABLE DEMO.K1 (NOTE VARCHAR2(10), WORD VARCHAR2(3 CHAR))",
          "CREATE TABLE COPY.K2 (NOTE VARCHAR2(10))", "CREATE TABLE COPY.K3 AS SELECT * FROM DEMO.K1"})
        ASSERT_EQ(admin.run(sql), OCI_SUCCESS) << sql << ": " << admin.error();
    ASSERT_EQ(copy.run("CREATE TABLE K4 (NOTE CHAR(2))"), OCI_SUCCESS) << copy.error();
    Client demo;
    ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
    const struct
    {
        Client *c;
        const char *sql;
        const char *error; // the first line
    } cases[] = {
        {&demo, "INSERT INTO K1 (NOTE) VALUES ('eleven char')",
         "ORA-12899: value too large for column \"DEMO\".\"K1\".\"NOTE\" (actual: 11, maximum: 10)"},
        {&demo, "INSERT INTO K1 (NOTE) VALUES ('\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9')",
         "ORA-12899: value too large for column \"DEMO\".\"K1\".\"NOTE\" (actual: 12, maximum: 10)"},
        {&demo, "INSERT INTO K1 (WORD) VALUES ('\u00e9\u00e9\u00e9\u00e9')",
         "ORA-12899: value too large for column \"DEMO\".\"K1\".\"WORD\" (actual: 4, maximum: 3)"},
        {&admin, "INSERT INTO COPY.K2 VALUES ('twelve chars')",
         "ORA-12899: value too large for column \"COPY\".\"K2\".\"NOTE\" (actual: 12, maximum: 10)"},
        {&copy, "INSERT INTO K3 (WORD) VALUES ('four')",
         "ORA-12899: value too large for column \"COPY\".\"K3\".\"WORD\" (actual: 4, maximum: 3)"},
        {&admin, "INSERT INTO COPY.K4 VALUES ('abc')",
         "ORA-12899: value too large for column \"COPY\".\"K4\".\"NOTE\" (actual: 3, maximum: 2)"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sql);
        ASSERT_NE(k.c->run(k.sql), OCI_SUCCESS);
        const std::string error = k.c->error();
        EXPECT_EQ(error.substr(0, error.find('\n')), k.error);
    }
    ASSERT_EQ(admin.run("INSERT INTO COPY.K2 VALUES ('ten chars!')"), OCI_SUCCESS) << admin.error();
    ASSERT_NE(copy.run("UPDATE K2 SET NOTE = NOTE || 'x'"), OCI_SUCCESS);
    EXPECT_EQ(copy.error().substr(0, copy.error().find('\n')),
              "ORA-12899: value too large for column \"COPY\".\"K2\".\"NOTE\" (actual: 11, maximum: 10)");
}

namespace {

// A server over a data folder of the test's own name: the demo schema seeded, a DBA, and COPY.
std::unique_ptr<StandinServerProcess> seededServer()
{
    const std::string demo = std::string(getenv("KORVANE_SOURCE_DIR")) + "/standins/demo/";
    return std::make_unique<StandinServerProcess>(
        korvane::test::TestHomePath() + "/standin-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        std::vector<std::string>{"--user", "demo:demo", "--user", "demoadmin:demoadmin:dba", "--user",
                                 "copy:copy", "--seed", "demo=" + demo + "demo.sql"});
}

std::string firstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

// The tables a seed made check their values' lengths from the first statement, as the server's
// would, for their own schema and for a DBA's change through the schema's name; nothing of a
// refused change stays.
TEST(SeededSchema, TablesCheckTheirLengthsBeforeAnyDdl)
{
    const auto server = seededServer();
    ASSERT_TRUE(server->start());
    Client demo, admin;
    ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
    ASSERT_EQ(admin.connect(server->descriptor(), "demoadmin", "demoadmin"), OCI_SUCCESS) << admin.error();
    const struct
    {
        Client *c;
        const char *sql;
        const char *error; // the first line; empty: it runs
    } cases[] = {
        {&demo, "UPDATE EMP SET ENAME = 'TWENTY CHARACTERS!!!' WHERE EMPNO = 7839",
         "ORA-12899: value too large for column \"DEMO\".\"EMP\".\"ENAME\" (actual: 20, maximum: 10)"},
        {&demo, "INSERT INTO DEPT VALUES (50, 'THE LONGEST NAME', 'X')",
         "ORA-12899: value too large for column \"DEMO\".\"DEPT\".\"DNAME\" (actual: 16, maximum: 14)"},
        {&admin, "UPDATE DEMO.EMP SET JOB = 'PRESIDENTS' WHERE EMPNO = 7839",
         "ORA-12899: value too large for column \"DEMO\".\"EMP\".\"JOB\" (actual: 10, maximum: 9)"},
        {&admin, "INSERT INTO DEMO.DEPT VALUES (60, 'D', 'A LOCATION TOO FAR')",
         "ORA-12899: value too large for column \"DEMO\".\"DEPT\".\"LOC\" (actual: 18, maximum: 13)"},
        {&demo, "UPDATE EMP SET ENAME = 'TEN CHARS!' WHERE EMPNO = 7788", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sql);
        const sword rc = k.c->run(k.sql);
        if (*k.error) {
            ASSERT_NE(rc, OCI_SUCCESS);
            EXPECT_EQ(firstLine(k.c->error()), k.error);
        } else {
            EXPECT_EQ(rc, OCI_SUCCESS) << k.c->error();
        }
    }
    EXPECT_EQ(rowsOf(demo, "SELECT ENAME || ':' || JOB FROM EMP WHERE EMPNO IN (7839, 7788) ORDER BY EMPNO"),
              (std::vector<std::string>{"TEN CHARS!:ANALYST", "KING:PRESIDENT"}));
    EXPECT_EQ(demo.scalar("SELECT COUNT(*) FROM DEPT"), "4");
}

// A data folder an older server left with views naming a database, which made the schema's file
// unreadable under one of its names: opened again, the views naming their own schema read as made,
// one naming another schema is dropped, the log names each, and every session's dictionary reads.
TEST(SeededSchema, ViewsNamingADatabaseAreMendedWhenTheFolderOpens)
{
    const auto server = seededServer();
    ASSERT_TRUE(server->start());
    {
        Client admin;
        ASSERT_EQ(admin.connect(server->descriptor(), "demoadmin", "demoadmin"), OCI_SUCCESS)
            << admin.error();
        ASSERT_EQ(admin.run("CREATE TABLE COPY.T (X NUMBER)"), OCI_SUCCESS) << admin.error();
    }
    server->stop();
    // As an older server kept them: by the schema's name (unreadable to its own sessions), by "main"
    // (unreadable to every other), and by another schema's name.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((server->dataDir() + "/DEMO.db").c_str(), &db), SQLITE_OK);
    for (const char *sql : {
             "CREATE VIEW V_MAIN AS SELECT DNAME FROM main.DEPT",
             "CREATE TRIGGER V_MAIN_KEPT INSTEAD OF DELETE ON V_MAIN BEGIN SELECT 1; END",
             "PRAGMA writable_schema = ON",
             "INSERT INTO sqlite_master VALUES ('view', 'V_OWN', 'V_OWN', 0, "
             "'CREATE VIEW V_OWN AS SELECT ENAME FROM DEMO.EMP WHERE DEMO.EMP.SAL >= 3000')",
             "INSERT INTO sqlite_master VALUES ('view', 'V_OTHER', 'V_OTHER', 0, "
             "'CREATE VIEW V_OTHER AS SELECT X FROM COPY.T')",
         })
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);

    ASSERT_TRUE(server->start());
    Client demo, admin;
    ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
    ASSERT_EQ(admin.connect(server->descriptor(), "demoadmin", "demoadmin"), OCI_SUCCESS) << admin.error();
    for (Client *c : {&demo, &admin}) {
        EXPECT_EQ(rowsOf(*c, "SELECT ENAME FROM DEMO.V_OWN ORDER BY 1"),
                  (std::vector<std::string>{"KING", "SCOTT"}));
        EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM DEMO.V_MAIN"), "4") << c->error();
        EXPECT_EQ(korvane::test::statementFailure(*c, "SELECT * FROM DEMO.V_OTHER"), 942);
        EXPECT_EQ(rowsOf(*c,
                         "SELECT OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = 'DEMO' AND OBJECT_TYPE = 'VIEW' "
                         "ORDER BY 1"),
                  (std::vector<std::string>{"V_MAIN", "V_OWN"}));
    }
    std::ifstream log(server->logPath());
    const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    for (const char *line :
         {"view DEMO.V_OWN named its own schema's database: made again without it",
          "view DEMO.V_MAIN named its own schema's database: made again without it",
          "view DEMO.V_OTHER named another schema's database, which no view here reads: dropped"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    // A mended view's trigger comes back after it, where SQLite reads it once the view is there.
    server->stop();
    ASSERT_EQ(sqlite3_open((server->dataDir() + "/DEMO.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT rowid FROM sqlite_master WHERE name = 'V_MAIN_KEPT') > "
                                 "(SELECT rowid FROM sqlite_master WHERE name = 'V_MAIN')",
                                 -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

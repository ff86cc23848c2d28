// Two sessions of one stand-in server: what one changes, the other's dictionary sees.

#include "standins/StandinClientSession.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using korvane::test::Client;

// A session that ends while another reads the dictionary held the schema's file for a moment: the
// catalog read found it locked and the dictionary answered no tables at all, without an error.
TEST(StandinSessions, DictionaryReadRightAfterAnotherSessionsDDLSeesEveryTable)
{
    // Enough tables that the catalog read meets the other session's end: without the wait for it, 500
    // tables fail all eight rounds (4,000 failed six of them).
    constexpr int kTables = 500;
    const std::string home = korvane::test::TestHomePath() + "/standin-many";
    std::filesystem::create_directories(home);
    {
        std::ofstream seed(home + "/seed.sql");
        seed << "BEGIN;\n";
        for (int i = 0; i < kTables; ++i)
            seed << "CREATE TABLE M" << i << " (A NUMBER);\n";
        seed << "COMMIT;\n";
    }
    korvane::test::StandinServerProcess server(
        home + "/data", {"--user", "scott:tiger", "--seed", "SCOTT=" + home + "/seed.sql"});
    ASSERT_TRUE(server.start());
    Client reader;
    ASSERT_EQ(reader.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << reader.error();
    EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT'"),
              std::to_string(kTables));
    for (int i = 0; i < 8; ++i) {
        {
            Client writer;
            ASSERT_EQ(writer.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << writer.error();
            ASSERT_EQ(writer.run("CREATE TABLE X" + std::to_string(i) + " (A NUMBER)"), OCI_SUCCESS)
                << writer.error();
        }
        EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'SCOTT'"),
                  std::to_string(kTables + 1 + i));
    }
}

// A statement run again with the same text keeps its recognition and its prepared form only while
// nothing else ran: another session's change in between is met as a new statement would meet it.
TEST(StandinSessions, RepeatedStatementMeetsAnotherSessionsChange)
{
    const std::string home = korvane::test::TestHomePath() + "/standin-repeat";
    korvane::test::StandinServerProcess server(home + "/data", {"--user", "scott:tiger"});
    ASSERT_TRUE(server.start());
    const struct
    {
        const char *name;
        std::vector<std::string> change;
        std::string error; // the repeat's refusal
        std::string rows;  // the table's rows afterwards
    } cases[] = {
        {"the table dropped", {"DROP TABLE T PURGE"}, "ORA-00942", ""},
        {"the table made again with another column",
         {"DROP TABLE T PURGE", "CREATE TABLE T (A NUMBER, B NUMBER NOT NULL)"},
         "ORA-00947",
         "0"},
        {"a trigger that refuses the row",
         {"CREATE TRIGGER T_NO BEFORE INSERT ON T FOR EACH ROW BEGIN "
          "RAISE_APPLICATION_ERROR(-20001, 'no more rows'); END;"},
         "ORA-20001",
         "3"},
        {"a column added", {"ALTER TABLE T ADD (C NUMBER)"}, "ORA-00947", "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Client first, second;
        ASSERT_EQ(first.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << first.error();
        ASSERT_EQ(second.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << second.error();
        first.run("DROP TABLE T PURGE");
        ASSERT_EQ(first.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << first.error();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(first.run("INSERT INTO T VALUES (1)"), OCI_SUCCESS) << first.error();
        for (const std::string &statement : c.change)
            ASSERT_EQ(second.run(statement), OCI_SUCCESS) << statement << ": " << second.error();
        EXPECT_NE(first.run("INSERT INTO T VALUES (1)"), OCI_SUCCESS);
        EXPECT_EQ(first.error().substr(0, c.error.size()), c.error);
        if (!c.rows.empty()) {
            EXPECT_EQ(first.scalar("SELECT COUNT(*) FROM T"), c.rows);
        }
    }
}

// A session's changes as the server stands when it is killed: what each autocommitted statement
// changed is on disk after the restart, in the schema the session stood in at the time, and what
// the open transaction changed is not. The session's connection changes with its schema between
// the statements.
TEST(StandinSessions, CommittedChangesOutliveAKilledServerAndOpenOnesDoNot)
{
    const std::string home = korvane::test::TestHomePath() + "/standin-killed";
    korvane::test::StandinServerProcess server(home + "/data", {"--user", "scott:tiger", "--user", "hr:hr"});
    ASSERT_TRUE(server.start());
    {
        Client hr;
        ASSERT_EQ(hr.connect(server.descriptor(), "hr", "hr"), OCI_SUCCESS) << hr.error();
        for (const char *statement : {"CREATE TABLE H (A NUMBER)", "GRANT INSERT, SELECT ON H TO SCOTT"})
            ASSERT_EQ(hr.run(statement), OCI_SUCCESS) << statement << ": " << hr.error();
    }
    Client scott;
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    const auto runOpen = [&](const std::string &sql) {
        OCIStmt *st = scott.prepare(sql);
        const sword rc = OCIStmtExecute(scott.svc, st, scott.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return rc;
    };
    for (const char *statement :
         {"CREATE TABLE T (A NUMBER)", "INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)",
          "ALTER SESSION SET CURRENT_SCHEMA = HR", "INSERT INTO H VALUES (1)", "INSERT INTO H VALUES (1)"})
        ASSERT_EQ(scott.run(statement), OCI_SUCCESS) << statement << ": " << scott.error();
    for (const char *statement : {"INSERT INTO H VALUES (2)", "INSERT INTO SCOTT.T VALUES (3)"})
        ASSERT_EQ(runOpen(statement), OCI_SUCCESS) << statement << ": " << scott.error();
    EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM H"), "3") << "the session sees its own open change";
    const int port = server.port();
    server.kill();
    ASSERT_TRUE(server.start(port));
    Client after;
    ASSERT_EQ(after.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << after.error();
    EXPECT_EQ(after.scalar("SELECT COUNT(*) || ':' || SUM(A) FROM T"), "2:3");
    EXPECT_EQ(after.scalar("SELECT COUNT(*) || ':' || SUM(A) FROM HR.H"), "2:2");
}

// A data folder an earlier server made holds an accounts table with only its first columns: the
// server adds the later ones at its start, and its accounts log on and read as a new server's do.
TEST(StandinSessions, AnEarlierServersAccountsGetTheLaterColumnsAtTheStart)
{
    const std::string data = korvane::test::TestHomePath() + "/standin-earlier/data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/SYS.db").c_str(), &db), SQLITE_OK);
    const int created = sqlite3_exec(db,
                                     "CREATE TABLE USERS (USERNAME TEXT PRIMARY KEY, PASSWORD TEXT NOT NULL, "
                                     "EXPIRED INTEGER NOT NULL DEFAULT 0, FLAGS TEXT NOT NULL DEFAULT '', "
                                     "USER_ID INTEGER, CREATED TEXT)",
                                     nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(created, SQLITE_OK);
    korvane::test::StandinServerProcess server(data, {"--user", "scott:tiger:dba"});
    ASSERT_TRUE(server.start());
    Client scott;
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("ALTER USER SCOTT ACCOUNT LOCK"), OCI_SUCCESS) << scott.error();
    EXPECT_EQ(
        scott.scalar("SELECT DEFAULT_TABLESPACE || ':' || TEMPORARY_TABLESPACE || ':' || PROFILE || ':' || "
                     "ACCOUNT_STATUS FROM SYS.DBA_USERS WHERE USERNAME = 'SCOTT'"),
        "USERS:TEMP:DEFAULT:LOCKED");
}

// The same text run again after its own session's DDL is refused as a new statement would be:
// nothing kept for the earlier runs answers for it.
TEST(StandinSessions, RepeatedInsertMeetsItsOwnSessionsDDL)
{
    const std::string home = korvane::test::TestHomePath() + "/standin-own-ddl";
    korvane::test::StandinServerProcess server(home + "/data", {"--user", "scott:tiger"});
    ASSERT_TRUE(server.start());
    Client scott;
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    const struct
    {
        const char *name;
        std::string table;
        std::string change;
        std::string error;
    } cases[] = {
        {"a column added", "T", "ALTER TABLE T ADD (B NUMBER)", "ORA-00947"},
        {"a trigger that refuses the row", "U",
         "CREATE TRIGGER U_NO BEFORE INSERT ON U FOR EACH ROW BEGIN "
         "RAISE_APPLICATION_ERROR(-20001, 'no more rows'); END;",
         "ORA-20001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string insert = "INSERT INTO " + c.table + " VALUES (1)";
        ASSERT_EQ(scott.run("CREATE TABLE " + c.table + " (A NUMBER)"), OCI_SUCCESS) << scott.error();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(scott.run(insert), OCI_SUCCESS) << scott.error();
        ASSERT_EQ(scott.run(c.change), OCI_SUCCESS) << scott.error();
        EXPECT_NE(scott.run(insert), OCI_SUCCESS);
        EXPECT_EQ(scott.error().substr(0, c.error.size()), c.error);
        EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM " + c.table), "3") << "the refused insert added nothing";
    }
}

// A statement run again after another session changed what it names answers as a fresh session's
// first run of it: whether its target is a view, and whether the session may still write there.
TEST(StandinSessions, RepeatedInsertAnswersAsAFreshSessionsFirstRun)
{
    const std::string home = korvane::test::TestHomePath() + "/standin-repeat-fresh";
    korvane::test::StandinServerProcess server(home + "/data", {"--user", "scott:tiger", "--user", "hr:hr"});
    ASSERT_TRUE(server.start());
    Client hr, scott;
    ASSERT_EQ(hr.connect(server.descriptor(), "hr", "hr"), OCI_SUCCESS) << hr.error();
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    for (const char *statement :
         {"CREATE TABLE T (A NUMBER)", "CREATE TABLE T2 (A NUMBER)", "GRANT INSERT, SELECT ON T TO SCOTT",
          "GRANT INSERT, SELECT ON T2 TO SCOTT"})
        ASSERT_EQ(hr.run(statement), OCI_SUCCESS) << statement << ": " << hr.error();
    const std::string insert = "INSERT INTO HR.T VALUES (1)";
    const struct
    {
        const char *name;
        std::vector<std::string> change; // run by HR
        bool view;                       // T is a view over T2 then
        const char *rows;                // HR.T's and HR.T2's rows after both inserts
    } cases[] = {
        {"the table made again as a view over another table",
         {"DROP TABLE T PURGE", "CREATE VIEW T AS SELECT A FROM T2", "GRANT INSERT, SELECT ON T TO SCOTT"},
         true,
         "2|2"},
        {"the view made again as a table",
         {"DROP VIEW T", "CREATE TABLE T (A NUMBER)", "GRANT INSERT, SELECT ON T TO SCOTT"},
         false,
         "2|0"},
        {"the grant revoked", {"REVOKE INSERT ON T FROM SCOTT"}, false, "0|0"},
        {"the grant given again", {"GRANT INSERT ON T TO SCOTT"}, false, "2|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            scott.run(insert);
        for (const std::string &statement : c.change)
            ASSERT_EQ(hr.run(statement), OCI_SUCCESS) << statement << ": " << hr.error();
        for (const char *clear : {"DELETE FROM T2", c.view ? "" : "DELETE FROM T"})
            ASSERT_TRUE(!*clear || hr.run(clear) == OCI_SUCCESS) << clear << ": " << hr.error();
        Client fresh;
        ASSERT_EQ(fresh.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << fresh.error();
        const sword freshResult = fresh.run(insert);
        const std::string freshError = freshResult == OCI_SUCCESS ? "" : fresh.error();
        const sword keptResult = scott.run(insert);
        EXPECT_EQ(keptResult, freshResult);
        EXPECT_EQ(keptResult == OCI_SUCCESS ? "" : scott.error(), freshError);
        EXPECT_EQ(hr.scalar("SELECT (SELECT COUNT(*) FROM T) || '|' || (SELECT COUNT(*) FROM T2) FROM DUAL"),
                  c.rows);
    }
}

// A session runs several texts in turn, as an import's update-or-insert does for each record, so each
// one is kept. After another session's ALTER TABLE ADD, DROP and CREATE again, or REVOKE, each kept
// text answers exactly as a fresh session's first run of it does.
TEST(StandinSessions, EveryKeptTextMeetsAnotherSessionsChange)
{
    const std::string home = korvane::test::TestHomePath() + "/standin-kept-texts";
    korvane::test::StandinServerProcess server(home + "/data", {"--user", "scott:tiger", "--user", "hr:hr"});
    ASSERT_TRUE(server.start());
    Client hr, scott;
    ASSERT_EQ(hr.connect(server.descriptor(), "hr", "hr"), OCI_SUCCESS) << hr.error();
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    const std::vector<std::string> texts = {"UPDATE HR.T SET A = A WHERE A = 1", "SELECT COUNT(*) FROM HR.T",
                                            "INSERT INTO HR.T VALUES (1)", "DELETE FROM HR.T WHERE A = 2"};
    const std::string grant = "GRANT SELECT, INSERT, UPDATE, DELETE ON T TO SCOTT";
    const struct
    {
        const char *name;
        std::vector<std::string> change; // run by HR
    } cases[] = {
        {"a column added", {"ALTER TABLE T ADD (B NUMBER)"}},
        {"the table dropped and made again with other columns",
         {"DROP TABLE T PURGE", "CREATE TABLE T (X NUMBER, A VARCHAR2(5) NOT NULL, C NUMBER)", grant}},
        {"the insert right revoked", {"REVOKE INSERT ON T FROM SCOTT"}},
        {"the table dropped", {"DROP TABLE T PURGE"}},
        {"the table made again as it was", {"CREATE TABLE T (A NUMBER)", grant}},
    };
    for (const char *setup : {"CREATE TABLE T (A NUMBER)", grant.c_str()})
        ASSERT_EQ(hr.run(setup), OCI_SUCCESS) << setup << ": " << hr.error();
    const auto answer = [](Client &c, const std::string &text) {
        if (text.rfind("SELECT", 0) == 0)
            return c.scalar(text);
        return c.run(text) == OCI_SUCCESS ? std::string("done") : c.error().substr(0, 9);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 3; ++round)
            for (const std::string &text : texts)
                answer(scott, text);
        for (const std::string &statement : c.change)
            ASSERT_EQ(hr.run(statement), OCI_SUCCESS) << statement << ": " << hr.error();
        ASSERT_TRUE(hr.run("DELETE FROM T") == OCI_SUCCESS || hr.error().rfind("ORA-00942", 0) == 0)
            << hr.error();
        Client fresh;
        ASSERT_EQ(fresh.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << fresh.error();
        for (const std::string &text : texts) {
            SCOPED_TRACE(text);
            const std::string expected = answer(fresh, text);
            ASSERT_TRUE(hr.run("DELETE FROM T") == OCI_SUCCESS || hr.error().rfind("ORA-00942", 0) == 0);
            EXPECT_EQ(answer(scott, text), expected);
            ASSERT_TRUE(hr.run("DELETE FROM T") == OCI_SUCCESS || hr.error().rfind("ORA-00942", 0) == 0);
        }
    }
}

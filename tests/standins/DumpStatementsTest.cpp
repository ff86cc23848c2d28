// The statements an SQL dump sends, as the server answers them: LOCK TABLE in share mode with its
// hold on other sessions' changes, the page query over ROWNUM and ROWID, and the two FORCE view
// forms over a table that does not exist yet.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

// Runs the statement inside the session's transaction (no commit on success); the ORA number, 0
// on success.
int runInTransaction(Client &c, const std::string &sql)
{
    OCIStmt *st = c.prepare(sql);
    const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    sb4 code = 0;
    if (rc != OCI_SUCCESS)
        c.error(&code);
    return rc == OCI_SUCCESS ? 0 : int(code);
}

// A change sent by another session on a thread of its own, to see whether it waits.
struct WaitingChange
{
    std::atomic<bool> done{false};
    std::atomic<int> code{-1};
    std::thread thread;
    WaitingChange(const std::string &where, const std::string &sql)
        : thread([this, where, sql] {
              Client other;
              if (other.connect(where, "scott", "tiger") == OCI_SUCCESS)
                  code = runInTransaction(other, sql) == 0 ? (other.run("COMMIT"), 0) : 1;
              done = true;
          })
    {
    }
    ~WaitingChange()
    {
        if (thread.joinable())
            thread.join();
    }
    // Still waiting after a while: the lock holds it back.
    bool waits() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return !done;
    }
    bool endsSoon()
    {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done && code == 0;
    }
};

} // namespace

TEST_F(StandinClient, LockTableInShareModeAnswersAsTheServer)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE TABLE A (ID NUMBER)", "CREATE TABLE B (ID NUMBER)", "CREATE TABLE \"a\"\"b\" (X NUMBER)"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const struct
    {
        const char *sql;
        int code;
    } forms[] = {
        {"LOCK TABLE \"SCOTT\".\"A\", \"SCOTT\".\"B\" IN SHARE MODE", 0},
        {"lock table a in share mode nowait", 0},
        {"LOCK TABLE \"SCOTT\".\"a\"\"b\" IN SHARE MODE", 0},
        {"LOCK TABLE \"SCOTT\".\"A\", \"SCOTT\".\"NOPE\" IN SHARE MODE", 942},
        {"LOCK TABLE \"HR\".\"A\" IN SHARE MODE", 942},
        {"LOCK TABLE \"SCOTT\".\"A\"", 905},
        {"LOCK TABLE \"SCOTT\".\"A\" IN SHARE", 905},
        {"LOCK TABLE \"SCOTT\".\"A\" SHARE MODE", 905},
        {"LOCK TABLE \"SCOTT\".\"A\" IN SHARE MODE NOW", 933},
        {"LOCK TABLE IN SHARE MODE", 903},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.sql);
        EXPECT_EQ(runInTransaction(c, f.sql), f.code) << c.error();
        runInTransaction(c, "ROLLBACK");
    }
}

// The share lock holds other sessions' changes of the locked tables until the transaction of the
// session that took it ends, by COMMIT, ROLLBACK or the session's end; other tables stay free, and
// under autocommit the lock ends with its statement.
TEST_F(StandinClient, ShareLockHoldsOtherSessionsChangesUntilItsTransactionEnds)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE TABLE A (ID NUMBER)", "CREATE TABLE B (ID NUMBER)", "CREATE TABLE C (ID NUMBER)"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const std::string lock = "LOCK TABLE \"SCOTT\".\"A\", \"SCOTT\".\"B\" IN SHARE MODE";
    const struct
    {
        const char *name;
        const char *change;
        const char *end; // the lock holder's ending statement; empty: the session ends
    } cases[] = {
        {"insert, commit", "INSERT INTO A VALUES (1)", "COMMIT"},
        {"update, rollback", "UPDATE B SET ID = 2", "ROLLBACK"},
        {"delete, the session ends", "DELETE FROM \"SCOTT\".\"A\"", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        auto holder = std::make_unique<Client>();
        ASSERT_EQ(holder->connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS);
        ASSERT_EQ(runInTransaction(*holder, lock), 0) << holder->error();
        const std::vector<std::string> before =
            rowsOf(*holder, "SELECT ID FROM A UNION ALL SELECT ID FROM B");
        WaitingChange change(server->descriptor(), k.change);
        EXPECT_TRUE(change.waits());
        {
            WaitingChange free(server->descriptor(), "INSERT INTO C VALUES (3)");
            EXPECT_TRUE(free.endsSoon()) << "a table the lock does not name";
        }
        EXPECT_EQ(rowsOf(*holder, "SELECT ID FROM A UNION ALL SELECT ID FROM B"), before)
            << "the holder reads the rows it locked";
        if (*k.end)
            ASSERT_EQ(runInTransaction(*holder, k.end), 0);
        else
            holder.reset();
        EXPECT_TRUE(change.endsSoon());
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM A"), "0") << "inserted, then deleted";
    ASSERT_EQ(c.run(lock), OCI_SUCCESS) << c.error();
    WaitingChange afterAutocommit(server->descriptor(), "INSERT INTO B VALUES (4)");
    EXPECT_TRUE(afterAutocommit.endsSoon()) << "an autocommitted lock ends with its statement";
}

// A table's rows page by page, as the dump reads them: each row followed by its row identifier and
// its row number, the page's numbers after the offset and up to offset and limit.
TEST_F(StandinClient, PageQueryOverRownumAndRowidGivesTheRowsOfEachPage)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE P (ID NUMBER, NAME VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    for (int i = 1; i <= 250; ++i)
        ASSERT_EQ(c.run("INSERT INTO P VALUES (" + std::to_string(i) + ", 'r" + std::to_string(i) + "')"),
                  OCI_SUCCESS);
    const auto page = [](int offset, int limit) {
        return "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (SELECT "
               "\"SCOTT\".\"P\".*, ROWID \"KORVANE_ROWID\" FROM \"SCOTT\".\"P\" ) \"KORVANE_TABLE\" WHERE ROWNUM <= " +
               std::to_string(offset + limit) + ") WHERE \"KORVANE_ROWNUM\" > " + std::to_string(offset);
    };
    const struct
    {
        int offset;
        size_t rows;
        const char *first, *last; // ID|NAME|row number of the page's first and last rows
    } pages[] = {
        {0, 100, "1|r1|1", "100|r100|100"},
        {200, 50, "201|r201|201", "250|r250|250"},
        {300, 0, "", ""},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.offset);
        const std::vector<std::string> rows = rowsOf(c, page(p.offset, 100));
        ASSERT_EQ(rows.size(), p.rows) << (rows.empty() ? "" : rows.front());
        if (rows.empty())
            continue;
        const auto withoutRowid = [](const std::string &row) {
            // ID|NAME|ROWID|ROWNUM: the row identifier is the server's own text.
            const size_t second = row.find('|', row.find('|') + 1);
            const size_t third = row.find('|', second + 1);
            EXPECT_GT(third - second, 1u) << row;
            return row.substr(0, second) + row.substr(third);
        };
        EXPECT_EQ(withoutRowid(rows.front()), p.first);
        EXPECT_EQ(withoutRowid(rows.back()), p.last);
    }
}

// Both view forms the dump writes take a view over a table the script makes later: the view is
// created invalid, with the compilation warning, and reads once the table exists.
TEST_F(StandinClient, ForceViewsOverATableNotMadeYetAreCreatedInvalid)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql : {"CREATE FORCE VIEW \"SCOTT\".\"V1\" AS SELECT ID FROM LATER",
                            "CREATE OR REPLACE FORCE VIEW \"SCOTT\".\"V2\" AS SELECT ID FROM LATER"}) {
        SCOPED_TRACE(sql);
        OCIStmt *st = c.prepare(sql);
        EXPECT_EQ(OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS),
                  OCI_SUCCESS_WITH_INFO);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        sb4 code = 0;
        c.error(&code);
        EXPECT_EQ(code, 24344);
    }
    EXPECT_EQ(c.column("SELECT OBJECT_NAME || ':' || STATUS FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND "
                       "OBJECT_TYPE = 'VIEW' ORDER BY 1"),
              (std::vector<std::string>{"V1:INVALID", "V2:INVALID"}));
    ASSERT_EQ(c.run("CREATE TABLE LATER (ID NUMBER)"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO LATER VALUES (7)"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.scalar("SELECT ID FROM V1"), "7");
    EXPECT_EQ(c.scalar("SELECT ID FROM V2"), "7");
}

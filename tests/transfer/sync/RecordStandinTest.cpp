// Record synchronisation of two schemas of one stand-in server (SCOTT the source, HR the target): the
// Oracle delegate's table checks, the MINUS comparison and the statements that make HR's tables equal
// to SCOTT's, applied or written as a script, through the same server or a loopback database link.
#include "OracleTestSupport.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/ModelConnection.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"
#include "transfer/sync/DBRecordsSyncDelegate_oracle.h"
#include "transfer/sync/DBSynchronizer.h"
#include "transfer/sync/DataSynchronizeChoice.h"

#include <QBuffer>

namespace {

class RecordSyncOnStandin : public OracleStandinTest
{
protected:
    // HR has to exist as a user to be a target schema, and the last option allows the tests to set
    // fault switches on the running server.
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:tiger:dba", "--user", "hr:hr", "--fault-control"};
    }
    // The connection is returned unopened, so callers connect it themselves or hand it on as a
    // configuration.
    std::shared_ptr<SQLConnection> connectionOf(const QString &user, const QString &password)
    {
        auto c = std::dynamic_pointer_cast<SQLConnection>(NewConnectionForServerType(kServerTypeOracle));
        c->setAddressNoCopy(address(user, password));
        // Unquoted names are stored in upper case by Oracle, so "scott" must become "SCOTT" to
        // name the schema.
        c->setDefaultSchema(user.toUpper());
        return c;
    }
    // Runs the statements as the user; false with a failure at the first error.
    bool run(const QString &user, const QStringList &statements)
    {
        // Only the two users of serverArgs() work here: any name other than "scott" gets HR's
        // password.
        auto c = connectionOf(user, user == "scott" ? "tiger" : "hr");
        if (!c->connect())
            return false;
        for (const QString &statement : statements) {
            // Success is judged by the last error message alone, so an old message left in the
            // buffer would fail the next statement.
            c->_clearErrorBuffer();
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty()) {
                // The failure is recorded with the statement, and false lets the caller's
                // ASSERT_TRUE end the test.
                ADD_FAILURE() << statement.toStdString() << ": " << c->getLastErrorMessage().toStdString();
                return false;
            }
        }
        // The run and rows() use other sessions, which see these rows only once they are
        // committed.
        c->queryString("COMMIT");
        c->disconnect();
        return true;
    }
    // The table's rows ordered by the first column, each as "v1|v2|...".
    std::string rows(const QString &table)
    {
        // A new session is opened for each read, so uncommitted changes of a run cannot show up in
        // the result.
        auto c = connectionOf("scott", "tiger");
        c->connect();
        QStringList out;
        // The argument goes straight after FROM, so a query in parentheses works as well as a
        // table name. The fixed order makes two tables comparable as plain text.
        std::unique_ptr<SQLResult> result = c->queryString("SELECT * FROM " + table + " ORDER BY 1");
        EXPECT_EQ(c->getLastErrorMessage(), "") << table.toStdString();
        // A null result gives an invalid row at once, so a failed read returns the empty text, the
        // same as an empty table; the check above is what reports it.
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray()) {
            QStringList values;
            // NULL is written as a word, so it stays distinct from a value that reads as an empty
            // text.
            for (const QVariant &v : row.toList())
                values << (IsNullValue(v) ? QStringLiteral("NULL") : v.toString());
            out << values.join('|');
        }
        c->disconnect();
        return out.join('\n').toStdString();
    }
    // A run from SCOTT to the target path (["HR"] or [link, "HR"]).
    void synchronize(DBRecordsSyncDelegate_oracle &delegate, const QStringList &target = {"HR"})
    {
        // One configuration serves both sides, and the schema paths alone tell source from target.
        // It is passed as a raw pointer, so it has to live until the walk below is done.
        auto config = connectionOf("scott", "tiger");
        std::shared_ptr<DBSynchronizer> main =
            delegate.createNewDBSynchronizer({"SCOTT"}, config.get(), target, config.get());
        // A failure here leaves only this helper; the test goes on to its own checks.
        ASSERT_NE(main, nullptr);
        main->synchronizeWithoutReordering();
    }
};

TEST_F(RecordSyncOnStandin, TablesOfBothSchemasBecomeEqual)
{
    // The tables cover a single key, a key of two columns, no key, a timestamp key and a CLOB
    // column. The last two stay empty on both sides.
    const QStringList both = {
        "CREATE TABLE ONE_KEY (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(20), AMOUNT NUMBER(10,2))",
        "CREATE TABLE TWO_KEY (DAY DATE, SEQ NUMBER(4), NOTE VARCHAR2(30), PRIMARY KEY (DAY, SEQ))",
        "CREATE TABLE NO_KEY (ID NUMBER(8), NAME VARCHAR2(20))",
        "CREATE TABLE STAMPED (AT TIMESTAMP PRIMARY KEY, CODE VARCHAR2(10))",
        "CREATE TABLE DOCS (CODE VARCHAR2(10) PRIMARY KEY, BODY CLOB)"};
    ASSERT_TRUE(run("scott",
                    both + QStringList{
                               "CREATE TABLE ONLY_S (ID NUMBER(8) PRIMARY KEY)",
                               "CREATE TABLE UNITS (ID NUMBER(8) PRIMARY KEY, A NUMBER, C VARCHAR2(20 BYTE))",
                               "INSERT INTO ONE_KEY VALUES (1, 'same', 1.5)",
                               "INSERT INTO ONE_KEY VALUES (2, 'changed in S', 2)",
                               "INSERT INTO ONE_KEY VALUES (3, 'only in S', NULL)",
                               "INSERT INTO ONE_KEY VALUES (4, 'O''Brien', 4)",
                               "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-01-31', 'YYYY-MM-DD'), 1, 'S')",
                               "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-02-01', 'YYYY-MM-DD'), 1, 'both')",
                               "INSERT INTO NO_KEY VALUES (1, 'S')",
                               "INSERT INTO ONLY_S VALUES (1)",
                           }));
    ASSERT_TRUE(
        run("hr", both + QStringList{
                             "CREATE TABLE UNITS (ID NUMBER(8) PRIMARY KEY, A NUMBER, C VARCHAR2(20 CHAR))",
                             "INSERT INTO ONE_KEY VALUES (1, 'same', 1.5)",
                             "INSERT INTO ONE_KEY VALUES (2, 'changed in T', 2)",
                             "INSERT INTO ONE_KEY VALUES (5, 'only in T', 5)",
                             "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-02-01', 'YYYY-MM-DD'), 1, 'both')",
                             "INSERT INTO TWO_KEY VALUES (TO_DATE('2020-02-02', 'YYYY-MM-DD'), 7, 'T')",
                             "INSERT INTO NO_KEY VALUES (2, 'T')",
                         }));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    synchronize(delegate);
    ASSERT_EQ(delegate.errorNo(), 0) << delegate.logs().toStdString();
    // The whole log is checked by parts, because the order of the tables is not what this test is
    // about.
    const QString logs = delegate.logs();
    // A table whose source and target share its name is named once.
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] Table NO_KEY is ignored since it does not have primary key\n"))
        << logs.toStdString();
    EXPECT_FALSE(logs.contains("NO_KEY and NO_KEY")) << logs.toStdString();
    // Columns are counted from one: C comes after ID and A, so it is column 3.
    EXPECT_TRUE(
        logs.contains("Table UNITS is ignored since its source and target have non-equal Size-unit attribute "
                      "(BYTE vs CHAR) at column 3"))
        << logs.toStdString();
    // In ONE_KEY row 5 is deleted, row 2 updated, and rows 3 and 4 inserted; row 1 is equal and
    // counts nowhere.
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] 1 records deleted from \"HR\".\"ONE_KEY\"\n"))
        << logs.toStdString();
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] 1 records updated to \"HR\".\"ONE_KEY\"\n")) << logs.toStdString();
    EXPECT_TRUE(logs.contains("[Msg] [Dsy] 2 records inserted to \"HR\".\"ONE_KEY\"\n"))
        << logs.toStdString();
    for (const char *table : {"ONE_KEY", "TWO_KEY"})
        EXPECT_EQ(rows(QStringLiteral("HR.%1").arg(table)), rows(QStringLiteral("SCOTT.%1").arg(table)))
            << table;
    // The table without a key keeps its own row and does not get SCOTT's row 1, which shows that
    // skipping leaves it alone.
    EXPECT_EQ(rows("HR.NO_KEY"), "2|T");
}

// A small pair of tables that differ in each way, for the runs below.
const QStringList kSourceRows = {
    "CREATE TABLE ITEMS (DAY DATE, N NUMBER(4), NAME VARCHAR2(20), PRIMARY KEY (DAY, N))",
    "INSERT INTO ITEMS VALUES (TO_DATE('2020-01-31', 'YYYY-MM-DD'), 1, 'only in S')",
    "INSERT INTO ITEMS VALUES (TO_DATE('2020-02-01', 'YYYY-MM-DD'), 1, 'new')",
    "INSERT INTO ITEMS VALUES (TO_DATE('2020-02-02', 'YYYY-MM-DD'), 1, 'same')",
    "CREATE TABLE STAMPS (AT TIMESTAMP PRIMARY KEY, V NUMBER)",
    "INSERT INTO STAMPS VALUES (TO_TIMESTAMP('2021-03-04 05:06:07.25', 'YYYY-MM-DD HH24:MI:SS.FF'), 1)",
};
// Against SCOTT's rows, January 31 is missing and needs an insert, February 1 has another name and
// needs an update, February 2 is equal, and February 3 is extra and needs a delete. STAMPS lacks
// its single row. One full run therefore takes four statements.
const QStringList kTargetRows = {
    "CREATE TABLE ITEMS (DAY DATE, N NUMBER(4), NAME VARCHAR2(20), PRIMARY KEY (DAY, N))",
    "INSERT INTO ITEMS VALUES (TO_DATE('2020-02-01', 'YYYY-MM-DD'), 1, 'old')",
    "INSERT INTO ITEMS VALUES (TO_DATE('2020-02-02', 'YYYY-MM-DD'), 1, 'same')",
    "INSERT INTO ITEMS VALUES (TO_DATE('2020-02-03', 'YYYY-MM-DD'), 2, 'only in T')",
    "CREATE TABLE STAMPS (AT TIMESTAMP PRIMARY KEY, V NUMBER)",
};

TEST_F(RecordSyncOnStandin, AScriptAloneLeavesTheTargetAndMakesItEqualWhenRun)
{
    ASSERT_TRUE(run("scott", kSourceRows));
    ASSERT_TRUE(run("hr", kTargetRows));
    // Taken before the run, to show that writing a script alone changes nothing.
    const std::string before = rows("HR.ITEMS");
    DBRecordsSyncDelegate_oracle delegate;
    auto script = std::make_shared<QBuffer>();
    // setDoSynchronize() is not called, so the changes go only to this buffer.
    script->open(QIODevice::WriteOnly);
    delegate.setActiveHandleForSyncQueries(script);
    synchronize(delegate);
    ASSERT_EQ(delegate.errorNo(), 0) << delegate.logs().toStdString();
    EXPECT_EQ(rows("HR.ITEMS"), before);
    EXPECT_FALSE(delegate.logs().contains("records")) << "counts are logged for applied changes only";

    const QString text = QString::fromUtf8(script->data());
    // The date is written with its format, so the statement does not depend on the date format of
    // the session that runs it later.
    EXPECT_TRUE(text.contains("\"DAY\"=TO_DATE('2020-01-31 00:00:00','YYYY-MM-DD HH24:MI:SS') and \"N\"='1'"))
        << text.toStdString();
    // The fraction .25 must be kept: a condition without it would not find the row.
    EXPECT_TRUE(text.contains("\"AT\"=TO_TIMESTAMP('2021-03-04 05:06:07.25"));
    EXPECT_TRUE(text.endsWith(";\n\n"));
    EXPECT_FALSE(text.contains("-- Queries for running")) << "one direction: no comments";
    // The end mark of each statement is also the separator, so the split gives bare statements
    // without their semicolons, ready for run().
    QStringList statements = text.split(";\n\n", Qt::SkipEmptyParts);
    EXPECT_EQ(statements.size(), 4) << text.toStdString(); // ITEMS: delete, update, insert; STAMPS: insert
    // The statements name both schemas in full, so one SCOTT session can run them all.
    ASSERT_TRUE(run("scott", statements));
    EXPECT_EQ(rows("HR.ITEMS"), rows("SCOTT.ITEMS"));
    EXPECT_EQ(rows("HR.STAMPS"), rows("SCOTT.STAMPS"));
}

TEST_F(RecordSyncOnStandin, BothDirectionsWithInsertAloneCopiesEachSidesOwnRows)
{
    ASSERT_TRUE(run("scott", kSourceRows));
    ASSERT_TRUE(run("hr", kTargetRows));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    // With insert as the only mode, rows that differ under the same key and rows that are extra on
    // one side are not changed or deleted.
    delegate.setSynchronizeMode(SyncModeInsert);
    // Each side now acts as source once, so a row found on one side only is copied to the other.
    delegate.setSynchronizeInBothDirection(true);
    auto script = std::make_shared<QBuffer>();
    script->open(QIODevice::WriteOnly);
    delegate.setActiveHandleForSyncQueries(script);
    synchronize(delegate);
    ASSERT_EQ(delegate.errorNo(), 0) << delegate.logs().toStdString();
    // Both sides end with four rows. The key of February 1 exists on both, so SCOTT keeps "new"
    // and HR keeps "old".
    EXPECT_EQ(rows("(SELECT NAME FROM SCOTT.ITEMS)"), "new\nonly in S\nonly in T\nsame");
    EXPECT_EQ(rows("(SELECT NAME FROM HR.ITEMS)"), "old\nonly in S\nonly in T\nsame");
    const QString text = QString::fromUtf8(script->data());
    // With two directions in one script, a comment before the statements says in which schema they
    // belong; a script of one direction has none.
    EXPECT_TRUE(text.contains("-- Queries for running in schema SCOTT (in the target server)\nINSERT INTO "
                              "\"HR\".\"ITEMS\""))
        << text.toStdString();
    EXPECT_TRUE(text.contains("-- Queries for running in schema HR (in the source server)\nINSERT INTO "
                              "\"SCOTT\".\"ITEMS\""))
        << text.toStdString();
    EXPECT_FALSE(text.contains("DELETE") || text.contains("UPDATE"));
}

// Column pairs by position that differ in name would copy values into the wrong columns.
TEST_F(RecordSyncOnStandin, TablesWhoseColumnsDifferInNameOrOrderAreSkipped)
{
    // Both tables have the same column names and types, but A and B have changed places. A copy by
    // position would put SCOTT's A, 10, into HR's B.
    ASSERT_TRUE(run("scott", {"CREATE TABLE PAIRS (ID NUMBER PRIMARY KEY, A NUMBER, B NUMBER)",
                              "INSERT INTO PAIRS VALUES (1, 10, 20)"}));
    ASSERT_TRUE(run("hr", {"CREATE TABLE PAIRS (ID NUMBER PRIMARY KEY, B NUMBER, A NUMBER)"}));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    synchronize(delegate);
    // A skipped table is reported in the log but is not an error of the run.
    EXPECT_EQ(delegate.errorNo(), 0);
    EXPECT_TRUE(delegate.logs().contains(
        "[Msg] [Dsy] Table PAIRS is ignored since its source and target have non-equal Name attribute (A vs B) at "
        "column 2"))
        << delegate.logs().toStdString();
    EXPECT_EQ(rows("HR.PAIRS"), "");
    // No result entry is made for a table that was skipped.
    EXPECT_TRUE(delegate.syncResults().isEmpty());
}

TEST_F(RecordSyncOnStandin, AFailedStatementStopsTheRunAndRollsTheTableBack)
{
    ASSERT_TRUE(run("scott", kSourceRows));
    // Only the table definition is replaced, so the rows and the expected changes stay those of
    // the other tests.
    QStringList target = kTargetRows;
    // The check refuses the name "new", which is exactly the value the update of February 1 would
    // write.
    target[0] = "CREATE TABLE ITEMS (DAY DATE, N NUMBER(4), NAME VARCHAR2(20) CHECK (NAME <> 'new'), "
                "PRIMARY KEY (DAY, N))";
    ASSERT_TRUE(run("hr", target));
    const std::string before = rows("HR.ITEMS");
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    synchronize(delegate);
    EXPECT_EQ(delegate.errorNo(), DBRecordsSyncErrorUpdate) << delegate.logs().toStdString();
    // ORA-02290 is Oracle's number for a violated check constraint, so the failure is known to
    // come from the constraint above.
    EXPECT_TRUE(delegate.logs().contains("[Err] [Dsy] Failed to update target: ORA-02290"))
        << delegate.logs().toStdString();
    // Deletes go before updates, so the row of February 3 was already gone when the update failed
    // and must come back.
    EXPECT_EQ(rows("HR.ITEMS"), before) << "the delete before the failed update is rolled back";
    EXPECT_TRUE(delegate.syncResults().isEmpty());
}

// A table synchronised before a later one fails: its changes are rolled back with the rest, and its
// log lines say that nothing of them was kept.
TEST_F(RecordSyncOnStandin, ChangesRolledBackByALaterFailureAreLoggedAsNotKept)
{
    // The names put A_FIRST before B_LATER, so its changes are done when the second table fails.
    ASSERT_TRUE(
        run("scott", {"CREATE TABLE A_FIRST (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))",
                      "INSERT INTO A_FIRST VALUES (1, 'one')", "INSERT INTO A_FIRST VALUES (2, 'two')",
                      "CREATE TABLE B_LATER (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))",
                      "INSERT INTO B_LATER VALUES (1, 'new')"}));
    // A_FIRST needs one update, one insert and one delete. B_LATER needs a single update, and its
    // check refuses that value.
    ASSERT_TRUE(
        run("hr", {"CREATE TABLE A_FIRST (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))",
                   "INSERT INTO A_FIRST VALUES (1, 'old')", "INSERT INTO A_FIRST VALUES (3, 'three')",
                   "CREATE TABLE B_LATER (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20) CHECK (NAME <> 'new'))",
                   "INSERT INTO B_LATER VALUES (1, 'old')"}));
    // Both tables go into one text, so a change kept in either of them shows.
    const std::string before = rows("HR.A_FIRST") + "\n" + rows("HR.B_LATER");
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    synchronize(delegate);
    const QString log = delegate.logs();
    EXPECT_EQ(delegate.errorNo(), DBRecordsSyncErrorUpdate) << log.toStdString();
    EXPECT_EQ(rows("HR.A_FIRST") + "\n" + rows("HR.B_LATER"), before) << "nothing was kept";
    // The place of the first table's count is kept, to prove that the changes were logged before
    // the failure.
    const qsizetype changes = log.indexOf("records updated to");
    ASSERT_GE(changes, 0) << log.toStdString();
    const qsizetype failure = log.indexOf("[Err] [Dsy] Failed to update target: ORA-02290");
    // A missing failure line gives -1, which this comparison refuses as well.
    ASSERT_GT(failure, changes) << log.toStdString();
    // The search starts at the failure, so the notice must follow the lines it takes back.
    EXPECT_TRUE(log.mid(failure).contains(
        "[Msg] [Dsy] Rolled back: the records logged as deleted, updated or inserted above were not kept\n"))
        << log.toStdString();
}

// Tables without a usable key are named with the key each lacks.
TEST_F(RecordSyncOnStandin, TablesWithoutAUsableKeyNameTheKeyMissing)
{
    ASSERT_TRUE(run("scott", {"CREATE TABLE NO_KEY (ID NUMBER, NAME VARCHAR2(20))",
                              "CREATE TABLE ONE_KEY (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))"}));
    // ONE_KEY has its key at the source only. A key on one side is not enough, and the log must
    // show which side lacks it.
    ASSERT_TRUE(run("hr", {"CREATE TABLE NO_KEY (ID NUMBER, NAME VARCHAR2(20))",
                           "CREATE TABLE ONE_KEY (ID NUMBER, NAME VARCHAR2(20))"}));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    synchronize(delegate);
    const QString log = delegate.logs();
    for (const char *line :
         {"[Msg] [Dsy] Primary key of the source table NO_KEY: none; of the target table NO_KEY: none\n",
          "[Msg] [Dsy] Primary key of the source table ONE_KEY: (ID); of the target table ONE_KEY: none\n"})
        EXPECT_TRUE(log.contains(line)) << line << " in " << log.toStdString();
}

// Keys of 20,000 rows need conditions of more than one statement.
const QStringList kManyRows = {
    "CREATE TABLE MANY (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(20))",
    "BEGIN FOR i IN 1..20000 LOOP INSERT INTO MANY VALUES (i, 'row ' || i); END LOOP; END;",
};

TEST_F(RecordSyncOnStandin, LongKeyListsAreAppliedInChunks)
{
    ASSERT_TRUE(run("scott", kManyRows));
    // HR gets the table definition without the rows, so each of the 20,000 keys needs an insert.
    ASSERT_TRUE(run("hr", {kManyRows[0]}));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    QStringList statements;
    // Every statement text is collected, so that the size of each chunk can be measured.
    delegate.setAlivingProxyForSyncQueries([&](const QString &text) { statements << text; });
    synchronize(delegate);
    ASSERT_EQ(delegate.errorNo(), 0) << delegate.logs().toStdString();
    // One statement for all keys would mean that the list was not split.
    ASSERT_GE(statements.size(), 2);
    for (const QString &statement : statements) {
        EXPECT_TRUE(
            statement.startsWith("INSERT INTO \"HR\".\"MANY\" (\"NAME\" ,\"ID\")SELECT \"NAME\" ,\"ID\" "
                                 "FROM \"SCOTT\".\"MANY\" WHERE \"ID\"='"));
        // The chunk size limits the condition alone; the 200 characters on top leave room for the
        // fixed text before it and for the last key.
        EXPECT_LT(statement.size(), kRecordSyncConditionChunk + 200);
    }
    // The chunks are counted together: the log has one line with the full number and not one for
    // each statement.
    EXPECT_TRUE(delegate.logs().contains("[Msg] [Dsy] 20000 records inserted to \"HR\".\"MANY\"\n"));
    // The ids 1 to 20000 add up to 20000 * 20001 / 2 = 200010000, so count and sum together show
    // missing or doubled chunks.
    EXPECT_EQ(rows("(SELECT COUNT(*), SUM(ID) FROM HR.MANY)"), "20000|200010000");
}

TEST_F(RecordSyncOnStandin, AStopEndsTheRunAndKeepsWhatWasApplied)
{
    // The many rows give a table that is still to do when the stop comes, and ITEMS one that is
    // already done.
    ASSERT_TRUE(run("scott", kManyRows + kSourceRows));
    ASSERT_TRUE(run("hr", QStringList{kManyRows[0]} + kTargetRows));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    // ITEMS comes before MANY: the stop is asked for when the first statement for MANY is written.
    delegate.setAlivingProxyForSyncQueries([&](const QString &text) {
        // The stop is asked for from inside the callback, so it falls at a fixed point of the run
        // and needs no second thread or timing.
        if (text.contains("\"MANY\""))
            delegate.requestStop();
    });
    synchronize(delegate);
    // A stop on request is not an error, so the number stays 0 and the log ends with its own line.
    EXPECT_EQ(delegate.errorNo(), 0);
    EXPECT_TRUE(delegate.logs().endsWith("[Msg] [Dsy] Synchronization was stopped.\n"))
        << delegate.logs().toStdString();
    // Unlike a failure, a stop keeps the changes of the finished table.
    EXPECT_EQ(rows("HR.ITEMS"), rows("SCOTT.ITEMS"));
    // The stop takes effect before any row of MANY is kept, although its first statement was
    // already handed to the callback.
    EXPECT_EQ(rows("(SELECT COUNT(*) FROM HR.MANY)"), "0");
}

TEST_F(RecordSyncOnStandin, AFailedComparisonQueryIsLoggedWithTheServersMessage)
{
    ASSERT_TRUE(run("scott", kSourceRows));
    ASSERT_TRUE(run("hr", kTargetRows));
    DBRecordsSyncDelegate_oracle delegate;
    auto config = connectionOf("scott", "tiger");
    std::shared_ptr<DBSynchronizer> main =
        delegate.createNewDBSynchronizer({"SCOTT"}, config.get(), {"HR"}, config.get());
    ASSERT_NE(main, nullptr);
    // The table's synchronizer is asked for directly, so the table checks are over before any
    // fault is switched on and the comparison is the statement that fails.
    const QList<SynchronizerPtr> tables =
        delegate.synchronizerWillReturnSynchronizersToSyncModificationOfEntity(main.get(), QString("ITEMS"));
    ASSERT_EQ(tables.size(), 1) << delegate.logs().toStdString();
    standin::FaultSwitches faults;
    // The fault is set between the checks and the walk. Set earlier, it would hit one of the
    // queries that read the table's structure.
    faults.failStatement = 1;
    faults.failCode = 942;
    ASSERT_EQ(server->setFaults(faults), 0);
    tables.first()->synchronizeWithoutReordering();
    EXPECT_EQ(delegate.errorNo(), DBRecordsSyncErrorMinusQuery);
    EXPECT_TRUE(delegate.logs().contains("[Err] [Dsy] ORA-00942: table or view does not exist\n"))
        << delegate.logs().toStdString();
}

TEST_F(RecordSyncOnStandin, ATargetReachedThroughALoopbackLinkBecomesEqualToo)
{
    // The link logs in as HR on the same server, so the remote path is used without a second
    // server.
    ASSERT_TRUE(
        run("scott", kSourceRows + QStringList{"CREATE DATABASE LINK LOOP CONNECT TO HR IDENTIFIED BY hr "
                                               "USING 'ORCL'"}));
    ASSERT_TRUE(run("hr", kTargetRows));
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    // A path of two parts names the link first and the schema second.
    synchronize(delegate, {"LOOP", "HR"});
    ASSERT_EQ(delegate.errorNo(), 0) << delegate.logs().toStdString();
    // The table's name in the log includes the link, which shows that the changes went through it.
    EXPECT_TRUE(delegate.logs().contains("[Msg] [Dsy] 1 records deleted from \"HR\".\"ITEMS\"@\"LOOP\"\n"))
        << delegate.logs().toStdString();
    // The link leads back to the same server, so the result can be read without it.
    EXPECT_EQ(rows("HR.ITEMS"), rows("SCOTT.ITEMS"));
    EXPECT_EQ(rows("HR.STAMPS"), rows("SCOTT.STAMPS"));
}

TEST_F(RecordSyncOnStandin, ALinkTheServerCannotResolveStopsTheRun)
{
    const struct
    {
        const char *link;
        const char *error;
    } cases[] = {
        {"NOWHERE", "ORA-02019"},
        {"WRONG_PASSWORD", "ORA-01017"},
        {"OTHER_SERVER", "ORA-12154"},
    };
    // Two of the three links are created; NOWHERE is left out, so its name itself is unknown.
    // Creating a link does not try its login or its address, so the faulty ones show only when
    // they are used.
    ASSERT_TRUE(
        run("scott", kSourceRows + QStringList{
                                       "CREATE DATABASE LINK WRONG_PASSWORD CONNECT TO HR IDENTIFIED BY "
                                       "nothr USING 'ORCL'",
                                       "CREATE DATABASE LINK OTHER_SERVER CONNECT TO NOBODY IDENTIFIED BY "
                                       "x USING 'FAR'",
                                   }));
    ASSERT_TRUE(run("hr", kTargetRows));
    // One copy serves the three cases, since none of them may change the table.
    const std::string before = rows("HR.ITEMS");
    for (const auto &c : cases) {
        // A new delegate for each link keeps the error number and log of one case out of the next.
        DBRecordsSyncDelegate_oracle delegate;
        delegate.setDoSynchronize(true);
        synchronize(delegate, {c.link, "HR"});
        // The three link errors appear when the comparison query runs, so they share its number,
        // and the server's own code in the log tells them apart.
        EXPECT_EQ(delegate.errorNo(), DBRecordsSyncErrorMinusQuery) << c.link;
        EXPECT_TRUE(delegate.logs().startsWith(QStringLiteral("[Err] [Dsy] %1").arg(c.error)))
            << c.link << ": " << delegate.logs().toStdString();
        EXPECT_EQ(rows("HR.ITEMS"), before) << c.link;
    }
}

TEST_F(RecordSyncOnStandin, ConnectionsOfDifferentEncodingsGiveNoSynchronizer)
{
    DBRecordsSyncDelegate_oracle delegate;
    auto source = connectionOf("scott", "tiger"), target = connectionOf("hr", "hr");
    // Only the encoding differs in a way that matters here; neither connection is opened. The
    // caller gets null, so the result has to be checked before a walk is started.
    target->setEncoding(kStringEncodingISOLatin1);
    EXPECT_EQ(delegate.createNewDBSynchronizer({"SCOTT"}, source.get(), {"HR"}, target.get()), nullptr);
}

// The bad day of the run the Data Synchronization tab starts (insert, update and delete on, applied):
// A_SMALL is applied first, then the comparison of B_BIG (643 differing keys, three fetches of the
// client) is cut before its first fetch, in the middle, at its last fetch, or the target's column list
// is cut; each by a dropped session and by a failed fetch of a live one. The run fails, names the table,
// never ends with its done line, and leaves the target as it was: A_SMALL's changes are rolled back.
TEST_F(RecordSyncOnStandin, ACutComparisonFailsTheRunAndLeavesTheTargetAsItWas)
{
    const QStringList tables = {"CREATE TABLE A_SMALL (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(20))",
                                "CREATE TABLE B_BIG (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(20))"};
    ASSERT_TRUE(run("scott", tables));
    ASSERT_TRUE(run("hr", tables));
    // The lists begin with deletes, so the same statements restore the starting rows for each
    // case, whatever the run before left.
    QStringList sourceRows = {
        "DELETE FROM A_SMALL", "DELETE FROM B_BIG", "INSERT INTO A_SMALL VALUES (1, 'a')",
        "INSERT INTO A_SMALL VALUES (2, 'b in S')", "INSERT INTO A_SMALL VALUES (3, 'c')"};
    for (int id = 1; id <= 10; ++id)
        sourceRows << QString("INSERT INTO B_BIG VALUES (%1, 'n')").arg(id);
    // Each statement doubles the rows by copying them with shifted ids: the steps 10, 20, 40, 80,
    // 160 and 320 turn 10 rows into 640.
    for (int step = 10; step < 640; step *= 2)
        sourceRows << QString("INSERT INTO B_BIG SELECT ID + %1, NAME FROM B_BIG").arg(step);
    // In A_SMALL row 2 needs an update, row 3 an insert and row 4 a delete. In B_BIG row 1
    // differs, 2 to 640 are missing and three are extra, which gives 640 + 3 = 643 differing keys.
    const QStringList targetRows = {"DELETE FROM A_SMALL",
                                    "DELETE FROM B_BIG",
                                    "INSERT INTO A_SMALL VALUES (1, 'a')",
                                    "INSERT INTO A_SMALL VALUES (2, 'b in T')",
                                    "INSERT INTO A_SMALL VALUES (4, 'd')",
                                    "INSERT INTO B_BIG VALUES (1, 'old')",
                                    "INSERT INTO B_BIG VALUES (1001, 'only in T')",
                                    "INSERT INTO B_BIG VALUES (1002, 'only in T')",
                                    "INSERT INTO B_BIG VALUES (1003, 'only in T')"};
    // The fault is chosen by a piece of the statement's text, so this hits the comparison of B_BIG
    // and not that of A_SMALL.
    const std::string minus = "KORVANE_FLAG FROM \"SCOTT\".\"B_BIG\"";
    const std::string targetColumns = "C.OWNER = 'HR' AND C.TABLE_NAME = 'B_BIG'";
    const struct
    {
        const char *name;
        std::string fetchText; // empty: no cut
        // Fetches that succeed before the cut: 0 breaks the first, 2 breaks the third and last,
        // and -1 goes with no cut.
        int32_t dropAfterFetches;
    } cases[] = {
        {"no cut", "", -1},
        {"before the first fetch", minus, 0},
        {"in the middle", minus, 1},
        {"at the last fetch", minus, 2},
        {"the target's columns", targetColumns, 0},
    };
    for (const auto &c : cases) {
        // Zero drops the session; the other value makes the fetch fail with that code while the
        // session lives on. Both ways must end alike, as a live session could otherwise take a
        // short result for a full one.
        for (const uint32_t failCode : {0u, 1555u}) {
            const std::string row = std::string(c.name) + (failCode ? ", failed fetch" : ", dropped session");
            // Without a cut the fail code has no effect, so the second round would only repeat the
            // first.
            if (c.fetchText.empty() && failCode != 0u)
                continue;
            ASSERT_TRUE(run("scott", sourceRows)) << row;
            ASSERT_TRUE(run("hr", targetRows)) << row;
            // Read before the switches are set, so that no fault can touch these fetches.
            const std::string before[2] = {rows("HR.A_SMALL"), rows("HR.B_BIG")};
            standin::FaultSwitches faults;
            faults.fetchText = c.fetchText;
            faults.dropAfterFetches = c.fetchText.empty() ? -1 : c.dropAfterFetches;
            faults.fetchFailCode = failCode;
            server->setFaults(faults);

            DataSynchronizeChoice choice;
            // Only the schemas are filled in, so the run goes with the choice's default modes and
            // options.
            choice.sourceSchema = "SCOTT";
            choice.targetSchema = "HR";
            DBRecordsSyncDelegate_oracle delegate;
            ConfigureRecordSync(delegate, choice);
            auto connection = connectionOf("scott", "tiger");
            // True says that the run took place, not that it succeeded: the cut runs return it
            // too, and their outcome is in the error number.
            ASSERT_TRUE(RunRecordSync(delegate, choice, connection.get())) << row;
            // Resetting the switches comes before any further read, so rows() below works
            // undisturbed. The number returned is checked to be above 0, which proves that the
            // planned cut really happened.
            const int struck = server->setFaults({});
            const QString logs = delegate.logs();
            // The run without a cut shows that the same rows do become equal, so the failures
            // below are due to the cut alone.
            if (c.fetchText.empty()) {
                EXPECT_EQ(delegate.errorNo(), 0) << row << ": " << logs.toStdString();
                EXPECT_TRUE(logs.endsWith("[Msg] [Dsy] Finished - Successfully\n")) << logs.toStdString();
                EXPECT_EQ(rows("HR.A_SMALL"), rows("SCOTT.A_SMALL"));
                EXPECT_EQ(rows("HR.B_BIG"), rows("SCOTT.B_BIG"));
                continue;
            }
            EXPECT_GT(struck, 0) << row;
            EXPECT_NE(delegate.errorNo(), 0) << row << ": " << logs.toStdString();
            // The table is named in the error, so the log tells which comparison was incomplete.
            EXPECT_TRUE(
                logs.contains("[Err] [Dsy] Table B_BIG was not synchronized: its comparison could not "
                              "be read whole\n"))
                << row << ": " << logs.toStdString();
            EXPECT_TRUE(logs.contains("[Err] [Dsy] Synchronization stopped due to error."))
                << row << ": " << logs.toStdString();
            EXPECT_FALSE(logs.contains("Finished")) << row;
            // Count lines end with the quoted table name, so this text would mean that changes of
            // B_BIG were logged as applied.
            EXPECT_FALSE(logs.contains("B_BIG\"\n")) << row << ": " << logs.toStdString();
            // The notice is asked for only when A_SMALL's changes were logged; a run that fails
            // before reaching that table has nothing to take back.
            if (logs.contains("records inserted to \"HR\".\"A_SMALL\"")) {
                EXPECT_TRUE(logs.contains("[Msg] [Dsy] Rolled back")) << row << ": " << logs.toStdString();
            }
            EXPECT_TRUE(delegate.syncResults().isEmpty()) << row;
            // Both tables are compared with the copies taken before this run, so a kept change in
            // either would show, including those of the table whose comparison was read in full.
            EXPECT_EQ(rows("HR.A_SMALL"), before[0]) << row;
            EXPECT_EQ(rows("HR.B_BIG"), before[1]) << row;
        }
    }
}

} // namespace

// Transfers onto a target server: a schema of one stand-in server copied onto a schema of a second
// server and onto another schema of the same server, values of every type bound as data; a missing
// target schema and statements the target refuses.
#include "access/FileObject.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmServer.h"
#include "platform/NullValue.h"
#include "standins/RoundTripCount.h"
#include "standins/StandinServerProcess.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "support/TestHome.h"
#include "transfer/DTTransfer.h"
#include "transfer/DataTransferChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace {

using korvane::test::StandinServerProcess;

TAdmServerPtr Connect(const StandinServerProcess &process, const QString &login)
{
    auto server = TAdmServer::GetInstanceByServerType(3);
    server->setName(login);
    server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        login, QString("127.0.0.1"), QString::number(process.port()), QString(""), 0, QString("ORCL"),
        QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), login, login, QString(""),
        QByteArray(), false, QString("")));
    server->Activate();
    return server;
}

struct Outcome
{
    bool succeeded = false;
    QString log;
    uint64_t transferred = 0;
};

TAdmDataTransferProfilePtr ServerProfile(const QString &source, const QString &target)
{
    TAdmDataTransferProfilePtr profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
    profile->setSourceDatabaseName(source);
    profile->setSelectAllTables(true);
    profile->setToServer(true);
    profile->setToServerDatabaseName(target);
    profile->setCreateTable(true);
    profile->setCreateRecord(true);
    profile->setDropTableBeforeCreate(true);
    return profile;
}

// Start runs off the main thread, as the window runs it; the main thread keeps serving the engine.
Outcome RunTransfer(const TAdmDataTransferProfilePtr &profile, const TAdmServerPtr &source,
                    const TAdmServerPtr &target)
{
    // No target: the run writes the profile's file, as the dump does.
    DTTransfer engine(profile, source->sqlConnection(), target ? target->sqlConnection() : nullptr, !target);
    std::atomic<int> result{-1};
    std::thread worker([&] { result = engine.Start() ? 1 : 0; });
    RunEventsUntil([&] { return result.load() >= 0; }, 120000);
    worker.join();
    return {result.load() == 1, engine.logLines().join(""), engine.numberOfTransferredRecords()};
}

// Every row as text, data as hex and server files by their names: byte for byte.
QStringList Rows(SQLConnectionBase &connection, const QString &query)
{
    QStringList all;
    std::unique_ptr<SQLResult> result = connection.queryString(query);
    EXPECT_EQ(connection.getLastErrorMessage().toStdString(), "") << query.toStdString();
    for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
         row = result->fetchRowAsArray()) {
        QStringList values;
        for (const QVariant &value : row.toList()) {
            if (IsNullValue(value))
                values << "<null>";
            else if (value.typeId() == QMetaType::QByteArray)
                values << "0x" + value.toByteArray().toHex();
            else if (value.metaType() == QMetaType::fromType<FileObject>())
                values << "file:" + value.value<FileObject>().directory() + "/" +
                              value.value<FileObject>().fileName();
            else
                values << value.toString();
        }
        all << values.join('|');
    }
    if (result)
        result->fetchIsOver();
    return all;
}

class ServerTransfer : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
        const std::string home = korvane::test::TestHomePath() + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        first = std::make_unique<StandinServerProcess>(
            home + "-first", std::vector<std::string>{"--user", "src:src:dba", "--user", "tgt:tgt:dba"});
        second = std::make_unique<StandinServerProcess>(home + "-second",
                                                        std::vector<std::string>{"--user", "tgt:tgt:dba"});
        ASSERT_TRUE(first->start());
        ASSERT_TRUE(second->start());
        source = Connect(*first, "src");
        ASSERT_TRUE(source->Active());
    }
    void TearDown() override
    {
        for (const TAdmServerPtr &server : {source, target})
            if (server)
                server->Close();
    }
    void run(const QString &statement, SQLConnectionBase *on = nullptr)
    {
        SQLConnectionBase &connection = on ? *on : *source->sqlConnection();
        connection.queryString(statement);
        ASSERT_EQ(connection.getLastErrorMessage().toStdString(), "") << statement.toStdString();
    }
    std::unique_ptr<StandinServerProcess> first, second;
    TAdmServerPtr source, target;
};

// A reader that sees a table whose foreign key refers to a table of a third schema it may not see:
// the dictionary gives that key without the key it refers to.
class KeyToAnUnseenTable : public ServerTransfer
{
public:
    void SetUp() override
    {
        setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
        const std::string home = korvane::test::TestHomePath() + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        first = std::make_unique<StandinServerProcess>(
            home + "-first", std::vector<std::string>{"--user", "hidden:hidden", "--user", "ownr:ownr",
                                                      "--user", "reader:reader", "--user", "tgt:tgt:dba"});
        second = std::make_unique<StandinServerProcess>(home + "-second",
                                                        std::vector<std::string>{"--user", "tgt:tgt:dba"});
        ASSERT_TRUE(first->start());
        ASSERT_TRUE(second->start());
        for (const auto &[login, statements] : std::vector<std::pair<QString, QStringList>>{
                 {"hidden", {"CREATE TABLE P (ID NUMBER PRIMARY KEY)", "GRANT REFERENCES ON P TO OWNR"}},
                 {"ownr",
                  {"CREATE TABLE C (ID NUMBER PRIMARY KEY, P_ID NUMBER, CONSTRAINT FK_C_P FOREIGN KEY (P_ID) "
                   "REFERENCES HIDDEN.P (ID) DISABLE)",
                   "INSERT INTO C (ID, P_ID) VALUES (1, 7)", "COMMIT", "GRANT SELECT ON C TO READER"}}}) {
            const TAdmServerPtr server = Connect(*first, login);
            ASSERT_TRUE(server->Active());
            for (const QString &statement : statements)
                run(statement, server->sqlConnection().get());
            server->Close();
        }
        source = Connect(*first, "reader");
        ASSERT_TRUE(source->Active());
    }
};

// The dump and the transfer of such a table name the key as left out and write no REFERENCES "": the
// table and its rows arrive without it.
TEST_F(KeyToAnUnseenTable, IsNamedAsLeftOutByTheDumpAndTheTransfer)
{
    const QString leftOut = "[Msg] [Dtf] Left out FOREIGN KEY \"C\".\"FK_C_P\": the dictionary does not give "
                            "the key it refers to in schema \"HIDDEN\" (a table this session may not see)\n";
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/unseen-key.sql";
    const struct
    {
        const char *name;
        bool toFile;
    } cases[] = {{"the dump", true}, {"the transfer to another server", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TAdmDataTransferProfilePtr profile = ServerProfile("OWNR", "TGT");
        profile->setIncludeForeignKeys(true);
        if (c.toFile) {
            profile->setToServer(false);
            profile->setToFile(true);
            profile->setToFilePath(path);
        } else {
            target = Connect(*second, "tgt");
            ASSERT_TRUE(target->Active());
        }
        const Outcome outcome = RunTransfer(profile, source, c.toFile ? nullptr : target);
        EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
        EXPECT_TRUE(outcome.log.contains(leftOut)) << outcome.log.toStdString();
        if (c.toFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString script = QString::fromUtf8(file.readAll());
            EXPECT_TRUE(script.contains("CREATE TABLE")) << script.toStdString();
            EXPECT_FALSE(script.contains("REFERENCES \"\"")) << script.toStdString();
        } else {
            EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID, P_ID FROM TGT.C"), QStringList{"1|7"});
            EXPECT_EQ(
                Rows(*target->sqlConnection(),
                     "SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE OWNER = 'TGT' AND CONSTRAINT_TYPE = 'R'"),
                QStringList{"0"});
        }
    }
}

// A dump by the owner of the referenced table, which may not see the other schema's key to it, names
// the grant that allowed the key: the file's drop removes such a key and cannot make it again.
TEST_F(KeyToAnUnseenTable, TheReferencedTablesDumpNamesTheKeysItMayNotSee)
{
    const TAdmServerPtr owner = Connect(*first, "hidden");
    ASSERT_TRUE(owner->Active());
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/unseen-keys-to-p.sql";
    TAdmDataTransferProfilePtr profile = ServerProfile("HIDDEN", "HIDDEN");
    profile->setToServer(false);
    profile->setToFile(true);
    profile->setToFilePath(path);
    profile->setIncludeSchemaNameInStatements(true);
    const Outcome outcome = RunTransfer(profile, owner, nullptr);
    owner->Close();
    EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
    const QString named = "REFERENCES on \"P\" held by \"OWNR\", a foreign key of that schema to the table, "
                          "which this session may not see, is removed by the file's DROP TABLE ... CASCADE "
                          "CONSTRAINTS and not made again";
    EXPECT_TRUE(
        outcome.log.contains("[Msg] [Dtf] Left out REFERENCES on \"P\" held by \"OWNR\": a foreign key"))
        << outcome.log.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(script.contains("DROP TABLE \"HIDDEN\".\"P\" CASCADE CONSTRAINTS;")) << script.toStdString();
    EXPECT_TRUE(script.contains("--  Not made again: " + named)) << script.toStdString();
}

const QString kDocsDirectory = "CREATE OR REPLACE DIRECTORY DOCS AS '/srv/docs'";

// A table of the types the transfer binds, with quotes, statement text, nulls, 1 MiB large objects and a
// file locator.
void FillEveryType(ServerTransfer &test, int rows)
{
    // Reading a file locator asks whether its file exists, which needs its directory.
    test.run(kDocsDirectory);
    test.run("CREATE TABLE T_ALL (ID NUMBER(8) NOT NULL, N NUMBER(12,3), V VARCHAR2(60), NV NVARCHAR2(20), "
             "D DATE, TS TIMESTAMP(6), TZ TIMESTAMP(6) WITH TIME ZONE, DS INTERVAL DAY(2) TO SECOND(6), "
             "YM INTERVAL YEAR(2) TO MONTH, R RAW(16), C CLOB, NC NCLOB, B BLOB, F BFILE)");
    test.run(
        "INSERT INTO T_ALL VALUES (1, -12.5, 'it''s', '\u017e\u00e4', "
        "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
        "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), "
        "TO_TIMESTAMP_TZ('2001-01-01 10:00:00.000000 +02:00','YYYY-MM-DD HH24:MI:SS.FF TZR'), "
        "TO_DSINTERVAL('+03 04:05:06.000000'), TO_YMINTERVAL('+02-03'), HEXTORAW('00FF10'), 'line one' || CHR(10) || 'line two', 'n\u00e4', HEXTORAW('0102'), "
        "BFILENAME('DOCS', 'it''s.txt'))");
    test.run("INSERT INTO T_ALL (ID, V) VALUES (2, '''); DROP TABLE T_ALL; --')");
    test.run("INSERT INTO T_ALL (ID) VALUES (3)");
    // 1 MiB large objects: text and data.
    test.run("INSERT INTO T_ALL (ID, C, B) VALUES (4, RPAD('x', 1048576, 'abc'), "
             "HEXTORAW(RPAD('AB', 2097152, 'C0')))");
    for (int step = 4; step < rows; step *= 2)
        test.run(
            QString("INSERT INTO T_ALL SELECT ID + %1, N, V, NV, D, TS, TZ, DS, YM, R, "
                    "CASE WHEN ID = 4 THEN NULL ELSE C END, NC, CASE WHEN ID = 4 THEN NULL ELSE B END, F "
                    "FROM T_ALL WHERE ID + %1 <= %2")
                .arg(step)
                .arg(rows));
}

const QString kEveryTypeRows = "SELECT * FROM T_ALL ORDER BY ID";

TEST_F(ServerTransfer, SchemaIsCopiedOntoASecondServerWithEveryValueExact)
{
    const int kRows = 10000;
    FillEveryType(*this, kRows);
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    run(kDocsDirectory, target->sqlConnection().get());
    const QStringList original = Rows(*source->sqlConnection(), kEveryTypeRows);
    ASSERT_EQ(original.size(), kRows);
    ASSERT_TRUE(original.first().endsWith("|file:DOCS/it's.txt")) << original.first().toStdString();
    // A second run drops what the first created and gives the same rows.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const Outcome outcome = RunTransfer(ServerProfile("SRC", "TGT"), source, target);
        EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
        EXPECT_FALSE(outcome.log.contains("[Err]")) << outcome.log.toStdString();
        EXPECT_EQ(outcome.transferred, uint64_t(kRows));
        EXPECT_TRUE(outcome.log.contains("[Msg] [Dtf] Start transfer data for table: \"T_ALL\"\n"));
        const QString columns = "SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, "
                                "NULLABLE, CHAR_LENGTH FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'T_ALL' AND "
                                "OWNER = '%1' ORDER BY COLUMN_ID";
        EXPECT_EQ(Rows(*target->sqlConnection(), columns.arg("TGT")),
                  Rows(*source->sqlConnection(), columns.arg("SRC")));
        const QStringList copied = Rows(*target->sqlConnection(), kEveryTypeRows);
        ASSERT_EQ(copied.size(), original.size());
        for (qsizetype i = 0; i < original.size(); ++i)
            ASSERT_EQ(copied.at(i).toStdString(), original.at(i).toStdString()) << "row " << i;
    }
}

TEST_F(ServerTransfer, AnotherSchemaOfTheSameServer)
{
    FillEveryType(*this, 8);
    target = Connect(*first, "tgt");
    ASSERT_TRUE(target->Active());
    const Outcome outcome = RunTransfer(ServerProfile("SRC", "TGT"), source, target);
    EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
    EXPECT_EQ(Rows(*target->sqlConnection(), kEveryTypeRows), Rows(*source->sqlConnection(), kEveryTypeRows));
    EXPECT_EQ(
        Rows(*target->sqlConnection(), "SELECT OWNER FROM ALL_TABLES WHERE TABLE_NAME = 'T_ALL' ORDER BY 1"),
        (QStringList{"SRC", "TGT"}));
}

// Every kind of object a schema holds arrives as the dictionary shows it in the source, onto another
// server and onto another schema of the same server, and a foreign key names the target's own table.
TEST_F(ServerTransfer, KeysIndexesTriggersViewsRoutinesAndSequencesArriveWithTheirDefinitions)
{
    for (
        const char *statement :
        {"CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT DEPT_PK PRIMARY KEY, DNAME VARCHAR2(14) CONSTRAINT "
         "DEPT_UQ UNIQUE)",
         "CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT EMP_PK PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2) "
         "CONSTRAINT EMP_SAL_CK CHECK (SAL > 0), DEPTNO NUMBER(2) CONSTRAINT EMP_DEPT_FK REFERENCES DEPT)",
         "CREATE INDEX EMP_ENAME_IX ON EMP (ENAME, SAL)",
         "CREATE TRIGGER EMP_BI BEFORE INSERT ON EMP FOR EACH ROW BEGIN :NEW.ENAME := UPPER(:NEW.ENAME); END;",
         "CREATE VIEW EMP_V AS SELECT EMPNO, ENAME FROM EMP",
         "CREATE TRIGGER EMP_V_INS INSTEAD OF INSERT ON EMP_V FOR EACH ROW BEGIN INSERT INTO EMP (EMPNO, ENAME, "
         "DEPTNO) VALUES (:NEW.EMPNO, :NEW.ENAME, 10); END;",
         "CREATE PROCEDURE RAISE_SAL (P NUMBER) IS BEGIN UPDATE EMP SET SAL = SAL + P; END;",
         "CREATE FUNCTION HEADCOUNT RETURN NUMBER IS N NUMBER; BEGIN SELECT COUNT(*) INTO N FROM EMP; RETURN N; "
         "END;",
         "CREATE SEQUENCE EMP_SEQ START WITH 100 INCREMENT BY 5", "INSERT INTO DEPT VALUES (10, 'SALES')",
         "INSERT INTO EMP VALUES (1, 'ann', 100, 10)"})
        run(statement);
    // Each row of a dictionary query, the owner's name written as OWNER so both schemas compare.
    const auto described = [](SQLConnectionBase &on, const QString &schema) {
        const QStringList queries = {
            "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, R_OWNER, R_CONSTRAINT_NAME, SEARCH_CONDITION "
            "FROM ALL_CONSTRAINTS WHERE OWNER = '%1' AND CONSTRAINT_NAME NOT LIKE 'SYS%' ORDER BY 1",
            "SELECT INDEX_NAME, TABLE_NAME, UNIQUENESS FROM ALL_INDEXES WHERE OWNER = '%1' ORDER BY 1",
            "SELECT INDEX_NAME, COLUMN_NAME, COLUMN_POSITION FROM ALL_IND_COLUMNS WHERE INDEX_OWNER = '%1' "
            "ORDER BY 1, 3",
            "SELECT TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_NAME, BASE_OBJECT_TYPE, STATUS FROM "
            "ALL_TRIGGERS WHERE OWNER = '%1' ORDER BY 1",
            "SELECT OBJECT_NAME, OBJECT_TYPE, STATUS FROM ALL_OBJECTS WHERE OWNER = '%1' AND OBJECT_TYPE IN "
            "('VIEW', 'PROCEDURE', 'FUNCTION', 'SEQUENCE', 'TRIGGER') ORDER BY 1",
            "SELECT NAME, TYPE, LINE, TEXT FROM ALL_SOURCE WHERE OWNER = '%1' ORDER BY 1, 2, 3",
            "SELECT VIEW_NAME, TEXT FROM ALL_VIEWS WHERE OWNER = '%1' ORDER BY 1",
            "SELECT SEQUENCE_NAME, INCREMENT_BY, LAST_NUMBER FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = '%1'",
            "SELECT EMPNO, ENAME, SAL, DEPTNO FROM %1.EMP"};
        QStringList rows;
        for (const QString &query : queries)
            for (const QString &row : Rows(on, query.arg(schema)))
                rows << QString(row).replace(schema, "OWNER");
        return rows;
    };
    const QStringList expected = described(*source->sqlConnection(), "SRC");
    ASSERT_TRUE(expected.contains("EMP_DEPT_FK|R|EMP|OWNER|DEPT_PK|<null>"))
        << expected.join('\n').toStdString();
    ASSERT_TRUE(expected.contains("EMP_V_INS|INSTEAD OF|INSERT|EMP_V|VIEW|ENABLED"))
        << expected.join('\n').toStdString();
    const struct
    {
        const char *name;
        StandinServerProcess *server;
    } cases[] = {{"another server", second.get()}, {"another schema of the same server", first.get()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        target = Connect(*c.server, "tgt");
        ASSERT_TRUE(target->Active());
        TAdmDataTransferProfilePtr profile = ServerProfile("SRC", "TGT");
        profile->setSelectAllViews(true);
        profile->setSelectAllProcs(true);
        profile->setSelectAllFuncs(true);
        profile->setSelectAllSequences(true);
        const Outcome outcome = RunTransfer(profile, source, target);
        EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
        EXPECT_FALSE(outcome.log.contains("[Err]")) << outcome.log.toStdString();
        const QStringList arrived = described(*target->sqlConnection(), "TGT");
        EXPECT_EQ(arrived.join('\n').toStdString(), expected.join('\n').toStdString());
        target->Close();
        target.reset();
    }
}

// Tables made under their work names leave what names them invalid: a trigger calling a routine that
// writes another table ends valid on the target, and a routine naming a table the target lacks is
// named in the log as still invalid.
TEST_F(ServerTransfer, WhatTheRunMadeIsCompiledAgainAndWhatStaysInvalidIsNamed)
{
    const TAdmServerPtr elsewhere = Connect(*first, "tgt");
    ASSERT_TRUE(elsewhere->Active());
    run("CREATE PROCEDURE ONLY_HERE IS BEGIN NULL; END;", elsewhere->sqlConnection().get());
    run("GRANT EXECUTE ON ONLY_HERE TO SRC", elsewhere->sqlConnection().get());
    elsewhere->Close();
    for (const char *statement :
         {"CREATE TABLE JOBS (ID NUMBER PRIMARY KEY, TITLE VARCHAR2(20))",
          "CREATE TABLE JOB_HISTORY (ID NUMBER, TITLE VARCHAR2(20))",
          "CREATE FUNCTION TITLED (P_TITLE VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN UPPER(P_TITLE); END;",
          "CREATE PROCEDURE ADD_HISTORY (P_ID NUMBER, P_TITLE VARCHAR2) IS BEGIN INSERT INTO JOB_HISTORY "
          "VALUES (P_ID, TITLED(P_TITLE)); END;",
          "CREATE TRIGGER UPDATE_HISTORY AFTER UPDATE ON JOBS FOR EACH ROW BEGIN ADD_HISTORY(:OLD.ID, "
          ":OLD.TITLE); END;",
          "CREATE FUNCTION COUNT_ELSEWHERE RETURN NUMBER IS BEGIN TGT.ONLY_HERE; RETURN 0; END;",
          "INSERT INTO JOBS VALUES (1, 'clerk')"})
        run(statement);
    const QString status = "SELECT OBJECT_TYPE, OBJECT_NAME, STATUS FROM ALL_OBJECTS WHERE OWNER = '%1' AND "
                           "OBJECT_TYPE IN ('PROCEDURE', 'FUNCTION', 'TRIGGER') ORDER BY 1, 2";
    ASSERT_EQ(Rows(*source->sqlConnection(), status.arg("SRC")),
              (QStringList{"FUNCTION|COUNT_ELSEWHERE|VALID", "FUNCTION|TITLED|VALID",
                           "PROCEDURE|ADD_HISTORY|VALID", "TRIGGER|UPDATE_HISTORY|VALID"}));
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    TAdmDataTransferProfilePtr profile = ServerProfile("SRC", "TGT");
    profile->setSelectAllProcs(true);
    profile->setSelectAllFuncs(true);
    const Outcome outcome = RunTransfer(profile, source, target);
    EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
    EXPECT_EQ(Rows(*target->sqlConnection(), status.arg("TGT")),
              (QStringList{"FUNCTION|COUNT_ELSEWHERE|INVALID", "FUNCTION|TITLED|VALID",
                           "PROCEDURE|ADD_HISTORY|VALID", "TRIGGER|UPDATE_HISTORY|VALID"}))
        << outcome.log.toStdString();
    EXPECT_TRUE(outcome.log.contains(
        "Invalid on the target after compiling it again: FUNCTION \"TGT\".\"COUNT_ELSEWHERE\"\n"))
        << outcome.log.toStdString();
    EXPECT_FALSE(outcome.log.contains("again: PROCEDURE")) << outcome.log.toStdString();
    EXPECT_FALSE(outcome.log.contains("again: TRIGGER")) << outcome.log.toStdString();
    // The trigger works: an update writes the history through the routine.
    run("UPDATE JOBS SET TITLE = 'manager'", target->sqlConnection().get());
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID, TITLE FROM JOB_HISTORY"), QStringList{"1|CLERK"});
}

// Stop once the rows flow: the run ends without success soon after, with fewer rows than the source's
// on the target, and the rows it reports are the rows the target holds.
TEST_F(ServerTransfer, StopDuringTheRowsEndsTheRunAtTheNextRow)
{
    const int kRows = 20000;
    run("CREATE TABLE T_MANY (ID NUMBER, V VARCHAR2(30))");
    run("INSERT INTO T_MANY VALUES (1, 'row')");
    for (int step = 1; step < kRows; step *= 2)
        run(QString("INSERT INTO T_MANY SELECT ID + %1, V FROM T_MANY WHERE ID + %1 <= %2")
                .arg(step)
                .arg(kRows));
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    TAdmDataTransferProfilePtr profile = ServerProfile("SRC", "TGT");
    profile->setUseTransaction(false);
    // Rows go straight into the table the run creates.
    profile->setDropTableBeforeCreate(false);
    DTTransfer engine(profile, source->sqlConnection(), target->sqlConnection(), false);
    bool stopped = false;
    engine.setShowMessage([&](const QString &line) {
        if (line.contains("Start transfer data for table") && !engine.IsCancelled()) {
            engine.Cancel();
            stopped = true;
        }
    });
    std::atomic<int> result{-1};
    std::thread worker([&] { result = engine.Start() ? 1 : 0; });
    EXPECT_TRUE(RunEventsUntil([&] { return result.load() >= 0; }, 120000)) << "the end of the stopped run";
    worker.join();
    ASSERT_TRUE(stopped) << engine.logLines().join("").toStdString();
    EXPECT_EQ(result.load(), 0);
    // What was queued before the stop may still arrive; nothing is read after it.
    EXPECT_LT(engine.numberOfTransferredRecords(), uint64_t(kRows / 10));
    const QStringList held = Rows(*target->sqlConnection(), "SELECT COUNT(*) FROM T_MANY");
    EXPECT_EQ(held, QStringList{QString::number(engine.numberOfTransferredRecords())});
}

TEST_F(ServerTransfer, MissingTargetSchemaWritesNothing)
{
    FillEveryType(*this, 4);
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    const Outcome outcome = RunTransfer(ServerProfile("SRC", "NOBODY"), source, target);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.log.contains("[Err] [Dtf] Access denied to the schema \"NOBODY\": ORA-"))
        << outcome.log.toStdString();
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT COUNT(*) FROM ALL_TABLES WHERE TABLE_NAME = 'T_ALL'"),
              QStringList{"0"});
}

// Rows onto an existing table that refuses some of them: the error names the server's message and the
// table, the rows before it stay, and nothing after it is written.
TEST_F(ServerTransfer, RefusedRowsStopTheRunAndKeepTheRowsBefore)
{
    const struct
    {
        const char *name;
        QString value;
        const char *error;
    } cases[] = {
        {"too long for the column", "'abcdef'", "ORA-12899"},
        {"null in a NOT NULL column", "NULL", "ORA-01400"},
    };
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("CREATE TABLE T_R (ID NUMBER, NAME VARCHAR2(20))");
        run("INSERT INTO T_R VALUES (1, 'ab')");
        run("INSERT INTO T_R VALUES (2, " + c.value + ")");
        run("INSERT INTO T_R VALUES (3, 'x')");
        run("CREATE TABLE T_R (ID NUMBER, NAME VARCHAR2(3) NOT NULL)", target->sqlConnection().get());
        TAdmDataTransferProfilePtr profile = ServerProfile("SRC", "TGT");
        profile->setCreateTable(false);
        profile->setDropTableBeforeCreate(false);
        const Outcome outcome = RunTransfer(profile, source, target);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.log.contains("[Err] [Dtf] Transfer Data [INSERT INTO \"T_R\""))
            << outcome.log.toStdString();
        EXPECT_TRUE(outcome.log.contains(c.error)) << outcome.log.toStdString();
        EXPECT_TRUE(outcome.log.contains("[Msg] [Dtf] End transaction on target server\n"))
            << outcome.log.toStdString();
        EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID, NAME FROM T_R ORDER BY ID"),
                  QStringList{"1|ab"});
        run("DROP TABLE T_R");
        run("DROP TABLE T_R", target->sqlConnection().get());
    }
}

// The target's round trips, counted by its server: the rows of a larger table add at most two for
// every thousand, whatever the statements of the run around them cost.
TEST_F(ServerTransfer, AThousandRowsMoreCostTheTargetAtMostTwoRoundTrips)
{
    run("CREATE TABLE T_TRIPS (ID NUMBER PRIMARY KEY, V VARCHAR2(30), D DATE)");
    run("INSERT INTO T_TRIPS VALUES (1, 'row 1', TO_DATE('2024-01-02', 'YYYY-MM-DD'))");
    int held = 1;
    const auto fillTo = [&](int rows) {
        for (; held < rows; held = std::min(2 * held, rows))
            run(QString(
                    "INSERT INTO T_TRIPS SELECT ID + %1, 'row ' || (ID + %1), D FROM T_TRIPS WHERE ID + %1 <= "
                    "%2")
                    .arg(held)
                    .arg(rows));
    };
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    const TAdmServerPtr counter = Connect(*second, "tgt");
    ASSERT_TRUE(counter->Active());
    const auto trips = [&] {
        return Rows(*counter->sqlConnection(), QString::fromLatin1(korvane::test::kRoundTripsQuery))
            .value(0)
            .toLong();
    };
    const auto tripsOfRun = [&](int rows) {
        fillTo(rows);
        const long before = trips();
        const long idle = trips();
        const Outcome outcome = RunTransfer(ServerProfile("SRC", "TGT"), source, target);
        const long after = trips();
        EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
        EXPECT_EQ(outcome.transferred, uint64_t(rows));
        return korvane::test::RoundTripsOfWork(before, idle, after);
    };
    const long small = tripsOfRun(2000);
    const long large = tripsOfRun(6000);
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT COUNT(*) FROM T_TRIPS"), QStringList{"6000"});
    EXPECT_GT(small, 0);
    EXPECT_LE(large - small, 2 * 4) << small << " round trips for 2,000 rows, " << large << " for 6,000";
    counter->Close();
}

// Rows onto an existing table that refuses one of them, in the first, a middle or the last of the
// arrays the rows travel in: the log's errors, the rows committed it reports and the rows the target
// holds are those of the same run sending one row an execute, stopping at the error or going on.
TEST_F(ServerTransfer, ARefusedRowInAnyArrayEndsAsOneRowAnExecuteEndsIt)
{
    constexpr int kRows = 600; // six arrays of 100
    run("CREATE TABLE T_ROWS (ID NUMBER PRIMARY KEY, V VARCHAR2(30))");
    run("INSERT INTO T_ROWS VALUES (1, 'row 1')");
    for (int step = 1; step < kRows; step *= 2)
        run(QString("INSERT INTO T_ROWS SELECT ID + %1, 'row ' || (ID + %1) FROM T_ROWS WHERE ID + %1 <= %2")
                .arg(step)
                .arg(kRows));
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    SQLConnectionBase &tgt = *target->sqlConnection();
    const struct
    {
        const char *name;
        bool transaction, continueOnError;
    } setups[] = {
        {"in a transaction, stopping at the error", true, false},
        {"in a transaction, going on after errors", true, true},
        {"row by row, stopping at the error", false, false},
        {"row by row, going on after errors", false, true},
    };
    const struct
    {
        const char *name;
        int refused; // the ID the target holds already
    } places[] = {{"the first row of the first array", 1},
                  {"inside a middle array", 350},
                  {"the last row of the last array", kRows}};
    struct Run
    {
        bool succeeded = false;
        QStringList errors;
        QString committedLine;
        uint64_t transferred = 0;
        QStringList held;
    };
    for (const auto &setup : setups) {
        for (const auto &place : places) {
            SCOPED_TRACE(std::string(setup.name) + ", " + place.name);
            Run byRow, byArray;
            for (Run *r : {&byRow, &byArray}) {
                run("CREATE TABLE T_ROWS (ID NUMBER PRIMARY KEY, V VARCHAR2(30))", &tgt);
                run(QString("INSERT INTO T_ROWS VALUES (%1, 'taken')").arg(place.refused), &tgt);
                TAdmDataTransferProfilePtr profile = ServerProfile("SRC", "TGT");
                profile->setCreateTable(false);
                profile->setDropTableBeforeCreate(false);
                profile->setUseTransaction(setup.transaction);
                profile->setContinueOnError(setup.continueOnError);
                DTTransfer engine(profile, source->sqlConnection(), target->sqlConnection(), false);
                engine.setRowArrayLimits({r == &byRow ? 1u : 100u, uint64_t(1) << 20});
                std::atomic<int> result{-1};
                std::thread worker([&] { result = engine.Start() ? 1 : 0; });
                EXPECT_TRUE(RunEventsUntil([&] { return result.load() >= 0; }, 120000));
                worker.join();
                r->succeeded = result.load() == 1;
                for (const QString &line : engine.logLines())
                    if (line.contains("[Err]"))
                        r->errors << line;
                    else if (line.contains("Rows committed:"))
                        r->committedLine = line.mid(line.indexOf("Rows committed:"));
                r->transferred = engine.numberOfTransferredRecords();
                r->held = Rows(tgt, "SELECT ID, V FROM T_ROWS ORDER BY ID");
                run("DROP TABLE T_ROWS PURGE", &tgt);
            }
            EXPECT_FALSE(byArray.succeeded);
            EXPECT_EQ(byArray.errors, byRow.errors);
            ASSERT_EQ(byArray.errors.size(), 1);
            EXPECT_TRUE(byArray.errors[0].contains("ORA-00001")) << byArray.errors[0].toStdString();
            EXPECT_EQ(byArray.committedLine, byRow.committedLine);
            EXPECT_EQ(byArray.transferred, byRow.transferred);
            EXPECT_EQ(byArray.transferred, uint64_t(setup.continueOnError ? kRows - 1 : place.refused - 1));
            EXPECT_EQ(byArray.held, byRow.held);
            EXPECT_EQ(uint64_t(byArray.held.size()), byArray.transferred + 1)
                << "the taken row and those reported";
        }
    }
}

} // namespace

namespace {

// The demo schema as the demo set-up seeds it (its PL/SQL included) on the first server, which also
// holds the user tgt; the second server holds tgt alone.
class DemoServerTransfer : public ServerTransfer
{
public:
    void SetUp() override
    {
        setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
        const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
        const std::string home = korvane::test::TestHomePath() + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        first = std::make_unique<StandinServerProcess>(
            home + "-first",
            std::vector<std::string>{"--user", "demo:demo", "--user", "tgt:tgt:dba", "--seed",
                                     "demo=" + demo + "demo.sql", "--seed-statements",
                                     "demo=" + demo + "demo-plsql.sql", "--fault-control"});
        second = std::make_unique<StandinServerProcess>(
            home + "-second", std::vector<std::string>{"--user", "tgt:tgt:dba", "--fault-control"});
        ASSERT_TRUE(first->start());
        ASSERT_TRUE(second->start());
        source = Connect(*first, "demo");
        ASSERT_TRUE(source->Active());
    }
};

TAdmDataTransferProfilePtr WholeSchemaProfile(const QString &source, const QString &target)
{
    TAdmDataTransferProfilePtr profile = ServerProfile(source, target);
    profile->setSelectAllViews(true);
    profile->setSelectAllProcs(true);
    profile->setSelectAllFuncs(true);
    profile->setSelectAllSequences(true);
    return profile;
}

const QString kSourceLines = "SELECT NAME, TYPE, LINE, TEXT FROM ALL_SOURCE WHERE OWNER = '%1' AND TYPE IN "
                             "('PROCEDURE', 'FUNCTION') ORDER BY 1, 2, 3";

} // namespace

// The demo schema's routines arrive line for line, onto another server and onto another schema of the
// same server; the packages and types, which a transfer does not carry, are named in the log.
TEST_F(DemoServerTransfer, RoutinesArriveWholeAndWhatIsLeftOutIsNamed)
{
    const QStringList expected = Rows(*source->sqlConnection(), kSourceLines.arg("DEMO"));
    ASSERT_GT(expected.size(), 10) << expected.join('\n').toStdString();
    // A dropped table waits in the recycle bin: it is not transferred.
    run("CREATE TABLE GONE (ID NUMBER)");
    run("DROP TABLE GONE");
    const TAdmServerPtr administrator = Connect(*first, "tgt");
    ASSERT_TRUE(administrator->Active());
    const struct
    {
        const char *name;
        StandinServerProcess *server;
        TAdmServerPtr reader;
        bool qualified = false; // statements name the target schema
    } cases[] = {{"another server", second.get(), source},
                 {"another schema of the same server", first.get(), source},
                 {"read by another login", second.get(), administrator},
                 {"again, the schema named in the statements", first.get(), source, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        target = Connect(*c.server, "tgt");
        ASSERT_TRUE(target->Active());
        TAdmDataTransferProfilePtr profile = WholeSchemaProfile("DEMO", "TGT");
        profile->setIncludeSchemaNameInStatements(c.qualified);
        DTTransfer engine(profile, c.reader->sqlConnection(), target->sqlConnection());
        std::atomic<int> result{-1};
        std::thread worker([&] { result = engine.Start() ? 1 : 0; });
        RunEventsUntil([&] { return result.load() >= 0; }, 120000);
        worker.join();
        const QString log = engine.logLines().join("");
        EXPECT_EQ(result.load(), 1) << log.toStdString();
        EXPECT_FALSE(log.contains("[Err]")) << log.toStdString();
        EXPECT_EQ(Rows(*target->sqlConnection(), kSourceLines.arg("TGT")).join('\n').toStdString(),
                  expected.join('\n').toStdString());
        for (const char *leftOut : {"PACKAGE \"EMP_PKG\"", "PACKAGE BODY \"EMP_PKG\"", "TYPE \"ADDRESS_T\"",
                                    "TYPE BODY \"ADDRESS_T\""})
            EXPECT_TRUE(engine.leftOutObjects().contains(leftOut))
                << leftOut << " in " << engine.leftOutObjects().join(", ").toStdString();
        EXPECT_TRUE(
            log.contains("[Msg] [Dtf] Left out PACKAGE BODY \"EMP_PKG\": a transfer writes tables, views, "
                         "procedures, functions and sequences only\n"))
            << log.toStdString();
        EXPECT_EQ(Rows(*target->sqlConnection(),
                       "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'TGT' ORDER BY 1"),
                  (QStringList{"DEPT", "EMP"}));
        EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT COUNT(*) FROM TGT.EMP"), QStringList{"6"});
        EXPECT_FALSE(log.contains("BIN$")) << log.toStdString();
        target->Close();
        target.reset();
    }
}

// Stop while the source server holds the run's statement: the log says so at once, the stop breaks
// the statement, and the run ends unsuccessful while the server still holds its delay; the target's
// table stays as it was.
TEST_F(DemoServerTransfer, AStopBreaksTheStatementTheServerHolds)
{
    run("CREATE TABLE T_SLOW (ID NUMBER)");
    run("INSERT INTO T_SLOW VALUES (1)");
    run("COMMIT");
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    run("CREATE TABLE T_SLOW (ID NUMBER)", target->sqlConnection().get());
    run("INSERT INTO T_SLOW VALUES (7)", target->sqlConnection().get());
    run("COMMIT", target->sqlConnection().get());
    constexpr uint32_t kHeld = 600000;
    // The first statement naming the table (a read of its definition), a later read of its definition (its
    // triggers' order) and the read of its rows.
    for (const char *heldText : {"T_SLOW", "ALL_TRIGGER_ORDERING", "SELECT * FROM \"DEMO\".\"T_SLOW\""}) {
        SCOPED_TRACE(heldText);
        ASSERT_GE(SlowStatements(*first, heldText, kHeld), 0);
        DTTransfer engine(ServerProfile("DEMO", "TGT"), source->sqlConnection(), target->sqlConnection());
        std::atomic<int> result{-1};
        std::thread worker([&] { result = engine.Start() ? 1 : 0; });
        // Setting the same delay again keeps the statement held and counts it once it is.
        int held = 0;
        const bool struck =
            RunEventsUntil([&] { return (held += SlowStatements(*first, heldText, kHeld)) > 0; }, 60000);
        EXPECT_TRUE(struck) << "a statement of the run is held";
        engine.Cancel();
        const QString said = engine.logLines().join("");
        EXPECT_TRUE(said.contains("[Msg] [Dtf] Stopping...\n")) << said.toStdString();
        // The delay is let go only after the wait: only the break can end the run within it.
        const bool ended = RunEventsUntil([&] { return result.load() >= 0; }, 30000);
        SlowStatements(*first, "", 0);
        worker.join();
        ASSERT_TRUE(struck);
        EXPECT_TRUE(ended) << "the stop ended the run while the server held its statement";
        EXPECT_EQ(result.load(), 0);
        // The broken statement is the stop the user asked for, not a failure of the run.
        const QString log = engine.logLines().join("");
        EXPECT_EQ(engine.numberOfErrors(), 0u) << log.toStdString();
        EXPECT_FALSE(log.contains("ORA-01013")) << log.toStdString();
        EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID FROM T_SLOW"), QStringList{"7"});
    }
}

// A run whose source session is dropped in the middle of a table's rows: the target's table keeps
// the rows it had, or holds them plus exactly the rows the run reports, and the log says what stands.
TEST_F(DemoServerTransfer, ACutRunLeavesTheTargetsRowsAsTheyWereOrCountsWhatItAdded)
{
    const int kRows = 6000;
    run("CREATE TABLE T_BIG (ID NUMBER PRIMARY KEY, V VARCHAR2(30))");
    run("INSERT INTO T_BIG VALUES (1, 'new')");
    for (int step = 1; step < kRows; step *= 2)
        run(QString("INSERT INTO T_BIG SELECT ID + %1, V FROM T_BIG WHERE ID + %1 <= %2")
                .arg(step)
                .arg(kRows));
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    const struct
    {
        const char *name;
        bool dropAndCreate, transaction;
    } cases[] = {
        {"dropped and created again", true, true},
        {"rows added in a transaction", false, true},
        {"rows added one by one", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("CREATE TABLE T_BIG (ID NUMBER PRIMARY KEY, V VARCHAR2(30))", target->sqlConnection().get());
        run("INSERT INTO T_BIG VALUES (100001, 'old')", target->sqlConnection().get());
        for (int step = 1; step < 50; step *= 2)
            run(QString("INSERT INTO T_BIG SELECT ID + %1, V FROM T_BIG WHERE ID + %1 <= 100050").arg(step),
                target->sqlConnection().get());
        const QStringList before = Rows(*target->sqlConnection(), "SELECT ID, V FROM T_BIG ORDER BY ID");
        ASSERT_EQ(before.size(), 50);
        TAdmDataTransferProfilePtr profile = ServerProfile("DEMO", "TGT");
        profile->setSelectAllTables(false);
        profile->setSourceTables({NonFlattenPath(QStringList{"DEMO", "T_BIG"})});
        profile->setCreateTable(c.dropAndCreate);
        profile->setDropTableBeforeCreate(c.dropAndCreate);
        profile->setUseTransaction(c.transaction);
        DTTransfer engine(profile, source->sqlConnection(), target->sqlConnection());
        // Eight fetches into the job's own read of the rows, the source's session is gone.
        standin::FaultSwitches drop;
        drop.dropAfterFetches = 8;
        drop.fetchText = "SELECT * FROM \"DEMO\".\"T_BIG\"";
        ASSERT_EQ(first->setFaults(drop), 0);
        std::atomic<int> result{-1};
        std::thread worker([&] { result = engine.Start() ? 1 : 0; });
        RunEventsUntil([&] { return result.load() >= 0; }, 120000);
        worker.join();
        const QString log = engine.logLines().join("");
        EXPECT_GT(first->setFaults({}), 0) << "the drop struck\n" << log.toStdString();
        EXPECT_EQ(result.load(), 0) << log.toStdString();
        EXPECT_TRUE(log.contains("The run stopped at an error before its end.")) << log.toStdString();
        const QStringList after = Rows(*target->sqlConnection(), "SELECT ID, V FROM T_BIG ORDER BY ID");
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(after.mid(after.size() - before.size()), before) << "the rows it had";
        EXPECT_LT(after.size(), before.size() + kRows) << "the run was cut";
        EXPECT_EQ(engine.numberOfTransferredRecords(), uint64_t(after.size() - before.size()));
        EXPECT_TRUE(log.contains(QString("Rows committed: %1.").arg(engine.numberOfTransferredRecords())))
            << log.toStdString();
        if (c.dropAndCreate) {
            EXPECT_EQ(after, before) << "the old table stays until the new one is full";
        }
        // What the log says stands is what the target holds.
        if (engine.numberOfTransferredRecords() != 0) {
            EXPECT_FALSE(log.contains("the table is left as it was")) << log.toStdString();
            EXPECT_TRUE(log.contains("the rows written before stay in the table")) << log.toStdString();
            EXPECT_TRUE(log.contains(QString("On the target now: %1 rows of table T_BIG.")
                                         .arg(engine.numberOfTransferredRecords())))
                << log.toStdString();
        } else {
            EXPECT_TRUE(log.contains("the table is left as it was")) << log.toStdString();
            EXPECT_TRUE(log.contains("On the target now: nothing.")) << log.toStdString();
        }
        EXPECT_EQ(Rows(*target->sqlConnection(),
                       "SELECT COUNT(*) FROM ALL_TABLES WHERE OWNER = 'TGT' AND TABLE_NAME <> 'T_BIG'"),
                  QStringList{"0"})
            << "nothing is left aside";
        // The source's session was dropped: the next case reads through a new one.
        source->Close();
        source = Connect(*first, "demo");
        ASSERT_TRUE(source->Active());
        run("DROP TABLE T_BIG PURGE", target->sqlConnection().get());
    }
}

// An object the target refuses stops a run with errors stopping it before anything further changes
// on the target: the tables that were to be replaced keep what they had, and the log says what stands
// and what was not done.
TEST_F(DemoServerTransfer, AFailedObjectStopsTheRunAndTheLogSaysWhatStands)
{
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    // The name the view wants is taken on the target.
    run("CREATE TABLE EMP_DETAILS (ID NUMBER)", target->sqlConnection().get());
    run("CREATE TABLE EMP (EMPNO NUMBER CONSTRAINT OLD_EMP_PK PRIMARY KEY)", target->sqlConnection().get());
    run("INSERT INTO EMP VALUES (1)", target->sqlConnection().get());
    DTTransfer engine(WholeSchemaProfile("DEMO", "TGT"), source->sqlConnection(), target->sqlConnection());
    std::atomic<int> result{-1};
    std::thread worker([&] { result = engine.Start() ? 1 : 0; });
    RunEventsUntil([&] { return result.load() >= 0; }, 120000);
    worker.join();
    const QString log = engine.logLines().join("");
    EXPECT_EQ(result.load(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("ORA-00955")) << log.toStdString();
    EXPECT_EQ(
        Rows(*target->sqlConnection(), "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'TGT' ORDER BY 1"),
        (QStringList{"EMP", "EMP_DETAILS"}))
        << "no table made aside is left, none replaced";
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT EMPNO FROM EMP"), QStringList{"1"});
    EXPECT_EQ(Rows(*target->sqlConnection(),
                   "SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'TGT' ORDER BY 1"),
              QStringList{"OLD_EMP_PK"});
    const qsizetype stands = log.indexOf("The run stopped at an error before its end. On the target now: ");
    ASSERT_GE(stands, 0) << log.toStdString();
    const QString summary = log.mid(stands);
    for (const char *notDone :
         {"view EMP_DETAILS (failed)", "table EMP with the transferred rows",
          "Primary key structure for table DEPT", "procedure RAISE_SALARY", "sequence EMP_SEQ"})
        EXPECT_TRUE(summary.mid(summary.indexOf("Not done: ")).contains(notDone))
            << notDone << " in " << summary.toStdString();
    EXPECT_TRUE(summary.contains("On the target now: nothing.")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Rows committed: 0.")) << summary.toStdString();

    // Going on after errors, everything else is made and the failed view is named.
    TAdmDataTransferProfilePtr goingOn = WholeSchemaProfile("DEMO", "TGT");
    goingOn->setContinueOnError(true);
    const Outcome outcome = RunTransfer(goingOn, source, target);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(
        outcome.log.contains("The run ended with errors. On the target now: procedure RAISE_SALARY, "))
        << outcome.log.toStdString();
    EXPECT_TRUE(
        outcome.log.contains("table EMP with the transferred rows, Primary key structure for table DEPT"))
        << outcome.log.toStdString();
    EXPECT_TRUE(outcome.log.contains("Not done: view EMP_DETAILS (failed), Triggers structure for view "
                                     "EMP_DETAILS (failed). Rows committed: 10."))
        << outcome.log.toStdString();
    EXPECT_EQ(outcome.transferred, 10u);
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT COUNT(*) FROM EMP"), QStringList{"6"});
}

// The target server killed in the middle of the rows of a table that was to be replaced: after its
// restart the table holds what it held, and the next run replaces it and leaves nothing aside.
TEST_F(DemoServerTransfer, ATargetKilledMidRunKeepsItsTableAndTheNextRunReplacesIt)
{
    run("CREATE TABLE T_BIG (ID NUMBER PRIMARY KEY, V VARCHAR2(30))");
    run("INSERT INTO T_BIG VALUES (1, 'new')");
    for (int step = 1; step < 20000; step *= 2)
        run(QString("INSERT INTO T_BIG SELECT ID + %1, V FROM T_BIG WHERE ID + %1 <= 20000").arg(step));
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    run("CREATE TABLE T_BIG (ID NUMBER PRIMARY KEY, V VARCHAR2(30))", target->sqlConnection().get());
    run("INSERT INTO T_BIG VALUES (7, 'old')", target->sqlConnection().get());
    TAdmDataTransferProfilePtr profile = ServerProfile("DEMO", "TGT");
    profile->setSelectAllTables(false);
    profile->setSourceTables({NonFlattenPath(QStringList{"DEMO", "T_BIG"})});
    {
        DTTransfer engine(profile, source->sqlConnection(), target->sqlConnection());
        bool killed = false;
        engine.setShowMessage([&](const QString &line) {
            if (!killed && line.contains("Start transfer data for table")) {
                killed = true;
                second->kill();
            }
        });
        std::atomic<int> result{-1};
        std::thread worker([&] { result = engine.Start() ? 1 : 0; });
        RunEventsUntil([&] { return result.load() >= 0; }, 120000);
        worker.join();
        ASSERT_TRUE(killed);
        EXPECT_EQ(result.load(), 0);
        EXPECT_EQ(engine.numberOfTransferredRecords(), 0u) << engine.logLines().join("").toStdString();
    }
    target->Close();
    ASSERT_TRUE(second->start(second->port()));
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID, V FROM T_BIG"), QStringList{"7|old"});
    const Outcome again = RunTransfer(profile, source, target);
    EXPECT_TRUE(again.succeeded) << again.log.toStdString();
    EXPECT_EQ(again.transferred, 20000u);
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT COUNT(*), MIN(V) FROM T_BIG"), QStringList{"20000|new"});
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'TGT'"),
              QStringList{"T_BIG"})
        << "what the killed run made aside is gone";
}

// A work table a killed run left beside the user's table, of a number this run does not reach, is
// named in the log with the statement that drops it; a table the user named alike is not ours and is
// not named; the user's tables keep their rows.
TEST_F(DemoServerTransfer, AWorkTableAKilledRunLeftIsNamed)
{
    run("CREATE TABLE T_ONE (ID NUMBER PRIMARY KEY)");
    run("INSERT INTO T_ONE VALUES (1)");
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    for (const char *statement :
         {"CREATE TABLE T_MINE (ID NUMBER)", "INSERT INTO T_MINE VALUES (7)",
          "CREATE TABLE \"KRV$NEW$3\" (ID NUMBER)", "CREATE TABLE \"KRV$NEW$OLD\" (ID NUMBER)", "COMMIT"})
        run(statement, target->sqlConnection().get());
    TAdmDataTransferProfilePtr profile = ServerProfile("DEMO", "TGT");
    profile->setSelectAllTables(false);
    profile->setSourceTables({NonFlattenPath(QStringList{"DEMO", "T_ONE"})});
    const Outcome outcome = RunTransfer(profile, source, target);
    EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
    const struct
    {
        const char *table;
        bool named;
    } cases[] = {{"KRV$NEW$3", true}, {"KRV$NEW$OLD", false}, {"KRV$NEW$1", false}, {"T_MINE", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(
            outcome.log.contains(QString("[Msg] [Dtf] Left on the target in schema TGT by an earlier run "
                                         "that did not end: new table %1; drop it there with DROP TABLE "
                                         "\"%1\" PURGE\n")
                                     .arg(c.table)),
            c.named)
            << outcome.log.toStdString();
    }
    EXPECT_EQ(
        Rows(*target->sqlConnection(), "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'TGT' ORDER BY 1"),
        (QStringList{"KRV$NEW$3", "KRV$NEW$OLD", "T_MINE", "T_ONE"}));
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID FROM T_MINE"), QStringList{"7"});
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID FROM T_ONE"), QStringList{"1"});
}

namespace {

// The first fetch of the statement holding text fails with ORA-01555; the session lives on.
standin::FaultSwitches FailingRead(const char *text)
{
    standin::FaultSwitches fault;
    fault.dropAfterFetches = 0;
    fault.fetchText = text;
    fault.fetchFailCode = 1555;
    return fault;
}

} // namespace

// A view or a sequence whose definition read is cut (the fault switch on its own statement) is named
// with the server's error and not made: the target's own one stays as it was, and the run fails.
TEST_F(DemoServerTransfer, AViewOrSequenceWhoseDefinitionReadIsCutIsNamedAndTheTargetsStays)
{
    run("CREATE TABLE T_ONE (ID NUMBER PRIMARY KEY)");
    run("CREATE VIEW V_ONE AS SELECT ID FROM T_ONE");
    run("CREATE SEQUENCE S_ONE START WITH 1 INCREMENT BY 5");
    const struct
    {
        const char *read;
        const char *title;
        const char *kept;
    } cases[] = {
        {"V.VIEW_NAME = 'V_ONE'", "view V_ONE",
         "SELECT COUNT(*) FROM SYS.ALL_VIEWS WHERE OWNER = 'TGT' AND VIEW_NAME = 'V_ONE' AND TEXT LIKE '%7%'"},
        {"SEQUENCE_NAME = 'S_ONE'", "sequence S_ONE",
         "SELECT COUNT(*) FROM SYS.ALL_SEQUENCES WHERE SEQUENCE_OWNER = 'TGT' AND SEQUENCE_NAME = 'S_ONE' AND "
         "INCREMENT_BY = 7"},
    };
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    run("CREATE VIEW V_ONE AS SELECT 7 AS ID FROM DUAL", target->sqlConnection().get());
    run("CREATE SEQUENCE S_ONE INCREMENT BY 7", target->sqlConnection().get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        TAdmDataTransferProfilePtr profile = ServerProfile("DEMO", "TGT");
        profile->setSelectAllTables(false);
        profile->setSelectAllViews(false);
        profile->setSourceViews({NonFlattenPath(QStringList{"DEMO", "V_ONE"})});
        profile->setSelectAllSequences(false);
        profile->setSourceSequences({NonFlattenPath(QStringList{"DEMO", "S_ONE"})});
        ASSERT_EQ(first->setFaults(FailingRead(c.read)), 0);
        const Outcome outcome = RunTransfer(profile, source, target);
        EXPECT_GE(first->setFaults({}), 1) << "the read was cut\n" << outcome.log.toStdString();
        EXPECT_FALSE(outcome.succeeded) << outcome.log.toStdString();
        EXPECT_TRUE(outcome.log.contains(QString("Get definition of %1").arg(c.title)))
            << outcome.log.toStdString();
        EXPECT_TRUE(outcome.log.contains("ORA-01555")) << outcome.log.toStdString();
        EXPECT_EQ(Rows(*target->sqlConnection(), c.kept), QStringList{"1"}) << outcome.log.toStdString();
    }
}

// The reads of the target's dictionary at the end of a run (what stays invalid, what an earlier run
// left) that fail are said to have failed, never taken for "nothing to name"; what the run made stands.
TEST_F(DemoServerTransfer, AFailedReadOfTheTargetsDictionaryAtTheEndIsSaid)
{
    run("CREATE TABLE T_ONE (ID NUMBER PRIMARY KEY)");
    run("INSERT INTO T_ONE VALUES (1)");
    run("CREATE VIEW V_ONE AS SELECT ID FROM T_ONE");
    run("COMMIT");
    const struct
    {
        const char *read;
        const char *said;
    } cases[] = {
        {"STATUS = 'INVALID'",
         "[Msg] [Dtf] Which objects the run made are invalid on the target could not be "
         "read: ORA-01555"},
        {"LIKE 'KRV$NEW$%'", "[Msg] [Dtf] Whether an earlier run left work tables on the target could not be "
                             "read: ORA-01555"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.read);
        target = Connect(*second, "tgt");
        ASSERT_TRUE(target->Active());
        TAdmDataTransferProfilePtr profile = ServerProfile("DEMO", "TGT");
        profile->setSelectAllTables(false);
        profile->setSourceTables({NonFlattenPath(QStringList{"DEMO", "T_ONE"})});
        profile->setSelectAllViews(false);
        profile->setSourceViews({NonFlattenPath(QStringList{"DEMO", "V_ONE"})});
        ASSERT_EQ(second->setFaults(FailingRead(c.read)), 0);
        const Outcome outcome = RunTransfer(profile, source, target);
        EXPECT_GE(second->setFaults({}), 1) << "the read was cut\n" << outcome.log.toStdString();
        EXPECT_TRUE(outcome.log.contains(c.said)) << outcome.log.toStdString();
        EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
        EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID FROM V_ONE"), QStringList{"1"});
        target->Close();
    }
}

namespace {

constexpr int kCutRows = 600; // three fetches of the client: 256, 256 and the last 88
QString CutSelect(const QString &table)
{
    return QString("SELECT * FROM \"DEMO\".\"%1\"").arg(table);
}
QString CutRowsQuery(const QString &table)
{
    return QString("SELECT ID, V FROM %1 ORDER BY ID").arg(table);
}
// The table of a setup, with its key named as a user names it in an index-organized one.
QString CutTableDefinition(bool indexOrganized)
{
    return indexOrganized ? "CREATE TABLE T_IOT (ID NUMBER CONSTRAINT T_IOT_PK PRIMARY KEY, V VARCHAR2(30)) "
                            "ORGANIZATION INDEX"
                          : "CREATE TABLE T_CUT (ID NUMBER PRIMARY KEY, V VARCHAR2(30))";
}

// One way of running the job, as the Data Transfer window chooses it.
struct CutSetup
{
    const char *name;
    bool toFile, dropBeforeCreate, transaction, continueOnError;
    bool indexOrganized = false; // the table T_IOT, else T_CUT
    QString table() const { return indexOrganized ? "T_IOT" : "T_CUT"; }
};

const CutSetup kCutSetups[] = {
    {"drop before create, in a transaction", false, true, true, false},
    {"drop before create, without a transaction", false, true, false, false},
    {"drop before create, going on after errors", false, true, true, true},
    {"drop before create, no transaction, going on after errors", false, true, false, true},
    {"rows added in a transaction", false, false, true, false},
    {"rows added in a transaction, going on after errors", false, false, true, true},
    {"rows added one by one, going on after errors", false, false, false, true},
    {"dump to a file", true, true, true, false},
    {"dump to a file, going on after errors", true, true, true, true},
    {"index-organized, drop before create, in a transaction", false, true, true, false, true},
    {"index-organized, drop before create, no transaction, going on after errors", false, true, false, true,
     true},
};

// Where the run is cut: a fetch of the source's rows or of a read of the table's definition (the
// session dropped, or the fetch failing with the session alive), or the target refusing a statement
// or killed.
struct CutPoint
{
    const char *name;
    int32_t sourceFetch = -1; // fetches answered before the cut
    uint32_t fetchFailCode = 0;
    uint32_t targetStatement = 0; // the target's statement that fails
    bool killTarget = false;
    const char *error = "";
    uint32_t targetFailCode = 1031; // what the target's failing statement answers
    bool fileFull = false;          // the dump's file takes only its first bytes, as on a full disk
    // The source's statement cut (its text, in part); none: the SELECT of the table's rows. A read of
    // the definition is made only by a run that creates its tables.
    const char *definitionRead = nullptr;
};

const CutPoint kCutPoints[] = {
    {"before the first fetch, session dropped", 0, 0, 0, false, "ORA-03113"},
    {"before the first fetch, fetch failing", 0, 1555, 0, false, "ORA-01555"},
    {"in the middle, session dropped", 1, 0, 0, false, "ORA-03113"},
    {"in the middle, fetch failing", 1, 1555, 0, false, "ORA-01555"},
    {"at the last fetch, session dropped", 2, 0, 0, false, "ORA-03113"},
    {"at the last fetch, fetch failing", 2, 1555, 0, false, "ORA-01555"},
    {"on the target, a statement refused", -1, 0, 20, false, "ORA-01031"},
    // The link reads as lost and the server answers the next session at once: the run goes on.
    {"on the target, the link lost once", -1, 0, 20, false, "ORA-03113", 3113},
    {"on the target, the server killed", -1, 0, 0, true, "ORA-03113"},
    {"on the target, the file's disk full", -1, 0, 0, false, "Cannot write to file", 0, true},
    {"reading the columns, fetch failing", 0, 1555, 0, false, "ORA-01555", 1031, false,
     "\"ALL_TAB_COLUMNS\" C"},
    {"reading the columns, session dropped", 0, 0, 0, false, "ORA-03113", 1031, false,
     "\"ALL_TAB_COLUMNS\" C"},
    {"reading the keys, fetch failing", 0, 1555, 0, false, "ORA-01555", 1031, false,
     "AND CONS.TABLE_NAME = "},
    {"reading the indexes, session dropped", 0, 0, 0, false, "ORA-03113", 1031, false, "I.TABLE_OWNER ="},
    {"reading the triggers, fetch failing", 0, 1555, 0, false, "ORA-01555", 1031, false, "ALL_TRIGGERS DT"},
    {"reading the comment, fetch failing", 0, 1555, 0, false, "ORA-01555", 1031, false,
     "ALL_TAB_COMMENTS WHERE OWNER"},
};

// The process's files take no byte past the limit while it stands (a write there fails, as on a full
// disk); it counts the writes that met it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        s_struck = 0;
        m_handler = std::signal(SIGXFSZ, [](int) { ++s_struck; });
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    static int struck() { return s_struck; }

private:
    static inline std::atomic<int> s_struck{0};
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

DataTransferChoice CutChoice(const CutSetup &setup, const QString &file)
{
    DataTransferChoice choice;
    choice.sourceConnection = "demo";
    choice.sourceSchema = "DEMO";
    for (DataTransferChoice::Objects &objects : choice.objects)
        objects = {false, {}};
    choice.objects[DataTransferChoice::Tables].chosen = {setup.table()};
    choice.toFile = setup.toFile;
    choice.filePath = file;
    choice.targetConnection = "tgt";
    choice.targetSchema = "TGT";
    choice.createTables = setup.dropBeforeCreate;
    choice.dropBeforeCreate = setup.dropBeforeCreate;
    choice.useTransaction = setup.transaction;
    choice.continueOnError = setup.continueOnError;
    return choice;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

} // namespace

// The bad day of every way of running the job: wherever the rows are cut, the run answers an error,
// the log names the table as failed (never "Not done: nothing"), and the target's table holds what
// it held, or that plus exactly the rows reported committed; a dump's previous file stays byte for
// byte. The fault is armed before the run on the job's own SELECT and asserted to have struck.
// The source's T_CUT of kCutRows rows.
void FillCutTable(ServerTransfer &test)
{
    test.run("CREATE TABLE T_CUT (ID NUMBER PRIMARY KEY, V VARCHAR2(30))");
    test.run("INSERT INTO T_CUT VALUES (1, 'new')");
    for (int step = 1; step < kCutRows; step *= 2)
        test.run(
            QString("INSERT INTO T_CUT SELECT ID + %1, 'new ' || (ID + %1) FROM T_CUT WHERE ID + %1 <= %2")
                .arg(step)
                .arg(kCutRows));
}

TEST_F(DemoServerTransfer, EveryCutLeavesTheTargetAsItWasOrWithWhatWasReported)
{
    FillCutTable(*this);
    run(CutTableDefinition(true));
    run("INSERT INTO T_IOT SELECT ID, V FROM T_CUT");
    const QStringList sourceRows = Rows(*source->sqlConnection(), CutRowsQuery("T_CUT"));
    ASSERT_EQ(Rows(*source->sqlConnection(), CutRowsQuery("T_IOT")), sourceRows);
    ASSERT_EQ(sourceRows.size(), kCutRows);
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/cut-dumps";
    QDir().mkpath(folder);
    const QString file = folder + "/t_cut.sql";
    const QByteArray previousFile = "-- the previous dump, kept\n";
    for (const CutSetup &setup : kCutSetups) {
        for (const CutPoint &cut : kCutPoints) {
            if (setup.toFile && (cut.targetStatement != 0 || cut.killTarget))
                continue; // a file has no target server
            if (!setup.toFile && cut.fileFull)
                continue;
            if (cut.definitionRead && !setup.dropBeforeCreate)
                continue; // the run reads no definition
            SCOPED_TRACE(std::string(setup.name) + ", cut " + cut.name);
            const QString table = setup.table();
            target = Connect(*second, "tgt");
            ASSERT_TRUE(target->Active());
            SQLConnectionBase &tgt = *target->sqlConnection();
            if (!setup.toFile) {
                run(CutTableDefinition(setup.indexOrganized), &tgt);
                for (int i = 1; i <= 5; ++i)
                    run(QString("INSERT INTO %2 VALUES (%1, 'old %1')").arg(1000 + i).arg(table), &tgt);
            }
            const QStringList before = setup.toFile ? QStringList() : Rows(tgt, CutRowsQuery(table));
            const QString keysQuery =
                QString(
                    "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE FROM ALL_CONSTRAINTS WHERE OWNER = 'TGT' AND "
                    "TABLE_NAME = '%1' ORDER BY 1")
                    .arg(table);
            const QStringList keysBefore = setup.toFile ? QStringList() : Rows(tgt, keysQuery);
            {
                QFile previous(file);
                ASSERT_TRUE(previous.open(QIODevice::WriteOnly | QIODevice::Truncate));
                previous.write(previousFile);
            }
            standin::FaultSwitches sourceFault, targetFault;
            if (cut.sourceFetch >= 0) {
                sourceFault.dropAfterFetches = cut.sourceFetch;
                sourceFault.fetchText =
                    cut.definitionRead ? cut.definitionRead : CutSelect(table).toStdString();
                sourceFault.fetchFailCode = cut.fetchFailCode;
            }
            if (cut.targetStatement != 0) {
                targetFault.failStatement = cut.targetStatement;
                targetFault.failCode = cut.targetFailCode;
            }
            ASSERT_EQ(first->setFaults(sourceFault), 0);
            ASSERT_EQ(second->setFaults(targetFault), 0);
            // As the window starts the job.
            DTTransfer engine(DataTransferProfile(CutChoice(setup, file)), source->sqlConnection(),
                              setup.toFile ? nullptr : target->sqlConnection(), false);
            // The rows travel in arrays of 100: each cut lands in one of several.
            engine.setRowArrayLimits({100, uint64_t(1) << 20});
            bool killed = false;
            if (cut.killTarget)
                engine.setShowMessage([&](const QString &line) {
                    // The writer waits for this line to be shown: the kill lands before the rows.
                    if (!killed && line.contains("Start transfer data for table")) {
                        killed = true;
                        second->kill();
                    }
                });
            std::atomic<int> result{-1};
            {
                // Past the previous file's bytes and the header, within the rows.
                std::optional<FileSizeLimit> full;
                if (cut.fileFull)
                    full.emplace(2048);
                std::thread worker([&] { result = engine.Start() ? 1 : 0; });
                EXPECT_TRUE(RunEventsUntil([&] { return result.load() >= 0; }, 120000));
                worker.join();
            }
            const QString log = engine.logLines().join("");
            if (cut.fileFull) {
                EXPECT_GT(FileSizeLimit::struck(), 0) << "the fault struck\n" << log.toStdString();
            } else if (cut.killTarget) {
                EXPECT_TRUE(killed) << log.toStdString();
                // A target that cannot be reached again ends the run with one error, going on after
                // errors or not, instead of one per statement still queued.
                EXPECT_EQ(log.count("[Err]"), 1) << log.toStdString();
                EXPECT_EQ(log.count("The target server was lost"), 1) << log.toStdString();
                target->Close();
                ASSERT_TRUE(second->start(second->port()));
                target = Connect(*second, "tgt");
                ASSERT_TRUE(target->Active());
            } else {
                EXPECT_EQ(log.count("The target server was lost"), 0) << log.toStdString();
                EXPECT_GT(cut.sourceFetch >= 0 ? first->setFaults({}) : second->setFaults({}), 0)
                    << "the fault struck\n"
                    << log.toStdString();
            }
            first->setFaults({});
            EXPECT_EQ(result.load(), 0) << "a cut run is no success\n" << log.toStdString();
            EXPECT_TRUE(log.contains("[Err]") && log.contains(cut.error)) << log.toStdString();
            EXPECT_FALSE(log.contains("Not done: nothing")) << log.toStdString();
            EXPECT_LE(log.count("with the transferred rows (failed)"), 1) << "named once\n"
                                                                          << log.toStdString();
            EXPECT_LE(log.mid(log.indexOf("Not done: "))
                          .count(QString("table %1 with the transferred rows").arg(table)),
                      1)
                << "named once\n"
                << log.toStdString();
            if (setup.toFile) {
                EXPECT_EQ(FileBytes(file), previousFile) << log.toStdString();
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"t_cut.sql"})
                    << "nothing half-written stays beside it";
            } else {
                SQLConnectionBase &after = *target->sqlConnection();
                const QStringList rows = Rows(after, CutRowsQuery(table));
                // A table whose definition was not read is not made at all.
                EXPECT_TRUE(log.contains(QString(cut.definitionRead ? "Not done: table %1 (failed)"
                                                 : setup.dropBeforeCreate
                                                     ? "table %1 with the transferred rows (failed)"
                                                     : "rows of table %1 (failed)")
                                             .arg(table)))
                    << log.toStdString();
                EXPECT_TRUE(
                    log.contains(QString("Rows committed: %1.").arg(engine.numberOfTransferredRecords())))
                    << log.toStdString();
                if (setup.dropBeforeCreate || (setup.transaction && cut.sourceFetch >= 0)) {
                    EXPECT_EQ(rows.join("\n").toStdString(), before.join("\n").toStdString())
                        << "the table as it was\n"
                        << log.toStdString();
                    EXPECT_EQ(engine.numberOfTransferredRecords(), 0u);
                } else {
                    // The rows it had, and exactly those it reports committed, each as the source has it.
                    QStringList added = rows;
                    for (const QString &row : before)
                        EXPECT_EQ(added.removeAll(row), 1) << row.toStdString();
                    EXPECT_EQ(uint64_t(added.size()), engine.numberOfTransferredRecords())
                        << log.toStdString();
                    for (const QString &row : added)
                        EXPECT_TRUE(sourceRows.contains(row)) << row.toStdString();
                    EXPECT_LT(added.size(), kCutRows);
                    // The log says what stands: the rows committed stay in the table.
                    if (!added.isEmpty()) {
                        EXPECT_TRUE(log.contains(QString("%1 rows of table %2").arg(added.size()).arg(table)))
                            << log.toStdString();
                        EXPECT_FALSE(log.contains("the table is left as it was")) << log.toStdString();
                    }
                }
                // What the run made aside it drops; with the target killed it cannot, and says so.
                const QStringList tables =
                    Rows(after, "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'TGT' ORDER BY 1");
                if (cut.killTarget && setup.dropBeforeCreate) {
                    EXPECT_EQ(tables.join(','), "KRV$NEW$1," + table);
                    EXPECT_TRUE(log.contains(
                        QString(
                            "Left on the target in schema TGT: new table KRV$NEW$1 for %1, made by this run and "
                            "not dropped; drop it there with DROP TABLE \"KRV$NEW$1\" PURGE\n")
                            .arg(table)))
                        << log.toStdString();
                    run("DROP TABLE KRV$NEW$1 PURGE", &after);
                } else {
                    EXPECT_EQ(tables.join(','), table) << "nothing is left aside\n" << log.toStdString();
                }
                if (setup.dropBeforeCreate && !cut.killTarget) {
                    // The steps of a table whose new copy was abandoned never touch the old one.
                    EXPECT_EQ(Rows(after, keysQuery), keysBefore) << log.toStdString();
                    EXPECT_FALSE(log.contains("ORA-02260")) << log.toStdString();
                    // ... and are named as not done.
                    if (!setup.indexOrganized && !cut.definitionRead) {
                        EXPECT_TRUE(log.mid(log.indexOf("Not done: "))
                                        .contains(QString("Primary key structure for table %1").arg(table)))
                            << log.toStdString();
                    }
                }
                if (setup.indexOrganized) {
                    EXPECT_EQ(Rows(after,
                                   "SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'TGT' AND "
                                   "CONSTRAINT_TYPE = 'P'"),
                              QStringList{"T_IOT_PK"})
                        << "the old table's key as it was";
                }
                run("DROP TABLE " + table + " PURGE", &after);
            }
            target->Close();
            target.reset();
            // A dropped session: the next run reads through a new one.
            source->Close();
            source = Connect(*first, "demo");
            ASSERT_TRUE(source->Active());
        }
    }
}

// A stop while the rows go in arrays of 100, each row slow on the target, after the first, the third
// or the fifth array has landed: the array on its way finishes and no other goes, and the table holds
// exactly the rows the log reports committed, whole arrays of them.
TEST_F(DemoServerTransfer, AStopInAnyArrayEndsBetweenArraysWithWhatTheLogSays)
{
    FillCutTable(*this);
    const QString file = QString::fromStdString(korvane::test::TestHomePath()) + "/stop-unused.sql";
    const CutSetup rowByRow{"rows added one by one", false, false, false, false};
    for (const int landed : {1, 3, 5}) {
        SCOPED_TRACE(std::to_string(landed) + " arrays landed before the stop");
        target = Connect(*second, "tgt");
        ASSERT_TRUE(target->Active());
        const TAdmServerPtr watcher = Connect(*second, "tgt");
        ASSERT_TRUE(watcher->Active());
        run(CutTableDefinition(false), target->sqlConnection().get());
        ASSERT_EQ(second->setFaults({}, {5, "INSERT INTO \"T_CUT\""}), 0);
        DTTransfer engine(DataTransferProfile(CutChoice(rowByRow, file)), source->sqlConnection(),
                          target->sqlConnection(), false);
        engine.setRowArrayLimits({100, uint64_t(1) << 20});
        std::atomic<int> result{-1};
        std::thread worker([&] { result = engine.Start() ? 1 : 0; });
        const auto held = [&] {
            return Rows(*watcher->sqlConnection(), "SELECT COUNT(*) FROM T_CUT").value(0).toInt();
        };
        const bool stopped =
            RunEventsUntil([&] { return result.load() >= 0 || held() >= 100 * landed; }, 120000);
        engine.Cancel();
        EXPECT_TRUE(RunEventsUntil([&] { return result.load() >= 0; }, 120000)) << "the stopped run's end";
        worker.join();
        second->setFaults({});
        const QString log = engine.logLines().join("");
        ASSERT_TRUE(stopped);
        const int rows = held();
        EXPECT_EQ(result.load(), 0) << log.toStdString();
        EXPECT_EQ(uint64_t(rows), engine.numberOfTransferredRecords()) << log.toStdString();
        EXPECT_TRUE(log.contains(QString("Rows committed: %1.").arg(rows))) << log.toStdString();
        EXPECT_EQ(rows % 100, 0) << "whole arrays\n" << log.toStdString();
        EXPECT_GE(rows, 100 * landed);
        if (landed < 5) {
            EXPECT_LT(rows, kCutRows) << "no array went after the stop";
        }
        run("DROP TABLE T_CUT PURGE", target->sqlConnection().get());
        watcher->Close();
        target->Close();
        target.reset();
    }
}

// A stop while a row in the middle of the first, a middle or the last array is held at the target: the
// stop does not break the array, the held array lands whole once the row goes on, and no array goes
// after it.
TEST_F(DemoServerTransfer, AStopWhileARowOfAnArrayIsHeldLandsThatArrayWhole)
{
    FillCutTable(*this);
    const QString file = QString::fromStdString(korvane::test::TestHomePath()) + "/stop-held.sql";
    const CutSetup rowByRow{"rows added one by one", false, false, false, false};
    for (const int heldArray : {1, 3, 6}) {
        SCOPED_TRACE("a row of array " + std::to_string(heldArray) + " held at the stop");
        target = Connect(*second, "tgt");
        ASSERT_TRUE(target->Active());
        run(CutTableDefinition(false), target->sqlConnection().get());
        standin::StatementDelay held;
        held.milliseconds = 120000;
        held.text = "INSERT INTO \"T_CUT\"";
        held.passFirst = uint32_t(100 * (heldArray - 1) + 50);
        ASSERT_EQ(second->setFaults({}, held), 0);
        DTTransfer engine(DataTransferProfile(CutChoice(rowByRow, file)), source->sqlConnection(),
                          target->sqlConnection(), false);
        engine.setRowArrayLimits({100, uint64_t(1) << 20});
        std::atomic<int> result{-1};
        std::thread worker([&] { result = engine.Start() ? 1 : 0; });
        int struck = 0;
        const bool holding = RunEventsUntil(
            [&] {
                struck += std::max(0, second->setFaults({}, held));
                return struck >= 1 || result.load() >= 0;
            },
            120000);
        engine.Cancel();
        // The held row goes on.
        second->setFaults({});
        EXPECT_TRUE(RunEventsUntil([&] { return result.load() >= 0; }, 120000)) << "the stopped run's end";
        worker.join();
        const QString log = engine.logLines().join("");
        ASSERT_TRUE(holding && struck == 1) << log.toStdString();
        const int rows = Rows(*target->sqlConnection(), "SELECT COUNT(*) FROM T_CUT").value(0).toInt();
        EXPECT_EQ(result.load(), 0) << log.toStdString();
        EXPECT_EQ(rows, 100 * heldArray) << "the held array whole, none after it\n" << log.toStdString();
        EXPECT_EQ(uint64_t(rows), engine.numberOfTransferredRecords()) << log.toStdString();
        EXPECT_TRUE(log.contains(QString("Rows committed: %1.").arg(rows))) << log.toStdString();
        EXPECT_FALSE(log.contains("ORA-01013")) << log.toStdString();
        run("DROP TABLE T_CUT PURGE", target->sqlConnection().get());
        target->Close();
        target.reset();
    }
}

// An index-organized table made aside cannot hold its key's name, which the old table's key holds
// until the swap: the swap gives it back, and the next run replaces the table again.
TEST_F(DemoServerTransfer, AnIndexOrganizedTableReplacedKeepsItsKeysName)
{
    run(CutTableDefinition(true));
    run("INSERT INTO T_IOT VALUES (1, 'new 1')");
    run("INSERT INTO T_IOT VALUES (2, 'new 2')");
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    SQLConnectionBase &tgt = *target->sqlConnection();
    run(CutTableDefinition(true), &tgt);
    run("INSERT INTO T_IOT VALUES (7, 'old')", &tgt);
    DataTransferChoice choice = CutChoice({"replace", false, true, true, false, true}, QString());
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        DTTransfer engine(DataTransferProfile(choice), source->sqlConnection(), target->sqlConnection(),
                          false);
        const bool succeeded = engine.Start();
        const QString log = engine.logLines().join("");
        EXPECT_TRUE(succeeded) << log.toStdString();
        EXPECT_EQ(Rows(tgt, CutRowsQuery("T_IOT")).join(',').toStdString(), "1|new 1,2|new 2")
            << log.toStdString();
        EXPECT_EQ(Rows(tgt, "SELECT TABLE_NAME, IOT_TYPE FROM ALL_TABLES WHERE OWNER = 'TGT'")
                      .join(',')
                      .toStdString(),
                  "T_IOT|IOT");
        EXPECT_EQ(Rows(tgt, "SELECT CONSTRAINT_NAME, TABLE_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'TGT' AND "
                            "CONSTRAINT_TYPE = 'P'")
                      .join(',')
                      .toStdString(),
                  "T_IOT_PK|T_IOT");
    }
}

// Both servers at release 12.2, which has identity columns.
class ServerTransfer12c : public ServerTransfer
{
public:
    void SetUp() override
    {
        setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
        const std::string home = korvane::test::TestHomePath() + "/" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string banner =
            "Oracle Database 12c Enterprise Edition Release 12.2.0.1.0 - 64bit Production";
        first = std::make_unique<StandinServerProcess>(
            home + "-first", std::vector<std::string>{"--user", "src:src:dba", "--banner", banner});
        second = std::make_unique<StandinServerProcess>(
            home + "-second", std::vector<std::string>{"--user", "tgt:tgt:dba", "--banner", banner});
        ASSERT_TRUE(first->start());
        ASSERT_TRUE(second->start());
        source = Connect(*first, "src");
        ASSERT_TRUE(source->Active());
    }
};

// The column arrives as an identity column going on after the rows; its sequence is not copied as one.
TEST_F(ServerTransfer12c, AnIdentityColumnArrivesWithItsClauseAndNoSequenceOfItsOwn)
{
    run("CREATE TABLE TICKETS (ID NUMBER(8) GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 5), NOTE "
        "VARCHAR2(10))");
    // ALWAYS refuses a value given: the copy takes the rows' values before it is ALWAYS again.
    run("CREATE TABLE STAMPS (ID NUMBER(8) GENERATED ALWAYS AS IDENTITY, NOTE VARCHAR2(10))");
    for (const char *note : {"a", "b", "c"}) {
        run(QString("INSERT INTO TICKETS (NOTE) VALUES ('%1')").arg(note));
        run(QString("INSERT INTO STAMPS (NOTE) VALUES ('%1')").arg(note));
    }
    run("DELETE FROM STAMPS WHERE NOTE = 'a'");
    run("COMMIT");
    target = Connect(*second, "tgt");
    ASSERT_TRUE(target->Active());
    const Outcome outcome = RunTransfer(ServerProfile("SRC", "TGT"), source, target);
    EXPECT_TRUE(outcome.succeeded) << outcome.log.toStdString();
    EXPECT_FALSE(outcome.log.contains("[Err]")) << outcome.log.toStdString();
    EXPECT_FALSE(outcome.log.contains("ISEQ$$")) << outcome.log.toStdString();
    const QString identities =
        "SELECT TABLE_NAME, COLUMN_NAME, GENERATION_TYPE FROM ALL_TAB_IDENTITY_COLS WHERE "
        "OWNER = '%1'";
    EXPECT_EQ(Rows(*target->sqlConnection(), identities.arg("TGT") + " ORDER BY TABLE_NAME"),
              (QStringList{"STAMPS|ID|ALWAYS", "TICKETS|ID|BY DEFAULT"}));
    const QString sequences = "SELECT COUNT(*) FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = '%1'";
    EXPECT_EQ(Rows(*target->sqlConnection(), sequences.arg("TGT")), QStringList{"2"});
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID, NOTE FROM TGT.TICKETS ORDER BY ID"),
              (QStringList{"5|a", "6|b", "7|c"}));
    // A row added to the copy takes the next value, not one of its rows'.
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT ID, NOTE FROM TGT.STAMPS ORDER BY ID"),
              (QStringList{"2|b", "3|c"}));
    run("INSERT INTO TGT.TICKETS (NOTE) VALUES ('d')", target->sqlConnection().get());
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT MAX(ID) FROM TGT.TICKETS"), QStringList{"8"});
    run("INSERT INTO TGT.STAMPS (NOTE) VALUES ('d')", target->sqlConnection().get());
    EXPECT_EQ(Rows(*target->sqlConnection(), "SELECT MAX(ID) FROM TGT.STAMPS"), QStringList{"4"});
    target->sqlConnection()->queryString("INSERT INTO TGT.STAMPS (ID, NOTE) VALUES (9, 'e')");
    EXPECT_EQ(target->sqlConnection()->getLastErrorNumber(), 32795);
}

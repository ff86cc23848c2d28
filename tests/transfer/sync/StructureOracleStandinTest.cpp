// Oracle structure synchronisation of two schemas of one stand-in server (SCOTT the source, HR the
// target) through the generator and delegate the program makes: what the comparison finds, the
// script it writes, and that the script run on the target leaves nothing to synchronise.
#include "OracleTestSupport.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

namespace {

class OracleStructureSync : public OracleStandinTest
{
protected:
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        servers[0] = login("scott", "tiger");
        servers[1] = login("hr", "hr");
    }
    std::shared_ptr<TAdmServer_oracle> login(const QString &user, const QString &password)
    {
        auto s = std::dynamic_pointer_cast<TAdmServer_oracle>(
            TAdmServer::GetInstanceByServerType(kServerTypeOracle));
        s->setName(user);
        s->sqlConnection()->setAddressNoCopy(address(user, password));
        return s;
    }
    // Runs the statements as the side's user; the first error's text, or "".
    std::string run(int side, const QStringList &statements)
    {
        if (!servers[side]->Activate())
            return "no login";
        SQLConnectionBase *c = servers[side]->sqlConnection().get();
        for (const QString &statement : statements) {
            c->_clearErrorBuffer();
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty())
                return (statement + QStringLiteral(": ") + c->getLastErrorMessage()).toStdString();
        }
        return "";
    }
    static StructureSyncOptions everything()
    {
        StructureSyncOptions o;
        o.compareTables = o.comparePrimaryKeys = o.compareIndexes = o.compareForeignKeys = true;
        o.compareTriggers = o.compareUniques = o.compareChecks = o.compareViews = true;
        o.compareProcFunc = o.compareSequences = true;
        o.syncMode = SyncModeDeleteInsertModify;
        o.sourceDatabaseName = "SCOTT";
        o.targetDatabaseName = "HR";
        return o;
    }
    // The script of a comparison with the options.
    QStringList compare(const StructureSyncOptions &options, QString *message = nullptr)
    {
        generator = StructureSyncSQLGenerator::GetInstanceByServerType(kServerTypeOracle, nullptr);
        QString why;
        if (!generator->ResetResourcesAndAlgoInit(options, servers[0], servers[1], &why)) {
            if (message)
                *message = why;
            return {};
        }
        generator->synchronizeWithReordering();
        generator->setupSyncObjectsTrees(generator->delegate());
        generator->createDBObjectSynchronizationSQL();
        if (message)
            *message = generator->delegate()->logs();
        QStringList script;
        for (const SyncStructQueryPtr &q : generator->lastSyncQueries())
            script << q->querySql();
        return script;
    }

    std::shared_ptr<TAdmServer_oracle> servers[2];
    std::unique_ptr<StructureSyncSQLGenerator> generator;
};

// The statements with their script positions.
QStringList Positioned(const StructureSyncSQLGenerator &generator)
{
    QStringList out;
    for (const SyncStructQueryPtr &q : generator.lastSyncQueries())
        out << QStringLiteral("%1 %2").arg(q->rowOfQuery()).arg(q->querySql());
    return out;
}

std::string Lines(const QStringList &lines)
{
    return lines.join("\n").toStdString();
}

TEST_F(OracleStructureSync, ScriptOfEveryKindMakesTheTargetLikeTheSource)
{
    const QString common("CREATE TABLE P (ID NUMBER(8) CONSTRAINT PK_P PRIMARY KEY)");
    ASSERT_EQ(
        run(0, {common,
                "CREATE TABLE ONLY_S (ID NUMBER(8), P_ID NUMBER(8), CONSTRAINT FK_P FOREIGN KEY (P_ID) "
                "REFERENCES P (ID))",
                "CREATE TABLE BOTH_T (ID NUMBER(8), NAME VARCHAR2(20), ADDED NUMBER(4))",
                "CREATE TABLE PK_T (A NUMBER(8), B NUMBER(8), CONSTRAINT PK_PK_T PRIMARY KEY (A, B))",
                "CREATE TABLE CONS_T (A NUMBER(8), B NUMBER(8), CONSTRAINT UQ_C UNIQUE (A), "
                "CONSTRAINT CK_C CHECK (A > 0))",
                "CREATE TABLE FK_T (ID NUMBER(8), P_ID NUMBER(8), CONSTRAINT FK_T_P FOREIGN KEY (P_ID) "
                "REFERENCES P (ID))",
                "CREATE TABLE TYPE_T (ID NUMBER(8) CONSTRAINT PK_TYPE_T PRIMARY KEY, NAME VARCHAR2(10))",
                "CREATE SEQUENCE SQ INCREMENT BY 2", "CREATE VIEW V AS SELECT ID FROM BOTH_T",
                "CREATE INDEX IX_S ON BOTH_T (NAME)",
                "CREATE OR REPLACE TRIGGER TR BEFORE INSERT ON BOTH_T FOR EACH ROW BEGIN :NEW.ID := 1; END;",
                "CREATE OR REPLACE PROCEDURE PR AS BEGIN NULL; END;"}),
        "");
    ASSERT_EQ(
        run(1, {common, "CREATE TABLE ONLY_T (ID NUMBER(8))",
                "CREATE TABLE BOTH_T (ID NUMBER(8), NAME VARCHAR2(40), DROPPED NUMBER(4))",
                "CREATE TABLE PK_T (A NUMBER(8), B NUMBER(8), CONSTRAINT PK_PK_T PRIMARY KEY (B, A))",
                "CREATE TABLE CONS_T (A NUMBER(8), B NUMBER(8), CONSTRAINT UQ_C UNIQUE (B), "
                "CONSTRAINT CK_C CHECK (A > 1))",
                "CREATE TABLE FK_T (ID NUMBER(8), P_ID NUMBER(8))",
                "CREATE TABLE TYPE_T (ID NUMBER(8) CONSTRAINT PK_TYPE_T PRIMARY KEY, NAME VARCHAR2(10)) "
                "ORGANIZATION INDEX",
                "CREATE SEQUENCE SQ INCREMENT BY 1", "CREATE VIEW V AS SELECT ID, NAME FROM BOTH_T",
                "CREATE INDEX IX_T ON BOTH_T (ID)",
                "CREATE OR REPLACE TRIGGER TR AFTER INSERT ON BOTH_T FOR EACH ROW BEGIN NULL; END;",
                "CREATE OR REPLACE PROCEDURE PR AS BEGIN DBMS_OUTPUT.PUT_LINE('x'); END;"}),
        "");
    QString message;
    const QStringList script = compare(everything(), &message);
    EXPECT_EQ(message.toStdString(), "");
    // Drops of keys and constraints lead their table's block; foreign keys are added without a place
    // of their own, the source-only table's referring to the bare name of its neighbour; the table
    // that is index-organized in the target is dropped and made again with its options.
    EXPECT_EQ(
        Lines(Positioned(*generator)),
        Lines(
            {"0 ALTER TABLE \"HR\".\"BOTH_T\" MODIFY \"NAME\" VARCHAR2(20 BYTE) ",
             "1 ALTER TABLE \"HR\".\"BOTH_T\" ADD \"ADDED\" NUMBER(4,0) ",
             "2 ALTER TABLE \"HR\".\"BOTH_T\" DROP (\"DROPPED\")",
             "3 ALTER TABLE \"HR\".\"CONS_T\" DROP CONSTRAINT \"CK_C\"",
             "4 ALTER TABLE \"HR\".\"CONS_T\" DROP CONSTRAINT \"UQ_C\"",
             "5 ALTER TABLE \"HR\".\"CONS_T\" ADD CONSTRAINT \"UQ_C\" UNIQUE (\"A\") ENABLE",
             "6 ALTER TABLE \"HR\".\"CONS_T\" ADD CONSTRAINT \"CK_C\" CHECK (A > 0) ENABLE",
             "-2 ALTER TABLE \"HR\".\"FK_T\" ADD CONSTRAINT \"FK_T_P\" FOREIGN KEY (\"P_ID\") REFERENCES "
             "\"HR\".\"P\" (\"ID\") ENABLE",
             "8 CREATE TABLE \"HR\".\"ONLY_S\" (   \"ID\" NUMBER(8,0), \"P_ID\" NUMBER(8,0)) LOGGING NOCOMPRESS "
             "PARALLEL 1",
             "-2 ALTER TABLE \"HR\".\"ONLY_S\" ADD CONSTRAINT \"FK_P\" FOREIGN KEY (\"P_ID\") REFERENCES \"P\" "
             "(\"ID\") ENABLE",
             "10 DROP TABLE \"HR\".\"ONLY_T\"",
             "11 ALTER TABLE \"HR\".\"PK_T\" DROP PRIMARY KEY",
             "12 ALTER TABLE \"HR\".\"PK_T\" ADD CONSTRAINT \"PK_PK_T\" PRIMARY KEY(\"A\",\"B\")",
             "13 DROP TABLE \"HR\".\"TYPE_T\"",
             "14 CREATE TABLE \"HR\".\"TYPE_T\" (   \"ID\" NUMBER(8,0), \"NAME\" VARCHAR2(10 BYTE), "
             "CONSTRAINT \"PK_TYPE_T\" PRIMARY KEY(\"ID\")) LOGGING NOCOMPRESS PARALLEL 1",
             "15 CREATE OR REPLACE FORCE VIEW \"HR\".\"V\" AS SELECT ID FROM BOTH_T",
             "16 CREATE OR REPLACE PROCEDURE \"HR\".PR AS BEGIN NULL; END;",
             "17 CREATE INDEX HR.IX_S ON HR.BOTH_T (\"NAME\" ASC) LOGGING VISIBLE",
             "18 DROP INDEX \"HR\".\"IX_T\"",
             "19 ALTER SEQUENCE \"HR\".\"SQ\" INCREMENT BY 2",
             "20 CREATE OR REPLACE TRIGGER HR.TR  BEFORE INSERT ON HR.BOTH_T REFERENCING OLD AS \"OLD\" NEW AS "
             "\"NEW\" FOR EACH ROW  ENABLE BEGIN :NEW.ID := 1; END;"}));
    ASSERT_EQ(run(1, script), "");
    EXPECT_EQ(Lines(compare(everything())), "");
}

// A primary key the server named itself (SYS_C and digits) has another name in every schema: that
// name is no difference, while a key named by its creator still is one.
// A key or constraint the server named itself (SYS_C and digits) has another name in every schema:
// that name is no difference, while a constraint named by its creator, or a system-named one of
// another condition, still is one.
TEST_F(OracleStructureSync, SystemNamedKeysAndConstraintsAreNoDifference)
{
    ASSERT_EQ(
        run(0, {"CREATE TABLE K1 (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(10) UNIQUE, N NUMBER(4) CHECK "
                "(N > 0), M NUMBER(4) CHECK (M > 0))",
                "CREATE TABLE K2 (ID NUMBER(8), CONSTRAINT PK_K2 PRIMARY KEY (ID))"}),
        "");
    ASSERT_EQ(
        run(1, {"CREATE TABLE K0 (ID NUMBER(8) PRIMARY KEY, C NUMBER(4) CHECK (C > 0))",
                "CREATE TABLE K1 (ID NUMBER(8) PRIMARY KEY, NAME VARCHAR2(10) UNIQUE, N NUMBER(4) CHECK "
                "(N > 0), M NUMBER(4) CHECK (M > 1))",
                "CREATE TABLE K2 (ID NUMBER(8), CONSTRAINT PK_OTHER PRIMARY KEY (ID))"}),
        "");
    StructureSyncOptions options = everything();
    options.syncMode = SyncModeModify | SyncModeInsert | SyncModeDelete;
    QString message;
    QStringList script = compare(options, &message);
    EXPECT_EQ(message.toStdString(), "");
    // K0 is only in the target; of K1 only the check on M differs, of K2 the key's name.
    script.removeAll("DROP TABLE \"HR\".\"K0\"");
    ASSERT_EQ(script.size(), 4) << Lines(script);
    EXPECT_TRUE(script[0].startsWith("ALTER TABLE \"HR\".\"K1\" DROP CONSTRAINT \"SYS_C")) << Lines(script);
    EXPECT_TRUE(script[1].contains("CHECK (M > 0)")) << Lines(script);
    EXPECT_EQ(script[2], "ALTER TABLE \"HR\".\"K2\" DROP PRIMARY KEY");
    EXPECT_EQ(script[3], "ALTER TABLE \"HR\".\"K2\" ADD CONSTRAINT \"PK_K2\" PRIMARY KEY(\"ID\")");
}

TEST_F(OracleStructureSync, TargetOnlyObjectsDropWithCascadeAndOddNamesSynchronise)
{
    ASSERT_EQ(run(0, {"CREATE TABLE P (ID NUMBER(8) CONSTRAINT PK_P PRIMARY KEY)",
                      "CREATE TABLE TS_T (ID NUMBER(8)) TABLESPACE USERS",
                      "CREATE TABLE \"Mixed \"\"q\"\"\" (\"lower col\" NUMBER(8))",
                      "CREATE TABLE BOTH_M (ID NUMBER(8), \"new \"\"c\"\"\" NUMBER(3))"}),
              "");
    ASSERT_EQ(
        run(1, {"CREATE TABLE P (ID NUMBER(8) CONSTRAINT PK_P PRIMARY KEY)",
                "CREATE TABLE C (ID NUMBER(8), P_ID NUMBER(8) CONSTRAINT FK_C_P REFERENCES P (ID))",
                "CREATE TABLE TS_T (ID NUMBER(8)) TABLESPACE SYSTEM", "CREATE TABLE BOTH_M (ID NUMBER(8))",
                "CREATE OR REPLACE TRIGGER TR_T BEFORE INSERT ON P FOR EACH ROW BEGIN NULL; END;",
                "CREATE SEQUENCE SQ_T", "CREATE VIEW V_T AS SELECT ID FROM P",
                "CREATE OR REPLACE PROCEDURE PR_T AS BEGIN NULL; END;",
                "CREATE OR REPLACE FUNCTION FN_T RETURN NUMBER AS BEGIN RETURN 1; END;"}),
        "");
    StructureSyncOptions options = everything();
    options.dropWithCascade = true;
    // Without physical attributes the tablespace-only difference gives nothing, and the new table
    // takes the target's defaults.
    const QString created(
        "CREATE TABLE \"HR\".\"Mixed \"\"q\"\"\" (   \"lower col\" NUMBER(8,0)) LOGGING NOCOMPRESS "
        "PARALLEL 1");
    const QStringList dropped{"DROP VIEW \"HR\".\"V_T\" CASCADE CONSTRAINT", "DROP FUNCTION \"HR\".\"FN_T\"",
                              "DROP PROCEDURE \"HR\".\"PR_T\"", "DROP SEQUENCE \"HR\".\"SQ_T\"",
                              "DROP TRIGGER \"HR\".\"TR_T\""};
    EXPECT_EQ(Lines(compare(options)),
              Lines(QStringList{"ALTER TABLE \"HR\".\"BOTH_M\" ADD \"new \"\"c\"\"\" NUMBER(3,0) ",
                                "DROP TABLE \"HR\".\"C\" CASCADE CONSTRAINT", created} +
                    dropped));
    options.compareTablespaceAndPhyAttr = true;
    const QStringList script = compare(options);
    EXPECT_TRUE(script.contains("ALTER TABLE \"HR\".\"TS_T\" MOVE TABLESPACE \"USERS\"")) << Lines(script);
    ASSERT_EQ(run(1, script), "");
    EXPECT_EQ(Lines(compare(options)), "");
}

// The server's own segments of an index-organized table's overflow and of a LOB column, and the index
// of a primary key, are no objects of their own: equal schemas give no script, and a table the target
// lacks gives its CREATE statements alone.
TEST_F(OracleStructureSync, OverflowSegmentsAndLobAndKeyIndexesStayOut)
{
    const QStringList tables{
        "CREATE TABLE T_IOT (ID NUMBER(8) CONSTRAINT PK_T_IOT PRIMARY KEY, NOTE VARCHAR2(100)) "
        "ORGANIZATION INDEX OVERFLOW",
        "CREATE TABLE T_LOB (ID NUMBER(8) CONSTRAINT PK_T_LOB PRIMARY KEY, DOC CLOB)"};
    ASSERT_EQ(run(0, tables), "");
    ASSERT_EQ(run(1, tables), "");
    QString message;
    EXPECT_EQ(Lines(compare(everything(), &message)), "");
    EXPECT_EQ(message.toStdString(), "");
    ASSERT_EQ(run(1, {"DROP TABLE T_IOT", "DROP TABLE T_LOB"}), "");
    const QStringList script = compare(everything());
    ASSERT_EQ(script.size(), 2) << Lines(script);
    EXPECT_TRUE(script.at(0).startsWith("CREATE TABLE \"HR\".\"T_IOT\"")) << Lines(script);
    EXPECT_TRUE(script.at(1).startsWith("CREATE TABLE \"HR\".\"T_LOB\"")) << Lines(script);
    ASSERT_EQ(run(1, script), "");
    EXPECT_EQ(Lines(compare(everything())), "");
}

// Each kind of object that only the source holds is created by the script, and the script run on the
// target leaves nothing to synchronise.
TEST_F(OracleStructureSync, ObjectsOnlyInTheSourceAreCreated)
{
    const QString table("CREATE TABLE T (ID NUMBER(8))");
    const struct
    {
        const char *kind;
        QString source;
        const char *created; // the start of the script's statement
        const char *drop;    // the object, as DROP names it
    } cases[] = {
        {"procedure", "CREATE OR REPLACE PROCEDURE PR_S (P IN NUMBER) AS\nBEGIN\n  NULL;\nEND;",
         "CREATE OR REPLACE PROCEDURE \"HR\".PR_S", "PROCEDURE PR_S"},
        {"function", "CREATE OR REPLACE FUNCTION FN_S RETURN NUMBER AS\nBEGIN\n  RETURN 1;\nEND;",
         "CREATE OR REPLACE FUNCTION \"HR\".FN_S", "FUNCTION FN_S"},
        {"view", "CREATE VIEW V_S AS SELECT ID FROM T", "CREATE FORCE VIEW \"HR\".\"V_S\"", "VIEW V_S"},
        {"sequence", "CREATE SEQUENCE SQ_S INCREMENT BY 3", "CREATE SEQUENCE \"HR\".\"SQ_S\"",
         "SEQUENCE SQ_S"},
        {"trigger", "CREATE OR REPLACE TRIGGER TR_S BEFORE INSERT ON T FOR EACH ROW BEGIN :NEW.ID := 2; END;",
         "CREATE OR REPLACE TRIGGER HR.TR_S", "TRIGGER TR_S"},
        {"index", "CREATE INDEX IX_S ON T (ID)", "CREATE INDEX HR.IX_S ON HR.\"T\" (", "INDEX IX_S"},
        // A name that needs quotes keeps them, however the plain names beside it are written.
        {"index of an odd name", "CREATE INDEX \"ix \"\"q\"\" s\" ON T (ID)",
         "CREATE INDEX HR.\"ix \"\"q\"\" s\" ON HR.\"T\" (", "INDEX \"ix \"\"q\"\" s\""},
    };
    // Every kind compared, and "Create Objects Only in Source" alone.
    StructureSyncOptions createOnly = everything();
    createOnly.syncMode = SyncModeInsert;
    for (const StructureSyncOptions &options : {everything(), createOnly}) {
        SCOPED_TRACE(options.syncMode);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.kind);
            ASSERT_EQ(run(0, {table, c.source}), "");
            ASSERT_EQ(run(1, {table}), "");
            const QStringList script = compare(options);
            ASSERT_EQ(script.size(), 1) << Lines(script);
            EXPECT_TRUE(script.first().startsWith(c.created)) << Lines(script);
            ASSERT_EQ(run(1, script), "");
            EXPECT_EQ(Lines(compare(options)), "");
            for (int side = 0; side < 2; ++side)
                ASSERT_EQ(run(side, {QString("DROP ") + c.drop, "DROP TABLE T"}), "");
        }
    }
}

// A routine, a view and a sequence only in the source: the saved script creates them all, and once run
// the two schemas compare equal.
TEST_F(OracleStructureSync, TheSavedScriptCreatesARoutineAViewAndASequence)
{
    ASSERT_EQ(run(0, {"CREATE TABLE T (ID NUMBER(8))", "CREATE VIEW V_S AS SELECT ID FROM T",
                      "CREATE SEQUENCE SQ_S START WITH 10",
                      "CREATE OR REPLACE FUNCTION FN_S (P IN NUMBER) RETURN NUMBER AS\n  N NUMBER;\nBEGIN\n"
                      "  SELECT COUNT(*) INTO N FROM T WHERE ID = P;\n  RETURN N;\nEND FN_S;"}),
              "");
    ASSERT_EQ(run(1, {"CREATE TABLE T (ID NUMBER(8))"}), "");
    const QStringList script = compare(everything());
    ASSERT_EQ(script.size(), 3) << Lines(script);
    ASSERT_EQ(run(1, script), "");
    EXPECT_EQ(Lines(compare(everything())), "");
}

// A target on a second stand-in server of the release the banner names.
class OracleStructureSyncAcrossReleases : public OracleStructureSync
{
protected:
    void startTarget(const char *banner)
    {
        target = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/oracle-target-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "hr:hr", "--banner", banner});
        ASSERT_TRUE(target->start());
        auto address = std::make_shared<DBSocketAddress>(
            QString("target"), QString("127.0.0.1"), QString::number(target->port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("hr"),
            QString("hr"), QString(""), QByteArray(), false, QString(""));
        servers[1]->sqlConnection()->setAddressNoCopy(address);
    }
    std::unique_ptr<korvane::test::StandinServerProcess> target;
};

TEST_F(OracleStructureSyncAcrossReleases, CompoundTriggersStayOutForAnOlderTarget)
{
    startTarget("Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bit Production");
    ASSERT_EQ(
        run(0, {"CREATE TABLE T (ID NUMBER(8))",
                "CREATE OR REPLACE TRIGGER CT FOR INSERT ON T COMPOUND TRIGGER BEFORE STATEMENT IS BEGIN "
                "NULL; END BEFORE STATEMENT; END CT;",
                "CREATE OR REPLACE TRIGGER NT BEFORE INSERT ON T FOR EACH ROW BEGIN NULL; END;"}),
        "");
    ASSERT_EQ(run(1, {"CREATE TABLE T (ID NUMBER(8))"}), "");
    StructureSyncOptions options = everything();
    options.compareTables = false;
    QString message;
    const QStringList script = compare(options, &message);
    EXPECT_EQ(message.toStdString(), "");
    ASSERT_EQ(script.size(), 1) << Lines(script);
    EXPECT_TRUE(script.first().contains("TRIGGER HR.NT")) << Lines(script);
    ASSERT_EQ(run(1, script), "");
    EXPECT_EQ(Lines(compare(options)), "");
}

TEST_F(OracleStructureSyncAcrossReleases, ViewDropOfATargetBefore9HasNoCascade)
{
    startTarget("Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production");
    ASSERT_EQ(run(1, {"CREATE TABLE T (ID NUMBER(8))", "CREATE VIEW V AS SELECT ID FROM T"}), "");
    StructureSyncOptions options = everything();
    options.compareTables = false;
    options.dropWithCascade = true;
    QString message;
    EXPECT_EQ(Lines(compare(options, &message)), "DROP VIEW \"HR\".\"V\"");
    EXPECT_EQ(message.toStdString(), "");
}

// Both schemas on a 12c server, which has identity columns.
class OracleStructureSync12c : public OracleStructureSync
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = OracleStructureSync::serverArgs();
        args.insert(
            args.end(),
            {"--banner", "Oracle Database 12c Enterprise Edition Release 12.2.0.1.0 - 64bit Production"});
        return args;
    }
};

// A table only in the source is made with its identity column; its sequence is the table's, no
// difference of its own; the two compare equal after the script.
TEST_F(OracleStructureSync12c, AnIdentityColumnIsCreatedWithItsClauseAndItsSequenceIsNoDifference)
{
    ASSERT_EQ(
        run(0, {"CREATE TABLE T (ID NUMBER(8) GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 7), N "
                "NUMBER)",
                "INSERT INTO T (N) VALUES (1)", "COMMIT"}),
        "");
    const QStringList script = compare(everything());
    ASSERT_EQ(script.size(), 1) << Lines(script);
    EXPECT_TRUE(
        script.first().contains("\"ID\" NUMBER(8,0) GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 8 "))
        << Lines(script);
    ASSERT_EQ(run(1, script), "");
    EXPECT_EQ(Lines(compare(everything())), "");
    ASSERT_TRUE(servers[1]->Activate());
    std::unique_ptr<SQLResult> rows = servers[1]->sqlConnection()->queryString(
        "SELECT COUNT(*) FROM ALL_TAB_IDENTITY_COLS WHERE OWNER = 'HR' AND TABLE_NAME = 'T'");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->fetchRowAsArray().toList().value(0).toString().toStdString(), "1");
}

} // namespace

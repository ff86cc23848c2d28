// SQL dumps of a schema and of chosen tables: the saved dump options and the profile built from
// them, and the dump file written by the transfer engine from a stand-in schema, read back into
// the server, cancelled through the progress window and failing on a missing table.
#include "DumpFixtures.h"
#include "ScriptStatements.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleTestSupport.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/SecurityScopedBookmark.h"
#include "model/ModelFixtures.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TransferEngine.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/JobWindows.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "transfer/DTTransfer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace dumptest;
using korvane::test::PlainConnection;

QVariantMap DumpSettings()
{
    return GetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp()).toMap();
}

// An engine that only records what the dump handed it; its Start ends at once.
struct RecordingEngine : TransferEngine
{
    TAdmDataTransferProfilePtr profile;
    bool hasBar = false, hasLabel = false;
    std::atomic<bool> started{false};
    void setProgressIndicator(QProgressBar *bar) override { hasBar = bar != nullptr; }
    void setProgressTextField(QLabel *label) override { hasLabel = label != nullptr; }
    bool Start() override
    {
        started = true;
        return true;
    }
    void Cancel() override {}
};

class RecordedDump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetTransferEngineFactory(
            [this](const TAdmDataTransferProfilePtr &profile, const std::shared_ptr<SQLConnectionBase> &,
                   const std::shared_ptr<SQLConnectionBase> &target, bool fromDump) {
                EXPECT_EQ(target, nullptr) << "a dump has no target connection";
                EXPECT_TRUE(fromDump);
                engine = std::make_shared<RecordingEngine>();
                engine->profile = profile;
                return engine;
            });
        SetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp(), QVariant());
    }
    void TearDown() override { SetTransferEngineFactory(m_previous); }
    static TAdmSchemaPtr OracleSchema()
    {
        auto schema = TAdmSchema::GetInstanceByContext(PlainConnection(3, 120000));
        schema->setName("SCOTT");
        return schema;
    }
    std::shared_ptr<RecordingEngine> engine;

private:
    TransferEngineFactory m_previous;
};

TEST_F(RecordedDump, GenericSpaceAnswersNoAndKeepsTheSettings)
{
    const QVariantMap saved{{"tableoptions", QVariantMap{{"toDropObjects", false}}}};
    SetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp(), saved);
    auto space = std::make_shared<TAdmObjectSpace>();
    ASSERT_TRUE(space->init());
    space->setSQLConnection(PlainConnection(3));
    const QString path = QDir::temp().filePath("never.sql");
    EXPECT_FALSE(space->DumpToFile(path, true));
    EXPECT_FALSE(space->DumpTables({}, path, false));
    EXPECT_EQ(engine, nullptr) << "no engine is made without a profile";
    EXPECT_EQ(DumpSettings(), saved);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RecordedDump, WithoutAnEngineTheDumpAnswersNoAndKeepsTheSettings)
{
    SetTransferEngineFactory({});
    EXPECT_FALSE(OracleSchema()->DumpToFile(QDir::temp().filePath("never.sql"), true));
    EXPECT_FALSE(DumpSettings().contains("databaseoptions"));
}

TEST_F(RecordedDump, WholeSchemaFillsTheSixteenDefaultsIntoTheSettingsStore)
{
    auto schema = OracleSchema();
    const QString path = QDir::temp().filePath("scott.sql");
    ASSERT_TRUE(schema->DumpToFile(path, false));
    ASSERT_TRUE(engine);
    EXPECT_TRUE(WaitUntil([this] { return engine->started.load() && !DumpProgressWindow(); }));

    // The file on disk, not only the dictionary in memory.
    PlistManager::defaultManager().loadPlistSetting(true);
    const QVariantMap settings = DumpSettings();
    const QVariantMap objects = settings.value("databaseobjects").toMap();
    const QVariantMap options = settings.value("databaseoptions").toMap();
    struct Default
    {
        const char *key;
        bool value;
        bool (TAdmDataTransferProfile::*setting)() const;
    };
    const Default objectDefaults[] = {
        {"includeTables", true, &TAdmDataTransferProfile::isSelectAllTables},
        {"includeViews", true, &TAdmDataTransferProfile::isSelectAllViews},
        {"includeProcedures", true, &TAdmDataTransferProfile::isSelectAllProcs},
        {"includeFunctions", true, &TAdmDataTransferProfile::isSelectAllFuncs},
        {"includeSequences", true, &TAdmDataTransferProfile::isSelectAllSequences},
    };
    const Default optionDefaults[] = {
        {"toIgnoreErrors", false, &TAdmDataTransferProfile::isContinueOnError},
        {"toDropObjects", true, &TAdmDataTransferProfile::isDropTableBeforeCreate},
        {"toLockSourceTables", false, &TAdmDataTransferProfile::isLockTables},
        {"toIncludeSchemaName", true, &TAdmDataTransferProfile::isIncludeSchemaNameInStatements},
        {"toCreateTriggers", true, &TAdmDataTransferProfile::isCreateTriggers},
        {"toIncludeForeignKeys", true, &TAdmDataTransferProfile::isIncludeForeignKeys},
        {"toIncludeUniques", true, &TAdmDataTransferProfile::isIncludeUniques},
        {"toIncludeChecks", true, &TAdmDataTransferProfile::isIncludeChecks},
        {"toCreateIndexes", true, &TAdmDataTransferProfile::isCreateIndexes},
        {"toCompleteInsert", false, &TAdmDataTransferProfile::isUseCompleteInsert},
        {"toIgnoreLobForFile", false, &TAdmDataTransferProfile::isIgnoreBLOB},
    };
    EXPECT_EQ(objects.size() + options.size(), 16);
    for (const Default &row : objectDefaults) {
        EXPECT_EQ(objects.value(row.key), QVariant(row.value)) << row.key;
        EXPECT_EQ((*engine->profile.*row.setting)(), row.value) << row.key;
    }
    for (const Default &row : optionDefaults) {
        EXPECT_EQ(options.value(row.key), QVariant(row.value)) << row.key;
        EXPECT_EQ((*engine->profile.*row.setting)(), row.value) << row.key;
    }

    const TAdmDataTransferProfile &profile = *engine->profile;
    EXPECT_EQ(profile.sourceDatabaseName(), "SCOTT");
    EXPECT_TRUE(profile.isToFile());
    EXPECT_EQ(profile.toFilePath(), path);
    EXPECT_FALSE(profile.toFileSSB().has_value());
    EXPECT_TRUE(profile.toFileSameAsSource());
    EXPECT_TRUE(profile.isCreateTable());
    EXPECT_FALSE(profile.isCreateRecord()) << "the dump was asked without data";
    EXPECT_EQ(profile.toFileEncoding(), schema->sharedConnection()->encoding());
    EXPECT_TRUE(engine->hasBar && engine->hasLabel);
}

TEST_F(RecordedDump, IgnoringLargeObjectsForcesCompleteInserts)
{
    struct Case
    {
        const char *name;
        bool tables; // the chosen-tables dump, else the whole schema
        QVariant ignoreLob, completeInsert;
        bool expectComplete;
    };
    const Case cases[] = {
        {"schema, both off", false, false, false, false},
        {"schema, large objects left out", false, true, false, true},
        {"schema, complete inserts asked", false, false, true, true},
        {"tables, large objects left out", true, true, false, true},
        {"tables, complete insert missing", true, true, QVariant(), true},
        {"tables, both off", true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap options;
        if (c.ignoreLob.isValid())
            options.insert("toIgnoreLobForFile", c.ignoreLob);
        if (c.completeInsert.isValid())
            options.insert("toCompleteInsert", c.completeInsert);
        auto schema = OracleSchema();
        auto table = TAdmTable::GetInstanceByContext(schema->sharedConnection());
        table->setName("T");
        table->setHolder(schema);
        QVariantMap objects;
        const TAdmDataTransferProfilePtr profile =
            c.tables ? schema->ProfileForDumpToFileWithTables({table}, &options)
                     : schema->ProfileForDumpToFileWithObjects(&objects, &options);
        ASSERT_TRUE(profile);
        EXPECT_EQ(options.value("toCompleteInsert").toBool(), c.expectComplete);
        EXPECT_EQ(profile->isUseCompleteInsert(), c.expectComplete);
        EXPECT_EQ(profile->isIgnoreBLOB(), c.ignoreLob.toBool());
        EXPECT_EQ(options.size(), 11);
    }
}

TEST_F(RecordedDump, ChosenTablesAreTheirPathsInOrderWithoutActivating)
{
    auto schema = OracleSchema();
    QList<TAdmTablePtr> tables;
    for (const char *name : {"B", "A", "C"}) {
        auto table = TAdmTable::GetInstanceByContext(schema->sharedConnection());
        table->setName(name);
        table->setHolder(schema);
        tables << table;
    }
    QVariantMap options;
    const TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithTables(tables, &options);
    ASSERT_TRUE(profile);
    QStringList names;
    for (const NonFlattenPath &path : profile->sourceTables())
        names << path.lastPathComponent();
    EXPECT_EQ(names, QStringList({"B", "A", "C"}));
    EXPECT_EQ(profile->sourceTables().value(0).pathComponents().value(0), "SCOTT");
    EXPECT_FALSE(profile->isSelectAllTables());
    EXPECT_FALSE(profile->isSelectAllViews());
    EXPECT_FALSE(schema->Active());
}

TEST_F(StandinDump, InsertStatementsGiveTheSameRowsBack)
{
    run("CREATE TABLE T_DUMP (ID NUMBER, NAME VARCHAR2(20), NOTE VARCHAR2(20))");
    run("INSERT INTO T_DUMP (ID, NAME, NOTE) VALUES (1, 'it''s', 'x')");
    run("INSERT INTO T_DUMP (ID, NAME, NOTE) VALUES (2, NULL, 'y')");
    run("INSERT INTO T_DUMP (ID, NAME, NOTE) VALUES (3, 'plain', NULL)");
    const QString select = "SELECT ID, NAME, NOTE FROM T_DUMP ORDER BY ID";
    const QList<QVariantList> original = rows(select);
    ASSERT_EQ(original.size(), 3);

    struct Case
    {
        const char *name;
        bool wholeSchema;
        bool completeInsert;
        bool bookmark; // the target is a bookmark of a file chosen before
        const char *insertHead;
    };
    const Case cases[] = {
        {"chosen table", false, false, false, "INSERT INTO \"SCOTT\".\"T_DUMP\" VALUES ("},
        {"chosen table, complete inserts", false, true, false,
         "INSERT INTO \"SCOTT\".\"T_DUMP\" (\"ID\", \"NAME\", \"NOTE\") VALUES ("},
        {"whole schema", true, false, false, "INSERT INTO \"SCOTT\".\"T_DUMP\" VALUES ("},
        {"chosen table into a bookmark", false, false, true, "INSERT INTO \"SCOTT\".\"T_DUMP\" VALUES ("},
        {"whole schema into a bookmark", true, true, true,
         "INSERT INTO \"SCOTT\".\"T_DUMP\" (\"ID\", \"NAME\", \"NOTE\") VALUES ("},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = c.wholeSchema ? "databaseoptions" : "tableoptions";
        SetDumpSQLSettingsByServerType(
            GetServerTypeForCurrentApp(),
            QVariantMap{{key, QVariantMap{{"toCompleteInsert", c.completeInsert}}}});
        const QString path = folder + "/" + c.name + ".sql";
        bool started = false;
        if (c.bookmark) {
            QFile chosen(path);
            ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
            chosen.close();
            const SecurityScopedBookmark target(QUrl::fromLocalFile(path));
            ASSERT_TRUE(target.isValid());
            started = c.wholeSchema ? schema->DumpToFileSSB(target, true)
                                    : schema->DumpTables({table("T_DUMP")}, target, true);
        } else {
            started = c.wholeSchema ? schema->DumpToFile(path, true)
                                    : schema->DumpTables({table("T_DUMP")}, path, true);
        }
        ASSERT_TRUE(started);
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));

        const QString text = readFile(path);
        EXPECT_TRUE(text.startsWith("/*\n Korvane Oracle Data Transfer\n\n Source Server         : demo\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("\n Source Schema         : SCOTT\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("\n File Encoding         : utf-8\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(
            "-- ----------------------------\n--  Records of T_DUMP\n-- ----------------------------\n"));
        QStringList inserts;
        for (const QString &line : text.split('\n')) {
            if (line.startsWith("INSERT INTO \"SCOTT\".\"T_DUMP\""))
                inserts << line;
        }
        ASSERT_EQ(inserts.size(), 3) << text.toStdString();
        for (const QString &line : inserts) {
            EXPECT_TRUE(line.startsWith(c.insertHead)) << line.toStdString();
            EXPECT_TRUE(line.endsWith(");")) << line.toStdString();
        }
        EXPECT_TRUE(inserts.join('\n').contains("null")) << "a NULL is written as null, never as a text";

        // The table's own CREATE TABLE statement makes it again.
        QStringList creates;
        for (const QString &line : text.split('\n')) {
            if (line.startsWith("CREATE TABLE "))
                creates << line;
        }
        ASSERT_EQ(creates.size(), 1) << text.toStdString();
        EXPECT_TRUE(creates.first().contains("\"NAME\" VARCHAR2(20")) << creates.first().toStdString();
        run("DROP TABLE T_DUMP");
        run(creates.first().chopped(1));
        for (const QString &line : inserts)
            run(line.chopped(1));
        EXPECT_EQ(rows(select), original);
    }
}

// The schema's and two tables' dumps, with rows of every kind of value, equal their golden copies in
// tests/data/dump/ (the date line masked): each object's structure and rows in transfer order, then
// table by table the keys, constraints, indexes, triggers and comments, and last the foreign keys.
TEST_F(DemoDump, DumpFilesEqualTheirGoldenCopies)
{
    for (const QString &statement : demoDetails())
        run(statement);
    run("CREATE TABLE T_VALUES (ID NUMBER(4) NOT NULL, N NUMBER(10,3), TXT VARCHAR2(40), D DATE, "
        "TS TIMESTAMP(6), BIN RAW(8), DOC CLOB)");
    run("INSERT INTO T_VALUES (ID, N, TXT, D, TS, BIN, DOC) VALUES (1, -12.5, 'it''s \"q\" \\ ;', "
        "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
        "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), HEXTORAW('00FF10'), "
        "'line one' || CHR(10) || 'line two')");
    run("INSERT INTO T_VALUES (ID) VALUES (2)");
    // A long row between short ones: text at its column's full width and a large object of 20,000
    // characters with quotes, semicolons and line breaks, grown 4,000 at a time; then a short row.
    run("INSERT INTO T_VALUES (ID, N, TXT, DOC) VALUES (3, 0.001, RPAD('''', 40, 'a''b;'), "
        "RPAD('it''s ', 4000, 'ab''c;' || CHR(10)))");
    for (const char *fill : {"'\"q\" '", "''''", "'; /'", "'end'"})
        run(QString("UPDATE T_VALUES SET DOC = DOC || RPAD('-', 4000, %1) WHERE ID = 3").arg(fill));
    run("INSERT INTO T_VALUES (ID, N, TXT) VALUES (4, 7, '''')");
    struct Case
    {
        const char *file;
        QStringList tables; // empty: the whole schema
        int queryLimit;     // rows per page; 0 reads each table with one query
        bool rows = true;
    };
    const Case cases[] = {
        {"schema-with-rows.sql", {}, 0},
        {"schema-structure.sql", {}, 0, false},
        {"two-tables-with-rows.sql", {"DEPT", "T_VALUES"}, 0},
        {"two-tables-with-rows.sql", {"DEPT", "T_VALUES"}, 3},
    };
    const auto noLimits = qScopeGuard([] { StorePreferencesDictionary({}); });
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in pages of " + std::to_string(c.queryLimit));
        StorePreferencesDictionary({{"DataTransferPreferences", QVariantMap{{"queryLimit", c.queryLimit}}}});
        const QString path = folder + "/" + QString::number(c.queryLimit) + "-" + c.file;
        QList<TAdmTablePtr> chosen;
        for (const QString &name : c.tables)
            chosen << table(name);
        ASSERT_TRUE(c.tables.isEmpty() ? schema->DumpToFile(path, c.rows)
                                       : schema->DumpTables(chosen, path, c.rows));
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
        expectGolden(maskedFile(path), c.file);
    }
}

// The dump of the demo schema, split by the program's own Oracle splitter and run statement by
// statement on the empty schema of a second server, gives the same tables with the same values:
// dates, timestamps, raw data, large objects and quotes written exactly.
TEST_F(DemoDump, TheFileRunsAsAScriptOnAnEmptySchema)
{
    for (const QString &statement : demoDetails())
        run(statement);
    run("CREATE TABLE \"a\"\"b\" (ID NUMBER, N NUMBER(10,3), TXT VARCHAR2(40), D DATE, TS TIMESTAMP(6), "
        "BIN RAW(8), DOC CLOB)");
    run("INSERT INTO \"a\"\"b\" VALUES (1, -12.5, 'it''s \"q\" \\ ; -- /* x */', "
        "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
        "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), HEXTORAW('00FF10'), "
        "'line one' || CHR(10) || '/' || CHR(10) || 'line three')");
    run("INSERT INTO \"a\"\"b\" (ID) VALUES (2)");
    run("CREATE VIEW \"a\"\"v\" AS SELECT ID, TXT FROM \"a\"\"b\"");
    run("CREATE TRIGGER \"a\"\"t\" INSTEAD OF DELETE ON \"a\"\"v\" FOR EACH ROW BEGIN DELETE FROM \"a\"\"b\" "
        "WHERE ID = :OLD.ID; END;");
    const QString path = folder + "/script.sql";
    ASSERT_TRUE(schema->DumpToFile(path, true));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
    const QByteArray script = readFile(path).toUtf8();
    // Each view's trigger once, under its own view.
    EXPECT_EQ(script.count("CREATE OR REPLACE TRIGGER "), 2) << script.toStdString();
    EXPECT_TRUE(
        script.contains("--  Triggers structure for view a\"v\n-- ----------------------------\n"
                        "CREATE OR REPLACE TRIGGER DEMO.\"a\"\"t\"  INSTEAD OF DELETE ON DEMO.\"a\"\"v\" "))
        << script.toStdString();

    korvane::test::StandinServerProcess second(secondFolder(), {"--user", "demo:demo"});
    ASSERT_TRUE(second.start());
    const TAdmServerPtr target = connectedTo(second);
    ASSERT_TRUE(target->Active());
    SQLConnectionBase &onTarget = *target->sqlConnection();
    int ran = 0;
    for (QString statement : ScriptStatements(script)) {
        // A script runner sends a PL/SQL unit without its "/" line, a statement without its ";".
        if (statement.endsWith("\n/"))
            statement.chop(2);
        else if (statement.endsWith(';'))
            statement.chop(1);
        // The header and the blank lines after each section hold no statement.
        QString bare = statement;
        bare.remove(QRegularExpression("^(\\s*(--[^\\n]*|/\\*.*?\\*/))*\\s*",
                                       QRegularExpression::DotMatchesEverythingOption));
        if (bare.isEmpty())
            continue;
        onTarget.queryString(statement);
        const QString error = onTarget.getLastErrorMessage();
        // The target is empty: the drop before each create finds nothing.
        const bool missingDrop = (bare.startsWith("DROP TABLE") && error.startsWith("ORA-00942")) ||
                                 (bare.startsWith("DROP SEQUENCE") && error.startsWith("ORA-02289"));
        if (!missingDrop) {
            EXPECT_EQ(error, "") << statement.toStdString();
        }
        ++ran;
    }
    EXPECT_GT(ran, 10);
    // The rows, the sequences as the schema model reads them, and the objects as the dictionary lists
    // them. A NOT NULL column's own check is made again by its column, under a name of the server's.
    for (const QString &query :
         imageQueries("DEMO", {"DEPT ORDER BY DEPTNO", "EMP ORDER BY EMPNO", "\"a\"\"b\" ORDER BY ID"})) {
        SCOPED_TRACE(query.toStdString());
        const QStringList original = rowsOf(*connection(), query);
        EXPECT_FALSE(original.isEmpty());
        EXPECT_EQ(rowsOf(onTarget, query), original);
    }
    // The views' triggers arrived and work: the demo's takes an insert, the quoted one a delete.
    const QString viewTriggers = "SELECT TRIGGER_NAME || ' ' || TABLE_NAME || ' ' || TRIGGER_TYPE FROM "
                                 "ALL_TRIGGERS WHERE OWNER = 'DEMO' AND BASE_OBJECT_TYPE = 'VIEW' ORDER BY 1";
    EXPECT_EQ(rowsOf(onTarget, viewTriggers),
              QStringList({"EMP_DETAILS_INS EMP_DETAILS INSTEAD OF", "a\"t a\"v INSTEAD OF"}));
    for (
        const char *statement :
        {"INSERT INTO EMP_DETAILS (EMPNO, ENAME, JOB, SAL, DNAME) VALUES (7900, 'JAMES', 'CLERK', 950, 'SALES')",
         "DELETE FROM \"a\"\"v\" WHERE ID = 2"}) {
        onTarget.queryString(statement);
        EXPECT_EQ(onTarget.getLastErrorMessage(), "") << statement;
    }
    EXPECT_EQ(rowsOf(onTarget, "SELECT ENAME || ' ' || DEPTNO FROM EMP WHERE EMPNO = 7900"),
              QStringList({"JAMES 30"}));
    EXPECT_EQ(rowsOf(onTarget, "SELECT ID FROM \"a\"\"b\" ORDER BY ID"), QStringList({"1"}));
    target->Close();
}

// With a target connection the Oracle processes' statements run on that server: the demo schema's
// tables and rows are copied onto the empty schema of a second server, no section comment is sent.
TEST_F(DemoDump, TheSchemaIsCopiedOntoASecondServer)
{
    korvane::test::StandinServerProcess second(secondFolder(), {"--user", "demo:demo"});
    ASSERT_TRUE(second.start());
    const TAdmServerPtr target = connectedTo(second);
    ASSERT_TRUE(target->Active());
    TAdmDataTransferProfilePtr profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
    profile->setSourceConnectionName("demo");
    profile->setSourceDatabaseName("DEMO");
    profile->setSelectAllTables(true);
    profile->setToServer(true);
    profile->setToServerDatabaseName("DEMO");
    profile->setCreateTable(true);
    profile->setCreateRecord(true);
    profile->setDropTableBeforeCreate(true);
    DTTransfer engine(profile, server->sqlConnection(), target->sqlConnection(), false);
    std::atomic<int> outcome{-1};
    std::thread worker([&] { outcome = engine.Start() ? 1 : 0; });
    EXPECT_TRUE(WaitUntil([&] { return outcome.load() >= 0; }));
    worker.join();
    const QString log = engine.logLines().join("");
    EXPECT_EQ(outcome.load(), 1) << log.toStdString();
    EXPECT_FALSE(log.contains("[Err]")) << "the drops of missing tables are no errors\n" << log.toStdString();
    EXPECT_EQ(engine.numberOfTransferredRecords(), 10u);
    EXPECT_TRUE(log.contains("[Msg] [Dtf] End transaction on target server\n"));
    for (const char *query : {"SELECT * FROM DEPT ORDER BY DEPTNO", "SELECT * FROM EMP ORDER BY EMPNO"}) {
        SCOPED_TRACE(query);
        const QList<QVariantList> original = rows(query);
        EXPECT_EQ(original.size(), QString(query).contains("DEPT") ? 4 : 6);
        QList<QVariantList> copied;
        std::unique_ptr<SQLResult> result = target->sqlConnection()->queryString(query);
        ASSERT_TRUE(result) << target->sqlConnection()->getLastErrorMessage().toStdString();
        for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray())
            copied << row.toList();
        result->fetchIsOver();
        EXPECT_EQ(copied, original);
    }
    target->Close();
}

// A NOT NULL column comes back NOT NULL once, by the dump and by a transfer alike: the check the server
// made for it (named SYS_C...) is the column's, not another check to make under the source's name. A
// check of the user's own, and a NOT NULL the user named, keep their names (the named one is made as a
// check, and the column is not written NOT NULL beside it). A key column NOT NULL by its primary key
// alone gets no check of its own either: the key makes it NOT NULL again.
TEST_F(DemoDump, ANotNullColumnIsWrittenOnceAsTheColumnsNotNull)
{
    run("CREATE TABLE T_NN (K NUMBER CONSTRAINT T_NN_PK PRIMARY KEY, ID NUMBER NOT NULL, NAME VARCHAR2(10) "
        "CONSTRAINT T_NN_NAME_NN NOT NULL, AMOUNT NUMBER CONSTRAINT T_NN_AMOUNT_CK CHECK (AMOUNT > 0))");
    const QString checks =
        "SELECT CONSTRAINT_NAME, SEARCH_CONDITION FROM ALL_CONSTRAINTS WHERE OWNER = 'DEMO' "
        "AND TABLE_NAME = 'T_NN' AND CONSTRAINT_TYPE = 'C' ORDER BY CONSTRAINT_NAME";
    // What stands for each condition: the user's names as they are, the server's as SYS_C.
    const auto named = [](const QStringList &rows) {
        QStringList seen;
        for (const QString &row : rows) {
            const QString name = row.section('|', 0, 0);
            seen << (name.startsWith("SYS_C") ? "SYS_C" : name) + " " + row.section('|', 1);
        }
        seen.sort();
        return seen;
    };
    const QStringList source = named(rowsOf(*connection(), checks));
    ASSERT_EQ(source.count("SYS_C \"ID\" IS NOT NULL"), 1) << source.join("\n").toStdString();
    ASSERT_EQ(source.count("SYS_C \"K\" IS NOT NULL"), 0) << source.join("\n").toStdString();

    // The dump writes the column's NOT NULL and no check for it.
    const QString path = folder + "/t_nn.sql";
    ASSERT_TRUE(schema->DumpTables({table("T_NN")}, path, false));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
    const QString file = readFile(path);
    EXPECT_TRUE(file.contains("\"ID\" NUMBER NOT NULL")) << file.toStdString();
    EXPECT_TRUE(file.contains("\"K\" NUMBER, ")) << file.toStdString();
    EXPECT_FALSE(file.contains("CHECK (\"ID\" IS NOT NULL)")) << file.toStdString();
    EXPECT_TRUE(file.contains("CONSTRAINT \"T_NN_AMOUNT_CK\" CHECK (AMOUNT > 0)")) << file.toStdString();

    // A transfer onto a second server makes the table with the source's checks, each once.
    korvane::test::StandinServerProcess second(secondFolder(), {"--user", "demo:demo"});
    ASSERT_TRUE(second.start());
    const TAdmServerPtr target = connectedTo(second);
    ASSERT_TRUE(target->Active());
    TAdmDataTransferProfilePtr profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
    profile->setSourceConnectionName("demo");
    profile->setSourceDatabaseName("DEMO");
    profile->setSourceTables({NonFlattenPath({"DEMO", "T_NN"})});
    profile->setToServer(true);
    profile->setToServerDatabaseName("DEMO");
    profile->setCreateTable(true);
    profile->setDropTableBeforeCreate(true);
    DTTransfer engine(profile, server->sqlConnection(), target->sqlConnection(), false);
    std::atomic<int> outcome{-1};
    std::thread worker([&] { outcome = engine.Start() ? 1 : 0; });
    EXPECT_TRUE(WaitUntil([&] { return outcome.load() >= 0; }));
    worker.join();
    EXPECT_EQ(outcome.load(), 1) << engine.logLines().join("").toStdString();
    const QStringList copied = named(rowsOf(*target->sqlConnection(), checks));
    EXPECT_EQ(copied.count("SYS_C \"ID\" IS NOT NULL"), 1) << copied.join("\n").toStdString();
    EXPECT_EQ(copied, source) << "each check once, none added";
    EXPECT_EQ(
        rowsOf(*target->sqlConnection(),
               "SELECT COLUMN_NAME, NULLABLE FROM ALL_TAB_COLUMNS WHERE OWNER = 'DEMO' AND TABLE_NAME = "
               "'T_NN' AND COLUMN_NAME = 'K'"),
        QStringList{"K|N"})
        << "the key makes it NOT NULL";
    for (const char *own : {"T_NN_AMOUNT_CK AMOUNT > 0", "T_NN_NAME_NN \"NAME\" IS NOT NULL"})
        EXPECT_TRUE(copied.contains(own)) << copied.join("\n").toStdString();
    target->Close();
}

// Tables, views, routines and sequences chosen by name: a missing one is reported and ends the run
// without a file; one that exists gets its section, a view made with FORCE, a routine as a PL/SQL
// unit ended by a line holding "/", a sequence dropped first.
TEST_F(DemoDump, ChosenObjectsAreWrittenOrReported)
{
    using P = TAdmDataTransferProfile;
    const struct
    {
        const char *name;
        void (P::*choose)(const QList<NonFlattenPath> &);
        QString object;
        bool succeeded;
        QString inLog, inFile;
    } cases[] = {
        {"missing table", &P::setSourceTables, "NO_TABLE", false,
         "[Err] [Dtf] Table \"NO_TABLE\" not exist\n", ""},
        {"missing view", &P::setSourceViews, "NO_VIEW", false, "[Err] [Dtf] View \"NO_VIEW\" not exist\n",
         ""},
        {"a view is no table", &P::setSourceTables, "EMP_DETAILS", false,
         "[Err] [Dtf] Table \"EMP_DETAILS\" not exist\n", ""},
        {"missing sequence", &P::setSourceSequences, "NO_SEQ", false,
         "[Err] [Dtf] Sequence \"NO_SEQ\" not exist\n", ""},
        {"missing procedure", &P::setSourceProcs, "NO_PROC", false,
         "[Err] [Dtf] Procedure \"NO_PROC\" not exist\n", ""},
        {"a function is no procedure", &P::setSourceProcs, "DEPT_HEADCOUNT", false,
         "[Err] [Dtf] Procedure \"DEPT_HEADCOUNT\" not exist\n", ""},
        {"sequence", &P::setSourceSequences, "EMP_SEQ", true,
         "[Msg] [Dtf] Create sequence: \"DEMO\".\"EMP_SEQ\"\n",
         "-- ----------------------------\n--  Sequence structure for EMP_SEQ\n-- ----------------------------\n"
         "DROP SEQUENCE \"DEMO\".\"EMP_SEQ\";\nCREATE SEQUENCE \"DEMO\".\"EMP_SEQ\" "},
        {"function", &P::setSourceFuncs, "DEPT_HEADCOUNT", true,
         "[Msg] [Dtf] Create function: \"DEMO\".\"DEPT_HEADCOUNT\"\n",
         "--  Function structure for DEPT_HEADCOUNT\n-- ----------------------------\nCREATE OR REPLACE\nFUNCTION "
         "\"DEMO\".DEPT_HEADCOUNT (P_DEPTNO IN NUMBER) RETURN NUMBER IS\n"},
        {"view", &P::setSourceViews, "EMP_DETAILS", true,
         "[Msg] [Dtf] Create view: \"DEMO\".\"EMP_DETAILS\"\n",
         "--  View structure for EMP_DETAILS\n-- ----------------------------\nCREATE OR REPLACE FORCE VIEW "
         "\"DEMO\".\"EMP_DETAILS\" AS SELECT "},
        {"view's trigger", &P::setSourceViews, "EMP_DETAILS", true,
         "[Msg] [Dtf] Create view: \"DEMO\".\"EMP_DETAILS\"\n",
         "--  Triggers structure for view EMP_DETAILS\n-- ----------------------------\nCREATE OR REPLACE "
         "TRIGGER DEMO.EMP_DETAILS_INS  INSTEAD OF INSERT ON DEMO.EMP_DETAILS "},
        {"procedure", &P::setSourceProcs, "RAISE_SALARY", true,
         "[Msg] [Dtf] Create procedure: \"DEMO\".\"RAISE_SALARY\"\n",
         "--  Procedure structure for RAISE_SALARY\n-- ----------------------------\nCREATE OR REPLACE\nPROCEDURE "
         "\"DEMO\".RAISE_SALARY ("},
        {"procedure's end", &P::setSourceProcs, "RAISE_SALARY", true,
         "[Msg] [Dtf] Create procedure: \"DEMO\".\"RAISE_SALARY\"\n", "END RAISE_SALARY;\n/\n\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap objects, options;
        TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithObjects(&objects, &options);
        for (void (P::*all)(const bool &) :
             {&P::setSelectAllTables, &P::setSelectAllViews, &P::setSelectAllProcs, &P::setSelectAllFuncs,
              &P::setSelectAllSequences})
            ((*profile).*all)(false);
        ((*profile).*c.choose)({NonFlattenPath({"DEMO", c.object})});
        const QString path = folder + "/" + c.name + ".sql";
        profile->setToFile(true);
        profile->setToFilePath(path);
        profile->setCreateTable(true);
        DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
        const bool succeeded = RunEngine(engine);
        const QString log = engine.logLines().join("");
        EXPECT_EQ(succeeded, c.succeeded) << log.toStdString();
        EXPECT_TRUE(log.contains(c.inLog)) << log.toStdString();
        EXPECT_EQ(QFile::exists(path), c.succeeded);
        if (c.succeeded) {
            EXPECT_TRUE(readFile(path).contains(c.inFile)) << readFile(path).toStdString();
        }
    }
}

// A table read in pages of 100 rows gives the file of one query: every row once, in order.
TEST_F(DemoDump, PagesGiveTheRowsOfOneQuery)
{
    run("CREATE TABLE T_PAGES (ID NUMBER, NAME VARCHAR2(20))");
    for (int i = 0; i < 125; ++i)
        run(QString("INSERT INTO T_PAGES (ID, NAME) VALUES (%1, 'row %1')").arg(i));
    for (int doubling = 0; doubling < 3; ++doubling)
        run(QString("INSERT INTO T_PAGES (ID, NAME) SELECT ID + %1, NAME FROM T_PAGES").arg(125 << doubling));
    const auto noLimits = qScopeGuard([] { StorePreferencesDictionary({}); });
    QStringList files;
    for (const int queryLimit : {0, 100}) {
        StorePreferencesDictionary({{"DataTransferPreferences", QVariantMap{{"queryLimit", queryLimit}}}});
        const QString path = folder + QString("/pages-%1.sql").arg(queryLimit);
        ASSERT_TRUE(schema->DumpTables({table("T_PAGES")}, path, true));
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
        files << maskedFile(path);
    }
    EXPECT_EQ(files.at(0).count("\nINSERT INTO \"DEMO\".\"T_PAGES\""), 1000);
    EXPECT_EQ(files.at(1), files.at(0));
}

// Every kind of value is written alike whether its row is a table's first or a later one, in
// whichever order the rows come: each row leads one of the tables.
TEST_F(DemoDump, EveryValueIsWrittenAlikeFirstOrLater)
{
    const QStringList values = {
        "1, -12.5, 'it''s \"q\" \\ ;', TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
        "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), HEXTORAW('00FF10'), "
        "'line one' || CHR(10) || 'line two', 'caf\u00e9 cr\u00e8me'",
        "2, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "3, 0.001, 'plain words, 1:2 a-b_c/d', TO_DATE('2000-01-01 00:00:00','YYYY-MM-DD HH24:MI:SS'), "
        "TO_TIMESTAMP('2000-01-01 12:00:00.000001','YYYY-MM-DD HH24:MI:SS.FF'), HEXTORAW('AB'), 'short', "
        "'x'",
        "4, 123456789.125, 'tab\there', NULL, NULL, HEXTORAW('0000'), NULL, 'trailing  '",
        "5, 7, '-12', TO_DATE('1970-01-01 00:00:01','YYYY-MM-DD HH24:MI:SS'), NULL, NULL, '', '100%'",
    };
    QList<TAdmTablePtr> tables;
    for (qsizetype lead = 0; lead < values.size(); ++lead) {
        const QString name = QString("T_LEAD_%1").arg(lead);
        run(QString("CREATE TABLE %1 (ID NUMBER(4), N NUMBER(12,3), TXT VARCHAR2(40), D DATE, "
                    "TS TIMESTAMP(6), BIN RAW(8), DOC CLOB, U VARCHAR2(20))")
                .arg(name));
        for (qsizetype i = 0; i < values.size(); ++i)
            run(QString("INSERT INTO %1 VALUES (%2)").arg(name, values.at((lead + i) % values.size())));
        tables << table(name);
    }
    const QString path = folder + "/leads.sql";
    ASSERT_TRUE(schema->DumpTables(tables, path, true));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
    // Each row's values as every table wrote them, by the row's ID.
    QMap<QString, QStringList> written;
    static const QRegularExpression insert(R"(^INSERT INTO "DEMO"\."T_LEAD_\d" VALUES \((.*?)\);$)",
                                           QRegularExpression::MultilineOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    for (auto match = insert.globalMatch(readFile(path)); match.hasNext();) {
        const QString row = match.next().captured(1);
        written[row.left(row.indexOf(','))] << row;
    }
    ASSERT_EQ(written.size(), values.size());
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        SCOPED_TRACE("row " + it.key().toStdString());
        ASSERT_EQ(it.value().size(), values.size());
        for (const QString &row : it.value())
            EXPECT_EQ(row.toStdString(), it.value().first().toStdString());
    }
    EXPECT_EQ(written.value("3").first().toStdString(),
              "3, 0.001, 'plain words, 1:2 a-b_c/d', TO_DATE('2000-01-01 00:00:00','YYYY-MM-DD HH24:MI:SS'), "
              "TO_TIMESTAMP('2000-01-01 12:00:00.000001','YYYY-MM-DD HH24:MI:SS.FF'), HEXTORAW('ab'), "
              "'short', 'x'");
}

// No name puts a statement of its own into the file: the comments that carry names never break a
// line or end the header's block comment, whatever the name holds.
TEST_F(StandinDump, HostileNamesStayInsideTheirComments)
{
    const QStringList names = {"T\"Q",
                               "T;S",
                               "T--C",
                               "<b>red</b>",
                               "x'); DROP TABLE EMP; --",
                               "A\nDROP TABLE EMP;",
                               "B\r\nDROP TABLE EMP;",
                               "C\u2028DROP TABLE EMP;"};
    for (const QString &name : names) {
        QString quoted = name;
        run("CREATE TABLE \"" + quoted.replace("\"", "\"\"") + "\" (ID NUMBER)");
    }
    server->setName("demo */ DROP TABLE EMP; /*\nDROP TABLE EMP;");
    const QString path = folder + "/hostile.sql";
    ASSERT_TRUE(schema->DumpToFile(path, true));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
    const QString text = readFile(path);

    const qsizetype headerEnd = text.indexOf("*/");
    ASSERT_GT(headerEnd, 0);
    EXPECT_TRUE(text.left(headerEnd).contains("demo * / DROP TABLE EMP; /*\\nDROP TABLE EMP;"))
        << text.left(headerEnd + 2).toStdString();
    EXPECT_TRUE(text.mid(headerEnd).startsWith("*/\n\n")) << "the header comment ends where it should";
    for (const QString &line : text.split(QRegularExpression("\r\n|\r|\n|\u2028")))
        EXPECT_NE(line.trimmed(), "DROP TABLE EMP;") << text.toStdString();
    for (const char *comment :
         {"--  Table structure for A\\nDROP TABLE EMP;\n", "--  Table structure for B\\r\\nDROP TABLE EMP;\n",
          "--  Table structure for C\\u2028DROP TABLE EMP;\n",
          "--  Table structure for x'); DROP TABLE EMP; --\n", "--  Table structure for T\"Q\n"})
        EXPECT_TRUE(text.contains(comment)) << comment << "\n" << text.toStdString();
}

// A chosen table's DROP TABLE ... CASCADE CONSTRAINTS takes the keys of other tables to it along: the
// file makes again those of the tables it does not hold, so that running it back keeps them.
TEST_F(StandinDump, KeysOfOtherTablesToAChosenTableStayWhenTheFileRunsBack)
{
    run("CREATE TABLE P_A (ID NUMBER PRIMARY KEY)");
    run("CREATE TABLE C_B (ID NUMBER, A_ID NUMBER, CONSTRAINT FK_B_A FOREIGN KEY (A_ID) REFERENCES P_A (ID))");
    run("CREATE TABLE C_OTHER (ID NUMBER PRIMARY KEY)");
    run("INSERT INTO P_A (ID) VALUES (1)");
    run("INSERT INTO C_B (ID, A_ID) VALUES (1, 1)");
    run("COMMIT");
    const QString path = folder + "/p_a.sql";
    ASSERT_TRUE(schema->DumpTables({table("P_A")}, path, true));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(path).size() > 0 && !DumpProgressWindow(); }));
    const QString script = readFile(path);
    EXPECT_TRUE(script.contains("DROP TABLE \"SCOTT\".\"P_A\" CASCADE CONSTRAINTS;")) << script.toStdString();
    // Named in the file, after everything the drop could need, as the last section.
    const qsizetype section = script.indexOf("--  Foreign keys of table C_B to the dumped tables");
    EXPECT_GE(section, 0) << script.toStdString();
    EXPECT_GT(section, script.indexOf("INSERT INTO \"SCOTT\".\"P_A\""));
    EXPECT_TRUE(
        script.mid(section).contains("ALTER TABLE \"SCOTT\".\"C_B\" ADD CONSTRAINT \"FK_B_A\" FOREIGN KEY "
                                     "(\"A_ID\") REFERENCES \"SCOTT\".\"P_A\" (\"ID\")"))
        << script.toStdString();
    EXPECT_FALSE(script.contains("C_OTHER")) << "a table without a key to the chosen one is not named";

    const auto keysOfB = [&] {
        return rows(
            "SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'SCOTT' AND TABLE_NAME = 'C_B' "
            "AND CONSTRAINT_TYPE = 'R'");
    };
    ASSERT_EQ(keysOfB(), QList<QVariantList>({{"FK_B_A"}}));
    for (QString statement : ScriptStatements(script.toUtf8())) {
        if (statement.endsWith(';'))
            statement.chop(1);
        QString bare = statement;
        bare.remove(QRegularExpression("^(\\s*(--[^\\n]*|/\\*.*?\\*/))*\\s*",
                                       QRegularExpression::DotMatchesEverythingOption));
        if (bare.isEmpty())
            continue;
        connection()->queryString(statement);
        EXPECT_EQ(connection()->getLastErrorMessage(), "") << statement.toStdString();
    }
    EXPECT_EQ(keysOfB(), QList<QVariantList>({{"FK_B_A"}})) << "the other table's key is made again";
    EXPECT_EQ(rows("SELECT ID, A_ID FROM C_B"), QList<QVariantList>({{1, 1}}));
    EXPECT_EQ(rows("SELECT ID FROM P_A"), QList<QVariantList>({{1}}));
}

// Stopped by its button or by closing its progress window (its close box, Escape), the dump ends and
// its thread with it before the window goes.
TEST_F(StandinDump, StopButtonOrClosedWindowLeavesNoFileAtTheTarget)
{
    run("CREATE TABLE T_MANY (ID NUMBER, NAME VARCHAR2(20))");
    for (int i = 0; i < 250; ++i)
        run(QString("INSERT INTO T_MANY (ID, NAME) VALUES (%1, 'row %1')").arg(i));
    enum class Way { StopButton, CloseWindow, Quit };
    const struct
    {
        const char *name;
        Way way;
    } ways[] = {{"Stop button", Way::StopButton}, {"window closed", Way::CloseWindow}, {"a quit", Way::Quit}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const QString path = folder + "/many.sql";
        ASSERT_TRUE(schema->DumpTables({table("T_MANY")}, path, true));
        QDialog *window = DumpProgressWindow();
        ASSERT_TRUE(window) << "the progress window opens with the dump";
        auto *bar = window->findChild<QProgressBar *>();
        auto *stop = window->findChild<QPushButton *>("cmdStopProgress");
        ASSERT_TRUE(bar && stop);
        // The engine waits for each step of the bar, so the stop lands in the middle of the rows.
        bool stopped = false;
        bool quitAtOnce = true, quitResumed = false;
        QObject::connect(bar, &QProgressBar::valueChanged, stop, [&](int value) {
            if (value > 0 && !stopped) {
                stopped = true;
                if (way.way == Way::CloseWindow)
                    window->close();
                else if (way.way == Way::Quit)
                    quitAtOnce = JobWindows::CloseAllForQuit([&] { quitResumed = true; });
                else
                    stop->click();
            }
        });
        const QPointer<QDialog> guard(window);
        ASSERT_TRUE(WaitUntil([&] { return guard.isNull(); }))
            << "the progress window goes when the run ends";
        EXPECT_TRUE(stopped);
        if (way.way == Way::Quit) {
            EXPECT_FALSE(quitAtOnce) << "the quit waits for the dump's end";
            EXPECT_TRUE(WaitUntil([&] { return quitResumed; })) << "and goes on after it";
        }
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList())
            << "no temporary file stays behind";
    }
}

TEST_F(StandinDump, FailuresAreReportedAndWriteNoFile)
{
    run("CREATE TABLE T_FAIL (ID NUMBER)");
    run("INSERT INTO T_FAIL (ID) VALUES (1)");
    // A file where the folder should be: nothing can be created below it.
    QFile blocker(folder + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case
    {
        const char *name;
        QString table;
        QString path;
        QString alert;
    };
    const Case cases[] = {
        {"missing table", "NO_SUCH_TABLE", folder + "/ghost.sql", "Table \"NO_SUCH_TABLE\" not exist"},
        {"target cannot be created", "T_FAIL", folder + "/not-a-folder/t.sql",
         Localized("cannotOpenFileForWriting") + " \n\t" + folder + "/not-a-folder/t.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        korvane::test::AlertCatcher alerts;
        auto chosen = TAdmTable::GetInstanceByContext(server->sqlConnection());
        chosen->setName(c.table);
        chosen->setHolder(schema);
        ASSERT_TRUE(schema->DumpTables({chosen}, c.path, true));
        ASSERT_TRUE(alerts.waitFor(1));
        // The server's or the engine's words, then where the file stands.
        EXPECT_EQ(alerts.texts().value(0), c.alert + "\n\n" + LocalizedWithArguments("dumpnofile", {c.path}));
        EXPECT_TRUE(WaitUntil([] { return !DumpProgressWindow(); }));
        EXPECT_FALSE(QFile::exists(c.path));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"not-a-folder"}));
}

// The first error of a dump that stops on errors is one alert, window-modal on the dump's progress
// window; the run ends there, so the second missing table is never reported.
TEST_F(StandinDump, TheFirstErrorIsOneAlertOnTheProgressWindow)
{
    QList<TAdmTablePtr> chosen;
    for (const char *name : {"NO_A", "NO_B"}) {
        auto missing = TAdmTable::GetInstanceByContext(server->sqlConnection());
        missing->setName(name);
        missing->setHolder(schema);
        chosen << missing;
    }
    struct Seen
    {
        QString text, window;
        Qt::WindowModality modality;
    };
    QList<Seen> seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            QWidget *owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            seen << Seen{box->text() + "|" + box->informativeText(), owner ? owner->windowTitle() : QString(),
                         box->windowModality()};
            box->done(0);
        }
    });
    answer.start(5);
    const QString path = folder + "/missing.sql";
    ASSERT_TRUE(schema->DumpTables(chosen, path, true));
    EXPECT_TRUE(WaitUntil([&] { return !seen.isEmpty() && !DumpProgressWindow(); }));
    RunEventsFor(200); // a second box would come within it
    ASSERT_EQ(seen.size(), 1);
    // What failed, the engine's words, what became of the file.
    EXPECT_EQ(seen.first().text,
              "The dump of tables NO_A, NO_B failed.|Table \"NO_A\" not exist\n\nNo file is left at " + path +
                  ".");
    EXPECT_EQ(seen.first().window, Localized("dumptofile"));
    EXPECT_EQ(seen.first().modality, Qt::WindowModal);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(StandinDump, EngineRunEndsWithoutSuccessWhenCancelledFromAnotherThread)
{
    run("CREATE TABLE T_MANY (ID NUMBER)");
    for (int i = 0; i < 250; ++i)
        run(QString("INSERT INTO T_MANY (ID) VALUES (%1)").arg(i));
    QVariantMap options;
    TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithTables({table("T_MANY")}, &options);
    const QString path = folder + "/engine.sql";
    profile->setToFile(true);
    profile->setToFilePath(path);
    profile->setCreateRecord(true);
    // As a dump runs it: each step of the bar is waited for, so the cancel lands before the last row.
    auto engine = std::make_shared<DTTransfer>(profile, server->sqlConnection(), nullptr, true);
    QProgressBar bar;
    bar.setMaximum(100);
    engine->setProgressIndicator(&bar);
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) {
        if (value > 0)
            engine->Cancel();
    });
    std::atomic<int> outcome{-1};
    std::thread worker([&] { outcome = engine->Start() ? 1 : 0; });
    EXPECT_TRUE(WaitUntil([&] { return outcome.load() >= 0; }));
    worker.join();
    EXPECT_EQ(outcome.load(), 0) << "a cancelled run is no success";
    EXPECT_TRUE(engine->IsCancelled());
    EXPECT_LT(engine->numberOfTransferredRecords(), 250u);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(engine->logLines().value(engine->logLines().size() - 1),
              "[Msg] [Dtf] Stopped: No file is left at " + path + ".\n");
}

// The server fails on purpose at each step of a dump in turn: a statement, the session dropped after
// each number of fetches, the engine's logon. Wherever it strikes, the run ends without success, logs
// the server's error and leaves no file; past the last step the whole file is written.
class FaultyStandinDump : public StandinDump
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = StandinDump::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    // One run of the engine on a thread of its own, as the dump window runs it.
    bool runEngine(DTTransfer &engine)
    {
        QProgressBar bar;
        bar.setMaximum(100);
        engine.setProgressIndicator(&bar);
        std::atomic<int> outcome{-1};
        std::thread worker([&] { outcome = engine.Start() ? 1 : 0; });
        EXPECT_TRUE(WaitUntil([&] { return outcome.load() >= 0; }));
        worker.join();
        return outcome.load() == 1;
    }
};

TEST_F(FaultyStandinDump, EveryFaultEndsTheRunWithoutSuccessOrFile)
{
    constexpr int kRows = 12 << 6; // the rows travel in several fetches of 256
    run("CREATE TABLE T_SWEEP (ID NUMBER, NAME VARCHAR2(20))");
    for (int i = 0; i < 12; ++i)
        run(QString("INSERT INTO T_SWEEP (ID, NAME) VALUES (%1, 'row %1')").arg(i));
    for (int doubling = 1; doubling <= 6; ++doubling)
        run(QString("INSERT INTO T_SWEEP (ID, NAME) SELECT ID + %1, NAME FROM T_SWEEP")
                .arg(12 << (doubling - 1)));
    QVariantMap options;
    TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithTables({table("T_SWEEP")}, &options);
    const QString path = folder + "/sweep.sql";
    profile->setToFile(true);
    profile->setToFilePath(path);
    profile->setCreateRecord(true);

    struct Sweep
    {
        const char *name;
        standin::FaultSwitches (*fault)(uint32_t step);
        const char *error; // what the log names
    };
    const Sweep sweeps[] = {
        {"statement fails",
         [](uint32_t step) {
             standin::FaultSwitches f;
             f.failStatement = step + 1;
             f.failCode = 1031;
             return f;
         },
         "ORA-01031"},
        {"session dropped after fetches",
         [](uint32_t step) {
             standin::FaultSwitches f;
             f.dropAfterFetches = static_cast<int32_t>(step);
             return f;
         },
         "ORA-03113"},
        {"logon refused",
         [](uint32_t step) {
             standin::FaultSwitches f;
             f.refuseConnect = step + 1;
             return f;
         },
         "ORA-03113"},
    };
    for (const Sweep &sweep : sweeps) {
        int failedRuns = 0;
        for (uint32_t step = 0;; ++step) {
            SCOPED_TRACE(std::string(sweep.name) + " at step " + std::to_string(step));
            ASSERT_LT(step, 100u) << "the sweep never ran past the last step";
            QFile::remove(path);
            korvane::test::AlertCatcher alerts;
            DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
            ASSERT_EQ(OracleStandinTest::server->setFaults(sweep.fault(step)), 0);
            const bool succeeded = runEngine(engine);
            const int struck = OracleStandinTest::server->setFaults({});
            const QString log = engine.logLines().join('\n');
            const QString text = readFile(path);
            const bool whole =
                text.count("INSERT INTO \"SCOTT\".\"T_SWEEP\"") == kRows && text.contains("\nCOMMIT;\n");
            if (struck == 0) {
                EXPECT_TRUE(succeeded) << log.toStdString();
                EXPECT_TRUE(whole) << text.toStdString();
                EXPECT_GT(failedRuns, 0) << "some step of the run failed";
                break;
            }
            // The session-id lookup and the schema switch of a logon are allowed to fail: the engine
            // switches the schema itself and checks that. Any other failure ends the run.
            if (succeeded) {
                EXPECT_TRUE(whole) << "success reported for a file that is not whole\n"
                                   << log.toStdString() << "\n"
                                   << text.toStdString();
                continue;
            }
            ++failedRuns;
            EXPECT_TRUE(log.contains("[Err]") && log.contains(sweep.error)) << log.toStdString();
            EXPECT_FALSE(QFile::exists(path)) << text.toStdString();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList())
                << "nothing half-written stays behind";
        }
    }
}

// The session dropped in the middle of a dump started as the user starts it: the run ends with the
// server's error in an alert, the progress window goes and no file stays behind.
TEST_F(FaultyStandinDump, ADroppedSessionEndsTheDumpWithAnAlert)
{
    run("CREATE TABLE T_DROP (ID NUMBER)");
    run("INSERT INTO T_DROP (ID) VALUES (1)");
    for (int doubling = 0; doubling < 10; ++doubling)
        run(QString("INSERT INTO T_DROP (ID) SELECT ID + %1 FROM T_DROP").arg(1 << doubling));
    const TAdmTablePtr chosen = table("T_DROP");
    ASSERT_TRUE(chosen);
    const QString path = folder + "/dropped.sql";
    korvane::test::AlertCatcher alerts;
    standin::FaultSwitches drop;
    drop.dropAfterFetches = 2; // the rows travel in several fetches
    ASSERT_EQ(OracleStandinTest::server->setFaults(drop), 0);
    ASSERT_TRUE(schema->DumpTables({chosen}, path, true));
    ASSERT_TRUE(alerts.waitFor(1)) << "the alert of the dropped session";
    EXPECT_TRUE(alerts.texts().value(0).contains("ORA-03113")) << alerts.texts().join('\n').toStdString();
    EXPECT_TRUE(WaitUntil([] { return !DumpProgressWindow(); })) << "the end of the dump";
    EXPECT_GT(OracleStandinTest::server->setFaults({}), 0) << "the drop struck";
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing half-written";
}

// A name holding a line break writes no line of its own into the run's log, in its messages or in a
// step's error: it is written with the break as an escape.
TEST_F(FaultyStandinDump, ANameWithALineBreakWritesNoLineOfItsOwnIntoTheLog)
{
    const QString name = "A\n[Err] [Dtf] forged";
    run("CREATE TABLE \"" + name + "\" (ID NUMBER)");
    run("INSERT INTO \"" + name + "\" (ID) VALUES (1)");
    const struct
    {
        const char *name;
        bool columnsCut;
    } cases[] = {{"the run's messages", false}, {"the columns' read failing", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap options;
        TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithTables({table(name)}, &options);
        profile->setToFile(true);
        profile->setToFilePath(folder + "/named.sql");
        profile->setCreateTable(true);
        profile->setCreateRecord(true);
        standin::FaultSwitches cut;
        if (c.columnsCut) {
            cut.dropAfterFetches = 0;
            cut.fetchText = "\"ALL_TAB_COLUMNS\" C";
            cut.fetchFailCode = 1555;
        }
        ASSERT_EQ(OracleStandinTest::server->setFaults(cut), 0);
        DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
        EXPECT_EQ(runEngine(engine), !c.columnsCut) << engine.logLines().join("").toStdString();
        if (c.columnsCut) {
            EXPECT_GT(OracleStandinTest::server->setFaults({}), 0) << "the cut struck";
        }
        const QString log = engine.logLines().join("");
        EXPECT_TRUE(log.contains("A\\n[Err] [Dtf] forged")) << log.toStdString();
        for (const QString &line : log.split(QRegularExpression("\r\n|\r|\n|\u2028")))
            EXPECT_FALSE(line.startsWith("[Err] [Dtf] forged")) << log.toStdString();
    }
}

// A dump that goes on after errors, whose table's rows are cut: the user is told in an alert that the
// file is not written, and the file already at the chosen name stays byte for byte.
TEST_F(FaultyStandinDump, GoingOnAfterErrorsACutTableKeepsThePreviousFile)
{
    run("CREATE TABLE T_CUT (ID NUMBER)");
    run("INSERT INTO T_CUT (ID) VALUES (1)");
    for (int doubling = 0; doubling < 10; ++doubling)
        run(QString("INSERT INTO T_CUT (ID) SELECT ID + %1 FROM T_CUT").arg(1 << doubling));
    SetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp(),
                                   QVariantMap{{"tableoptions", QVariantMap{{"toIgnoreErrors", true}}}});
    const TAdmTablePtr chosen = table("T_CUT");
    ASSERT_TRUE(chosen);
    const QString path = folder + "/cut.sql";
    const QByteArray previous = "-- the dump of yesterday\n";
    const struct
    {
        const char *name;
        uint32_t fetchFailCode;
        const char *error;
    } forms[] = {{"session dropped", 0, "ORA-03113"}, {"fetch failing", 1555, "ORA-01555"}};
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(previous);
        file.close();
        korvane::test::AlertCatcher alerts;
        standin::FaultSwitches cut;
        cut.dropAfterFetches = 1; // the rows travel in several fetches
        cut.fetchText = "SELECT * FROM \"SCOTT\".\"T_CUT\"";
        cut.fetchFailCode = form.fetchFailCode;
        ASSERT_EQ(OracleStandinTest::server->setFaults(cut), 0);
        ASSERT_TRUE(schema->DumpTables({chosen}, path, true));
        ASSERT_TRUE(alerts.waitFor(1)) << "the alert of the file not written";
        EXPECT_TRUE(WaitUntil([] { return !DumpProgressWindow(); })) << "the end of the dump";
        EXPECT_GT(OracleStandinTest::server->setFaults({}), 0) << "the cut struck";
        // The alert says why, then what became of the file.
        EXPECT_TRUE(alerts.texts().value(0).startsWith(
            "The file " + path + " is not written: the rows of T_CUT did not all arrive"))
            << alerts.texts().join('\n').toStdString();
        EXPECT_TRUE(alerts.texts().value(0).contains("is kept as it was"))
            << alerts.texts().join('\n').toStdString();
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), previous);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"cut.sql"})
            << "nothing half-written beside it";
    }
}

} // namespace

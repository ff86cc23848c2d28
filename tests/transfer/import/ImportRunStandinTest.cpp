// Import jobs run without a window on the stand-in server: saved as a profile, run through the
// headless entry into new and existing tables in every mode, the rows read back through the server
// and the log file compared line by line.

#include "model/OracleStandinFixture.h"
#include "support/RunEventsUntil.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NullValue.h"
#include "standins/RoundTripCount.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/HttpPeer.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportReaderFiles.h"
#include "transfer/import/ImportSourceSecrets.h"
#include "transfer/import/ImportWizardInterface.h"
#include "transfer/import/OneCharSetting.h"
#include "transfer/import/RecordsFileReader_Base.h"
#include "transfer/import/StandinRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

const char *const kSixRows = "ID,NAME\n1,one\n2,two\n3,\"'); DROP TABLE EMP; --\"\n4,four\n5,five\n6,six\n";

struct RunCase
{
    const char *name;
    std::vector<const char *> before; // statements run first on the server
    int32_t mode;
    bool continueOnErrors;
    std::vector<std::pair<const char *, const char *>> sources;           // (file content, target table)
    std::vector<std::pair<const char *, std::vector<const char *>>> rows; // table -> "ID|NAME" rows
    std::vector<const char *> log;                                        // after the two start entries
};

class ImportRunOnStandin : public OracleServerOnStandin
{
protected:
    void SetUp() override
    {
        OracleServerOnStandin::SetUp();
        fresh();
    }
    // A server of its own, its scott schema signed in with a save folder.
    void fresh(const std::vector<std::string> &options = {})
    {
        server = open(kBanner112, "", options);
        signInScott();
    }
    // For the next row of a table of cases on the same server: the row's table dropped and a new
    // session signed in (a server started for each row was most of a short row's time).
    void nextRow(const char *table)
    {
        run({("DROP TABLE " + std::string(table)).c_str()});
        server = newServerObject();
        signInScott();
    }
    void signInScott()
    {
        ASSERT_TRUE(server);
        server->setSavepath(QString::fromStdString(korvane::test::TestHomePath()) + "/connections/demo");
        schema = activeSchema(server, "SCOTT");
        ASSERT_TRUE(schema);
    }
    void run(const std::vector<const char *> &statements)
    {
        for (const char *statement : statements)
            ASSERT_EQ(runStatement(*server, statement).toStdString(), "") << statement;
    }
    std::vector<std::string> rows(const QString &table, const QString &columns = "ID, NAME")
    {
        return StandinRows(*server->sqlConnection(), table, columns);
    }
    // A wizard's run of 5,000 rows into a new table MANY, loaded from its saved profile and started;
    // null when a step before the start fails.
    std::shared_ptr<TAdmImportProfile> startManyRows(ImportWizardInterface &wizard, const char *saved)
    {
        std::string many = "ID,NAME\n";
        for (int i = 1; i <= 5000; ++i)
            many += std::to_string(i) + ",n" + std::to_string(i) + "\n";
        job({{many.c_str(), "MANY"}}, kImportAppend, true)->saveProfile(files.path(saved));
        auto driven = std::make_shared<TAdmImportProfile>();
        if (!driven->initWithKorvaneMainImportWizardDatabase(nullptr, &wizard, schema) ||
            !driven->constructXMLDoc(files.path(saved)) || !driven->loadProfileGeneral() ||
            driven->loadProfileRemain() != 1 || !driven->setupImportMode())
            return nullptr;
        driven->start();
        return driven;
    }
    // A job over the files, mapped and keyed on ID, as the wizard leaves it before the run.
    std::shared_ptr<TAdmImportProfile> job(const std::vector<std::pair<const char *, const char *>> &sources,
                                           int32_t mode, bool continueOnErrors, int32_t type = kImportCSV)
    {
        schema->GetTables();
        schema->GetViews();
        auto profile = std::make_shared<TAdmImportProfile>();
        EXPECT_TRUE(profile->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema));
        profile->importType = type;
        profile->delimiter = ',';
        profile->qualifier = '"';
        profile->fieldNameRow = type == kImportCSV ? 1 : 0;
        profile->firstRow = type == kImportCSV ? 2 : 1;
        profile->importMode = mode;
        profile->fContinueOnErr = continueOnErrors;
        QList<ImportSourceEntry> paths;
        QStringList tables;
        const char *extension = type == kImportXML ? ".xml" : ".csv";
        for (const auto &[content, table] : sources) {
            paths.append(files.write(std::string("src") + std::to_string(paths.size()) + extension, content));
            tables.append(table);
        }
        EXPECT_TRUE(profile->importFromPathArray(paths)) << profile->getLoadErrorMessage().toStdString();
        if (type == kImportXML)
            for (const auto &object : profile->importObjects())
                object->setRowDelimiter("row");
        EXPECT_TRUE(profile->setupCommonParameters());
        profile->setReferenceTables(tables);
        profile->setupFieldMappings();
        for (const auto &object : profile->enabledImportObjects())
            if (ImportTargetField *id = object->getImportFieldMapping().findTargetFieldWithName("ID"))
                id->setKey(true);
        return profile;
    }
    QString logPath() const { return server->savepath() + "/SCOTT/log.txt"; }
    // The log's lines without their times; fails on a line whose time is missing.
    // Runs the profile with a fresh log and answers the log's entries.
    QStringList startLogged(TAdmImportProfile &profile)
    {
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        EXPECT_NE(log, nullptr);
        if (!log)
            return {"<no log>"};
        profile.setLogFile(log);
        profile.start();
        std::fclose(log);
        return logLines();
    }
    QStringList logLines()
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {"<no log>"};
        QStringList lines;
        static const QRegularExpression time(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const bool entry = line.startsWith('[');
            if (entry && !time.match(line).hasMatch())
                ADD_FAILURE() << "no time: " << line.toStdString();
            lines.append(entry ? line.mid(22) : line);
        }
        return lines;
    }
    // Saves the job, runs the saved profile through the headless entry with log.txt as its log.
    bool runHeadless(TAdmImportProfile &profile)
    {
        const QString path = files.path("job.kopi");
        profile.saveProfile(path);
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        EXPECT_NE(log, nullptr);
        const bool ran =
            TAdmImportProfile::RunImportInCMDWithKorvaneMain(nullptr, schema, path, log, nullptr);
        std::fclose(log);
        return ran;
    }

    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
    ImportReaderFiles files;
};

const char *const kEmpTable = "CREATE TABLE IMP (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40))";

TEST_F(ImportRunOnStandin, EveryModeIntoNewAndExistingTables)
{
    const std::vector<const char *> sixRows = {"1|one",  "2|two",  "3|'); DROP TABLE EMP; --",
                                               "4|four", "5|five", "6|six"};
    const char *const lateCreate =
        "Query: create table \"SCOTT\".\"LATE\" (\"ID\" INT,\"NAME\" VARCHAR2(255),primary key(\"ID\"))";
    const char *const lateError = "Error Message: ORA-00955: name is already used by an existing object";
    const char *const noTable = "<error: ORA-00942: table or view does not exist>";
    const std::string noFresh =
        "Error Message: " + LocalizedWithArguments("importnotableformatch", {"FRESH"}).toStdString();
    const std::string noOther =
        "Error Message: " + LocalizedWithArguments("importnotableformatch", {"OTHER"}).toStdString();
    // Log lines: "@0", "@1" stand for the sources' paths; a line without its tag is a message.
    const std::vector<RunCase> cases = {
        {"new table, created and filled",
         {},
         kImportAppend,
         true,
         {{kSixRows, "FRESH"}},
         {{"FRESH", sixRows}},
         {"Import from - @0", "Create table [FRESH]", "Import table [FRESH]",
          "Processed: 6, Added: 6, Updated: 0, Deleted: 0, Error: 0", "Finished - Successfully"}},
        {"append to an existing table",
         {kEmpTable, "INSERT INTO IMP VALUES (9, 'nine')"},
         kImportAppend,
         true,
         {{kSixRows, "IMP"}},
         {{"IMP", {"1|one", "2|two", "3|'); DROP TABLE EMP; --", "4|four", "5|five", "6|six", "9|nine"}}},
         {"Import from - @0", "Import table [IMP]",
          "Processed: 6, Added: 6, Updated: 0, Deleted: 0, Error: 0", "Finished - Successfully"}},
        {"update by the key",
         {kEmpTable, "INSERT INTO IMP VALUES (2, 'old')", "INSERT INTO IMP VALUES (9, 'nine')"},
         kImportUpdate,
         true,
         {{kSixRows, "IMP"}},
         {{"IMP", {"2|two", "9|nine"}}},
         {"Import from - @0", "Import table [IMP]",
          "Processed: 6, Added: 0, Updated: 1, Deleted: 0, Error: 0", "Finished - Successfully"}},
        {"update or append",
         {kEmpTable, "INSERT INTO IMP VALUES (2, 'old')", "INSERT INTO IMP VALUES (9, 'nine')"},
         kImportUpdateAppend,
         true,
         {{kSixRows, "IMP"}},
         {{"IMP", {"1|one", "2|two", "3|'); DROP TABLE EMP; --", "4|four", "5|five", "6|six", "9|nine"}}},
         {"Import from - @0", "Import table [IMP]",
          "Processed: 6, Added: 5, Updated: 1, Deleted: 0, Error: 0", "Finished - Successfully"}},
        {"delete by the key",
         {kEmpTable, "INSERT INTO IMP VALUES (2, 'old')", "INSERT INTO IMP VALUES (9, 'nine')"},
         kImportDelete,
         true,
         {{kSixRows, "IMP"}},
         {{"IMP", {"9|nine"}}},
         {"Import from - @0", "Import table [IMP]",
          "Processed: 6, Added: 0, Updated: 0, Deleted: 1, Error: 0", "Finished - Successfully"}},
        {"copy empties the table first",
         {kEmpTable, "INSERT INTO IMP VALUES (2, 'old')", "INSERT INTO IMP VALUES (9, 'nine')"},
         kImportCopy,
         true,
         {{kSixRows, "IMP"}},
         {{"IMP", sixRows}},
         {"Import from - @0", "Import table [IMP]",
          "Processed: 6, Added: 6, Updated: 0, Deleted: 2, Error: 0", "Finished - Successfully"}},
        {"copy from a source without records keeps the table",
         {kEmpTable, "INSERT INTO IMP VALUES (2, 'old')", "INSERT INTO IMP VALUES (9, 'nine')"},
         kImportCopy,
         true,
         {{"ID,NAME\n", "IMP"}},
         {{"IMP", {"2|old", "9|nine"}}},
         {"Import from - @0", "Import table [IMP]", "[Err] [Imp] Cannot copy into [IMP]:",
          "Error Message: The source gave no record; the table keeps its rows.",
          "Rolled back [IMP]: the table keeps its rows",
          "Processed: 0, Added: 0, Updated: 0, Deleted: 0, Error: 1", "Finished - Unsuccessfully"}},
        {"a byte not valid in the file's encoding is warned of once",
         {},
         kImportAppend,
         true,
         {{"ID,NAME\n1,one\n2,J\xfcrgen\n3,M\xfcller\n", "FRESH"}},
         {},
         {"Import from - @0", "Create table [FRESH]", "Import table [FRESH]",
          "Warning: the file is not Unicode (UTF-8) text from line 3 on",
          "Processed: 3, Added: 3, Updated: 0, Deleted: 0, Error: 0", "Finished - Successfully"}},
        // No record can be matched with a row of a table that is not there: none is created for it.
        {"update into a new table",
         {},
         kImportUpdate,
         true,
         {{kSixRows, "FRESH"}},
         {{"FRESH", {noTable}}},
         {"Import from - @0", "[Err] [Imp] Cannot import into [FRESH]:", noFresh.c_str(),
          "Processed: 0, Added: 0, Updated: 0, Deleted: 0, Error: 1", "Finished - Unsuccessfully"}},
        {"delete into a new table, the next object still runs",
         {},
         kImportDelete,
         true,
         {{kSixRows, "FRESH"}, {kSixRows, "OTHER"}},
         {{"FRESH", {noTable}}, {"OTHER", {noTable}}},
         {"Import from - @0", "[Err] [Imp] Cannot import into [FRESH]:", noFresh.c_str(), "Import from - @1",
          "[Err] [Imp] Cannot import into [OTHER]:", noOther.c_str(),
          "Processed: 0, Added: 0, Updated: 0, Deleted: 0, Error: 2", "Finished - Unsuccessfully"}},
        // LATE exists on the server but not in the schema's loaded list: its CREATE TABLE fails.
        {"failed create table, continued",
         {},
         kImportAppend,
         true,
         {{kSixRows, "LATE"}, {kSixRows, "FRESH"}},
         {{"LATE", {}}, {"FRESH", sixRows}},
         {"Import from - @0", "Create table [LATE]", "[Err] [Imp] Cannot create table table [LATE]:",
          lateCreate, lateError, "Import from - @1", "Create table [FRESH]", "Import table [FRESH]",
          "Processed: 6, Added: 6, Updated: 0, Deleted: 0, Error: 1", "Finished - Unsuccessfully"}},
        {"failed create table, ended",
         {},
         kImportAppend,
         false,
         {{kSixRows, "LATE"}, {kSixRows, "FRESH"}},
         {{"LATE", {}}, {"FRESH", {"<error: ORA-00942: table or view does not exist>"}}},
         {"Import from - @0", "Create table [LATE]",
          "[Err] [Imp] Cannot create table table [LATE]:", lateCreate, lateError,
          "Processed: 0, Added: 0, Updated: 0, Deleted: 0, Error: 1", "Finished - Unsuccessfully"}},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        run(c.before);
        auto profile = job(c.sources, c.mode, c.continueOnErrors);
        bool late = false;
        for (const auto &source : c.sources)
            late = late || QByteArray(source.second) == "LATE";
        if (late)
            run({"CREATE TABLE LATE (ID NUMBER, NAME VARCHAR2(9))"});
        // The run's answer is what its last line says.
        EXPECT_EQ(runHeadless(*profile), QString(c.log.back()) == "Finished - Successfully")
            << logLines().join(QChar(10)).toStdString();
        QStringList expected = {"[Msg] [Imp] Import start", "[Msg] [Imp] Import type - CSV"};
        for (const char *line : c.log) {
            QString text =
                QString(line).replace("@0", files.path("src0.csv")).replace("@1", files.path("src1.csv"));
            const bool tagged =
                text.startsWith('[') || text.startsWith("Query: ") || text.startsWith("Error Message: ");
            expected.append(tagged ? text : "[Msg] [Imp] " + text);
        }
        EXPECT_EQ(logLines().join('\n').toStdString(), expected.join('\n').toStdString());
        for (const auto &[table, expected] : c.rows) {
            std::vector<std::string> wanted(expected.begin(), expected.end());
            EXPECT_EQ(rows(table), wanted) << table;
        }
    }
}

// Copy mode empties the table and fills it in one transaction: a parse error or a stop that ends the
// object leaves the table with its rows, and the counters say that nothing was added or deleted.
TEST_F(ImportRunOnStandin, CopyEndedEarlyKeepsTheTableRows)
{
    // The parser reads ahead: the fault lies beyond its first look at the file.
    const std::string brokenThird =
        "<rows><row><ID>1</ID><NAME>one</NAME></row><row><ID>2</ID><NAME>two</NAME></row>" +
        std::string(20000, ' ') + "<row><ID>3</ID><NAME>three</NAME></rowx></rows>";
    struct Case
    {
        const char *name;
        int32_t mode;
        std::vector<std::string> rows;
        const char *summary;
    };
    const std::vector<Case> cases = {
        {"copy",
         kImportCopy,
         {"8|eight", "9|nine"},
         "Processed: 2, Added: 0, Updated: 0, Deleted: 0, Error: 1"},
        {"append keeps the records before the error",
         kImportAppend,
         {"1|one", "2|two", "8|eight", "9|nine"},
         "Processed: 2, Added: 2, Updated: 0, Deleted: 0, Error: 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        run({kEmpTable, "INSERT INTO IMP VALUES (8, 'eight')", "INSERT INTO IMP VALUES (9, 'nine')"});
        auto profile = job({{brokenThird.c_str(), "IMP"}}, c.mode, true, kImportXML);
        EXPECT_FALSE(runHeadless(*profile)) << "a run that ended early is no success\n"
                                            << logLines().join(QChar(10)).toStdString();
        const QStringList log = logLines();
        ASSERT_GE(log.size(), 3);
        EXPECT_TRUE(log.filter("[Err] [Imp] Parse error:").size() == 1) << log.join('\n').toStdString();
        EXPECT_EQ(log.at(log.size() - 2).toStdString(), std::string("[Msg] [Imp] ") + c.summary);
        EXPECT_EQ(log.last().toStdString(), "[Msg] [Imp] Finished - Unsuccessfully");
        EXPECT_EQ(rows("IMP"), c.rows);
    }
}

// A job on another schema than the signed-in one, whose table has the name of one in the user's own:
// a copy deletes and adds that schema's rows only, and the user's own table keeps its rows.
TEST_F(ImportRunOnStandin, ACopyIntoAnotherSchemaTouchesThatSchemasTableOnly)
{
    server = open(kBanner112, "dba");
    ASSERT_TRUE(server);
    server->setSavepath(QString::fromStdString(korvane::test::TestHomePath()) + "/connections/demo");
    ASSERT_TRUE(activeSchema(server, "SCOTT"));
    run({kEmpTable, "INSERT INTO IMP VALUES (8, 'eight')",
         "CREATE TABLE HR.IMP (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40))",
         "INSERT INTO HR.IMP VALUES (9, 'nine')"});
    schema = activeSchema(server, "HR");
    ASSERT_TRUE(schema);
    auto profile = job({{"ID,NAME\n1,one\n2,two\n", "IMP"}}, kImportCopy, false);
    ASSERT_TRUE(runHeadless(*profile));
    EXPECT_EQ(rows("HR.IMP"), (std::vector<std::string>{"1|one", "2|two"}));
    EXPECT_EQ(rows("SCOTT.IMP"), (std::vector<std::string>{"8|eight"}));
}

// The server drops a session and takes new ones again: the next Copy or Append import, through the run
// without a window or on a job whose own session was the one dropped, imports every row or stops with
// one error and leaves the table as it was.
TEST_F(ImportRunOnStandin, ADroppedSessionImportsEveryRowOrStopsWithOneError)
{
    struct Case
    {
        const char *name;
        int32_t mode;
        bool headless; // the saved profile run without a window, else the job run as it is
        std::vector<std::string> imported;
    };
    const std::vector<std::string> kept = {"8|eight", "9|nine"};
    const std::vector<std::string> six = {"1|one",  "2|two",  "3|'); DROP TABLE EMP; --",
                                          "4|four", "5|five", "6|six"};
    std::vector<std::string> appended = six;
    appended.insert(appended.end(), kept.begin(), kept.end());
    const std::vector<Case> cases = {
        {"copy without a window", kImportCopy, true, six},
        {"append without a window", kImportAppend, true, appended},
        {"copy on the job's dropped session", kImportCopy, false, six},
        {"append on the job's dropped session", kImportAppend, false, appended},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh({"--fault-control"});
        run({kEmpTable, "INSERT INTO IMP VALUES (8, 'eight')", "INSERT INTO IMP VALUES (9, 'nine')"});
        auto profile = job({{kSixRows, "IMP"}}, c.mode, true);
        const QString path = files.path("job.kopi");
        ASSERT_TRUE(profile->saveProfile(path));
        // The next fetch of any session drops it; then the server takes sessions again.
        standin::FaultSwitches drop;
        drop.dropAfterFetches = 0;
        ASSERT_EQ(process()->setFaults(drop), 0);
        SQLConnectionBase &dropped = c.headless ? *server->sqlConnection() : *profile->getConnection();
        if (std::unique_ptr<SQLResult> r = dropped.queryString("SELECT ID FROM IMP"))
            r->fetchRowAsArray();
        ASSERT_EQ(process()->setFaults({}), 1) << "the session was dropped";
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        ASSERT_NE(log, nullptr);
        bool ran = true;
        if (c.headless) {
            ran = TAdmImportProfile::RunImportInCMDWithKorvaneMain(nullptr, schema, path, log, nullptr);
        } else {
            profile->setLogFile(log);
            ASSERT_TRUE(profile->setupImportMode());
            profile->start();
            ran = profile->lastRunSucceeded();
        }
        std::fclose(log);
        const QStringList lines = logLines();
        const std::vector<std::string> now = StandinRows(*server->sqlConnection(), "IMP", "ID, NAME");
        if (now == c.imported) {
            EXPECT_TRUE(ran);
            EXPECT_EQ(lines.filter("[Err]").size(), 0) << lines.join('\n').toStdString();
            EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Successfully");
        } else {
            EXPECT_EQ(now, kept) << "neither every row nor the rows before";
            EXPECT_FALSE(ran) << "a failed run is no success";
            EXPECT_LE(lines.filter("[Err]").size(), 1) << lines.join('\n').toStdString();
            EXPECT_FALSE(lines.contains("[Msg] [Imp] Finished - Successfully"))
                << lines.join('\n').toStdString();
        }
    }
}

// The server is gone when the run starts: the run says so once and sends nothing; when the server is
// back, the table has its rows.
TEST_F(ImportRunOnStandin, AServerGoneAtTheStartStopsTheRunBeforeAnyStatement)
{
    for (const int32_t mode : {kImportCopy, kImportAppend}) {
        SCOPED_TRACE(STR_ImportMode[mode]);
        fresh();
        run({kEmpTable, "INSERT INTO IMP VALUES (8, 'eight')", "INSERT INTO IMP VALUES (9, 'nine')"});
        auto profile = job({{kSixRows, "IMP"}}, mode, true);
        ASSERT_TRUE(profile->setupImportMode());
        const int port = process()->port();
        process()->kill();
        const QStringList lines = startLogged(*profile);
        EXPECT_EQ(lines.filter("[Err]").size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter("[Err] [Imp] Cannot connect:").size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter("Import table").isEmpty()) << "no object was started";
        EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Unsuccessfully");
        ASSERT_TRUE(process()->start(port));
        server->sqlConnection()->connect();
        EXPECT_EQ(rows("IMP"), (std::vector<std::string>{"8|eight", "9|nine"}));
    }
}

// Records go to the server a thousand to an execute in Append and Copy: a record the server refuses
// in the first, a middle or the last array is that record's error alone, in its place, and the run
// stops there (Copy rolling back) or goes on, its counters and the table what one execute a record left.
TEST_F(ImportRunOnStandin, ARefusedRecordInAnyArrayEndsTheRunAsItsOwnExecuteWould)
{
    constexpr int kRows = 2500;
    const struct
    {
        const char *name;
        int refused;
    } places[] = {{"the first array's first record", 1},
                  {"a middle array", 1500},
                  {"the last array's last record", kRows}};
    for (const int32_t mode : {kImportAppend, kImportCopy}) {
        for (const bool goOn : {false, true}) {
            for (const auto &place : places) {
                SCOPED_TRACE(std::string(STR_ImportMode[mode]) + (goOn ? ", going on, " : ", stopping, ") +
                             place.name);
                std::string source = "ID,NAME\n";
                for (int i = 1; i <= kRows; ++i)
                    source += std::to_string(i) + "," +
                              (i == place.refused ? std::string() : "n" + std::to_string(i)) + "\n";
                run({"CREATE TABLE IMP (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40) NOT NULL)",
                     "INSERT INTO IMP VALUES (10001, 'old')"});
                auto profile = job({{source.c_str(), "IMP"}}, mode, goOn);
                ASSERT_TRUE(profile->setupImportMode());
                const QStringList lines = startLogged(*profile);
                const std::string log = lines.join('\n').toStdString();
                const QStringList errors = lines.filter("[Err]");
                ASSERT_EQ(errors.size(), 1) << log;
                EXPECT_EQ(errors[0].toStdString(), QString("[Err] [Imp] Cannot %1 row %2:")
                                                       .arg(mode == kImportCopy ? "copy" : "insert")
                                                       .arg(place.refused)
                                                       .toStdString());
                // The record's own error follows its line.
                const qsizetype at = lines.indexOf(errors[0]);
                EXPECT_TRUE(lines.mid(at, 4).join('\n').contains("ORA-01400")) << log;
                const int processed = goOn ? kRows : place.refused;
                const int added = goOn ? kRows - 1 : mode == kImportCopy ? 0 : place.refused - 1;
                const int deleted = mode == kImportCopy && goOn ? 1 : 0;
                EXPECT_TRUE(lines.contains(QString::asprintf(
                    "[Msg] [Imp] Processed: %d, Added: %d, Updated: 0, Deleted: %d, Error: 1", processed,
                    added, deleted)))
                    << log;
                // The table: every record run and not refused, and the old row unless Copy replaced it.
                int count = 0;
                long long sum = 0;
                if (mode == kImportAppend || !goOn) {
                    ++count;
                    sum += 10001;
                }
                if (mode == kImportAppend || goOn) {
                    const int last = goOn ? kRows : place.refused - 1;
                    count += last - (goOn ? 1 : 0);
                    sum += (long long)last * (last + 1) / 2 - (goOn ? place.refused : 0);
                }
                EXPECT_EQ(rows("IMP", "COUNT(*), SUM(ID)"),
                          std::vector<std::string>{std::to_string(count) + "|" + std::to_string(sum)})
                    << log;
                nextRow("IMP");
            }
        }
    }
}

// The server counts the requests: a thousand more records cost Append and Copy at most two of them.
TEST_F(ImportRunOnStandin, AThousandRecordsMoreCostAtMostTwoRoundTrips)
{
    fresh({"--user", korvane::test::kRoundTripCounterUser});
    SQLConnection counter(3, "127.0.0.1", korvane::test::kRoundTripCounterLogin,
                          korvane::test::kRoundTripCounterLogin, process()->port());
    counter.setServiceName("ORCL");
    ASSERT_TRUE(counter.connect()) << counter.getLastErrorMessage().toStdString();
    const auto trips = [&] {
        const std::vector<std::string> value =
            StandinRows(counter, "V$SYSSTAT WHERE NAME = 'SQL*Net roundtrips to/from client'", "VALUE");
        return value.size() == 1 ? std::stol(value[0]) : -1L;
    };
    const auto tripsOfRun = [&](int records, int32_t mode) {
        std::string source = "ID,NAME\n";
        for (int i = 1; i <= records; ++i)
            source += std::to_string(i) + ",n" + std::to_string(i) + "\n";
        run({kEmpTable});
        auto profile = job({{source.c_str(), "IMP"}}, mode, true);
        EXPECT_TRUE(profile->setupImportMode());
        const long before = trips();
        const long idle = trips();
        const QStringList lines = startLogged(*profile);
        const long after = trips();
        EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Successfully");
        EXPECT_EQ(profile->statAdded, records);
        nextRow("IMP");
        return korvane::test::RoundTripsOfWork(before, idle, after);
    };
    for (const int32_t mode : {kImportAppend, kImportCopy}) {
        SCOPED_TRACE(STR_ImportMode[mode]);
        const long small = tripsOfRun(2000, mode);
        const long large = tripsOfRun(6000, mode);
        EXPECT_GT(small, 0);
        EXPECT_LE(large - small, 2 * 4)
            << small << " round trips for 2,000 records, " << large << " for 6,000";
    }
}

// The server killed while the rows go in: under autocommit the rows the run counted as added are on
// disk after the restart (and at most the array whose answer the kill cut off), in the source's order;
// in one open transaction none of the run's rows is. Either way the run reports its failure.
TEST_F(ImportRunOnStandin, AServerKilledMidRunKeepsTheCommittedRowsOnly)
{
    // Three arrays of rows: the kill lands in the second.
    constexpr int kRows = 2500;
    constexpr int kArrayRows = 1000;
    // Each row carries a date of its own: a row on disk holds its whole date, never another's.
    const auto day = [](int i) { return 1 + i % 28; };
    std::string source = "ID,NAME,D\n";
    for (int i = 1; i <= kRows; ++i)
        source += std::to_string(i) + ",n" + std::to_string(i) + ",2020-01-" + (day(i) < 10 ? "0" : "") +
                  std::to_string(day(i)) + "\n";
    for (const bool autoCommit : {true, false}) {
        SCOPED_TRACE(autoCommit ? "autocommit" : "one open transaction");
        fresh({"--fault-control"});
        run({"CREATE TABLE IMP (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), D DATE)",
             "INSERT INTO IMP VALUES (0, 'kept', NULL)"});
        server->sqlConnection()->setAutoCommit(autoCommit);
        auto profile = job({{source.c_str(), "IMP"}}, kImportAppend, true);
        server->sqlConnection()->setAutoCommit(true);
        ASSERT_TRUE(profile->setupImportMode());
        ASSERT_EQ(profile->getConnection()->isAutoCommit(), autoCommit);
        // Each row waits on the server a moment, so that the kill lands inside the run.
        ASSERT_EQ(process()->setFaults({}, {1, "insert into"}), 0);
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        ASSERT_NE(log, nullptr);
        profile->setLogFile(log);
        std::thread killer([&] {
            // Waits for the first array's rows, at most 60 s of 10 ms steps, then kills the server.
            for (int step = 0; step < 6000 && profile->statAdded < kArrayRows; ++step)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            process()->kill();
        });
        const int port = process()->port();
        profile->start();
        killer.join();
        std::fclose(log);
        const int64_t added = profile->statAdded;
        ASSERT_LT(added, kRows) << "the kill landed inside the run";
        ASSERT_GE(profile->statProcessed, kArrayRows);
        const QStringList lines = logLines();
        EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Unsuccessfully")
            << lines.join('\n').toStdString();
        ASSERT_TRUE(process()->start(port));
        server->sqlConnection()->connect();
        const std::vector<std::string> now = rows("IMP", "ID, NAME, TO_CHAR(D, 'YYYY-MM-DD')");
        ASSERT_FALSE(now.empty());
        EXPECT_EQ(now.front(), "0|kept|<null>");
        const int64_t found = static_cast<int64_t>(now.size()) - 1;
        if (autoCommit) {
            EXPECT_TRUE(found == added || (found > added && found <= added + kArrayRows))
                << found << " rows on disk, " << added << " added";
            EXPECT_GE(added, kArrayRows);
        } else {
            EXPECT_EQ(found, 0) << "no row of the open transaction";
        }
        for (int64_t i = 1; i <= found && i < static_cast<int64_t>(now.size()); ++i) {
            char date[16];
            std::snprintf(date, sizeof date, "2020-01-%02d", day(static_cast<int>(i)));
            EXPECT_EQ(now[static_cast<size_t>(i)], std::to_string(i) + "|n" + std::to_string(i) + "|" + date);
        }
    }
}

// A source whose columns map to none of the table's (the table's columns could not be read, or the user
// unmapped them all) cannot write a row: a Copy must not empty the table for it.
TEST_F(ImportRunOnStandin, ASourceWithoutMappedColumnsChangesNothing)
{
    run({kEmpTable, "INSERT INTO IMP VALUES (8, 'eight')", "INSERT INTO IMP VALUES (9, 'nine')"});
    auto profile = job({{kSixRows, "IMP"}}, kImportCopy, true);
    for (const auto &target :
         profile->enabledImportObjects().first()->getImportFieldMapping().getTargetFields())
        target->setSourceField(nullptr);
    profile->setupImportMode();
    const QStringList lines = startLogged(*profile);
    EXPECT_EQ(lines.filter("[Err] [Imp] Cannot import into [IMP]:").size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Unsuccessfully");
    EXPECT_EQ(rows("IMP"), (std::vector<std::string>{"8|eight", "9|nine"}));
}

// The session is lost while the rows go in (the server answers ORA-03113 to one statement of the run):
// the run stops there with one error, not one per row left; a Copy leaves the table as it was.
TEST_F(ImportRunOnStandin, ASessionLostDuringTheRunStopsItWithOneError)
{
    struct Case
    {
        const char *name;
        int32_t mode;
        uint32_t failing; // the run's statement that loses the session
    };
    const std::vector<std::string> kept = {"8|eight", "9|nine"};
    const std::vector<Case> cases = {
        {"append, at the third statement", kImportAppend, 3},
        {"append, at the fifth statement", kImportAppend, 5},
        {"copy, at the third statement", kImportCopy, 3},
        {"copy, at the fifth statement", kImportCopy, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh({"--fault-control"});
        run({kEmpTable, "INSERT INTO IMP VALUES (8, 'eight')", "INSERT INTO IMP VALUES (9, 'nine')"});
        auto profile = job({{kSixRows, "IMP"}}, c.mode, true);
        ASSERT_TRUE(profile->setupImportMode());
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        ASSERT_NE(log, nullptr);
        profile->setLogFile(log);
        ASSERT_EQ(process()->setFaults({c.failing, 3113, -1, 0}), 0);
        profile->start();
        ASSERT_EQ(process()->setFaults({}), 1) << "the fault struck inside the run";
        std::fclose(log);
        const QStringList lines = logLines();
        EXPECT_EQ(lines.filter("[Err]").size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter("ORA-03113").size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Unsuccessfully");
        const std::vector<std::string> now = rows("IMP");
        if (c.mode == kImportCopy) {
            EXPECT_EQ(now, kept);
        } else {
            // The rows before the failed execute went in; none of its rows, which the lost session took
            // along (the log names them all), nor any after them.
            static const QRegularExpression failed(R"(Cannot insert rows? (\d+)( - \d+)?:)");
            const QRegularExpressionMatch match = failed.match(lines.join('\n'));
            ASSERT_TRUE(match.hasMatch()) << lines.join('\n').toStdString();
            const int lost = match.captured(1).toInt();
            const std::vector<std::string> six = {"1|one",  "2|two",  "3|'); DROP TABLE EMP; --",
                                                  "4|four", "5|five", "6|six"};
            std::vector<std::string> expected(six.begin(), six.begin() + (lost - 1));
            expected.insert(expected.end(), kept.begin(), kept.end());
            EXPECT_EQ(now, expected);
        }
    }
}

// A source address with a password: the run downloads with it and logs the address without it, in a
// log its owner alone may read.
TEST_F(ImportRunOnStandin, ASourcePasswordIsNeitherSavedNorLogged)
{
    HttpPeer peer;
    peer.route("/six.csv", {"200 OK", "", kSixRows});
    peer.requireCredentials("/six.csv", "reader:s3cret");
    QUrl address(peer.url("/six.csv"));
    address.setUserName("reader");
    address.setPassword("s3cret");
    schema->GetTables();
    auto profile = std::make_shared<TAdmImportProfile>();
    ASSERT_TRUE(profile->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema));
    profile->delimiter = ',';
    profile->qualifier = '"';
    profile->fieldNameRow = 1;
    profile->firstRow = 2;
    ASSERT_TRUE(profile->importFromPathArray({address})) << profile->getLoadErrorMessage().toStdString();
    ASSERT_TRUE(profile->setupCommonParameters());
    profile->setReferenceTables({"REMOTE"});
    profile->setupFieldMappings();
    ASSERT_TRUE(runHeadless(*profile)) << logLines().join(QChar(10)).toStdString();
    EXPECT_EQ(rows("REMOTE").size(), 6u);
    QFile saved(files.path("job.kopi"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains("s3cret"));
    QFile log(logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
    EXPECT_TRUE(text.contains("Import from - " + AddressWithoutPassword(address).toUtf8()))
        << text.toStdString();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(logPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ImportRunOnStandin, StopBetweenRecordsEndsTheRunAndRollsTheCopyBack)
{
    std::string many = "ID,NAME\n";
    for (int i = 1; i <= 3000; ++i)
        many += std::to_string(i) + ",n" + std::to_string(i) + "\n";
    run({kEmpTable, "INSERT INTO IMP VALUES (0, 'kept')"});
    auto profile = job({{many.c_str(), "IMP"}}, kImportCopy, true);
    ASSERT_TRUE(profile->setupImportMode());
    QFile::remove(logPath());
    FILE *log = OpenImportLogFile(*schema);
    ASSERT_NE(log, nullptr);
    profile->setLogFile(log);
    std::atomic<int64_t> pausedAt{-1}, stillAt{-1};
    std::thread user([&] {
        // Polled, not spun: a spinning thread takes a core from the run and the server it waits on.
        for (int step = 0; step < 60000 && profile->statProcessed < 50; ++step)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(profile->pause());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pausedAt = profile->statProcessed.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stillAt = profile->statProcessed.load();
        profile->stop();
    });
    profile->start();
    user.join();
    std::fclose(log);
    EXPECT_EQ(pausedAt.load(), stillAt.load()) << "a paused run reads no record";
    EXPECT_LT(profile->statProcessed.load(), 3000);
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Stopped before completion");
    EXPECT_TRUE(lines.at(lines.size() - 2).startsWith("[Msg] [Imp] Processed: "));
    EXPECT_EQ(rows("IMP"), (std::vector<std::string>{"0|kept"}));
}

// What the engine sends for a table of every type the wizard offers, each mode's statement for the
// first record with its binds, run on the server and read back.
TEST_F(ImportRunOnStandin, StatementsOfEveryTypeAndModeRunOnTheServer)
{
    const char *const csv =
        "K,V2,NV2,NUM,I,F,D,TS,C,B,CV,NCV\n"
        "1,text,\"n'ame\",12.5,7,2.25,2020/01/02,2021/02/03 04:05:06,long text,bytes,cv,ncv\n";
    const std::vector<std::pair<const char *, const char *>> types = {{"K", "NUMBER"},
                                                                      {"V2", "VARCHAR2"},
                                                                      {"NV2", "NVARCHAR2"},
                                                                      {"NUM", "NUMBER"},
                                                                      {"I", "INT"},
                                                                      {"F", "FLOAT"},
                                                                      {"D", "DATE"},
                                                                      {"TS", "TIMESTAMP"},
                                                                      {"C", "CLOB"},
                                                                      {"B", "BLOB"},
                                                                      {"CV", "CHARACTER VARYING"},
                                                                      {"NCV", "NCHAR VARYING"}};
    auto created = job({{csv, "ALLT"}}, kImportAppend, false);
    created->strDateSeparator = '/';
    created->dateFormat = kDateYMD;
    created->fourDigitYear = true;
    ASSERT_TRUE(created->setupCommonParameters());
    ImportObject &object = *created->enabledImportObjects().first();
    for (const auto &[name, type] : types)
        object.getImportFieldMapping().findTargetFieldWithName(name)->setType(type);
    object.getImportFieldMapping().findTargetFieldWithName("K")->setKey(true);
    ASSERT_TRUE(created->setupImportMode());
    EXPECT_EQ(object.createstr().toStdString(),
              "create table \"SCOTT\".\"ALLT\" (\"K\" NUMBER,\"V2\" VARCHAR2(255),\"NV2\" NVARCHAR2(255),"
              "\"NUM\" NUMBER,\"I\" INT,\"F\" FLOAT,\"D\" DATE,\"TS\" TIMESTAMP,\"C\" CLOB,\"B\" BLOB,"
              "\"CV\" CHARACTER VARYING(255),\"NCV\" NCHAR VARYING(255),primary key(\"K\"))");
    FILE *log = OpenImportLogFile(*schema);
    created->setLogFile(log);
    created->start();
    std::fclose(log);
    EXPECT_EQ(created->statAdded.load(), 1) << logLines().join(QChar(10)).toStdString();
    EXPECT_EQ(rows("ALLT", "K, V2, NV2, NUM, I, F, TO_CHAR(D, 'YYYY-MM-DD'), C, CV, NCV"),
              (std::vector<std::string>{"1|text|n'ame|12.5|7|2.25|2020-01-02|long text|cv|ncv"}));

    struct ModeCase
    {
        int32_t mode;
        std::vector<std::string> statements; // the first record's statements, in the run's order
        std::vector<int64_t> counters;       // added, updated, deleted, errors of a whole run
    };
    const std::string insert =
        "insert into \"SCOTT\".\"ALLT\" (\"K\",\"V2\",\"NV2\",\"NUM\",\"I\",\"F\",\"D\",\"TS\","
        "\"C\",\"B\",\"CV\",\"NCV\") values (:0,:1,:2,:3,:4,:5,:6,:7,:8,:9,:10,:11)";
    const std::string update =
        "update \"SCOTT\".\"ALLT\" set \"K\"=:0,\"V2\"=:1,\"NV2\"=:2,\"NUM\"=:3,\"I\"=:4,\"F\"=:5,"
        "\"D\"=:6,\"TS\"=:7,\"C\"=:8,\"B\"=:9,\"CV\"=:10,\"NCV\"=:11 where \"K\"=:12";
    const std::vector<ModeCase> modes = {
        {kImportUpdate, {update}, {0, 1, 0, 0}},
        {kImportUpdateAppend,
         {insert, update, "select count(1) from \"SCOTT\".\"ALLT\" where \"K\"=:12"},
         {0, 1, 0, 0}},
        {kImportAppend, {insert}, {0, 0, 0, 1}}, // the key is taken: the error is seen though a LOB was bound
        {kImportDelete, {"delete from \"SCOTT\".\"ALLT\" where \"K\"=:0"}, {0, 0, 1, 0}},
        {kImportCopy, {insert, "delete from \"SCOTT\".\"ALLT\""}, {1, 0, 0, 0}},
    };
    for (const ModeCase &m : modes) {
        SCOPED_TRACE(STR_ImportMode[m.mode]);
        auto again = job({{csv, "ALLT"}}, m.mode, false);
        again->strDateSeparator = '/';
        again->dateFormat = kDateYMD;
        ASSERT_TRUE(again->setupCommonParameters());
        again->setupFieldMappings();
        ImportObject &existing = *again->enabledImportObjects().first();
        ASSERT_FALSE(existing.isNewTable());
        ASSERT_TRUE(existing.getImportFieldMapping().findTargetFieldWithName("K")->getKey())
            << "the table's key";
        ASSERT_TRUE(again->setupImportMode());
        ASSERT_TRUE(existing.beforeImport());
        ASSERT_EQ(existing.readRecordFromBase(), 1);
        std::vector<std::string> texts;
        for (ImportStatement *statement :
             {&existing.insertstr(), &existing.updatestr(), &existing.selectstr(), &existing.deletestr()})
            if (!statement->text.isEmpty())
                texts.push_back(statement->text.toStdString());
        existing.afterImport();
        EXPECT_EQ(texts, m.statements);
        FILE *runLog = OpenImportLogFile(*schema);
        again->setLogFile(runLog);
        again->start();
        std::fclose(runLog);
        EXPECT_EQ((std::vector<int64_t>{again->statAdded, again->statUpdated, again->statDeleted,
                                        again->statErrors}),
                  m.counters)
            << logLines().join(QChar(10)).toStdString();
    }
    EXPECT_EQ(rows("ALLT", "K, V2, NV2, NUM, I, F, TO_CHAR(D, 'YYYY-MM-DD'), C, CV, NCV"),
              (std::vector<std::string>{"1|text|n'ame|12.5|7|2.25|2020-01-02|long text|cv|ncv"}));
}

// A fixture profile of tests/transfer/fixtures/import-profiles with its source path filled in.
QString fixtureProfile(ImportReaderFiles &files, const char *name, const QString &source,
                       const std::pair<QByteArray, QByteArray> &change = {})
{
    QFile file(QString::fromStdString(korvane::test::SourceDir()) +
               "/tests/transfer/fixtures/import-profiles/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = file.readAll().replace("@SOURCE@", source.toUtf8());
    if (!change.first.isEmpty())
        text.replace(change.first, change.second);
    return files.write(name, text.toStdString());
}

const char *const kPeople = "people of the fixtures\nID;NAME\n1;Ann\n2;Bo\n";

TEST_F(ImportRunOnStandin, ProfilesOfEachVersionLoadAndRun)
{
    for (const char *name : {"v13.kopi", "v14.kopi", "v20.kopi"}) {
        SCOPED_TRACE(name);
        const QString path = fixtureProfile(files, name, files.write("people.csv", kPeople));
        ASSERT_FALSE(path.isEmpty());
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        ASSERT_TRUE(TAdmImportProfile::RunImportInCMDWithKorvaneMain(nullptr, schema, path, log, nullptr));
        std::fclose(log);
        EXPECT_EQ(rows("PEOPLE"), (std::vector<std::string>{"1|Ann", "2|Bo"}))
            << logLines().join(QChar(10)).toStdString();
        EXPECT_TRUE(
            logLines().contains("[Msg] [Imp] Processed: 2, Added: 2, Updated: 0, Deleted: 0, Error: 0"));
        nextRow("PEOPLE");
    }
}

// A new table's column types and lengths come from the file: only the schema's own types and numbers
// reach CREATE TABLE; anything else ends the load before a statement is sent.
TEST_F(ImportRunOnStandin, ProfileColumnTypesOutsideTheSchemasListFailTheLoad)
{
    struct Case
    {
        const char *name;
        std::pair<QByteArray, QByteArray> change;
        bool runs;
    };
    const Case cases[] = {
        {"a type in small letters", {"TFieldType=\"VARCHAR2\"", "TFieldType=\"varchar2\""}, true},
        {"a statement for a type",
         {"TFieldType=\"VARCHAR2\"", "TFieldType=\"VARCHAR2(9)); DROP TABLE EMP; --\""},
         false},
        {"an unknown type", {"TFieldType=\"VARCHAR2\"", "TFieldType=\"TEXT\""}, false},
        {"a length that is no number", {"TFieldLength=\"30\"", "TFieldLength=\"30) x\""}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        run({"CREATE TABLE EMP (ID NUMBER)"});
        const QString path = fixtureProfile(files, "v20.kopi", files.write("people.csv", kPeople), c.change);
        QFile::remove(logPath());
        FILE *log = OpenImportLogFile(*schema);
        EXPECT_EQ(TAdmImportProfile::RunImportInCMDWithKorvaneMain(nullptr, schema, path, log, nullptr),
                  c.runs);
        std::fclose(log);
        EXPECT_EQ(rows("PEOPLE").size(), c.runs ? 2u : 1u) << "1: the error of the missing table";
        EXPECT_EQ(rows("EMP", "ID").size(), 0u) << "EMP is still there";
        if (!c.runs) {
            EXPECT_EQ(logLines().join(QChar(10)).toStdString(),
                      "[Msg] [Imp] " +
                          LocalizedWithArguments("importfieldtypeinvalid", {"NAME"}).toStdString());
        }
    }
}

TEST_F(ImportRunOnStandin, AColumnNameTooLongForItsRecordIsRefusedBeforeTheRun)
{
    const std::string longName(200, 'L');
    auto profile = job({{("ID," + longName + "\n1,x\n").c_str(), "WIDE"}}, kImportAppend, true);
    EXPECT_FALSE(profile->setupImportMode());
    EXPECT_EQ(
        profile->getLoadErrorMessage().toStdString(),
        LocalizedWithArguments("importcolumnnametoolong", {QString::fromStdString(longName)}).toStdString());
    EXPECT_FALSE(profile->enabledImportObjects().first()->validateQueries()) << "nothing can run";
}

TEST_F(ImportRunOnStandin, ASavedJobLoadsWithEverySetting)
{
    auto saved = job({{kSixRows, "FRESH"}}, kImportUpdateAppend, false);
    saved->fUseExtendedInsert = true;
    saved->fUseEmptyStringAsNull = true;
    saved->fourDigitYear = true;
    saved->includeTagAttributes = true;
    saved->dateFormat = kDateYDM;
    saved->strDateSeparator = '.';
    saved->strTimeSeparator = '-';
    saved->strThousandSeparator = ' ';
    saved->strDecimalSeparator = ',';
    saved->lastRow = 5;
    saved->jsonTag = "items";
    ImportObject &object = *saved->enabledImportObjects().first();
    ImportTargetField *name = object.getImportFieldMapping().findTargetFieldWithName("NAME");
    name->setName("FULL_NAME");
    name->setType("NVARCHAR2");
    name->setLength(60);
    name->setAllowNull(true);
    object.getImportFieldMapping().getSourceFields().first()->setUsed(false);
    const QString path = files.path("Monthly people.kopi");
    saved->saveProfile(path);
    EXPECT_EQ(saved->name().toStdString(), "Monthly people");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char *attribute :
         {"Ver=\"2.0\"", "FieldDelimiter=\"2c\"", "RowDelimiter=\"0a\"", "ImportMode=\"UpdateAppend\"",
          "ContinueOnError=\"False\"", "JSONTag=\"items\"", "SourceCodePage=\"65001\"", "DateFormat=\"YDM\""})
        EXPECT_TRUE(QString::fromUtf8(text).contains(attribute, Qt::CaseInsensitive)) << attribute << "\n"
                                                                                      << text.toStdString();

    TAdmImportProfile loaded;
    ASSERT_TRUE(loaded.loadProfileToImportWizard(nullptr, nullptr, schema, path))
        << loaded.getLoadErrorMessage().toStdString();
    ASSERT_EQ(loaded.loadProfileRemain(), 1) << loaded.getLoadErrorMessage().toStdString();
    auto general = [](const TAdmImportProfile &p) {
        QStringList sources;
        for (const ImportSourceEntry &entry : p.paths())
            sources.append(std::get<QString>(entry));
        return QStringList{p.connectionName,
                           p.databaseName,
                           p.schemaName,
                           sources.join(';'),
                           QString::number(p.encoding()),
                           QString::number(p.importType),
                           QString::number(p.importMode),
                           QString(QChar(p.delimiter)),
                           QString(QChar(p.qualifier)),
                           QString::number(p.separator),
                           QString::number(p.includeTagAttributes),
                           QString::number(p.firstRow),
                           QString::number(p.lastRow),
                           QString::number(p.fieldNameRow),
                           QString::number(p.dateFormat),
                           QString(QChar(p.strDateSeparator)),
                           QString(QChar(p.strTimeSeparator)),
                           QString(QChar(p.strThousandSeparator)),
                           QString(QChar(p.strDecimalSeparator)),
                           QString::number(p.fourDigitYear),
                           QString::number(p.fUseExtendedInsert),
                           QString::number(p.fUseEmptyStringAsNull),
                           QString::number(p.fContinueOnErr),
                           p.jsonTag}
            .join(" | ")
            .toStdString();
    };
    EXPECT_EQ(general(loaded), general(*saved));
    auto mapping = [](const TAdmImportProfile &p) {
        std::vector<std::string> fields;
        for (const auto &o : p.enabledImportObjects()) {
            fields.push_back(o->getTargetTableName().toStdString() + (o->isNewTable() ? " new" : ""));
            for (const auto &source : o->getImportFieldMapping().getSourceFields()) {
                const ImportTargetField *t = source->getTargetField();
                fields.push_back(source->getName().toStdString() + (source->getUsed() ? "" : " unused") +
                                 " -> " +
                                 (t ? t->getName().toStdString() + " " + t->getType().toStdString() + "(" +
                                          std::to_string(t->getLength()) + ")" + (t->getKey() ? " key" : "") +
                                          (t->getAllowNull() ? " null" : "")
                                    : "-"));
            }
        }
        return fields;
    };
    EXPECT_EQ(mapping(loaded), mapping(*saved));
    EXPECT_EQ(mapping(loaded), (std::vector<std::string>{"FRESH new", "ID unused -> ID INT(0) key",
                                                         "NAME -> FULL_NAME NVARCHAR2(60) null"}));
}

// An XML record whose value holds an entity the reader does not substitute is that record's error: going
// on after errors, the records after it are imported; stopping, nothing after it is.
TEST_F(ImportRunOnStandin, AnUnexpandedEntityIsItsRecordsErrorAndTheNextRecordsFollow)
{
    const char *const xml = "<!DOCTYPE rows [<!ENTITY far SYSTEM \"http://127.0.0.1:9/x\">]>\n<rows>\n"
                            "<row><ID>1</ID><NAME>one</NAME></row>\n<row><ID>2</ID><NAME>&far;</NAME></row>\n"
                            "<row><ID>3</ID><NAME>three</NAME></row>\n</rows>\n";
    const struct
    {
        const char *name;
        bool continueOnErrors;
        std::vector<std::string> rows;
        const char *summary;
    } cases[] = {
        {"going on after errors",
         true,
         {"1|one", "3|three"},
         "Processed: 3, Added: 2, Updated: 0, Deleted: 0, Error: 1"},
        {"stopping at the first error",
         false,
         {"1|one"},
         "Processed: 2, Added: 1, Updated: 0, Deleted: 0, Error: 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        run({kEmpTable});
        auto profile = job({{xml, "IMP"}}, kImportAppend, c.continueOnErrors, kImportXML);
        EXPECT_FALSE(runHeadless(*profile)) << "a run with a record in error is no success";
        const QStringList lines = logLines();
        EXPECT_EQ(rows("IMP"), c.rows) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter("[Err] [Imp] Cannot import row 2:").size(), 1)
            << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter("The entity &far; is not expanded").size(), 1)
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(QString("[Msg] [Imp] ") + c.summary)) << lines.join('\n').toStdString();
    }
}

// A table without a primary key is matched on the columns the user marked as the key: the saved
// profile keeps them, in a CSV and an XML source alike. A job that has no key column in a mode that
// matches rows is refused with its table named, and a run that read none of the file's records says so.
TEST_F(ImportRunOnStandin, ATableWithoutAPrimaryKeyIsMatchedOnTheKeyItsProfileKeeps)
{
    const char *const csv = "ID,NAME\n2,two\n3,three\n";
    const char *const xml = "<rows><row><ID>2</ID><NAME>two</NAME></row>"
                            "<row><ID>3</ID><NAME>three</NAME></row></rows>\n";
    struct ModeCase
    {
        int32_t mode;
        std::vector<std::string> after; // the rows after the run, the key kept
        const char *counts;
    };
    const ModeCase modes[] = {
        {kImportUpdate, {"1|one", "2|two"}, "Processed: 2, Added: 0, Updated: 1, Deleted: 0, Error: 0"},
        {kImportUpdateAppend,
         {"1|one", "2|two", "3|three"},
         "Processed: 2, Added: 1, Updated: 1, Deleted: 0, Error: 0"},
        {kImportDelete, {"1|one"}, "Processed: 2, Added: 0, Updated: 0, Deleted: 1, Error: 0"},
    };
    for (const int32_t type : {kImportCSV, kImportXML}) {
        for (const ModeCase &m : modes) {
            for (const bool keyed : {true, false}) {
                SCOPED_TRACE(std::string(STR_ImportType[type]) + " " + STR_ImportMode[m.mode] +
                             (keyed ? " keyed on ID" : " without a key"));
                run({"CREATE TABLE NOKEY (ID NUMBER, NAME VARCHAR2(40))",
                     "INSERT INTO NOKEY VALUES (1, 'one')", "INSERT INTO NOKEY VALUES (2, 'old')"});
                auto profile = job({{type == kImportXML ? xml : csv, "NOKEY"}}, m.mode, true, type);
                ImportObject &object = *profile->enabledImportObjects().first();
                ASSERT_FALSE(object.isNewTable());
                object.getImportFieldMapping().findTargetFieldWithName("ID")->setKey(keyed);
                ASSERT_EQ(object.isHasKey(), keyed);
                // A job refused for its missing key is no success.
                EXPECT_EQ(runHeadless(*profile), keyed) << logLines().join(QChar(10)).toStdString();
                const QStringList lines = logLines();
                if (keyed) {
                    EXPECT_TRUE(lines.contains(QString("[Msg] [Imp] ") + m.counts))
                        << lines.join('\n').toStdString();
                    EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Successfully")
                        << lines.join('\n').toStdString();
                    EXPECT_EQ(rows("NOKEY"), m.after);
                } else {
                    const QStringList expected = {
                        "[Err] [Imp] Cannot import into [NOKEY]:",
                        "Error Message: " + LocalizedWithArguments("importnokeycolumn", {"NOKEY"}),
                        "[Msg] [Imp] Processed: 0, Added: 0, Updated: 0, Deleted: 0, Error: 1",
                        "[Msg] [Imp] Finished - Unsuccessfully"};
                    EXPECT_EQ(lines.mid(3).join('\n').toStdString(), expected.join('\n').toStdString());
                    EXPECT_EQ(rows("NOKEY"), (std::vector<std::string>{"1|one", "2|old"}));
                }
                nextRow("NOKEY");
            }
        }
    }
}

// One-character settings outside ASCII: a section sign as delimiter and the French number format (a
// no-break space between thousands). Each is one byte in the job and two in the file, and loads as saved.
TEST_F(ImportRunOnStandin, OneCharacterSettingsOutsideAsciiLoadAsSaved)
{
    auto saved = job({{kSixRows, "FRESH"}}, kImportAppend, false);
    struct Setting
    {
        const char *name;
        char TAdmImportProfile::*field;
        char value;
    };
    const Setting settings[] = {
        {"field delimiter", &TAdmImportProfile::delimiter, '\xA7'},
        {"text qualifier", &TAdmImportProfile::qualifier, '\xAB'},
        {"date separator", &TAdmImportProfile::strDateSeparator, '\xB7'},
        {"time separator", &TAdmImportProfile::strTimeSeparator, 'h'},
        {"thousands separator", &TAdmImportProfile::strThousandSeparator, '\xA0'},
        {"decimal separator", &TAdmImportProfile::strDecimalSeparator, ','},
    };
    for (const Setting &s : settings)
        (*saved).*s.field = s.value;
    const QString path = files.path("French.kopi");
    saved->saveProfile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("FieldDelimiter=\"c2a7\"")) << "the UTF-8 bytes in hexadecimal\n"
                                                          << text.toStdString();
    EXPECT_TRUE(text.contains("ThousandSeparator=\"\xC2\xA0\"")) << text.toStdString();

    TAdmImportProfile loaded;
    ASSERT_TRUE(loaded.loadProfileToImportWizard(nullptr, nullptr, schema, path))
        << loaded.getLoadErrorMessage().toStdString();
    for (const Setting &s : settings)
        EXPECT_EQ(static_cast<unsigned char>(loaded.*s.field), static_cast<unsigned char>(s.value)) << s.name;
}

// An empty field of a number column arrives as null with "Empty text as NULL" on or off (an empty text is
// null in Oracle, never a number), in a file of every delimited and tagged format; the filled ones keep
// their numbers.
TEST_F(ImportRunOnStandin, AnEmptyFieldOfANumberColumnIsNullWhateverTheEmptyTextSetting)
{
    struct Case
    {
        const char *name;
        int32_t type;
        const char *content;
    };
    const Case cases[] = {
        {"csv", kImportCSV, "ID,MGR,COMM,ENAME\n1,,,\n2,7698,300.5,WARD\n3,, ,X\n"},
        {"xml", kImportXML,
         "<rows><row><ID>1</ID><MGR/><COMM></COMM><ENAME/></row>"
         "<row><ID>2</ID><MGR>7698</MGR><COMM>300.5</COMM><ENAME>WARD</ENAME></row>"
         "<row><ID>3</ID><MGR></MGR><COMM> </COMM><ENAME>X</ENAME></row></rows>\n"},
    };
    for (const Case &c : cases) {
        for (const bool emptyAsNull : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (emptyAsNull ? " empty text as null" : " empty text kept"));
            run({"CREATE TABLE NUMS (ID NUMBER PRIMARY KEY, MGR NUMBER(4), COMM NUMBER(7,2), ENAME VARCHAR2(10))"});
            auto profile = job({{c.content, "NUMS"}}, kImportAppend, false, c.type);
            ASSERT_FALSE(profile->enabledImportObjects().first()->isNewTable());
            profile->fUseEmptyStringAsNull = emptyAsNull;
            ASSERT_TRUE(profile->setupImportMode());
            const QStringList log = startLogged(*profile);
            EXPECT_EQ(log.last().toStdString(), "[Msg] [Imp] Finished - Successfully")
                << log.join('\n').toStdString();
            EXPECT_EQ(rows("NUMS", "ID, MGR, COMM, ENAME"),
                      (std::vector<std::string>{"1|<null>|<null>|<null>", "2|7698|300.5|WARD",
                                                "3|<null>|<null>|X"}));
            nextRow("NUMS");
        }
    }
}

// Settings outside ASCII, kept as a saved profile keeps them: a section sign as delimiter and the no-break
// space that separates thousands in Russian or Polish, with a decimal comma. A UTF-8 file splits on the
// whole characters: the rows arrive without a stray byte, a quoted section sign whole, and the numbers as
// numbers, into an existing table and into a new one whose column types the file's values propose.
TEST_F(ImportRunOnStandin, SeparatorsOutsideAsciiSplitAUtf8FileOnTheWholeCharacter)
{
    const char *const content = "ID\xC2\xA7NAME\xC2\xA7SAL\n"
                                "1\xC2\xA7\xC3\x84rger\xC2\xA7"
                                "1\xC2\xA0"
                                "234\n"
                                "2\xC2\xA7\"a\xC2\xA7"
                                "b\"\xC2\xA7"
                                "7,5\n";
    for (const bool newTable : {false, true}) {
        SCOPED_TRACE(newTable ? "new table" : "existing table");
        if (!newTable)
            run({"CREATE TABLE SECT (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20), SAL NUMBER)"});
        schema->GetTables();
        auto profile = std::make_shared<TAdmImportProfile>();
        ASSERT_TRUE(profile->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema));
        profile->importType = kImportText;
        profile->delimiter = OneCharSetting(QString::fromUtf8("\xC2\xA7"));
        profile->strThousandSeparator = OneCharSetting(QString::fromUtf8("\xC2\xA0"));
        profile->strDecimalSeparator = ',';
        profile->qualifier = '"';
        profile->fieldNameRow = 1;
        profile->firstRow = 2;
        profile->importMode = kImportAppend;
        ASSERT_TRUE(profile->importFromPathArray({files.write("sect.txt", content)}));
        ASSERT_TRUE(profile->setupCommonParameters());
        profile->setReferenceTables({"SECT"});
        profile->setupFieldMappings();
        ASSERT_EQ(profile->enabledImportObjects().first()->isNewTable(), newTable);
        ASSERT_TRUE(profile->setupImportMode());
        const QStringList log = startLogged(*profile);
        EXPECT_EQ(log.last().toStdString(), "[Msg] [Imp] Finished - Successfully")
            << log.join('\n').toStdString();
        EXPECT_EQ(rows("SECT", "ID, NAME, SAL + 0"),
                  (std::vector<std::string>{"1|\xC3\x84rger|1234", "2|a\xC2\xA7"
                                                                   "b|7.5"}));
        nextRow("SECT");
    }
}

// The XML reader's values come in UTF-8 whatever the file's encoding: the no-break space between thousands
// is looked for as its two bytes there, in the proposed types and in the values.
TEST_F(ImportRunOnStandin, AThousandsSeparatorOutsideAsciiReadsXmlNumbers)
{
    run({"CREATE TABLE SECT (ID NUMBER PRIMARY KEY, SAL NUMBER)"});
    schema->GetTables();
    auto profile = std::make_shared<TAdmImportProfile>();
    ASSERT_TRUE(profile->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema));
    profile->importType = kImportXML;
    profile->strThousandSeparator = OneCharSetting(QString::fromUtf8("\xC2\xA0"));
    profile->strDecimalSeparator = ',';
    profile->firstRow = 1;
    profile->importMode = kImportAppend;
    const char *const content = "<rows><row><ID>1</ID><SAL>1\xC2\xA0"
                                "234</SAL></row>"
                                "<row><ID>2</ID><SAL>7,5</SAL></row></rows>\n";
    ASSERT_TRUE(profile->importFromPathArray({files.write("sect.xml", content)}));
    profile->importObjects().first()->setRowDelimiter("row");
    ASSERT_TRUE(profile->setupCommonParameters());
    profile->setReferenceTables({"SECT"});
    profile->setupFieldMappings();
    ASSERT_TRUE(profile->setupImportMode());
    const QStringList log = startLogged(*profile);
    EXPECT_EQ(log.last().toStdString(), "[Msg] [Imp] Finished - Successfully")
        << log.join('\n').toStdString();
    EXPECT_EQ(rows("SECT", "ID, SAL + 0"), (std::vector<std::string>{"1|1234", "2|7.5"}));
}

// The window's side of a run: what the job asks of it and shows in it, all on the main thread.
class RecordingWizard : public ImportWizardInterface
{
public:
    bool beforeImport() override { return onMain(); }
    FILE *getLogFilePointer() override { return log; }
    QStringList fileExtensionOfType(int type) const override
    {
        return {type == kImportJSON ? "json" : "csv"};
    }
    void afterImport(const QString &text) override
    {
        onMain();
        finished = text;
    }
    bool isPause() const override { return offersPause; }
    void displayStopSheet(const QString &, const QString &, const QString &, const QString &message,
                          std::function<void(int)> done) override
    {
        onMain();
        sheetMessage = message;
        sheet = std::move(done);
    }
    void showAlert(const QString &text) override { alerts.append(text); }
    void showTitledAlert(const QString &title, const QString &text) override
    {
        alerts.append(title + ": " + text);
    }
    bool confirmDownloads(const QList<QUrl> &) override { return true; }
    void setDownloading(bool) override {}
    void setProgressMaximum(double maximum) override { progressMaximum = maximum; }
    void displayInfo(const ImportProgress &progress) override
    {
        onMain();
        last = progress;
        shownLog += progress.log;
        ++displays;
    }
    bool onMain()
    {
        if (!IsMainThread())
            offMain = true;
        return true;
    }

    FILE *log = nullptr;
    bool offersPause = true;
    bool offMain = false;
    QString finished, sheetMessage, shownLog;
    QStringList alerts;
    std::function<void(int)> sheet;
    double progressMaximum = -1;
    ImportProgress last;
    int displays = 0;
};

bool WaitFor(const std::function<bool()> &condition)
{
    return RunEventsUntil(condition, 20000);
}

TEST_F(ImportRunOnStandin, AWizardsRunGoesOnAWorkerAndShowsItsProgressOnTheMainThread)
{
    RecordingWizard wizard;
    wizard.log = OpenImportLogFile(*schema);
    auto profile = job({{kSixRows, "FRESH"}}, kImportAppend, true);
    auto driven = std::make_shared<TAdmImportProfile>();
    ASSERT_TRUE(driven->initWithKorvaneMainImportWizardDatabase(nullptr, &wizard, schema));
    ASSERT_TRUE(driven->constructXMLDoc([&] {
        profile->saveProfile(files.path("w.kopi"));
        return files.path("w.kopi");
    }()));
    ASSERT_TRUE(driven->loadProfileGeneral());
    ASSERT_EQ(driven->loadProfileRemain(), 1) << driven->getLoadErrorMessage().toStdString();
    ASSERT_TRUE(driven->setupImportMode());
    EXPECT_GT(wizard.progressMaximum, 0);
    driven->start();
    // The finishing text comes first, then the last display.
    ASSERT_TRUE(WaitFor([&] { return !wizard.finished.isEmpty() && wizard.last.processed == 6; }));
    std::fclose(wizard.log);
    EXPECT_FALSE(wizard.offMain) << "the window is reached on the main thread only";
    EXPECT_EQ(wizard.finished, Localized("importfinish"));
    EXPECT_GE(wizard.displays, 1);
    EXPECT_EQ(wizard.last.processed, 6);
    EXPECT_EQ(wizard.last.added, 6);
    EXPECT_EQ(wizard.last.table, 1);
    EXPECT_TRUE(wizard.last.time.endsWith('s'));
    EXPECT_TRUE(wizard.shownLog.startsWith("[Msg] [Imp] Import start\n[Msg] [Imp] Import type - CSV\n"))
        << wizard.shownLog.toStdString();
    EXPECT_TRUE(
        wizard.shownLog.contains("[Msg] [Imp] Processed: 6, Added: 6, Updated: 0, Deleted: 0, Error: 0\n"));
    EXPECT_EQ(rows("FRESH").size(), 6u);
    EXPECT_TRUE(logLines().contains("[Msg] [Imp] Finished - Successfully")) << "the wizard's log file";
}

TEST_F(ImportRunOnStandin, TheStopSheetCancelledAfterAPauseLeavesTheRunPaused)
{
    RecordingWizard wizard;
    wizard.log = OpenImportLogFile(*schema);
    auto driven = startManyRows(wizard, "m.kopi");
    ASSERT_TRUE(driven);
    ASSERT_TRUE(WaitFor([&] { return driven->statProcessed >= 50; }));
    EXPECT_TRUE(driven->pause()) << "the user pauses";
    wizard.offersPause = false;
    driven->stop();
    ASSERT_TRUE(wizard.sheet);
    EXPECT_EQ(wizard.sheetMessage, Localized("rusurestopimport"));
    std::exchange(wizard.sheet, nullptr)(0);
    const int64_t held = driven->statProcessed;
    QThread::msleep(150);
    EXPECT_TRUE(driven->pauseImport.load()) << "still paused";
    EXPECT_EQ(driven->statProcessed.load(), held);
    EXPECT_FALSE(driven->pause()) << "the user resumes";
    wizard.offersPause = true;
    ASSERT_TRUE(WaitFor([&] { return driven->statProcessed > held; }));
    driven->stop();
    ASSERT_TRUE(wizard.sheet);
    std::exchange(wizard.sheet, nullptr)(1);
    ASSERT_TRUE(WaitFor([&] {
        return !wizard.finished.isEmpty() && !driven->importing &&
               wizard.last.processed == driven->statProcessed;
    }));
    std::fclose(wizard.log);
    EXPECT_EQ(wizard.finished, Localized("importcancel"));
    EXPECT_LT(driven->statProcessed.load(), 5000);
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Stopped before completion");
    EXPECT_TRUE(lines.at(lines.size() - 2).startsWith("[Msg] [Imp] Processed: "));
}

// The wizard closes mid-run: it lets go of its job, whose end stops the run and waits for it, so
// nothing reaches the wizard after it went and no row arrives later.
TEST_F(ImportRunOnStandin, AWizardClosedMidRunEndsTheRunBeforeItGoes)
{
    auto wizard = std::make_unique<RecordingWizard>();
    wizard->log = OpenImportLogFile(*schema);
    auto driven = startManyRows(*wizard, "c.kopi");
    ASSERT_TRUE(driven);
    ASSERT_TRUE(WaitFor([&] { return driven->statProcessed >= 50; }));
    const std::weak_ptr<TAdmImportProfile> left = driven;
    driven.reset();
    EXPECT_TRUE(left.expired()) << "the run does not keep its job alive";
    std::fclose(wizard->log);
    wizard.reset();
    const size_t held = rows("MANY").size();
    EXPECT_LT(held, 5000u);
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows("MANY").size(), held) << "no row arrives after the wizard went";
}

namespace {

// The file rows of every format below, as the table reads them back ("ID|D|AMOUNT").
const std::vector<std::string> kFileRows = {"1|2001-02-28 00:00:00|12.5", "2|2001-03-01 10:20:30|3",
                                            "3|2024-12-31 23:59:59|-7.25"};

struct FormatCase
{
    const char *name;
    int32_t type;
    const char *extension;
    std::string content;
};

const std::vector<FormatCase> &FormatCases()
{
    static const std::vector<FormatCase> cases = {
        {"csv", kImportCSV, ".csv",
         "ID,D,AMOUNT\n1,2001-02-28,12.5\n2,2001-03-01 10:20:30,3\n3,2024-12-31T23:59:59,-7.25\n"},
        {"text", kImportText, ".txt",
         "ID\tD\tAMOUNT\n1\t2001-02-28\t12.5\n2\t2001-03-01 10:20:30\t3\n3\t2024-12-31T23:59:59\t-7.25\n"},
        {"xml", kImportXML, ".xml",
         "<rows><row><ID>1</ID><D>2001-02-28</D><AMOUNT>12.5</AMOUNT></row>"
         "<row><ID>2</ID><D>2001-03-01 10:20:30</D><AMOUNT>3</AMOUNT></row>"
         "<row><ID>3</ID><D>2024-12-31T23:59:59</D><AMOUNT>-7.25</AMOUNT></row></rows>\n"},
        {"json", kImportJSON, ".json",
         "{\"RECORDS\": [{\"ID\": 1, \"D\": \"2001-02-28\", \"AMOUNT\": 12.5},"
         " {\"ID\": 2, \"D\": \"2001-03-01 10:20:30\", \"AMOUNT\": 3},"
         " {\"ID\": 3, \"D\": \"2024-12-31T23:59:59\", \"AMOUNT\": -7.25}]}\n"},
    };
    return cases;
}

} // namespace

// Every format in every mode into a table with a DATE and a NUMBER column, with the options a new job
// starts with in the window (ISO dates in the files): once run as set up, once through its saved and
// reloaded profile; the table's rows then follow the file.
TEST_F(ImportRunOnStandin, EveryFormatInEveryModeWithDatesAndNumbers)
{
    struct ModeCase
    {
        int32_t mode;
        std::vector<const char *> before; // rows in the table before the run
        std::vector<std::string> after;   // rows after it
    };
    const std::vector<std::string> &f = kFileRows;
    const std::string old2 = "2|1999-01-01 00:00:00|0.5", nine = "9|2000-12-31 00:00:00|9";
    const char *const insert2 = "INSERT INTO IMP2 VALUES (2, TO_DATE('1999-01-01', 'YYYY-MM-DD'), 0.5)";
    const char *const insert9 = "INSERT INTO IMP2 VALUES (9, TO_DATE('2000-12-31', 'YYYY-MM-DD'), 9)";
    const char *const insert1 = "INSERT INTO IMP2 VALUES (1, TO_DATE('1999-01-01', 'YYYY-MM-DD'), 1)";
    const std::vector<ModeCase> modes = {
        {kImportAppend, {insert9}, {f[0], f[1], f[2], nine}},
        {kImportUpdate, {insert2, insert9}, {f[1], nine}},
        {kImportUpdateAppend, {insert2, insert9}, {f[0], f[1], f[2], nine}},
        {kImportDelete, {insert1, insert2, insert9}, {nine}},
        {kImportCopy, {insert2, insert9}, {f[0], f[1], f[2]}},
    };
    for (const FormatCase &format : FormatCases()) {
        for (const ModeCase &mode : modes) {
            for (const bool throughProfile : {false, true}) {
                SCOPED_TRACE(std::string(format.name) + " " + STR_ImportMode[mode.mode] +
                             (throughProfile ? " through its profile" : " as set up"));
                run({"CREATE TABLE IMP2 (ID NUMBER PRIMARY KEY, D DATE, AMOUNT NUMBER)"});
                run(mode.before);
                schema->GetTables();
                auto profile = std::make_shared<TAdmImportProfile>();
                ASSERT_TRUE(profile->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema));
                // What the window hands over when the user changes nothing on the value page.
                profile->importType = format.type;
                profile->delimiter = format.type == kImportText ? '\t' : ',';
                profile->qualifier = '"';
                profile->fieldNameRow = format.type <= kImportText ? 1 : 0;
                profile->firstRow = format.type <= kImportText ? 2 : 1;
                profile->dateFormat = kDateMDY;
                profile->strDateSeparator = '/';
                profile->strTimeSeparator = ':';
                profile->strDecimalSeparator = '.';
                profile->jsonTag = format.type == kImportJSON ? "RECORDS" : QString();
                profile->importMode = mode.mode;
                const QString source = files.write(std::string("rows") + format.extension, format.content);
                ASSERT_TRUE(profile->importFromPathArray({source}));
                if (format.type == kImportXML)
                    profile->importObjects().first()->setRowDelimiter("row");
                ASSERT_TRUE(profile->setupCommonParameters());
                profile->setReferenceTables({"IMP2"});
                profile->setupFieldMappings();
                ASSERT_FALSE(profile->enabledImportObjects().first()->isNewTable());
                if (throughProfile) {
                    ASSERT_TRUE(runHeadless(*profile)) << logLines().join(QChar(10)).toStdString();
                } else {
                    ASSERT_TRUE(profile->setupImportMode());
                    QFile::remove(logPath());
                    FILE *log = OpenImportLogFile(*schema);
                    profile->setLogFile(log);
                    profile->start();
                    std::fclose(log);
                }
                const QStringList lines = logLines();
                EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Successfully")
                    << lines.join('\n').toStdString();
                EXPECT_EQ(rows("IMP2", "ID, TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS'), AMOUNT"), mode.after);
                nextRow("IMP2");
            }
        }
    }
}

} // namespace

// A run cut on either side (the source file ends inside a record, or the server fails a statement or a
// count's fetch, with the session lost or alive) answers an error, never "finished": the window is told
// the run failed, its counters are what the server holds, and the table read back row by row is exactly
// that. Copy keeps the old rows and counts nothing; Append, Update and Update/Append keep the records
// applied.
TEST_F(ImportRunOnStandin, ACutRunIsAnErrorAndItsCountsAreWhatTheServerHolds)
{
    const auto record = [](int i) {
        return "<row><ID>" + std::to_string(i) + "</ID><NAME>n" + std::to_string(i) + "</NAME></row>";
    };
    const auto records = [&](int whole, const std::string &tail) {
        std::string text = "<rows>";
        for (int i = 1; i <= whole; ++i)
            text += record(i);
        return text + tail;
    };
    const std::string six = "ID,NAME\n1,n1\n2,n2\n3,n3\n4,n4\n5,n5\n6,n6\n";
    enum class Cut { Source, Statement, CountFetch };
    struct Row
    {
        const char *name;
        Cut cut;
        std::string source;
        int at = 0; // the record whose statement or count fails (Statement: the run's statement number)
    };
    const std::vector<Row> rows = {
        {"the source cut inside its first record", Cut::Source, records(0, "<row><ID>1</ID><NA")},
        {"the source cut in the middle", Cut::Source, records(3, "<row><ID>4</ID><NA")},
        {"the source cut inside its last record", Cut::Source, records(5, "<row><ID>6</ID><NAME>n6</NAME>")},
        {"the server failing the first record", Cut::Statement, six, 1},
        {"the server failing a middle record", Cut::Statement, six, 3},
        {"the server failing the last record", Cut::Statement, six, 6},
        {"the server failing the copy's commit", Cut::Statement, six, 7},
        {"the count of the first record cut", Cut::CountFetch, six, 1},
        {"the count of a middle record cut", Cut::CountFetch, six, 3},
        {"the count of the last record cut", Cut::CountFetch, six, 6},
    };
    // Update/Append's first record updates the old row 1; the others' records are all new.
    const std::vector<std::string> old = {"8|eight", "9|nine"};
    // One server for every row: each row arms its fault on a server with none armed and checks it struck.
    fresh({"--fault-control"});
    for (const int32_t mode : {kImportCopy, kImportAppend, kImportUpdate, kImportUpdateAppend}) {
        for (const Row &row : rows) {
            // Update/Append reads no record of an XML source (left for its own mend): its source cuts are
            // not rows here.
            if ((row.cut == Cut::CountFetch) != (mode == kImportUpdateAppend))
                continue;
            if (row.at == 7 && mode != kImportCopy)
                continue;
            // Update reads the source as Append does: its rows are the server's.
            if (mode == kImportUpdate && row.cut == Cut::Source)
                continue;
            for (const uint32_t code : {3113u, 1555u}) {
                if (row.cut == Cut::Source && code != 3113u)
                    continue;
                SCOPED_TRACE(std::string(STR_ImportMode[mode]) + ", " + row.name +
                             (row.cut == Cut::Source ? ""
                              : code == 3113u        ? ", session lost"
                                                     : ", session alive"));
                run({"CREATE TABLE IMP (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40))",
                     mode == kImportUpdateAppend || mode == kImportUpdate
                         ? "INSERT INTO IMP VALUES (1, 'old')"
                         : "INSERT INTO IMP VALUES (8, 'eight')",
                     "INSERT INTO IMP VALUES (9, 'nine')"});
                auto profile = job({{row.source.c_str(), "IMP"}}, mode, false,
                                   row.cut == Cut::Source ? kImportXML : kImportCSV);
                ASSERT_TRUE(profile->saveProfile(files.path("cut.kopi")));
                RecordingWizard wizard;
                QFile::remove(logPath());
                wizard.log = OpenImportLogFile(*schema);
                auto driven = std::make_shared<TAdmImportProfile>();
                ASSERT_TRUE(driven->initWithKorvaneMainImportWizardDatabase(nullptr, &wizard, schema));
                ASSERT_TRUE(driven->constructXMLDoc(files.path("cut.kopi")));
                ASSERT_TRUE(driven->loadProfileGeneral());
                ASSERT_EQ(driven->loadProfileRemain(), 1) << driven->getLoadErrorMessage().toStdString();
                ASSERT_TRUE(driven->setupImportMode());
                standin::FaultSwitches faults;
                if (row.cut == Cut::Statement) {
                    // The run's statements after the switch: the first record's, then one each.
                    faults.failStatement = static_cast<uint32_t>(row.at) + (mode == kImportCopy ? 1 : 0);
                    faults.failCode = code;
                } else if (row.cut == Cut::CountFetch) {
                    faults.dropAfterFetches = row.at - 1;
                    faults.fetchText = "select count(1)";
                    faults.fetchFailCode = code == 3113u ? 0 : 1555;
                }
                ASSERT_EQ(process()->setFaults(faults), 0);
                driven->start();
                ASSERT_TRUE(WaitFor([&] { return !wizard.finished.isEmpty() && !driven->importing; }));
                std::fclose(wizard.log);
                if (row.cut != Cut::Source) {
                    EXPECT_GT(process()->setFaults({}), 0) << "the fault struck";
                }
                const QStringList lines = logLines();
                const std::string log = lines.join('\n').toStdString();
                EXPECT_EQ(wizard.finished, Localized("importfailed")) << log;
                EXPECT_EQ(lines.last().toStdString(), "[Msg] [Imp] Finished - Unsuccessfully") << log;
                EXPECT_GE(lines.filter("[Err]").size(), 1) << log;
                if (row.cut == Cut::Source) {
                    EXPECT_EQ(lines.filter("Parse error").size(), 1) << log;
                } else {
                    EXPECT_EQ(lines.filter(code == 3113u ? "ORA-03113" : "ORA-01555").size(), 1) << log;
                }
                if (row.cut != Cut::Source && row.at <= 6) {
                    const char *what = mode == kImportUpdateAppend ? "Cannot update/append row "
                                       : mode == kImportUpdate     ? "Cannot update row "
                                       : mode == kImportCopy       ? "Cannot copy row "
                                                                   : "Cannot insert row ";
                    // Copy and Append send their six records in one execute: a lost session takes them
                    // all along, and the log names them all.
                    const bool arrayLost = code == 3113u && (mode == kImportCopy || mode == kImportAppend);
                    EXPECT_EQ(lines
                                  .filter(arrayLost ? QString(what).replace("row ", "rows ") + "1 - 6:"
                                                    : QString(what) + QString::number(row.at))
                                  .size(),
                              1)
                        << log;
                }
                // The counters the window shows last are those of the log's summary.
                const int64_t added = wizard.last.added, updated = wizard.last.updated;
                const QString summary = QString::asprintf(
                    "[Msg] [Imp] Processed: %lld, Added: %lld, Updated: %lld, Deleted: %lld, Error: %lld",
                    static_cast<long long>(wizard.last.processed), static_cast<long long>(added),
                    static_cast<long long>(updated), static_cast<long long>(wizard.last.deleted),
                    static_cast<long long>(wizard.last.errors));
                EXPECT_TRUE(lines.contains(summary)) << summary.toStdString() << "\n" << log;
                if (code == 3113u && row.cut != Cut::Source)
                    server->sqlConnection()->connect();
                std::vector<std::string> expected;
                if (mode == kImportCopy) {
                    expected = old;
                    EXPECT_EQ(added, 0);
                    EXPECT_EQ(wizard.last.deleted, 0) << "no delete the server kept";
                    EXPECT_EQ(lines.filter("Rolled back [IMP]").size(), 1) << log;
                } else if (mode == kImportAppend) {
                    expected = old;
                    for (int i = 1; i <= added; ++i)
                        expected.push_back(std::to_string(i) + "|n" + std::to_string(i));
                    std::sort(expected.begin(), expected.end(),
                              [](const std::string &a, const std::string &b) {
                                  return std::stoi(a) < std::stoi(b);
                              });
                } else if (mode == kImportUpdate) {
                    // Record 1 updates the old row; no other record has a row to update.
                    expected = {updated > 0 ? "1|n1" : "1|old", "9|nine"};
                    EXPECT_EQ(added, 0);
                    EXPECT_LE(updated, 1);
                } else {
                    // One outcome for each record read, and none for the one whose count was cut: it
                    // is neither updated nor added.
                    EXPECT_EQ(added + updated + wizard.last.errors, wizard.last.processed) << log;
                    if (row.at == 1) {
                        EXPECT_EQ(updated, 0) << log;
                    }
                    // Record 1 updates the old row; each later one is added.
                    expected.push_back(updated > 0 ? "1|n1" : "1|old");
                    for (int i = 2; i <= added + 1; ++i)
                        expected.push_back(std::to_string(i) + "|n" + std::to_string(i));
                    expected.push_back("9|nine");
                    EXPECT_LE(updated, 1);
                }
                EXPECT_EQ(this->rows("IMP"), expected);
                nextRow("IMP");
            }
        }
    }
}

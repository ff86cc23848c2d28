// The SQL dump's sections by table kind, its share lock on the source tables, its pages of rows and
// its failures while locking and reading, through the engine on the stand-in server.
#include "DumpFixtures.h"
#include "transfer/DTSourceProcess_oracle.h"
#include "transfer/DTTargetProcess_oracle.h"

#include <QStandardPaths>
#include <chrono>

namespace {

using namespace dumptest;

// The real source process, watched: what it is asked for, and a step of the test's own after the
// objects are gathered.
class WatchedSource : public DTSourceProcess
{
public:
    struct Page
    {
        QString table;
        uint64_t offset;
        int64_t limit;
        int rows = 0;
    };
    WatchedSource(DTTransfer &transfer, std::function<void()> afterPrepare, QList<Page> *pages)
        : DTSourceProcess(transfer), m_inner(transfer), m_afterPrepare(std::move(afterPrepare)),
          m_pages(pages)
    {
    }
    void prepareObjects() override
    {
        m_inner.prepareObjects();
        if (m_afterPrepare)
            m_afterPrepare();
    }
    void runBeginOptions() override { m_inner.runBeginOptions(); }
    uint64_t numberOfObjects() const override { return m_inner.numberOfObjects(); }
    uint64_t totalRowsCount() const override { return m_inner.totalRowsCount(); }
    std::shared_ptr<TAdmObject> objectAtIndex(uint64_t index) override
    {
        return m_inner.objectAtIndex(index);
    }
    std::unique_ptr<DTDataResult> dataResultForTable(TAdmTable &table, uint64_t offset,
                                                     int64_t limit) override
    {
        std::unique_ptr<DTDataResult> result = m_inner.dataResultForTable(table, offset, limit);
        if (!m_pages)
            return result;
        m_pages->append({table.name(), offset, limit});
        return result ? std::make_unique<CountedRows>(std::move(result), &m_pages->last().rows) : nullptr;
    }
    void runEndOptions() override { m_inner.runEndOptions(); }

private:
    struct CountedRows : DTDataResult
    {
        CountedRows(std::unique_ptr<DTDataResult> rows, int *count) : rows(std::move(rows)), count(count) {}
        QVariant nextRow() override
        {
            QVariant row = rows->nextRow();
            *count += row.isValid() ? 1 : 0;
            return row;
        }
        QList<SQLDatasetField> fetchFields() override { return rows->fetchFields(); }
        void fetchIsOver() override { rows->fetchIsOver(); }
        RowsOutcome outcome() const override { return rows->outcome(); }
        std::unique_ptr<DTDataResult> rows;
        int *count;
    };
    DTSourceProcess_oracle m_inner;
    std::function<void()> m_afterPrepare;
    QList<Page> *m_pages;
};

void WatchSource(DTTransfer &engine, std::function<void()> afterPrepare, QList<WatchedSource::Page> *pages)
{
    engine.setProcessMaker([afterPrepare, pages](DTTransfer &transfer) {
        return std::make_pair(
            std::unique_ptr<DTSourceProcess>(std::make_unique<WatchedSource>(transfer, afterPrepare, pages)),
            std::unique_ptr<DTTargetProcess>(std::make_unique<DTTargetProcess_oracle>(transfer)));
    });
}

// The stand-in's SCOTT schema with tables of every kind: external and index-organized ones made by
// their DDL, temporary and clustered ones listed by the dictionary seed.
class KindsDump : public StandinDump
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = StandinDump::serverArgs();
        for (const std::string &arg :
             {std::string("--directory"), std::string("DATA_DIR=/tmp"), std::string("--dictionary"),
              qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/tests/model/data/table-kinds.sql"})
            args.push_back(arg);
        return args;
    }
    TAdmDataTransferProfilePtr structureProfile(const QStringList &tables, const QString &path)
    {
        QVariantMap objects, options;
        TAdmDataTransferProfilePtr profile;
        if (tables.isEmpty()) {
            profile = schema->ProfileForDumpToFileWithObjects(&objects, &options);
        } else {
            QList<TAdmTablePtr> chosen;
            for (const QString &name : tables)
                chosen << table(name);
            profile = schema->ProfileForDumpToFileWithTables(chosen, &options);
        }
        profile->setToFile(true);
        profile->setToFilePath(path);
        profile->setCreateTable(true);
        return profile;
    }
};

TEST_F(KindsDump, EachTableKindGetsItsSections)
{
    for (
        const char *statement :
        {"CREATE TABLE K_EXT (A NUMBER, B VARCHAR2(20)) ORGANIZATION EXTERNAL (TYPE ORACLE_DATAPUMP DEFAULT "
         "DIRECTORY DATA_DIR ACCESS PARAMETERS (NOLOGFILE) LOCATION ('k.dmp')) REJECT LIMIT UNLIMITED",
         "COMMENT ON TABLE K_EXT IS 'outside'",
         "CREATE TABLE K_IOT (ID NUMBER CONSTRAINT K_IOT_PK PRIMARY KEY, V VARCHAR2(10) CONSTRAINT K_IOT_CK CHECK "
         "(V <> 'x')) ORGANIZATION INDEX",
         "COMMENT ON TABLE K_IOT IS 'by its key'",
         "CREATE TABLE K_NORMAL (ID NUMBER CONSTRAINT K_NORMAL_PK PRIMARY KEY, V VARCHAR2(10) CONSTRAINT K_NORMAL_UQ "
         "UNIQUE)",
         "CREATE INDEX K_NORMAL_V ON K_NORMAL (V, ID)", "COMMENT ON TABLE K_NORMAL IS 'plain'"})
        run(statement);
    const QStringList kinds{"K_EXT", "K_IOT", "K_NORMAL", "TEMP_T", "CLU_T"};
    // The sections each table gets, in file order: S structure, P primary key, U uniques, C checks,
    // I indexes, M comment.
    const struct
    {
        const char *name;
        QStringList chosen; // empty: the whole schema
        QMap<QString, QString> sections;
        QStringList leftOut; // named in the log, in this order
        bool rows = false;
    } cases[] = {
        {"whole schema: no external table",
         {},
         {{"K_EXT", ""}, {"K_IOT", "SCM"}, {"K_NORMAL", "SPUIM"}, {"TEMP_T", ""}, {"CLU_T", ""}},
         // The seed's own tables: the external one, and those it lists without columns.
         {"K_EXT", "EXT_T", "IOT_T", "TEMP_T", "CLU_T", "PART_T"}},
        {"chosen: the external table's columns only",
         kinds,
         {{"K_EXT", "S"}, {"K_IOT", "SCM"}, {"K_NORMAL", "SPUIM"}, {"TEMP_T", ""}, {"CLU_T", ""}},
         {"TEMP_T", "CLU_T"}},
        // The rows of a table left out are not asked for either. The seed's tables are only listed,
        // so counting their rows fails: the run goes on after errors.
        {"with rows: none read for a table left out",
         {"K_NORMAL", "TEMP_T", "CLU_T"},
         {{"K_EXT", ""}, {"K_IOT", ""}, {"K_NORMAL", "SPUIM"}, {"TEMP_T", ""}, {"CLU_T", ""}},
         {"TEMP_T", "CLU_T"},
         true},
    };
    const QList<QPair<QChar, QString>> titles = {
        {'S', "Table structure for %1"},         {'P', "Primary key structure for table %1"},
        {'U', "Uniques structure for table %1"}, {'C', "Checks structure for table %1"},
        {'I', "Indexes structure for table %1"}, {'T', "Triggers structure for table %1"},
        {'M', "Comment for table %1"},           {'F', "Foreign keys structure for table %1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + QString(c.name).left(5) + ".sql";
        const TAdmDataTransferProfilePtr profile = structureProfile(c.chosen, path);
        profile->setCreateRecord(c.rows);
        profile->setContinueOnError(c.rows);
        DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
        QList<WatchedSource::Page> pages;
        WatchSource(engine, {}, &pages);
        EXPECT_EQ(RunEngine(engine), !c.rows) << engine.logLines().join("").toStdString();
        QStringList read;
        for (const WatchedSource::Page &page : pages)
            read << page.table;
        EXPECT_EQ(read, c.rows ? QStringList{"K_NORMAL"} : QStringList());
        // A table the file cannot make is named, and so is each other table left out.
        QStringList leftOut;
        for (const QString &object : engine.leftOutObjects())
            leftOut << object.section('"', 1, 1);
        EXPECT_EQ(leftOut.join(' ').toStdString(), c.leftOut.join(' ').toStdString());
        const QString log = engine.logLines().join("");
        EXPECT_TRUE(
            log.contains("[Msg] [Dtf] Left out TABLE \"TEMP_T\": its structure cannot be written for a "
                         "temporary table; its rows are left out too\n"))
            << log.toStdString();
        const QString text = readFile(path);
        for (const QString &name : kinds) {
            SCOPED_TRACE(name.toStdString());
            QString found;
            qsizetype last = -1;
            for (const auto &[letter, title] : titles) {
                const qsizetype at = text.indexOf("--  " + title.arg(name) + "\n");
                if (at < 0)
                    continue;
                EXPECT_GT(at, last) << "in the order of the layout";
                last = at;
                found += letter;
            }
            EXPECT_EQ(found, c.sections.value(name)) << text.toStdString();
        }
        // An index-organized table is made with its key; an external one with its organization.
        EXPECT_EQ(text.contains(
                      QRegularExpression("CREATE TABLE \"SCOTT\".\"K_IOT\" \\([^\n]*CONSTRAINT \"K_IOT_PK\" "
                                         "PRIMARY KEY\\(\"ID\"\\)\\)[^\n]*ORGANIZATION INDEX")),
                  !c.sections.value("K_IOT").isEmpty())
            << text.toStdString();
        EXPECT_EQ(text.contains(
                      QRegularExpression("CREATE TABLE \"SCOTT\".\"K_EXT\" \\([^\n]*ORGANIZATION EXTERNAL")),
                  !c.sections.value("K_EXT").isEmpty())
            << text.toStdString();
        EXPECT_FALSE(text.contains("TEMP_T\" VALUES") || text.contains("CLU_T\" VALUES"))
            << text.toStdString();
    }
}

// With locking, one LOCK TABLE names every table; a row another session inserts while the dump
// reads waits for the lock, so the file holds the rows as they were and the table gets it after.
TEST_F(StandinDump, LockedTablesKeepOtherSessionsRowsOutOfTheDump)
{
    run("CREATE TABLE T_LOCK_A (ID NUMBER)");
    run("CREATE TABLE \"T_LOCK\"\"B\" (ID NUMBER)");
    run("INSERT INTO T_LOCK_A VALUES (1)");
    run("INSERT INTO \"T_LOCK\"\"B\" VALUES (2)");
    QVariantMap options{{"toLockSourceTables", true}};
    TAdmDataTransferProfilePtr profile =
        schema->ProfileForDumpToFileWithTables({table("T_LOCK_A"), table("T_LOCK\"B")}, &options);
    const QString path = folder + "/locked.sql";
    profile->setToFile(true);
    profile->setToFilePath(path);
    profile->setCreateTable(true);
    profile->setCreateRecord(true);
    ASSERT_TRUE(profile->isLockTables());
    DTTransfer engine(profile, server->sqlConnection(), nullptr, true);
    std::thread insert;
    std::atomic<bool> inserted{false};
    std::atomic<int> waitedWhileReading{-1};
    engine.setShowMessage([&](const QString &line) {
        if (line.contains("Lock source server tables for read")) {
            insert = std::thread([&] {
                connection()->queryString("INSERT INTO T_LOCK_A VALUES (99)");
                inserted = true;
            });
            // The insert reaches the server before a row is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        if (line.contains("Start transfer data for table: \"T_LOCK\"\"B\"") && waitedWhileReading < 0)
            waitedWhileReading = inserted ? 0 : 1;
    });
    const bool succeeded = RunEngine(engine);
    if (insert.joinable())
        insert.join();
    const QString log = engine.logLines().join("");
    EXPECT_TRUE(succeeded) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dtf] Lock source server tables for read\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dtf] Unlock source server tables\n")) << log.toStdString();
    // A dump has no target server: its rows end with the COMMIT it writes.
    EXPECT_FALSE(log.contains("target server")) << log.toStdString();
    EXPECT_TRUE(log.contains("[Msg] [Dtf] Write COMMIT after the records of T_LOCK_A\n"))
        << log.toStdString();
    EXPECT_LT(log.indexOf("Lock source server tables"), log.indexOf("Start transfer data"));
    EXPECT_EQ(waitedWhileReading.load(), 1) << "the insert waited while the rows were read";
    const QString text = readFile(path);
    EXPECT_TRUE(text.contains("INSERT INTO \"SCOTT\".\"T_LOCK_A\" VALUES (1);")) << text.toStdString();
    EXPECT_FALSE(text.contains("VALUES (99)")) << text.toStdString();
    EXPECT_EQ(rows("SELECT ID FROM T_LOCK_A ORDER BY ID"), (QList<QVariantList>{{"1"}, {"99"}}));
}

// A table dropped after the objects were gathered: the LOCK TABLE and the table's row query fail.
// Going on after errors, both are logged and the table gets no rows section; stopping on errors,
// the first ends the run without a file.
TEST_F(StandinDump, FailedLockAndRowQueryAreLoggedAndStopTheRunWhenAsked)
{
    run("CREATE TABLE T_STAYS (ID NUMBER)");
    run("CREATE TABLE T_GOES (ID NUMBER)");
    run("INSERT INTO T_STAYS VALUES (1)");
    run("INSERT INTO T_GOES VALUES (2)");
    const QList<TAdmTablePtr> chosen{table("T_STAYS"), table("T_GOES")};
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "going on after errors" : "stopping on errors");
        if (!table("T_GOES")) {
            run("CREATE TABLE T_GOES (ID NUMBER)");
            run("INSERT INTO T_GOES VALUES (2)");
        }
        QVariantMap options{{"toLockSourceTables", true}, {"toIgnoreErrors", goOn}};
        TAdmDataTransferProfilePtr profile = schema->ProfileForDumpToFileWithTables(chosen, &options);
        const QString path = folder + (goOn ? "/on.sql" : "/stop.sql");
        profile->setToFile(true);
        profile->setToFilePath(path);
        profile->setCreateTable(true);
        profile->setCreateRecord(true);
        DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
        WatchSource(
            engine, [this] { run("DROP TABLE T_GOES"); }, nullptr);
        EXPECT_FALSE(RunEngine(engine));
        const QString log = engine.logLines().join("");
        EXPECT_TRUE(log.contains("[Err] [Dtf] Lock source server tables for read:\nORA-00942: table or view "
                                 "does not exist\n"))
            << log.toStdString();
        EXPECT_EQ(QFile::exists(path), goOn);
        if (!goOn)
            continue;
        EXPECT_TRUE(log.contains("[Msg] [Dtf] Unlock source server tables\n")) << log.toStdString();
        const QString text = readFile(path);
        EXPECT_TRUE(text.contains("--  Records of T_STAYS\n")) << text.toStdString();
        EXPECT_FALSE(text.contains("--  Records of T_GOES\n")) << text.toStdString();
        EXPECT_GE(engine.numberOfErrors(), 2u) << log.toStdString();
    }
}

// With "queryLimit" 100, a table of 1,000 rows is read in ten pages and an empty one past the end,
// each page's statement asking for its row numbers; the file is that of one query.
TEST_F(StandinDump, PagesOfAHundredRowsGiveTheFileOfOneQuery)
{
    run("CREATE TABLE T_PAGED (ID NUMBER)");
    for (int i = 0; i < 125; ++i)
        run(QString("INSERT INTO T_PAGED VALUES (%1)").arg(i));
    for (int doubling = 0; doubling < 3; ++doubling)
        run(QString("INSERT INTO T_PAGED SELECT ID + %1 FROM T_PAGED").arg(125 << doubling));
    const auto noLimits = qScopeGuard([] { StorePreferencesDictionary({}); });
    QStringList files;
    QList<WatchedSource::Page> pages;
    for (const int queryLimit : {0, 100}) {
        StorePreferencesDictionary({{"DataTransferPreferences", QVariantMap{{"queryLimit", queryLimit}}}});
        QVariantMap options;
        TAdmDataTransferProfilePtr profile =
            schema->ProfileForDumpToFileWithTables({table("T_PAGED")}, &options);
        const QString path = folder + QString("/paged-%1.sql").arg(queryLimit);
        profile->setToFile(true);
        profile->setToFilePath(path);
        profile->setCreateTable(true);
        profile->setCreateRecord(true);
        DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
        pages.clear();
        WatchSource(engine, {}, &pages);
        ASSERT_TRUE(RunEngine(engine)) << engine.logLines().join("").toStdString();
        files << readFile(path).replace(QRegularExpression("\n Date: [^\n]*\n"), "\n");
    }
    ASSERT_EQ(pages.size(), 11);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages.at(i).offset, uint64_t(i * 100));
        EXPECT_EQ(pages.at(i).limit, 100);
        EXPECT_EQ(pages.at(i).rows, i < 10 ? 100 : 0);
    }
    const QString third =
        OracleTableRowsStatement("\"SCOTT\".\"T_PAGED\"", pages.at(2).offset, pages.at(2).limit);
    EXPECT_TRUE(third.contains("ROWNUM <= 300") && third.contains("\"KORVANE_ROWNUM\" > 200"))
        << third.toStdString();
    EXPECT_EQ(files.at(0).count("\nINSERT INTO \"SCOTT\".\"T_PAGED\""), 1000);
    EXPECT_EQ(files.at(1), files.at(0));
}

// Rows reach the file many to a write, within what the queue's budget leaves: whatever the budget
// (none, a few rows' worth, the default), two tables of rows from one character to 4,000 give the
// same file, every row once, in order, each table's rows under its own section and start message.
TEST_F(StandinDump, RowsComeOutAlikeWhateverTheQueueBudget)
{
    const QStringList names = {"T_WIDE_A", "T_WIDE_B"};
    for (const QString &name : names) {
        run(QString("CREATE TABLE %1 (ID NUMBER, TXT VARCHAR2(4000))").arg(name));
        for (int i = 0; i < 75; ++i)
            run(QString("INSERT INTO %1 VALUES (%2, RPAD('''', MOD(%2 * 37, 4000) + 1, 'ab;'''))")
                    .arg(name)
                    .arg(i));
        for (int doubling = 0; doubling < 3; ++doubling)
            run(QString(
                    "INSERT INTO %1 SELECT ID + %2, RPAD('x', MOD((ID + %2) * 37, 4000) + 1, 'ab;''') FROM %1")
                    .arg(name)
                    .arg(75 << doubling));
    }
    const auto noLimits = qScopeGuard([] { StorePreferencesDictionary({}); });
    QStringList files;
    for (const QVariant &budget : {QVariant(0), QVariant(3000), QVariant()}) {
        SCOPED_TRACE("budget " + budget.toString().toStdString());
        QVariantMap limits;
        if (budget.isValid())
            limits.insert("bufferLimit", budget);
        StorePreferencesDictionary({{"DataTransferPreferences", limits}});
        QVariantMap options;
        TAdmDataTransferProfilePtr profile =
            schema->ProfileForDumpToFileWithTables({table(names.at(0)), table(names.at(1))}, &options);
        const QString path = folder + "/wide.sql";
        profile->setToFile(true);
        profile->setToFilePath(path);
        profile->setCreateTable(true);
        profile->setCreateRecord(true);
        DTTransfer engine(profile, server->sqlConnection(), nullptr, false);
        ASSERT_TRUE(RunEngine(engine)) << engine.logLines().join("").toStdString();
        EXPECT_EQ(engine.numberOfTransferredRecords(), 1200u);
        const QString log = engine.logLines().join("");
        const QString text = readFile(path).replace(QRegularExpression("\n Date: [^\n]*\n"), "\n");
        for (const QString &name : names) {
            EXPECT_EQ(log.count(QString("Start transfer data for table: \"%1\"\n").arg(name)), 1)
                << log.toStdString();
            // The table's section holds its own rows, by ID in order, each statement on a line of its own.
            const qsizetype section = text.indexOf(QString("--  Records of %1\n").arg(name));
            ASSERT_GE(section, 0);
            const qsizetype end = text.indexOf("\n-- ------", text.indexOf("\n\n", section));
            QStringList inserts;
            for (const QString &line : text.mid(section, end - section).split('\n', Qt::SkipEmptyParts))
                if (line.startsWith("INSERT "))
                    inserts << line;
            ASSERT_EQ(inserts.size(), 600);
            for (int id = 0; id < 600; ++id) {
                const QString head = QString("INSERT INTO \"SCOTT\".\"%1\" VALUES (%2, '").arg(name).arg(id);
                ASSERT_TRUE(inserts.at(id).startsWith(head) && inserts.at(id).endsWith("');"))
                    << inserts.at(id).left(120).toStdString();
            }
        }
        files << text;
    }
    EXPECT_EQ(files.at(1), files.at(0));
    EXPECT_EQ(files.at(2), files.at(0));
}

} // namespace

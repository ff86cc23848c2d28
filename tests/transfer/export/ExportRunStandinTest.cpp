// Export runs on the stand-in server without a window: the schema's tables, a view and a
// materialized view, a query of two statements and a grid's rows, written as CSV, XML and JSON and
// read back by python3's csv, xml and json modules; the log compared line by line; cycles, stop,
// failed counts and unopenable files.

#include "model/OracleStandinFixture.h"

#include "access/PartialText.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "grid/GridTypes.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridExportFormatting.h"
#include "model/TAdmQuery.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "platform/NullValue.h"
#include "platform/UserDefaults.h"
#include "tests/grid/GridLookups.h"
#include "transfer/export/ExportRules.h"
#include "transfer/export/ExportRun.h"
#include "transfer/export/ExportWizardWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace {

// One call of cycleWritten as the run reported it: the rows of that cycle, and whether the cycle
// opened and closed its file. A file written in several cycles is opened by the first and closed
// by the last, so 25,000 rows at 10,000 a cycle give (10000, true, false), (10000, false, false),
// (5000, false, true).
struct Cycle
{
    int64_t rows;
    bool opened, closed;
};

// The run's host without a window: the log, the cycles, and a stop asked for at the first progress.
class HeadlessHost : public ExportRunHost
{
public:
    void addMessage(const QString &line) override
    {
        // The log is appended under the lock while the run lives; the tests read it without the
        // lock, which holds because they look at it after start() has returned.
        std::lock_guard<std::mutex> lock(m_lock);
        log += line;
    }
    void cycleWritten(int64_t rows, bool opened, bool closed) override
    {
        cycles.push_back({rows, opened, closed});
    }
    void progressIncrementBy(int64_t) override
    {
        // The stop is raised from inside the run's own progress call, so at least one block has
        // been reported by then. The flag is set again at each later progress, and nothing in the
        // host clears it: the run has to do that itself.
        if (stopAtProgress)
            signaledCanelExport.store(true);
        // The callback is taken out of the member before it is called, so it runs once per host,
        // and a progress call arriving while it is still running finds the member empty instead of
        // starting it again.
        if (atFirstProgress)
            std::exchange(atFirstProgress, nullptr)();
    }
    // An empty selection means the whole object, not zero rows; the two answers below and above
    // come from the same list and so can't disagree.
    bool selectedRowsOnly() const override { return !selected.isEmpty(); }
    QList<int64_t> getSelectedRowEnumerator() const override { return selected; }
    void runEnded() override { ++ended; }
    void showElapsed(double seconds, int64_t) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            shown.push_back(seconds);
        }
        m_shownWake.notify_all();
    }
    // Waits (bounded) until the elapsed time was shown n more times after the first `after`; answers
    // the times shown from there.
    std::vector<double> elapsedShown(size_t after, size_t n)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The predicate counts from the start of the run, not from now: with after = 4 and n = 5
        // the wait ends once nine times are shown, even if some of them came before this call.
        // After 30 seconds it gives up and the caller gets what there is, so callers check the
        // size of the answer.
        m_shownWake.wait_for(lock, std::chrono::seconds(30), [&] { return shown.size() >= after + n; });
        // The minimum keeps the start iterator inside the vector when the wait timed out with
        // fewer than `after` times shown; the answer is then empty.
        return std::vector<double>(shown.begin() + static_cast<std::ptrdiff_t>(std::min(after, shown.size())),
                                   shown.end());
    }
    size_t elapsedCount()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return shown.size();
    }

    QString log;
    std::vector<Cycle> cycles;
    bool stopAtProgress = false;
    // Runs inside the run's first progress call and holds that call up until it returns, which
    // lets a test act at a known point part-way through a file.
    std::function<void()> atFirstProgress;
    QList<int64_t> selected;
    // Counts the calls of runEnded; start() expects exactly one, so a run that reports its end
    // twice fails as well as one that never does.
    int ended = 0;
    // Guarded by m_lock, since times are added while another thread waits on them in elapsedShown.
    std::vector<double> shown;

private:
    std::mutex m_lock;
    std::condition_variable m_shownWake;
};

// The file read back by python3: one line per row, the fields joined by "|" (None as <null>).
QStringList ReadBack(const QString &path, int type)
{
    const char *script = nullptr;
    switch (type) {
    case kExportCSV:
        // The empty newline argument leaves line breaks to the csv module, which needs them
        // untranslated to keep a break inside a quoted field. The title row is printed like any
        // other, so a CSV of six rows comes back as seven lines.
        script = "import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='')): print('|'.join(r))";
        break;
    case kExportXML:
        // Each child of the root is a row and each child of a row a field, printed as TAG=text. An
        // element without text prints as empty, so a null and an empty text look the same here.
        script = "import sys, xml.etree.ElementTree as E\nfor r in E.parse(sys.argv[1]).getroot():\n"
                 "    print('|'.join(c.tag + '=' + (c.text or '') for c in r))";
        break;
    default:
        script = "import json,sys\nfor r in json.load(open(sys.argv[1]))['RECORDS']:\n"
                 "    print('|'.join(k + '=' + ('<null>' if v is None else str(v)) for k, v in r.items()))";
        break;
    }
    QProcess python;
    // With -c, python3 puts the first argument after the script at sys.argv[1], so the path needs
    // no quoting inside the script text.
    python.start("python3", {"-c", script, path});
    python.waitForFinished(30000);
    // A file python3 can't parse answers one line holding its error output, so the comparison in
    // the test fails with the traceback in view instead of an unexplained empty list.
    if (python.exitCode() != 0)
        return {"<python: " + QString::fromUtf8(python.readAllStandardError()) + ">"};
    // Splitting at line breaks means a value with a break inside it would come back as several
    // lines; the test of mixed values therefore has scripts of its own, which print each row as a
    // JSON array.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // SetUp leaves no export folder behind, so a test that plants a file before its first run
    // needs the folder made here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion returns from this helper alone; the test is marked as failed, but its
    // body goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that can't be opened answers a text of its own, so it can't be mistaken for an empty
    // file when compared with the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString Lines(std::initializer_list<QString> lines)
{
    // Nothing is put between the pieces: each one has to bring its own line end.
    QString text;
    for (const QString &line : lines)
        text += line;
    return text;
}

class ExportRunOnStandin : public OracleServerOnStandin
{
protected:
    void SetUp() override
    {
        OracleServerOnStandin::SetUp();
        server = open(kBanner112, "", {"--seed", "scott=" KORVANE_DEMO_SQL, "--fault-control"});
        ASSERT_TRUE(server);
        schema = activeSchema(server, "SCOTT");
        ASSERT_TRUE(schema);
        // The folder carries the name of the running test, so the files of one test can't satisfy
        // or upset the checks of another.
        folder = QString::fromStdString(korvane::test::TestHomePath()) + "/exports-" +
                 QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is cleared but not made again. Tests that plant no file beforehand therefore
        // also depend on the run creating its own folder.
        QDir(folder).removeRecursively();
        // Other tests set this to 1,000 rows, and the setting outlives the test that made it.
        // Clearing it here brings back the default, which the test of the cycles relies on when it
        // expects blocks of 10,000.
        UserDefaults::standard().setValue("exportfetchrowspercycle", QVariant());
    }
    void run(const std::vector<const char *> &statements)
    {
        // runStatement answers the server's error text, empty on success. The first statement that
        // fails ends the list, as later ones usually build on it, but the test that called run()
        // continues.
        for (const char *statement : statements)
            ASSERT_EQ(runStatement(*server, statement).toStdString(), "") << statement;
    }
    // MANY (ID NUMBER, NAME VARCHAR2(20)) with the rows 1 to n, each named "row <ID>".
    void fillMany(int n)
    {
        run({"CREATE TABLE MANY (ID NUMBER, NAME VARCHAR2(20))"});
        SQLConnectionBase *c = server->sqlConnection().get();
        // The rows go in as blocks of 250 joined by UNION ALL, which saves a round trip per row:
        // 3,000 rows take 12 inserts. The inner loop's second condition cuts the last block short
        // when n is no multiple of 250.
        for (int from = 1; from <= n; from += 250) {
            QStringList values;
            for (int i = from; i < from + 250 && i <= n; ++i)
                values.append(QString("SELECT %1, 'row %1' FROM DUAL").arg(i));
            c->queryString("INSERT INTO MANY " + values.join(" UNION ALL "));
            ASSERT_EQ(c->getLastErrorMessage().toStdString(), "");
        }
    }
    // The rows of a statement on the server, fields joined by "|".
    QStringList rows(const QString &sql)
    {
        QStringList found;
        SQLConnectionBase *c = server->sqlConnection().get();
        std::unique_ptr<SQLResult> r = c->queryString(sql);
        // A refused statement comes back as a single marked line, so a comparison with it fails
        // showing the server's message.
        if (!r)
            return {"<error: " + c->getLastErrorMessage() + ">"};
        // An invalid QVariant marks the end of the rows, so the loop has to fetch once before its
        // first test.
        for (QVariant row = r->fetchRowAsArray(); row.isValid(); row = r->fetchRowAsArray()) {
            QStringList values;
            for (const QVariant &v : row.toList())
                values.append(IsNullValue(v) ? QString() : v.toString());
            found.append(values.join('|'));
        }
        r->fetchIsOver();
        return found;
    }
    template <class T> ExportFilePtr entry(const QString &name, const QString &file)
    {
        std::shared_ptr<T> object;
        // Tables and views come from their own GetInstanceByContext and are then given the schema
        // as holder; other model types, such as the materialized view, go through NewModelObject
        // and initWithHolder. All of them then get their connection and name in the same way.
        if constexpr (std::is_same_v<T, TAdmTable>) {
            object = TAdmTable::GetInstanceByContext(schema->sqlConnection());
            object->setHolder(schema);
        } else if constexpr (std::is_same_v<T, TAdmView>) {
            object = TAdmView::GetInstanceByContext(schema->sqlConnection());
            object->setHolder(schema);
        } else {
            object = NewModelObject<T>(schema->sqlConnection());
            object->initWithHolder(schema);
        }
        object->setConnection(schema->sqlConnection());
        // The name is set without asking the server whether such an object exists. Tests use this
        // to hand the run a table like NOPE and see the failure come from the run itself.
        object->setName(name);
        auto made = std::make_shared<ExportFile>();
        made->setSourceObject(object);
        // This is the check mark of the wizard's list. The run skips what isn't checked and may
        // clear the mark itself, when a count fails while continuing on errors.
        made->setSelected(true);
        made->setExportFileName(file);
        return made;
    }
    ExportJob job(int type, QList<ExportFilePtr> files)
    {
        ExportJob made;
        made.files = std::move(files);
        made.folder = folder;
        made.fileType = type;
        made.options.includeColumnTitles = true;
        made.options.fieldDelimiter = type == kExportText ? '\t' : ',';
        // With a qualifier set, every value in a CSV is quoted, numbers included; the test of
        // mixed values sets it to 0 to see the quoting on demand.
        made.options.quotedFieldsChar = '"';
        made.options.rowDelimiter = "\n";
        // True suits lists of tables and views; the test that exports a query turns it off and
        // supplies the executer and the query instead.
        made.openedOnObject = true;
        return made;
    }
    // The job is passed by reference because the run writes its results back into it: row counts
    // and check marks, which the tests read afterwards.
    void start(HeadlessHost &host, ExportJob &made)
    {
        // Set before the run as its caller must, and expected to be false afterwards: the run is
        // the one to clear it, however it ends. run() returns when the export is over, so the host
        // and the files can be inspected directly after it.
        host.isRunningInLongTerm.store(true);
        ExportRun(host, made).run();
        EXPECT_FALSE(host.isRunningInLongTerm.load());
        EXPECT_EQ(host.ended, 1);
    }
    // Exports the chosen rows of a data window's grid into the file; answers the run's log.
    QString exportGridRows(SQLDatasetView &grid, const std::shared_ptr<SQLExecuter> &executer,
                           const QList<int64_t> &chosen, int type, const QString &table, const QString &file)
    {
        HeadlessHost picked;
        picked.selected = chosen;
        ExportJob fromGrid = job(type, {entry<TAdmTable>(table, file)});
        fromGrid.executer = executer;
        // The job holds a plain pointer to the grid, so the grid has to outlive the run; here it
        // does, since start() returns after the run has ended.
        fromGrid.sourceGrid = &grid;
        start(picked, fromGrid);
        return picked.log;
    }
    QString head() const { return QString::fromLatin1(ExportLog::kGettingData); }
    QString objectLines(const QString &kind, const QString &name, const QString &file) const
    {
        return ExportLogLine(ExportLog::kExportObject, kind, name) +
               ExportLogLine(ExportLog::kExportTo, folder + "/" + file);
    }
    // Each run closes its log with one of these lines and the separator, so tests compare the end
    // of the log to learn the outcome, and a line written after it would show up as a failure.
    static QString ending(const char *line) { return QString::fromLatin1(line) + ExportLog::kSeparator; }

    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
    QString folder;
};

// Exports EMP three times, once per file type, and brings what python3 reads to one form,
// EMPNO|ENAME|JOB, so that the three files can be held against the same query result.
TEST_F(ExportRunOnStandin, EmpInEveryFileTypeReadsBackAsTheTableWithTheLogOfTheRun)
{
    const QStringList table = rows("SELECT EMPNO, ENAME, JOB FROM EMP ORDER BY EMPNO");
    ASSERT_EQ(table.size(), 6);
    const struct
    {
        int type;
        const char *file;
    } cases[] = {{kExportCSV, "EMP.csv"}, {kExportXML, "EMP.xml"}, {kExportJSON, "EMP.json"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        HeadlessHost host;
        ExportJob made = job(c.type, {entry<TAdmTable>("EMP", c.file)});
        start(host, made);
        // The whole log is compared, not searched: format line, heading, object lines, ending. An
        // extra or missing line fails here even when the file is right.
        EXPECT_EQ(host.log,
                  Lines({ExportLogLine(ExportLog::kFormat, ExportFileExtensionOfType(c.type)), head(),
                         objectLines("Table", "EMP", c.file), ending(ExportLog::kSuccessful)}));
        EXPECT_EQ(made.files[0]->numberOfRows(), 6u);
        EXPECT_EQ(host.processedRecords.load(), 6);
        const QStringList back = ReadBack(folder + "/" + c.file, c.type);
        QStringList found;
        for (const QString &line : back) {
            const QStringList fields = line.split('|');
            // CSV fields carry no names, so the first three are taken by position; XML and JSON
            // fields are looked up by name further down.
            if (c.type == kExportCSV) {
                found.append(QStringList(fields.mid(0, 3)).join('|'));
                continue;
            }
            QStringList values;
            // The columns form the outer loop, so the values come out in this order whatever order
            // the file has them in. The equals sign belongs to the prefix, and its length is cut
            // off with the name: for JOB the value starts at index 4.
            for (const char *column : {"EMPNO", "ENAME", "JOB"})
                for (const QString &field : fields)
                    if (field.startsWith(QString(column) + "="))
                        values.append(field.mid(int(strlen(column)) + 1));
            found.append(values.join('|'));
        }
        // The title line was shortened to three fields like the rest and is the first entry of
        // found. It must be removed before the sort, which could move it anywhere.
        if (c.type == kExportCSV) {
            ASSERT_FALSE(found.isEmpty());
            EXPECT_EQ(back.first(), "EMPNO|ENAME|JOB|MGR|HIREDATE|SAL|COMM|DEPTNO");
            found.removeFirst();
        }
        // Both sides are sorted because the test is about which rows were written, not about their
        // order.
        found.sort();
        QStringList expected = table;
        expected.sort();
        EXPECT_EQ(found, expected) << back.join('\n').toStdString();
    }
}

// Five objects in one run, to cover what differs between them: a choice of columns, an empty
// table, a view, a materialized view, and a table too large for one cycle.
TEST_F(ExportRunOnStandin, ChosenColumnsViewsEmptyTablesAndCycles)
{
    run({"CREATE TABLE EMPTY_T (ID NUMBER, NAME VARCHAR2(10))",
         "CREATE VIEW EMP_V AS SELECT EMPNO, ENAME FROM EMP",
         "CREATE MATERIALIZED VIEW DEPT_MV AS SELECT DEPTNO, DNAME FROM DEPT"});
    fillMany(25000);
    auto two = std::make_shared<ExportColumn>();
    two->setObjectName("EMP");
    two->setColumnNames({"EMPNO", "ENAME", "JOB", "MGR", "SAL"});
    // The flags stand beside the names by index: positions 1 and 4 are true, so the file gets
    // ENAME and SAL. HIREDATE, COMM and DEPTNO are not in the list at all and don't appear either.
    two->setColumnSelected({false, true, false, false, true});
    two->setAllFields(false);

    HeadlessHost host;
    ExportJob made =
        job(kExportCSV, {entry<TAdmTable>("EMP", "EMP.csv"), entry<TAdmTable>("EMPTY_T", "EMPTY_T.csv"),
                         entry<TAdmView>("EMP_V", "EMP_V.csv"),
                         entry<TAdmMaterializedView_oracle>("DEPT_MV", "DEPT_MV.csv"),
                         entry<TAdmTable>("MANY", "MANY.csv")});
    // Only EMP has an entry here; the objects without one are written with all their columns, as
    // the title line of EMPTY_T shows.
    made.columns = {two};
    start(host, made);
    EXPECT_TRUE(host.log.endsWith(ending(ExportLog::kSuccessful))) << host.log.toStdString();
    EXPECT_TRUE(host.log.contains(objectLines("View", "EMP_V", "EMP_V.csv")));
    EXPECT_TRUE(host.log.contains(objectLines("Materialized View", "DEPT_MV", "DEPT_MV.csv")));

    const QStringList chosen = ReadBack(folder + "/EMP.csv", kExportCSV);
    // The title line and the six employees.
    ASSERT_EQ(chosen.size(), 7);
    EXPECT_EQ(chosen.first(), "ENAME|SAL");
    // A table without rows still gets its file, with the titles alone.
    EXPECT_EQ(ReadBack(folder + "/EMPTY_T.csv", kExportCSV), QStringList({"ID|NAME"}));
    EXPECT_EQ(ReadBack(folder + "/EMP_V.csv", kExportCSV).size(), 7);
    EXPECT_EQ(ReadBack(folder + "/DEPT_MV.csv", kExportCSV).size(), 5);
    const QStringList many = ReadBack(folder + "/MANY.csv", kExportCSV);
    ASSERT_EQ(many.size(), 25001);
    EXPECT_EQ(many.last(), "25000|row 25000");
    // EMP, EMPTY_T, EMP_V and DEPT_MV in one cycle each; MANY in three, opened once and closed once.
    ASSERT_EQ(host.cycles.size(), 7u);
    const Cycle expected[] = {{10000, true, false}, {10000, false, false}, {5000, false, true}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.cycles[4 + i].rows, expected[i].rows) << i;
        EXPECT_EQ(host.cycles[4 + i].opened, expected[i].opened) << i;
        EXPECT_EQ(host.cycles[4 + i].closed, expected[i].closed) << i;
    }
    // Title lines are not records: the sum is 25,016, the data rows alone.
    EXPECT_EQ(host.processedRecords.load(), 6 + 0 + 6 + 4 + 25000);
}

// Runs that don't end in success, one per row of a table: how the log ends, which objects stay
// checked, and which files exist afterwards.
TEST_F(ExportRunOnStandin, StopsCountsThatFailAndFilesThatCannotBeOpenedEndTheRunAsTheyShould)
{
    run({"CREATE TABLE MANY (ID NUMBER)"});
    SQLConnectionBase *c = server->sqlConnection().get();
    // Twenty blocks of 250 make 5,000 rows with the IDs 1 to 5000: the last block starts from 19 *
    // 250 = 4750. The table is made here and not by fillMany, as it has no NAME column.
    for (int block = 0; block < 20; ++block) {
        QStringList values;
        for (int i = 1; i <= 250; ++i)
            values.append(QString("SELECT %1 FROM DUAL").arg(block * 250 + i));
        c->queryString("INSERT INTO MANY " + values.join(" UNION ALL "));
        ASSERT_EQ(c->getLastErrorMessage().toStdString(), "");
    }
    QDir().mkpath(folder + "/BLOCKED.csv"); // a folder where the file should go

    struct Case
    {
        const char *name;
        std::vector<std::pair<const char *, const char *>> objects; // table, file
        bool continueOnErrors;
        bool stopAtProgress;
        const char *last;
        // One flag per entry of objects, in the same order: whether the object is still checked
        // once the run is over.
        std::vector<bool> checkedAfter;
    };
    // The two cases of the failed count differ in continueOnErrors alone. Without it the run ends
    // before EMP is written and both objects stay checked; with it NOPE loses its check and EMP is
    // written, yet the log still ends as unsuccessful.
    const Case cases[] = {
        {"a stop during a write", {{"MANY", "MANY.csv"}}, false, true, ExportLog::kStopped, {true}},
        {"a failed count without continuing writes nothing",
         {{"NOPE", "NOPE.csv"}, {"EMP", "EMP.csv"}},
         false,
         false,
         ExportLog::kUnsuccessful,
         {true, true}},
        {"a failed count while continuing unchecks its object",
         {{"NOPE", "NOPE.csv"}, {"EMP", "EMP.csv"}},
         true,
         false,
         ExportLog::kUnsuccessful,
         {false, true}},
        {"a file that cannot be opened",
         {{"EMP", "BLOCKED.csv"}, {"DEPT", "DEPT.csv"}},
         false,
         false,
         ExportLog::kUnsuccessful,
         {true, true}},
        {"nothing checked", {}, false, false, ExportLog::kUnsuccessful, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one folder, and some of them ask whether a file exists, so what an
        // earlier case wrote has to go first.
        for (const char *file : {"EMP.csv", "DEPT.csv", "MANY.csv"})
            QFile::remove(folder + "/" + file);
        const QByteArray previous = "the previous export\n";
        if (k.stopAtProgress)
            WriteFile(folder + "/MANY.csv", previous);
        QList<ExportFilePtr> files;
        for (const auto &[table, file] : k.objects)
            files.append(entry<TAdmTable>(table, file));
        HeadlessHost host;
        host.stopAtProgress = k.stopAtProgress;
        ExportJob made = job(kExportCSV, files);
        made.options.continueOnErrors = k.continueOnErrors;
        start(host, made);
        EXPECT_TRUE(host.log.endsWith(ending(k.last))) << host.log.toStdString();
        for (size_t i = 0; i < k.checkedAfter.size(); ++i)
            EXPECT_EQ(made.files[int(i)]->selected(), k.checkedAfter[i]) << i;
        // The host raised the stop flag and never lowers it, so finding it false shows that the
        // run clears its signals. Otherwise the next run on the same host would start out stopped
        // or failed.
        EXPECT_FALSE(host.signaledCanelExport.load());
        EXPECT_FALSE(host.hasErrors.load());
        // The extra checks are chosen by how the case's name begins; renaming a case without
        // changing these prefixes silently drops its checks.
        if (QString(k.name).startsWith("a failed count")) {
            EXPECT_TRUE(host.log.contains("[Err] [Exp] Error: ORA-00942")) << host.log.toStdString();
            EXPECT_EQ(QFile::exists(folder + "/EMP.csv"), k.continueOnErrors);
        }
        if (QString(k.name).startsWith("a file that")) {
            EXPECT_TRUE(host.log.contains(folder + "/BLOCKED.csv\n"));
            // DEPT itself is exportable; its file is missing because the run did not go on to the
            // second object.
            EXPECT_FALSE(QFile::exists(folder + "/DEPT.csv")) << "the run ends at the failed file";
        }
        if (QString(k.name).startsWith("nothing")) {
            EXPECT_TRUE(host.log.contains(ExportLog::kObjectsNotFound));
        }
        if (k.stopAtProgress) {
            EXPECT_EQ(ReadFile(folder + "/MANY.csv"), previous)
                << "a stopped file never replaces the previous";
        }
    }
}

// The session dropped while an object is written: the run ends or goes on as it should, and the file
// of that name is the previous one, untouched, with no half file beside it.
TEST_F(ExportRunOnStandin, ADroppedSessionPartWayLeavesThePreviousFileAsItWas)
{
    fillMany(5000);
    // With 1,000 rows to a cycle the 5,000 rows need several fetches, so a session dropped after
    // the first block is sure to be missed by a later one.
    UserDefaults::standard().setValue("exportfetchrowspercycle", 1000);
    const QByteArray previous = "the previous export\n";
    const struct
    {
        int type;
        const char *file;
        bool continueOnErrors;
    } cases[] = {
        {kExportCSV, "MANY.csv", false}, {kExportXML, "MANY.xml", false},  {kExportJSON, "MANY.json", false},
        {kExportCSV, "MANY.csv", true},  {kExportJSON, "MANY.json", true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.file) + (k.continueOnErrors ? " continuing" : ""));
        QDir().mkpath(folder);
        const QString path = folder + "/" + k.file;
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write(previous);
        }
        HeadlessHost host;
        // After the first block is written, the next fetch of the export's session finds it gone.
        host.atFirstProgress = [this] {
            standin::FaultSwitches drop;
            // Zero lets no further fetch through: the next one meets the dropped session. Setting
            // it from the first progress, not before the run, lets the row count and the first
            // block pass.
            drop.dropAfterFetches = 0;
            process()->setFaults(drop);
        };
        ExportJob made = job(k.type, {entry<TAdmTable>("MANY", k.file)});
        made.options.continueOnErrors = k.continueOnErrors;
        start(host, made);
        // setFaults answers how often the previous switches struck. Exactly one shows that the
        // session really was dropped during this run, and the empty set turns the fault off before
        // the next case.
        EXPECT_EQ(process()->setFaults({}), 1);
        EXPECT_TRUE(host.log.contains("[Err] [Exp] Error: ")) << host.log.toStdString();
        EXPECT_TRUE(host.log.endsWith(ending(ExportLog::kUnsuccessful))) << host.log.toStdString();
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), previous);
        // The temporary files are named after the target with .tmp- and more behind it. Hidden
        // files are listed too, so a leftover can't escape the check by its attributes.
        EXPECT_EQ(QDir(folder).entryList({"*.tmp-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// A stop part-way through a file of any type leaves the complete file of that name as it was, byte for
// byte, as a kill of the program would; the run takes its own temporary file with it and removes the
// one a killed run left (no process holds it), however new, but never a file of the user's that only
// looks alike.
TEST_F(ExportRunOnStandin, AStopLeavesThePreviousFileOfEveryTypeAndOnlyOurLeftOversGo)
{
    // Far fewer rows than the default cycle of 10,000 holds, so the whole table fits one cycle and
    // the stop has to take effect within it.
    fillMany(3000);
    const struct
    {
        int type;
        const char *file;
    } cases[] = {{kExportCSV, "MANY.csv"},
                 {kExportText, "MANY.txt"},
                 {kExportXML, "MANY.xml"},
                 {kExportJSON, "MANY.json"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.file);
        const QString path = folder + "/" + k.file;
        const QByteArray previous = QByteArray("the complete export of ") + k.file + "\n";
        WriteFile(path, previous);
        // The killed run's name ends in six letters and digits. The user's names each miss that
        // form in one way: four letters, something after the six, or a dash among them.
        const QStringList killed = {QString(k.file) + ".tmp-Kd9x0Q"};
        const QStringList users = {QString(k.file) + ".tmp-mine", QString(k.file) + ".tmp-Kd9x0Q.bak",
                                   QString(k.file) + ".tmp-Kd9-0Q"};
        for (const QString &name : killed + users)
            WriteFile(folder + "/" + name, "half of an older run\n");
        HeadlessHost host;
        host.stopAtProgress = true;
        ExportJob made = job(k.type, {entry<TAdmTable>("MANY", k.file)});
        start(host, made);
        EXPECT_TRUE(host.log.endsWith(ending(ExportLog::kStopped))) << host.log.toStdString();
        // Together with the next check this proves the stop fell inside the file; a run stopped
        // before writing, or one that had finished, would leave the previous file's check without
        // meaning.
        EXPECT_GT(host.processedRecords.load(), 0) << "the stop came part-way through the file";
        EXPECT_LT(host.processedRecords.load(), 3000);
        EXPECT_EQ(ReadFile(path), previous);
        // The pattern takes in the run's own temporary file as well, so the comparison below
        // covers both promises: nothing of ours stays, nothing of the user's goes.
        QStringList left = QDir(folder).entryList({QString(k.file) + ".tmp-*"}, QDir::Files | QDir::Hidden);
        left.sort();
        QStringList kept = users;
        kept.sort();
        EXPECT_EQ(left, kept) << "the killed run's file goes, the user's stay";
        for (const QString &name : users)
            QFile::remove(folder + "/" + name);
    }
}

// Pause holds the run's clock: the elapsed time shown while paused stands still, and goes on from
// there once the run resumes.
TEST_F(ExportRunOnStandin, APausedRunsClockStandsStill)
{
    fillMany(1000);
    HeadlessHost host;
    std::vector<double> paused, resumed;
    // This runs inside the run's progress call and blocks it while waiting, so the ticks it waits
    // for have to arrive from another thread.
    host.atFirstProgress = [&] {
        host.pause.store(true); // as the Pause button does; the writer waits at its next block
        const size_t before = host.elapsedCount();
        // The first tick after the pause is skipped. With two ticks shown before, the wait lasts
        // until eight are there, and the answer starts with the fourth.
        paused = host.elapsedShown(before + 1, 5); // the first tick may still count the moment before
        host.pause.store(false);
        const size_t again = host.elapsedCount();
        resumed = host.elapsedShown(again, 3);
    };
    ExportJob made = job(kExportCSV, {entry<TAdmTable>("MANY", "MANY.csv")});
    start(host, made);
    EXPECT_TRUE(host.log.endsWith(ending(ExportLog::kSuccessful))) << host.log.toStdString();
    // The wait is bounded and may come back short, so the size is asserted before front() is used.
    ASSERT_GE(paused.size(), 5u);
    // The times are compared for exact equality: a clock that merely slowed down would differ in
    // its last digits.
    for (double seconds : paused)
        EXPECT_EQ(seconds, paused.front()) << "the clock ran while paused";
    ASSERT_GE(resumed.size(), 3u);
    // The last of the three ticks is taken, as the first after resuming may still be close to the
    // time that was held.
    EXPECT_GT(resumed.back(), paused.front()) << "the clock goes on after Resume";
}

// A table of numbers, dates, nulls and text beyond ASCII, read back by python3's csv and json: JSON
// gives numbers as numbers and nulls as null, CSV quotes only what needs it unless a qualifier is
// chosen; both equal the table.
TEST_F(ExportRunOnStandin, NumbersDatesNullsAndTextReadBackAsTheTable)
{
    run({"CREATE TABLE MIXED (ID NUMBER(6), AMOUNT NUMBER(10,2), BORN DATE, NAME VARCHAR2(40))",
         "INSERT INTO MIXED VALUES (1, 12.5, TO_DATE('2001-02-28', 'YYYY-MM-DD'), 'Zo\u00eb \u00d1and\u00fa \u20ac')",
         "INSERT INTO MIXED VALUES (2, NULL, NULL, NULL)",
         "INSERT INTO MIXED VALUES (3, -0.25, TO_DATE('1999-12-31', 'YYYY-MM-DD'), 'plain, \"quoted\"')",
         "INSERT INTO MIXED VALUES (40, 1000, TO_DATE('2024-01-01', 'YYYY-MM-DD'), 'line\nfeed')"});
    const QStringList columns = {"ID", "AMOUNT", "BORN", "NAME"};
    // Runs beside columns by index and decides which values are brought to a number's plain form
    // below.
    const bool numeric[] = {true, true, false, false};
    // The table as the server has it: null, a number in its plain form, or text.
    QList<QStringList> table;
    {
        SQLConnectionBase *c = server->sqlConnection().get();
        std::unique_ptr<SQLResult> r = c->queryString("SELECT ID, AMOUNT, BORN, NAME FROM MIXED ORDER BY ID");
        ASSERT_TRUE(r);
        // Each value gets a tag, null, num: or str:, so that a number written as a JSON string, or
        // a null written as an empty text, doesn't pass for the right value.
        for (QVariant row = r->fetchRowAsArray(); row.isValid(); row = r->fetchRowAsArray()) {
            QStringList values;
            for (int i = 0; i < 4; ++i) {
                const QVariant v = row.toList().value(i);
                QString plain;
                if (IsNullValue(v))
                    values.append("null");
                else if (numeric[i] && ExportDecimalText(v.toString(), '.', &plain))
                    values.append("num:" + plain);
                else
                    values.append("str:" + v.toString());
            }
            table.append(values);
        }
        r->fetchIsOver();
    }
    ASSERT_EQ(table.size(), 4);
    // Fractions are read as Decimal, so no binary rounding gets in. normalize() drops trailing
    // zeros but turns 1000 into 1E+3; the f format writes it out again as 1000, the form the table
    // side uses.
    const char *const jsonScript =
        "import decimal,json,sys\n"
        "def show(v):\n"
        "    if v is None: return 'null'\n"
        "    if isinstance(v, (int, decimal.Decimal)): return 'num:' + format(decimal.Decimal(v).normalize(), 'f')\n"
        "    return 'str:' + v\n"
        "for r in json.load(open(sys.argv[1], encoding='utf-8'), parse_float=decimal.Decimal)['RECORDS']:\n"
        "    print(json.dumps([k + '=' + show(v) for k, v in r.items()]))\n";
    // Each row is printed as a JSON array on one line. The break inside 'line\nfeed' is escaped
    // that way, as is text beyond ASCII, so neither the split into lines nor the console's
    // encoding can harm a value.
    const char *const csvScript = "import csv,json,sys\n"
                                  "for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                                  "    print(json.dumps(r))\n";
    const struct
    {
        int type;
        const char *file;
        char qualifier;
    } cases[] = {
        {kExportJSON, "MIXED.json", 0}, {kExportCSV, "MIXED.csv", 0}, {kExportCSV, "QUOTED.csv", '"'}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.file);
        HeadlessHost host;
        ExportJob made = job(k.type, {entry<TAdmTable>("MIXED", k.file)});
        // Replaces the double quote that job() sets; 0 means no qualifier.
        made.options.quotedFieldsChar = k.qualifier;
        start(host, made);
        ASSERT_TRUE(host.log.endsWith(ending(ExportLog::kSuccessful))) << host.log.toStdString();
        QProcess python;
        python.start("python3",
                     {"-c", k.type == kExportJSON ? jsonScript : csvScript, folder + "/" + k.file});
        ASSERT_TRUE(python.waitForFinished(30000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QList<QStringList> back;
        for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList values;
            for (const QVariant &v : QJsonDocument::fromJson(line).toVariant().toList())
                values.append(v.toString());
            back.append(values);
        }
        QList<QStringList> expected;
        if (k.type == kExportCSV)
            expected.append(columns);
        for (const QStringList &row : table) {
            QStringList values;
            for (int i = 0; i < 4; ++i) {
                // CSV has text alone: a null is an empty field, a number its plain text.
                const QString value = row[i] == "null" ? QString() : row[i].section(':', 1);
                values.append(k.type == kExportCSV ? value : columns[i] + "=" + row[i]);
            }
            expected.append(values);
        }
        EXPECT_EQ(back, expected);
        // The csv module hides whether a field was quoted, so the quoting is checked on the bytes
        // of the file.
        QFile raw(folder + "/" + k.file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        if (k.type == kExportCSV && !k.qualifier) {
            // The leading line break ties the match to the start of a record, right after the
            // title line.
            EXPECT_TRUE(bytes.contains("\n1,12.5,")) << "numbers are not quoted: " << bytes.toStdString();
            // This field needs its quotes because of the comma and the quotes inside it, and each
            // inner quote is doubled.
            EXPECT_TRUE(bytes.contains("\"plain, \"\"quoted\"\"\"")) << bytes.toStdString();
        }
        if (k.qualifier) {
            EXPECT_TRUE(bytes.contains("\n\"1\",\"12.5\",")) << "a qualifier asks for every value quoted";
        }
    }
}

// Two sources that aren't plain tables: a query object whose executer holds two statements, and
// rows picked in an open result grid.
TEST_F(ExportRunOnStandin, AQueryOfTwoStatementsAndAGridsSelectedRowsGoIntoOneFileEach)
{
    auto connection = std::dynamic_pointer_cast<SQLConnection>(schema->sqlConnection());
    ASSERT_TRUE(connection);
    auto query = NewModelObject<TAdmQuery>(schema->sqlConnection());
    query->setName("two");
    query->setHolder(schema);
    query->setConnection(schema->sqlConnection());

    HeadlessHost host;
    // The entry is built by hand because entry() makes schema objects, while this source is a
    // query with a text of its own.
    ExportJob made = job(kExportCSV, {std::make_shared<ExportFile>()});
    made.files[0]->setSourceObject(query);
    made.files[0]->setSelected(true);
    made.files[0]->setExportFileName("two.csv");
    made.openedOnObject = false;
    made.profileTypeId = 8;
    made.ownQuery = query;
    // The statements reach the run through this executer; the query object itself carries just a
    // name, holder and connection here.
    made.executer = SQLExecuter::GetInstanceByContext(connection.get(), "SCOTT", nullptr);
    made.executer->setQueryString(
        "SELECT DNAME FROM DEPT ORDER BY DEPTNO;\nSELECT ENAME FROM EMP ORDER BY EMPNO");
    start(host, made);
    EXPECT_TRUE(host.log.endsWith(ending(ExportLog::kSuccessful))) << host.log.toStdString();
    // One title line serves the whole file. The rows of the second statement follow those of the
    // first directly, without a line for ENAME.
    QStringList expected = {"DNAME"};
    expected += rows("SELECT DNAME FROM DEPT ORDER BY DEPTNO");
    expected += rows("SELECT ENAME FROM EMP ORDER BY EMPNO");
    EXPECT_EQ(ReadBack(folder + "/two.csv", kExportCSV), expected);

    // A data window's grid: its selected rows only, written as they are.
    std::shared_ptr<SQLExecuter> window =
        SQLExecuter::GetInstanceByContext(connection.get(), "SCOTT", nullptr);
    window->OpenQuery("SELECT EMPNO, ENAME FROM EMP ORDER BY EMPNO", 0, false);
    ASSERT_EQ(window->resultSets().size(), 1);
    OwnedGrid grid = NewGridWithoutDataset(window->connection(), kResultViewNone);
    // The grid shows the window's own result set, so the window has to stay alive for as long as
    // the grid is used.
    SetGridDataset(grid.get(), window->resultSets().first());
    // Row numbers count from 0, so these are the second and fourth employee, the same positions as
    // all[1] and all[3] below.
    const QString log = exportGridRows(*grid, window, {1, 3}, kExportCSV, "EMP", "EMP.csv");
    const QStringList all = rows("SELECT EMPNO, ENAME FROM EMP ORDER BY EMPNO");
    EXPECT_EQ(ReadBack(folder + "/EMP.csv", kExportCSV), QStringList({"EMPNO|ENAME", all[1], all[3]}));
    EXPECT_TRUE(log.endsWith(ending(ExportLog::kSuccessful)));
}

// A table window's grid holds a large text by its beginning; exported, its rows carry the whole text.
TEST_F(ExportRunOnStandin, AGridsLargeTextIsWrittenWhole)
{
    run({"CREATE TABLE DOC (ID NUMBER PRIMARY KEY, BODY CLOB)",
         "INSERT INTO DOC VALUES (1, REPLACE(HEX(ZEROBLOB(20000)), '0', 'z') || 'END')",
         "INSERT INTO DOC VALUES (2, 'short')", "COMMIT"});
    auto connection = std::dynamic_pointer_cast<SQLConnection>(schema->sqlConnection());
    ASSERT_TRUE(connection);
    std::shared_ptr<SQLExecuter> window =
        SQLExecuter::GetInstanceByContext(connection.get(), "SCOTT", nullptr);
    window->setTablePath(NonFlattenPath({"SCOTT", "DOC"}));
    window->setRpp(-1);
    // The statement is built from the table path, so the path has to be set before this, and this
    // before the query is opened.
    window->GenQuerySql();
    ASSERT_TRUE(window->OpenQueryNoThread()) << window->lastErrorMessage().toStdString();
    ASSERT_EQ(window->resultSets().size(), 1);
    OwnedGrid grid = NewGridWithoutDataset(window->connection(), kResultViewTableData);
    SetGridDataset(grid.get(), window->resultSets().first());
    // The precondition of the test: if the grid already held the whole text, the file would be
    // right without the export fetching anything.
    ASSERT_TRUE(IsPartialText(GridRow(grid.get(), 0).value("BODY")));
    const QString log = exportGridRows(*grid, window, {0, 1}, kExportText, "DOC", "DOC.txt");
    EXPECT_TRUE(log.endsWith(ending(ExportLog::kSuccessful))) << log.toStdString();
    QFile file(folder + "/DOC.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // END is the last thing in the value, so finding it behind all 40,000 letters shows that
    // neither the middle nor the tail was lost. The message on failure is kept to 80 characters.
    EXPECT_TRUE(written.contains(QString(40000, 'z') + "END")) << written.left(80).toStdString();
    EXPECT_TRUE(written.contains("short"));
}

} // namespace

namespace {

// Time-stamped names: each run stamps the names the user gave, so a second run writes the same name
// again rather than a stamp on a stamp; the list keeps the plain names.
TEST_F(ExportRunOnStandin, EveryRunStampsThePlainNames)
{
    const QString stamp = ExportFormatTime("YYYY-MM-DD", QDateTime::currentDateTime());
    // The two names show where the stamp goes: before the extension in EMP.csv, and at the end of
    // DEPT, which has none.
    ExportJob made = job(kExportCSV, {entry<TAdmTable>("EMP", "EMP.csv"), entry<TAdmTable>("DEPT", "DEPT")});
    made.timestampTitle = "YYYY-MM-DD";
    // The same job is run twice on purpose: if the first run had stored the stamped name in it,
    // the second would stamp that one again.
    for (int run = 0; run < 2; ++run) {
        HeadlessHost host;
        start(host, made);
        EXPECT_TRUE(host.log.contains(ExportLogLine(ExportLog::kExportTo, folder + "/EMP_" + stamp + ".csv")))
            << host.log.toStdString();
        EXPECT_EQ(made.files[0]->exportFileName(), "EMP.csv");
        EXPECT_EQ(made.files[1]->exportFileName(), "DEPT");
    }
    EXPECT_EQ(ReadBack(folder + "/EMP_" + stamp + ".csv", kExportCSV).size(), 7);
    EXPECT_EQ(ReadBack(folder + "/DEPT_" + stamp, kExportCSV).size(), 5);
    QStringList written = QDir(folder).entryList(QDir::Files);
    written.sort();
    // Two runs leave two files, not four, so the second run replaced what the first had written
    // under the same names.
    EXPECT_EQ(written, QStringList({"DEPT_" + stamp, "EMP_" + stamp + ".csv"}));
}

// The wizard's column list: the exact statement, and the columns in the table's order however the
// dictionary happens to list them.
TEST_F(ExportRunOnStandin, TheColumnListFollowsTheTablesColumnOrder)
{
    // The columns are deliberately out of alphabetical order, so a list sorted by name would fail.
    // The last one needs its quotes to keep its lower case and its apostrophe.
    run({"CREATE TABLE ZEBRA (ZZ NUMBER, AA NUMBER, MM NUMBER, \"o'q\" NUMBER)"});
    EXPECT_EQ(
        ExportWizardWindow::ColumnListStatement("SCOTT", "ZEBRA", schema->sqlConnection().get())
            .toStdString(),
        "SELECT COLUMN_NAME FROM \"SYS\".\"ALL_TAB_COLUMNS\" WHERE TABLE_NAME = 'ZEBRA' AND OWNER = 'SCOTT' "
        "ORDER BY COLUMN_ID");
    // An apostrophe in a table name has to be doubled, or the literal would end at O and the rest
    // would be read as SQL.
    EXPECT_EQ(
        ExportWizardWindow::ColumnListStatement("SCOTT", "O'NEIL", schema->sqlConnection().get())
            .toStdString(),
        "SELECT COLUMN_NAME FROM \"SYS\".\"ALL_TAB_COLUMNS\" WHERE TABLE_NAME = 'O''NEIL' AND OWNER = 'SCOTT' "
        "ORDER BY COLUMN_ID");
    // The list as the wizard's job reads it.
    const auto columnList = [](const TAdmObject *object, QString *error) {
        const ExportWizardWindow::ColumnListRead read = ExportWizardWindow::ColumnListReadOf(object);
        if (!read.connection)
            return QStringList();
        const ExportWizardWindow::ColumnList list =
            ExportWizardWindow::ReadColumnList(*read.connection, read.statement);
        *error = list.error;
        return list.names;
    };
    const struct
    {
        const char *table;
        QStringList columns;
    } cases[] = {{"ZEBRA", {"ZZ", "AA", "MM", "o'q"}},
                 {"EMP", {"EMPNO", "ENAME", "JOB", "MGR", "HIREDATE", "SAL", "COMM", "DEPTNO"}},
                 {"NO_SUCH", {}}};
    for (const auto &c : cases) {
        const ExportFilePtr made = entry<TAdmTable>(c.table, "x.csv");
        QString error;
        EXPECT_EQ(columnList(made->sourceObject().get(), &error), c.columns) << c.table;
        EXPECT_EQ(error.toStdString(), "");
    }
    // A list the server cut is no list: none, with the server's error.
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "session dropped" : "fetch failed");
        standin::FaultSwitches faults;
        faults.dropAfterFetches = 0;
        // Limits the fault to fetches of statements with this text, so other reads on the way are
        // not hit.
        faults.fetchText = "ALL_TAB_COLUMNS";
        // With 0 the session is dropped, seen as ORA-03113; any other code is the error the fetch
        // fails with while the session lives on, here ORA-01555.
        faults.fetchFailCode = drop ? 0 : 1555;
        ASSERT_EQ(process()->setFaults(faults), 0);
        QString error;
        EXPECT_EQ(columnList(entry<TAdmTable>("ZEBRA", "x.csv")->sourceObject().get(), &error),
                  QStringList());
        EXPECT_GT(process()->setFaults({}), 0) << "the fault struck";
        EXPECT_TRUE(error.startsWith(drop ? "ORA-03113" : "ORA-01555")) << error.toStdString();
        // The dropped session has to be opened again before the next pass, after the faults are
        // off.
        server->sqlConnection()->connect();
    }
}

} // namespace

// A source read the server cut is an error, never a complete file: the run says it failed with the
// server's error, and the file of that name is the previous one byte for byte. Each row cuts one read
// of the run (the row count, the first, a middle and the last fetch of the rows), as a dropped session
// and as a failed fetch on a live one, in each file type.
TEST_F(ExportRunOnStandin, ACutSourceReadIsAnErrorAndLeavesThePreviousFile)
{
    // Three cycles of 1,000 rows, each a fetch of its own.
    fillMany(3000);
    UserDefaults::standard().setValue("exportfetchrowspercycle", 1000);
    const QByteArray previous = "the previous export\n";
    // fetchesBefore is the number of matching fetches let through. The rows take three, so 0, 1
    // and 2 hit the first, middle and last. At 3 every row has arrived but the end of the data is
    // not confirmed, and that must count as a cut too.
    const struct
    {
        const char *name;
        const char *fetchText;
        int fetchesBefore;
    } cuts[] = {
        {"the row count", "select count(*)", 0},
        {"the first fetch of the rows", "select * from", 0},
        {"a middle fetch of the rows", "select * from", 1},
        {"the last fetch of the rows", "select * from", 2},
        {"the fetch after the last row", "select * from", 3},
    };
    const struct
    {
        int type;
        const char *file;
    } types[] = {{kExportCSV, "MANY.csv"}, {kExportXML, "MANY.xml"}, {kExportJSON, "MANY.json"}};
    for (const auto &cut : cuts) {
        for (const auto &type : types) {
            // Five cuts, three file types and two kinds of fault make thirty runs, each starting
            // from a freshly planted previous file.
            for (const bool drop : {true, false}) {
                SCOPED_TRACE(std::string(cut.name) + ", " + type.file +
                             (drop ? ", session dropped" : ", fetch failed"));
                QDir().mkpath(folder);
                const QString path = folder + "/" + type.file;
                {
                    QFile old(path);
                    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    old.write(previous);
                }
                standin::FaultSwitches faults;
                faults.dropAfterFetches = cut.fetchesBefore;
                faults.fetchText = cut.fetchText;
                faults.fetchFailCode = drop ? 0 : 1555;
                // Zero here shows that no fault from an earlier pass was still counting, so the
                // number read after the run belongs to this run alone.
                ASSERT_EQ(process()->setFaults(faults), 0);
                HeadlessHost host;
                ExportJob made = job(type.type, {entry<TAdmTable>("MANY", type.file)});
                start(host, made);
                // Without this check a fault that never struck could leave the later checks to
                // fail for a reason hard to see; it also switches the fault off before the
                // reconnect below.
                EXPECT_GT(process()->setFaults({}), 0) << "the fault struck";
                EXPECT_TRUE(
                    host.log.contains(QString("[Err] [Exp] Error: ") + (drop ? "ORA-03113" : "ORA-01555")))
                    << host.log.toStdString();
                EXPECT_TRUE(host.log.endsWith(ending(ExportLog::kUnsuccessful))) << host.log.toStdString();
                QFile left(path);
                ASSERT_TRUE(left.open(QIODevice::ReadOnly));
                EXPECT_EQ(left.readAll(), previous);
                EXPECT_EQ(QDir(folder).entryList({"*.tmp-*"}, QDir::Files | QDir::Hidden), QStringList());
                // Opens the session again for the next pass; it is done after a failed fetch as
                // well, so each run starts from a fresh connection.
                server->sqlConnection()->connect();
            }
        }
    }
}

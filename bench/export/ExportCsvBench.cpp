// Exports a stand-in table of 1,000,000 rows of 8 columns to CSV as the export wizard does: the
// executor reads 10,000 rows a cycle and the grid's text writer writes each cycle to the file. The
// same rows are then exported by the sqlite3 shell (-csv) from the schema's database file, and the
// two times and their ratio are printed.

#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "bench/support/CpuTime.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kRows = 1000000;
constexpr uint64_t kRowsPerCycle = 10000;

bool buildSchemaFile(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    const char *sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE BIG (ID NUMBER, NAME VARCHAR2(40), CREATED DATE, AMOUNT NUMBER(10,2), CODE "
        "VARCHAR2(10), QTY NUMBER, NOTE VARCHAR2(200), FLAG NUMBER);"
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000000) "
        "INSERT INTO BIG SELECT I, 'name ' || I, '2020-01-01 10:00:00', (I % 100000) / 100.0, "
        "'C' || (I % 97), I % 1000, 'a note, for row ' || I, I % 2 FROM N;";
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/export-bench";
    std::filesystem::create_directories(data);
    if (!buildSchemaFile(data + "/BENCH.db")) {
        fprintf(stderr, "cannot build the table\n");
        return 1;
    }
    korvane::test::StandinServerProcess server(data, {"--user", "bench:bench"});
    if (!server.start()) {
        fprintf(stderr, "cannot start the stand-in server\n");
        return 1;
    }
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", server.port());
    connection.setServiceName("ORCL");

    std::shared_ptr<SQLExecuter> executer = SQLExecuter::GetInstanceByContext(&connection, "BENCH", nullptr);
    std::unique_ptr<SQLDatasetView> grid =
        SQLDatasetView::GetInstanceWithoutDatasetByContext(executer->connection(), kResultViewNone);
    ExportOptions options;
    options.includeColumnTitles = true;
    options.fieldDelimiter = ',';
    options.quotedFieldsChar = '"';
    options.rowDelimiter = "\n";
    ExportWizard wizard;
    const QString ours = QString::fromStdString(data + "/ours.csv");

    QElapsedTimer clock;
    const double cpu0 = korvane::bench::processCpuSeconds();
    const double server0 = korvane::bench::cpuSecondsOfProcess(server.pid());
    clock.start();
    FILE *fp = nullptr;
    bool start = true;
    int64_t writeNanos = 0;
    QElapsedTimer writing;
    for (;;) {
        const bool ok = executer->OpenQuery(QStringLiteral("SELECT * FROM BIG"), kRowsPerCycle, false);
        if (!ok && !executer->lastErrorMessage().isEmpty()) {
            fprintf(stderr, "%s\n", qPrintable(executer->lastErrorMessage()));
            return 1;
        }
        if (executer->resultSets().isEmpty())
            break;
        grid->setSQLDataset(executer->resultSets().last());
        const bool end = executer->fetchToEnd();
        writing.start();
        fp = grid->exportRowsToTextFile(ours, options, &wizard, start, end, fp, true, {});
        writeNanos += writing.nsecsElapsed();
        start = false;
        if (end)
            break;
    }
    const double oursSeconds = clock.nsecsElapsed() / 1e9;
    const double oursCpu = korvane::bench::processCpuSeconds() - cpu0 +
                           korvane::bench::cpuSecondsOfProcess(server.pid()) - server0;

    const double shellCpu0 = korvane::bench::childrenCpuSeconds();
    clock.restart();
    const std::string shell =
        "sqlite3 -csv -header '" + data + "/BENCH.db' 'SELECT * FROM BIG' > '" + data + "/shell.csv'";
    if (std::system(shell.c_str()) != 0) {
        fprintf(stderr, "the sqlite3 shell failed\n");
        return 1;
    }
    const double shellSeconds = clock.nsecsElapsed() / 1e9;
    const double shellCpu = korvane::bench::childrenCpuSeconds() - shellCpu0;
    const auto size = [&](const char *name) { return std::filesystem::file_size(data + "/" + name); };
    printf("rows: %lld of %d\n", static_cast<long long>(wizard.processedRecords.load()), kRows);
    printf("grid_export_s: %.3f (%llu bytes)\n", oursSeconds,
           static_cast<unsigned long long>(size("ours.csv")));
    printf("  of which the writer: %.3f; CPU time of this process and the server: %.3f\n", writeNanos / 1e9,
           oursCpu);
    printf("sqlite3_shell_s: %.3f (%llu bytes)\n", shellSeconds,
           static_cast<unsigned long long>(size("shell.csv")));
    printf("  CPU time of the shell: %.3f\n", shellCpu);
    printf("ratio: %.2f (aim: at most 1.5); in CPU time: %.2f\n", oursSeconds / shellSeconds,
           shellCpu > 0 ? oursCpu / shellCpu : 0.0);
    return wizard.processedRecords.load() == kRows ? 0 : 1;
}

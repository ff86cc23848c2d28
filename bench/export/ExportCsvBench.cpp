// Exports a stand-in table of 1,000,000 rows of 8 columns to CSV and to JSON through the export run:
// the executor reads 10,000 rows a cycle and the grid's writer writes each cycle to the file. The
// same rows are then exported by the sqlite3 shell (-csv, -json) from the schema's database file, and
// the times and their ratios are printed.

#include "grid/SQLExecuter.h"
#include "model/TAdmTable.h"
#include "transfer/export/ExportRules.h"
#include "transfer/export/ExportRun.h"

#include "access/SQLConnection.h"
#include "bench/support/BenchSize.h"
#include "bench/support/BigTableFile.h"
#include "bench/support/CpuTime.h"
#include "bench/support/SeededStandin.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The table is built with this many rows, and each export must report the same number to pass, so
// both sides have to read this one constant.
const int kRows = korvane::bench::BenchSize(1000000, 1000);

// Collects the run's messages in one string, without separators of its own; main looks at how that
// string ends to tell whether the export succeeded.
class BenchHost : public ExportRunHost
{
public:
    void addMessage(const QString &line) override { log += line; }
    QString log;
};

bool buildSchemaFile(const std::string &path)
{
    return BuildBigTableFile(path, kRows, "a note, for row ");
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that; a value already in the environment is kept.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/export-bench";
    const auto server = StartSchemaFileBenchStandin(data, "table", buildSchemaFile);
    if (!server)
        return 1;
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", server->port());
    connection.setServiceName("ORCL");

    int failures = 0;
    const struct
    {
        int type;
        // The csv mode needs -header because the export below writes column titles too; without it
        // the two files would not hold the same content.
        const char *name, *shellMode;
    } kinds[] = {{kExportCSV, "csv", "-csv -header"}, {kExportJSON, "json", "-json"}};
    // Each kind gets its own job, executor and host, so the row count and log checked at the end
    // belong to that kind alone; the connection and the server are shared.
    for (const auto &kind : kinds) {
        // One object with the statement on its executor, as a query export runs.
        ExportJob job;
        auto table = TAdmTable::GetInstanceByContext(nullptr);
        table->setName("BIG");
        auto entry = std::make_shared<ExportFile>();
        entry->setSourceObject(table);
        entry->setSelected(true);
        // Gives "ours.csv" or "ours.json"; the size lookup after the runs builds the same name
        // again, so the two must change together.
        entry->setExportFileName(QStringLiteral("ours.%1").arg(kind.name));
        job.files = {entry};
        job.folder = QString::fromStdString(data);
        job.fileType = kind.type;
        job.options.includeColumnTitles = true;
        job.options.fieldDelimiter = ',';
        // The wizard's default, as the shell's csv mode: only the values that need it are quoted.
        job.options.quotedFieldsChar = 0;
        job.options.rowDelimiter = "\n";
        job.executer = SQLExecuter::GetInstanceByContext(&connection, "BENCH", nullptr);
        job.executer->setQueryString(QStringLiteral("SELECT * FROM BIG"));
        BenchHost host;
        host.isRunningInLongTerm.store(true);

        QElapsedTimer clock;
        // Both CPU readings are taken before the clock starts, which keeps their cost out of the
        // wall time.
        const double cpu0 = korvane::bench::processCpuSeconds();
        const double server0 = korvane::bench::cpuSecondsOfProcess(server->pid());
        clock.start();
        ExportRun(host, job).run();
        const double oursSeconds = clock.nsecsElapsed() / 1e9;
        // The growth of both processes added up, as the server does part of the work: from 10.0 to
        // 12.0 s here and from 4.0 to 5.5 s there gives 3.5 s.
        const double oursCpu = korvane::bench::processCpuSeconds() - cpu0 +
                               korvane::bench::cpuSecondsOfProcess(server->pid()) - server0;

        // A child's CPU time joins its parent's total for children once it has been waited for;
        // std::system waits, so the second reading includes the shell.
        const double shellCpu0 = korvane::bench::childrenCpuSeconds();
        clock.restart();
        const std::string shellFile = std::string("shell.") + kind.name;
        // The single quotes keep the command interpreter from expanding the * of the query into
        // file names.
        const std::string shell = std::string("sqlite3 ") + kind.shellMode + " '" + data +
                                  "/BENCH.db' 'SELECT * FROM BIG' > '" + data + "/" + shellFile + "'";
        // A missing sqlite3 also gives a nonzero status. Without the shell's time there is nothing
        // to compare with, so the whole bench ends here.
        if (std::system(shell.c_str()) != 0) {
            fprintf(stderr, "the sqlite3 shell failed\n");
            return 1;
        }
        const double shellSeconds = clock.nsecsElapsed() / 1e9;
        const double shellCpu = korvane::bench::childrenCpuSeconds() - shellCpu0;
        const auto size = [&](const std::string &name) {
            return std::filesystem::file_size(data + "/" + name);
        };
        printf("%s rows: %lld of %d\n", kind.name, static_cast<long long>(host.processedRecords.load()),
               kRows);
        printf("%s_export_s: %.3f (%llu bytes); CPU time of this process and the server: %.3f\n", kind.name,
               oursSeconds, static_cast<unsigned long long>(size(std::string("ours.") + kind.name)), oursCpu);
        printf("sqlite3_shell_%s_s: %.3f (%llu bytes); CPU time of the shell: %.3f\n", kind.name,
               shellSeconds, static_cast<unsigned long long>(size(shellFile)), shellCpu);
        // Below 1.0 the export beat the shell: 1.2 s against 1.5 s prints 0.80. A CPU ratio of
        // 0.00 means no shell CPU time was measured. The aims are only printed and do not change
        // the exit status.
        printf("%s ratio: %.2f (aim: at most 1.0); in CPU time: %.2f (aim: at most 1.0)\n", kind.name,
               oursSeconds / shellSeconds, shellCpu > 0 ? oursCpu / shellCpu : 0.0);
        // The row count alone is not enough: the log must also end with the success text and its
        // separator, so a message added after it counts as a failure.
        if (host.processedRecords.load() != kRows ||
            !host.log.endsWith(QString::fromLatin1(ExportLog::kSuccessful) + ExportLog::kSeparator)) {
            fprintf(stderr, "%s", qPrintable(host.log));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// One search of the find window over a schema of 200 tables of 10,000 rows each on the stand-in
// server: prints the time of the search and the peak memory of this process before and after it (the
// search keeps counts only, so the peak stays where the set-up left it). Beside it, in the same run, the
// sqlite3 shell runs the same LIKE counts over the stand-in's own database file.

#include "access/SQLConnection.h"
#include "bench/support/BenchSize.h"
#include "bench/support/ChildRun.h"
#include "bench/support/CpuTime.h"
#include "bench/support/SeededStandin.h"
#include "tools/DatabaseFindSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>

namespace {

const int kTables = korvane::bench::BenchSize(200, 5);
const int kRows = korvane::bench::BenchSize(10000, 100);

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every tenth row of a table holds the text looked for.
bool WriteSeed(const std::string &path)
{
    std::ofstream out(path);
    for (int t = 0; t < kTables; ++t) {
        out << "CREATE TABLE T" << t << " (ID NUMBER(10), NAME VARCHAR2(40), NOTE VARCHAR2(80));\n";
        out << "INSERT INTO T" << t
            << " WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " << kRows
            << ") SELECT x, 'name ' || x, CASE WHEN x % 10 = 0 THEN 'a needle here' ELSE 'hay' END FROM c;\n";
    }
    return bool(out);
}

// The search's count statements as the sqlite3 shell runs them on the schema's file: the same LIKE
// conditions, case-sensitive as the search asks, without the schema qualifier.
bool WriteShellCounts(SQLConnection &connection, const DatabaseFind::Search &search, const std::string &path)
{
    const std::atomic<bool> stop{false};
    const QString qualifier = DatabaseFind::QuotedName(search.schema, &connection) + QLatin1Char('.');
    std::ofstream out(path);
    out << "PRAGMA case_sensitive_like = on;\n";
    int statements = 0;
    for (const DatabaseFind::Object &object : DatabaseFind::ListObjects(connection, search.schema, stop)) {
        QString statement = DatabaseFind::ObjectStatement(object, false, search,
                                                          DatabaseFind::CompatibleDataTypes(3), &connection);
        if (statement.isEmpty())
            continue;
        out << statement.replace(qualifier, QString()).toStdString() << ";\n";
        ++statements;
    }
    return out && statements == kTables;
}

// The sum of the counts the shell printed, one a line.
long long SumOfLines(const std::string &path)
{
    std::ifstream in(path);
    long long total = 0, count = 0;
    while (in >> count)
        total += count;
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto server = StartSeededBenchStandin("bench-find", WriteSeed);
    if (!server)
        return 1;
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", server->port());
    connection.setServiceName("ORCL");
    if (!connection.connect()) {
        std::fprintf(stderr, "%s\n", connection.getLastErrorMessage().toUtf8().constData());
        return 1;
    }
    const DatabaseFind::Search search{"BENCH", "needle", DatabaseFind::kContains, false, false};
    const std::atomic<bool> stop{false};
    int objects = 0;
    qint64 total = 0;
    const long peakBefore = PeakKilobytes();
    const double cpuBefore = korvane::bench::processCpuSeconds();
    const double serverBefore = korvane::bench::cpuSecondsOfProcess(server->pid());
    QElapsedTimer clock;
    clock.start();
    DatabaseFind::SearchSchema(connection, search, DatabaseFind::CompatibleDataTypes(3), stop,
                               [&](const DatabaseFind::ObjectCount &found, qint64 running) {
                                   ++objects;
                                   total = running;
                                   if (!found.error.isEmpty())
                                       std::fprintf(stderr, "%s: %s\n",
                                                    found.object.name.toUtf8().constData(),
                                                    found.error.toUtf8().constData());
                               });
    const qint64 ms = clock.elapsed();
    const double cpu = korvane::bench::processCpuSeconds() - cpuBefore +
                       korvane::bench::cpuSecondsOfProcess(server->pid()) - serverBefore;
    std::printf("find in %d tables of %d rows: %lld ms, %d objects searched, %lld matching rows\n", kTables,
                kRows, static_cast<long long>(ms), objects, static_cast<long long>(total));
    std::printf("peak memory: %ld KiB before the search, %ld KiB after\n", peakBefore, PeakKilobytes());

    const std::string data = korvane::test::TestHomePath() + "/bench-find";
    if (!WriteShellCounts(connection, search, data + "/counts.sql")) {
        std::fprintf(stderr, "cannot write the shell's statements\n");
        return 1;
    }
    const auto shell = korvane::bench::RunInChild(
        {"sqlite3 '" + data + "/BENCH.db' < '" + data + "/counts.sql' > '" + data + "/counts.out'"}, true);
    const long long shellTotal = SumOfLines(data + "/counts.out");
    std::printf("sqlite3 shell, the same LIKE counts: %.0f ms (CPU %.0f ms), %lld matching rows\n",
                1000 * shell.seconds, 1000 * shell.cpuSeconds, shellTotal);
    std::printf("ratio find/sqlite3: %.2f wall, %.2f CPU with the server's (aim: at most 2)\n",
                ms / (1000 * shell.seconds), cpu / shell.cpuSeconds);
    if (!shell.ok || shellTotal != total) {
        std::fprintf(stderr, "the shell's counts differ\n");
        return 1;
    }
    return objects == kTables && total == qint64(kTables) * kRows / 10 ? 0 : 1;
}

// One search of the find window over a schema of 200 tables of 10,000 rows each on the stand-in
// server: prints the time of the search and the peak memory of this process before and after it (the
// search keeps counts only, so the peak stays where the set-up left it).

#include "access/SQLConnection.h"
#include "bench/support/BenchSize.h"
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
    std::printf("find in %d tables of %d rows: %lld ms, %d objects searched, %lld matching rows\n", kTables,
                kRows, static_cast<long long>(ms), objects, static_cast<long long>(total));
    std::printf("peak memory: %ld KiB before the search, %ld KiB after\n", peakBefore, PeakKilobytes());
    return objects == kTables && total == qint64(kTables) * kRows / 10 ? 0 : 1;
}

// A generated table of eight columns (numbers, text, DATE, TIMESTAMP, a RAW) of 250,000 and 1,000,000
// rows (or the counts given), (a) dumped to a file and (b) transferred onto a second stand-in server by
// the transfer engine at the default "bufferLimit", each run in a child process of its own so that its
// time and peak memory (getrusage) are its own. Beside them, in the same run, the sqlite3 shell's
// .dump of the same rows to a file and that dump fed to a second sqlite3 shell writing a new database.
// Beside the server copy, its anchors: the sqlite3 shell copying the same rows from one database file
// into another attached to it with INSERT INTO ... SELECT (the least a copy between two stores takes,
// aim at most 20 times), and a minimal client of the same client library that sends the same bound
// INSERT, one a row, to the same target server in one transaction as the transfer's profile does
// (bench/support/OneInsertClient.h). The copy's CPU is split into the program's own and the two
// servers', read from /proc while the run goes.
// The server copy runs again onto a third server that adds 1 ms to every round trip, as a network
// between client and target does; the target's round trips per 1,000 rows are counted by its server.
// Prints rows per second, the ratio to the shell and to that client, the peak memory and the program's
// own CPU share and CPU per row. --runs N repeats the server copy and its INSERT INTO ... SELECT, in
// turn, N times and prints each pair's ratio and their median.
//   bench_transfer [--dump-only] [--keep-dump PATH] [--runs N] [rows ...]
//   (--dump-only leaves the server copy out; --keep-dump copies the last dump file to PATH, so that
//   two builds' files can be compared)

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "bench/support/ChildRun.h"
#include "bench/support/CpuTime.h"
#include "bench/support/OneInsertClient.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmServer.h"
#include "standins/RoundTripCount.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include "transfer/DTTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using korvane::test::StandinServerProcess;

TAdmServerPtr Connect(int port, const QString &login)
{
    auto server = TAdmServer::GetInstanceByServerType(3);
    server->setName(login);
    server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        login, QString("127.0.0.1"), QString::number(port), QString(""), 0, QString("ORCL"),
        QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), login, login, QString(""),
        QByteArray(), false, QString("")));
    return server->Activate() ? server : nullptr;
}

bool Run(SQLConnectionBase &connection, const QString &statement)
{
    connection.queryString(statement);
    if (connection.getLastErrorMessage().isEmpty())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(statement), qPrintable(connection.getLastErrorMessage()));
    return false;
}

const char *const kColumns = "(ID NUMBER(10) NOT NULL, N NUMBER(12,3), QTY NUMBER(8), NAME VARCHAR2(40), "
                             "NOTE VARCHAR2(60), D DATE, TS TIMESTAMP(6), R RAW(8))";

// The table of the rows on the source server, by doubling one row.
bool FillSource(SQLConnectionBase &connection, const QString &table, long rows)
{
    if (!Run(connection, QString("CREATE TABLE %1 %2").arg(table, kColumns)) ||
        !Run(connection, QString("INSERT INTO %1 VALUES (1, 1.5, 7, 'name 1', 'a note with a few words', "
                                 "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
                                 "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), "
                                 "HEXTORAW('00FF10AB'))")
                             .arg(table)))
        return false;
    for (long have = 1; have < rows; have *= 2)
        if (!Run(connection,
                 QString("INSERT INTO %1 SELECT ID + %2, N + ID, QTY, NAME, NOTE, D, TS, R FROM %1 "
                         "WHERE ID + %2 <= %3")
                     .arg(table)
                     .arg(have)
                     .arg(rows)))
            return false;
    return true;
}

// The same rows in an SQLite database, written by the sqlite3 shell.
bool FillSqlite(const std::string &path, long rows)
{
    const std::string script =
        "CREATE TABLE t (ID INTEGER NOT NULL, N REAL, QTY INTEGER, NAME TEXT, NOTE TEXT, D TEXT, TS TEXT, R BLOB);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
        std::to_string(rows) +
        ") INSERT INTO t SELECT i, 1.5 + i - 1, 7, 'name 1', 'a note with a few words', '2024-02-29 23:59:58', "
        "'1999-12-31 00:00:01.250000', X'00FF10AB' FROM c;";
    const std::string command = "rm -f '" + path + "' && sqlite3 '" + path + "' \"" + script + "\"";
    return std::system(command.c_str()) == 0;
}

// The shell's INSERT INTO ... SELECT of the rows into a new database file with the same table.
std::string ShellInsertSelect(const std::string &from, const std::string &into)
{
    return "rm -f '" + into + "' && sqlite3 '" + into + "' \"ATTACH '" + from +
           "' AS s; CREATE TABLE t (ID INTEGER NOT NULL, N REAL, QTY INTEGER, NAME TEXT, NOTE TEXT, D TEXT, "
           "TS TEXT, R BLOB); INSERT INTO t SELECT * FROM s.t;\"";
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

using Measure = korvane::bench::ChildMeasure;
using korvane::bench::RunInChild;

// The child: one transfer of the table, to the file or onto the target server.
int TransferChild(int argc, char **argv)
{
    if (argc < 7)
        return 2;
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    const QString table = argv[2], file = argv[3];
    const int sourcePort = std::atoi(argv[4]), targetPort = std::atoi(argv[5]);
    const long rows = std::atol(argv[6]);
    const TAdmServerPtr source = Connect(sourcePort, "src");
    TAdmServerPtr onTarget = file == "-" ? Connect(targetPort, "tgt") : nullptr;
    if (!source || (file == "-" && !onTarget))
        return 3;
    TAdmDataTransferProfilePtr profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
    profile->setSourceDatabaseName("SRC");
    profile->setSourceTables({NonFlattenPath(QStringList{"SRC", table})});
    profile->setCreateTable(true);
    profile->setCreateRecord(true);
    profile->setDropTableBeforeCreate(true);
    if (onTarget) {
        profile->setToServer(true);
        profile->setToServerDatabaseName("TGT");
    } else {
        profile->setToFile(true);
        profile->setToFilePath(file);
        profile->setToFileEncoding(source->sqlConnection()->encoding());
    }
    DTTransfer engine(profile, source->sqlConnection(), onTarget ? onTarget->sqlConnection() : nullptr,
                      false);
    // The main thread serves the engine's calls as the window's event loop does: asleep between them.
    std::atomic<int> outcome{-1};
    std::thread worker([&] {
        outcome = engine.Start() ? 1 : 0;
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    worker.join();
    if (outcome.load() != 1) {
        std::fprintf(stderr, "%s", qPrintable(engine.logLines().join("")));
        return 4;
    }
    // Every row reached the file or the target.
    if (engine.numberOfTransferredRecords() != uint64_t(rows)) {
        std::fprintf(stderr, "%llu of %ld rows transferred\n",
                     static_cast<unsigned long long>(engine.numberOfTransferredRecords()), rows);
        return 5;
    }
    return 0;
}

// The anchor child: the rows of the source table, generated here, sent to the table the transfer made on
// the target as one bound INSERT a row, committed at the end.
int AnchorChild(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    const std::string table = argv[2];
    const int targetPort = std::atoi(argv[3]);
    const long rows = std::atol(argv[4]);
    korvane::bench::OneInsertClient client;
    if (!client.connect(targetPort, "tgt", "tgt") ||
        !client.prepare("INSERT INTO \"" + table + "\" VALUES (:1, :2, :3, :4, :5, :6, :7, :8)")) {
        std::fprintf(stderr, "anchor: %s\n", client.lastError().c_str());
        return 3;
    }
    client.setAutoCommit(false);
    using Value = korvane::bench::OneInsertClient::Value;
    std::vector<Value> values(8);
    for (Value &v : values)
        v.kind = Value::Text;
    values[3].bytes = "name 1";
    values[4].bytes = "a note with a few words";
    values[5] = Value{Value::Date, {}, {2024, 2, 29, 23, 59, 58}};
    values[6] = Value{Value::Timestamp, {}, {1999, 12, 31, 0, 0, 1}};
    values[7] = Value{Value::Raw, std::string("\x00\xFF\x10\xAB", 4), {}};
    char number[32];
    for (long id = 1; id <= rows; ++id) {
        values[0].bytes = std::to_string(id);
        std::snprintf(number, sizeof number, "%.1f", 0.5 + double(id));
        values[1].bytes = number;
        values[2].bytes = "7";
        if (!client.insert(values)) {
            std::fprintf(stderr, "anchor row %ld: %s\n", id, client.lastError().c_str());
            return 4;
        }
    }
    if (!client.commit()) {
        std::fprintf(stderr, "anchor commit: %s\n", client.lastError().c_str());
        return 5;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child")
        return TransferChild(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--anchor")
        return AnchorChild(argc, argv);
    std::vector<long> counts;
    bool dumpOnly = false;
    std::string keepDump;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--dump-only")
            dumpOnly = true;
        else if (std::string(argv[i]) == "--keep-dump" && i + 1 < argc)
            keepDump = argv[++i];
        else if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            counts.push_back(std::atol(argv[i]));
    }
    if (counts.empty())
        counts = {250000, 1000000};
    korvane::test::IsolateHome();
    const std::string home = korvane::test::TestHomePath();
    setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
    StandinServerProcess first(home + "/first", {"--user", "src:src"});
    StandinServerProcess second(home + "/second",
                                {"--user", "tgt:tgt", "--user", korvane::test::kRoundTripCounterUser});
    StandinServerProcess delayed(home + "/delayed", {"--user", "tgt:tgt", "--round-trip-delay", "1"});
    if (!first.start() || !second.start() || !delayed.start()) {
        std::fprintf(stderr, "cannot start the stand-in servers\n");
        return 1;
    }
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    const TAdmServerPtr source = Connect(first.port(), "src");
    const TAdmServerPtr counter = Connect(second.port(), korvane::test::kRoundTripCounterLogin);
    if (!source || !counter)
        return 1;
    const auto roundTrips = [&] {
        std::unique_ptr<SQLResult> result =
            counter->sqlConnection()->queryString(QString::fromLatin1(korvane::test::kRoundTripsQuery));
        const QVariant row = result ? result->fetchRowAsArray() : QVariant();
        if (result)
            result->fetchIsOver();
        return row.toList().value(0).toLongLong();
    };
    bool failed = false;
    std::printf("%10s %-14s %10s %9s %8s %10s %12s %8s\n", "rows", "run", "seconds", "rows/s", "x shell",
                "peak MiB", "cpu s (own)", "share");
    for (const long rows : counts) {
        const QString table = QString("T_BENCH_%1").arg(rows);
        if (!FillSource(*source->sqlConnection(), table, rows))
            return 1;
        const std::string db = home + "/rows.db", dumped = home + "/shell.sql", copy = home + "/copy.db";
        if (!FillSqlite(db, rows))
            return 1;
        const Measure shellDump = RunInChild({"sqlite3 '" + db + "' .dump > '" + dumped + "'"}, true);
        const Measure shellCopy =
            dumpOnly
                ? Measure{0, 0, 0, true}
                : RunInChild({"rm -f '" + copy + "' && sqlite3 '" + db + "' .dump | sqlite3 '" + copy + "'"},
                             true);
        const std::string file = home + "/dump.sql";
        const std::string self = argv[0];
        const std::string ports[] = {std::to_string(first.port()), std::to_string(second.port())};
        const Measure fileRun = RunInChild(
            {self, "--child", table.toStdString(), file, ports[0], ports[1], std::to_string(rows)}, false);
        // The server copy and the shell's INSERT INTO ... SELECT in turn, so that a drift of the machine's
        // speed moves both of a pair; the first pair's copy is the one the lines below report.
        const std::string selected = home + "/selected.db";
        std::vector<Measure> serverRuns, selectRuns;
        std::vector<double> serversCpu, byWall, byCpu, ownShares, ownByCpu;
        long trips = 0;
        for (int run = 0; run < (dumpOnly ? 0 : runs); ++run) {
            const long trips0 = roundTrips(), tripsIdle = roundTrips();
            const double servers0 = korvane::bench::cpuSecondsOfProcess(first.pid()) +
                                    korvane::bench::cpuSecondsOfProcess(second.pid());
            serverRuns.push_back(RunInChild(
                {self, "--child", table.toStdString(), "-", ports[0], ports[1], std::to_string(rows)},
                false));
            serversCpu.push_back(korvane::bench::cpuSecondsOfProcess(first.pid()) +
                                 korvane::bench::cpuSecondsOfProcess(second.pid()) - servers0);
            if (run == 0)
                trips = korvane::test::RoundTripsOfWork(trips0, tripsIdle, roundTrips());
            selectRuns.push_back(RunInChild({ShellInsertSelect(db, selected)}, true));
            const Measure &ours = serverRuns.back(), &shell = selectRuns.back();
            byWall.push_back(ours.seconds / shell.seconds);
            byCpu.push_back((ours.cpuSeconds + serversCpu.back()) / shell.cpuSeconds);
            ownShares.push_back(ours.cpuSeconds / (ours.cpuSeconds + serversCpu.back()));
            ownByCpu.push_back(ours.cpuSeconds / shell.cpuSeconds);
        }
        const Measure serverRun = serverRuns.empty() ? Measure{0, 0, 0, true} : serverRuns.front();
        const Measure delayedRun = dumpOnly
                                       ? Measure{0, 0, 0, true}
                                       : RunInChild({self, "--child", table.toStdString(), "-", ports[0],
                                                     std::to_string(delayed.port()), std::to_string(rows)},
                                                    false);
        const Measure anchorRun =
            dumpOnly
                ? Measure{0, 0, 0, true}
                : RunInChild({self, "--anchor", table.toStdString(), ports[1], std::to_string(rows)}, false);
        const auto line = [rows](const char *name, const Measure &m, const Measure *reference) {
            std::printf("%10ld %-14s %10.2f %9.0f %8s %10.1f %12.2f %7.0f%%%s\n", rows, name, m.seconds,
                        double(rows) / m.seconds,
                        reference ? std::to_string(m.seconds / reference->seconds).substr(0, 5).c_str() : "",
                        double(m.peakKb) / 1024.0, m.cpuSeconds, 100.0 * m.cpuSeconds / m.seconds,
                        m.ok ? "" : "  FAILED");
        };
        line("shell .dump", shellDump, nullptr);
        line("dump file", fileRun, &shellDump);
        if (!dumpOnly) {
            line("shell copy", shellCopy, nullptr);
            line("server copy", serverRun, &shellCopy);
            line("copy, 1 ms", delayedRun, &serverRun);
            line("one-insert", anchorRun, nullptr);
            for (size_t run = 0; run < serverRuns.size(); ++run) {
                const Measure &ours = serverRuns[run], &shell = selectRuns[run];
                std::printf(
                    "pair %zu: copy %.2f s (CPU: program %.2f s, servers %.2f s), INSERT INTO ... SELECT "
                    "%.2f s (CPU %.2f s): %.1f times, %.1f by CPU; own share %.0f%% of the copy's "
                    "CPU%s\n",
                    run + 1, ours.seconds, ours.cpuSeconds, serversCpu[run], shell.seconds, shell.cpuSeconds,
                    byWall[run], byCpu[run], 100.0 * ownShares[run], ours.ok && shell.ok ? "" : "  FAILED");
                failed = failed || !ours.ok || !shell.ok;
            }
            std::printf(
                "ratio transfer/INSERT INTO ... SELECT: %.1f (aim: at most 20), by CPU %.1f; own share "
                "%.0f%%, the program's CPU %.1f times the shell's (medians of %zu)\n",
                Median(byWall), Median(byCpu), 100.0 * Median(ownShares), Median(ownByCpu),
                serverRuns.size());
            std::printf("target round trips: %ld, %.2f per 1,000 rows (aim: at most 2)\n", trips,
                        1000.0 * double(trips) / double(rows));
            std::printf("ratio with 1 ms a round trip/without: %.2f (aim: at most 1.5)\n",
                        delayedRun.seconds / serverRun.seconds);
            std::printf("ratio transfer/one-insert client: %.2f (aim: at most 1.5)\n",
                        serverRun.seconds / anchorRun.seconds);
            std::printf("CPU per row: transfer %.1f us, one-insert client %.1f us\n",
                        1e6 * serverRun.cpuSeconds / double(rows), 1e6 * anchorRun.cpuSeconds / double(rows));
        }
        std::fflush(stdout);
        if (!keepDump.empty() && !QFile::copy(QString::fromStdString(file), QString::fromStdString(keepDump)))
            std::fprintf(stderr, "cannot copy the dump file to %s\n", keepDump.c_str());
        failed = failed || !shellDump.ok || !shellCopy.ok || !fileRun.ok || !serverRun.ok || !delayedRun.ok ||
                 !anchorRun.ok;
    }
    source->Close();
    counter->Close();
    return failed ? 1 : 0;
}

// Record synchronisation of two schemas of one stand-in server: a table of eight columns of 250,000 and
// 1,000,000 rows (or the counts given) whose target copy differs in 10,000 rows (a third each missing,
// extra and changed), synchronised and applied by the Oracle record delegate in a child process of its
// own, so that its time and peak memory (getrusage) are its own. Beside it, in the same run, the sqlite3
// shell does the same EXCEPT comparison and the same set-based DELETE, INSERT ... SELECT and UPDATE over
// two attached database files, and sqldiff writes the statements that turn a copy of the target file into
// the source and the shell applies them. Prints rows compared and statements per second, the ratios to
// the shell and to sqldiff with its apply, and the peak memory. The synchronisation runs again on a second
// server that adds 1 ms to every round trip, as a network does; the first server counts the round trips
// of the run.
//   bench_recordsync [rows ...]

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "bench/support/BenchSize.h"
#include "bench/support/ChildRun.h"
#include "model/ModelConnection.h"
#include "standins/RoundTripCount.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include "transfer/sync/DBRecordsSyncDelegate_oracle.h"
#include "transfer/sync/DBSynchronizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using korvane::test::StandinServerProcess;

const long kDifferences = korvane::bench::BenchSize(10000L, 300L);

std::shared_ptr<SQLConnection> Login(int port, const QString &user)
{
    auto c = std::dynamic_pointer_cast<SQLConnection>(NewConnectionForServerType(3));
    c->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        user, QString("127.0.0.1"), QString::number(port), QString(""), 0, QString("ORCL"),
        QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), user, user, QString(""), QByteArray(),
        false, QString("")));
    c->setDefaultSchema(user.toUpper());
    return c;
}

bool Run(SQLConnectionBase &connection, const QString &statement)
{
    connection._clearErrorBuffer();
    connection.queryString(statement);
    if (connection.getLastErrorMessage().isEmpty())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(statement.left(200)),
                 qPrintable(connection.getLastErrorMessage()));
    return false;
}

const char *const kColumns = "(ID NUMBER(10) PRIMARY KEY, N NUMBER(12,3), QTY NUMBER(8), NAME VARCHAR2(40), "
                             "NOTE VARCHAR2(60), D DATE, TS TIMESTAMP(6), CODE VARCHAR2(8))";

// SRC.T by doubling one row, TGT.T a copy with the differences: the first third of the changed keys
// missing, the second third changed, the last third replaced by extra keys beyond the table's.
bool FillSchemas(SQLConnectionBase &dba, const QString &table, long rows)
{
    const long third = kDifferences / 3;
    if (!Run(dba, QString("CREATE TABLE SRC.%1 %2").arg(table, kColumns)) ||
        !Run(dba, QString("INSERT INTO SRC.%1 VALUES (1, 1.5, 7, 'name 1', 'a note with a few words', "
                          "TO_DATE('2024-02-29 23:59:58','YYYY-MM-DD HH24:MI:SS'), "
                          "TO_TIMESTAMP('1999-12-31 00:00:01.250000','YYYY-MM-DD HH24:MI:SS.FF'), 'C1')")
                      .arg(table)))
        return false;
    for (long have = 1; have < rows; have *= 2)
        if (!Run(
                dba,
                QString("INSERT INTO SRC.%1 SELECT ID + %2, N + ID, QTY, NAME, NOTE, D, TS, CODE FROM SRC.%1 "
                        "WHERE ID + %2 <= %3")
                    .arg(table)
                    .arg(have)
                    .arg(rows)))
            return false;
    return Run(dba, QString("CREATE TABLE TGT.%1 %2").arg(table, kColumns)) &&
           Run(dba, QString("INSERT INTO TGT.%1 SELECT * FROM SRC.%1").arg(table)) &&
           Run(dba, QString("DELETE FROM TGT.%1 WHERE ID <= %2").arg(table).arg(third)) &&
           Run(dba, QString("UPDATE TGT.%1 SET NAME = 'changed' WHERE ID > %2 AND ID <= %3")
                        .arg(table)
                        .arg(third)
                        .arg(2 * third)) &&
           Run(dba, QString("INSERT INTO TGT.%1 SELECT ID + %2, N, QTY, NAME, NOTE, D, TS, CODE FROM SRC.%1 "
                            "WHERE ID > %3 AND ID <= %4")
                        .arg(table)
                        .arg(rows)
                        .arg(2 * third)
                        .arg(kDifferences)) &&
           Run(dba, "COMMIT");
}

// The same two tables in two SQLite files, written by the sqlite3 shell.
bool FillSqlite(const std::string &source, const std::string &target, long rows)
{
    const long third = kDifferences / 3;
    const std::string create =
        "CREATE TABLE t (ID INTEGER PRIMARY KEY, N REAL, QTY INTEGER, NAME TEXT, NOTE TEXT, "
        "D TEXT, TS TEXT, CODE TEXT);";
    const std::string script =
        "ATTACH '" + target + "' AS tgt; " + create + " CREATE TABLE tgt." + create.substr(13) +
        " WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(rows) +
        ") INSERT INTO t SELECT i, 1.5 + i - 1, 7, 'name 1', 'a note with a few words', '2024-02-29 23:59:58', "
        "'1999-12-31 00:00:01.250000', 'C1' FROM c; INSERT INTO tgt.t SELECT * FROM t; DELETE FROM tgt.t WHERE ID <= " +
        std::to_string(third) + "; UPDATE tgt.t SET NAME = 'changed' WHERE ID > " + std::to_string(third) +
        " AND ID <= " + std::to_string(2 * third) + "; INSERT INTO tgt.t SELECT ID + " +
        std::to_string(rows) + ", N, QTY, NAME, NOTE, D, TS, CODE FROM t WHERE ID > " +
        std::to_string(2 * third) + " AND ID <= " + std::to_string(kDifferences) + ";";
    const std::string command =
        "rm -f '" + source + "' '" + target + "' && sqlite3 '" + source + "' \"" + script + "\"";
    return std::system(command.c_str()) == 0;
}

// The shell's own synchronisation: the keys by one EXCEPT comparison into a table, then the three
// set-based statements.
std::string ShellSync(const std::string &source, const std::string &target)
{
    const std::string cols = "N, QTY, NAME, NOTE, D, TS, CODE";
    const std::string script =
        "ATTACH '" + target + "' AS tgt; CREATE TEMP TABLE k AS SELECT ID, SUM(F) AS F FROM (SELECT ID, " +
        cols + ", 1 AS F FROM main.t EXCEPT SELECT ID, " + cols + ", 1 AS F FROM tgt.t UNION SELECT ID, " +
        cols + ", 2 AS F FROM tgt.t EXCEPT SELECT ID, " + cols +
        ", 2 AS F FROM main.t) GROUP BY ID; "
        "DELETE FROM tgt.t WHERE ID IN (SELECT ID FROM k WHERE F = 2); "
        "UPDATE tgt.t AS x SET (" +
        cols + ") = (SELECT " + cols +
        " FROM main.t s WHERE s.ID = x.ID) "
        "WHERE ID IN (SELECT ID FROM k WHERE F = 3); "
        "INSERT INTO tgt.t SELECT * FROM main.t WHERE ID IN (SELECT ID FROM k WHERE F = 1);";
    return "sqlite3 '" + source + "' \"" + script + "\"";
}

using Measure = korvane::bench::ChildMeasure;
using korvane::bench::RunInChild;

// The child: one synchronisation of SRC onto TGT, applied; writes the number of statements it ran to
// the file named.
int SyncChild(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    const int port = std::atoi(argv[2]);
    const long rows = std::atol(argv[3]);
    const std::shared_ptr<SQLConnection> config = Login(port, "src");
    DBRecordsSyncDelegate_oracle delegate;
    delegate.setDoSynchronize(true);
    long statements = 0;
    delegate.setAlivingProxyForSyncQueries([&](const QString &) { ++statements; });
    std::shared_ptr<DBSynchronizer> main =
        delegate.createNewDBSynchronizer({"SRC"}, config.get(), {"TGT"}, config.get());
    if (!main)
        return 3;
    main->synchronizeWithoutReordering();
    main.reset();
    if (delegate.errorNo() != 0 || delegate.syncResults().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(delegate.logs()));
        return 4;
    }
    const QVariantMap result = delegate.syncResults().first().toMap();
    const long third = kDifferences / 3;
    if (result["insert"].toLongLong() != third || result["update"].toLongLong() != third ||
        result["delete"].toLongLong() != kDifferences - 2 * third) {
        std::fprintf(stderr, "%s", qPrintable(delegate.logs()));
        return 5;
    }
    (void)rows;
    FILE *out = std::fopen(argv[4], "w");
    if (!out)
        return 6;
    std::fprintf(out, "%ld\n", statements);
    std::fclose(out);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--child")
        return SyncChild(argc, argv);
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atol(argv[i]));
    if (counts.empty())
        counts = {250000, 1000000};
    korvane::test::IsolateHome();
    const std::string home = korvane::test::TestHomePath();
    setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    bool failed = false;
    std::printf("%10s %-12s %10s %12s %12s %8s %9s %10s\n", "rows", "run", "seconds", "rows/s",
                "statements/s", "x shell", "x sqldiff", "peak MiB");
    for (const long rows : counts) {
        // A server of its own for each size, with the source user allowed to change the target.
        StandinServerProcess server(home + "/server-" + std::to_string(rows),
                                    {"--user", "src:src:dba", "--user", "tgt:tgt"});
        if (!server.start()) {
            std::fprintf(stderr, "cannot start the stand-in server\n");
            return 1;
        }
        const std::shared_ptr<SQLConnection> dba = Login(server.port(), "src");
        if (!dba->connect() || !FillSchemas(*dba, "T", rows))
            return 1;
        dba->disconnect();
        const std::string source = home + "/s.db", target = home + "/t.db";
        if (!FillSqlite(source, target, rows))
            return 1;
        const std::string diffTarget = home + "/t-sqldiff.db", diff = home + "/sqldiff.sql";
        if (std::system(("cp '" + target + "' '" + diffTarget + "'").c_str()) != 0)
            return 1;
        const Measure shell = RunInChild({ShellSync(source, target)}, true);
        const Measure sqldiff =
            RunInChild({"sqldiff --transaction '" + diffTarget + "' '" + source + "' > '" + diff +
                        "' && sqlite3 '" + diffTarget + "' < '" + diff + "'"},
                       true);
        const std::string counted = home + "/statements.txt";
        const std::shared_ptr<SQLConnection> counter = Login(server.port(), "src");
        if (!counter->connect())
            return 1;
        const auto roundTrips = [&] {
            std::unique_ptr<SQLResult> result =
                counter->queryString(QString::fromLatin1(korvane::test::kRoundTripsQuery));
            const QVariant row = result ? result->fetchRowAsArray() : QVariant();
            if (result)
                result->fetchIsOver();
            return row.toList().value(0).toLongLong();
        };
        const long trips0 = roundTrips(), tripsIdle = roundTrips();
        const Measure own = RunInChild(
            {"/proc/self/exe", "--child", std::to_string(server.port()), std::to_string(rows), counted},
            false);
        const long trips = korvane::test::RoundTripsOfWork(trips0, tripsIdle, roundTrips());
        counter->disconnect();
        StandinServerProcess delayed(
            home + "/delayed-" + std::to_string(rows),
            {"--user", "src:src:dba", "--user", "tgt:tgt", "--round-trip-delay", "1"});
        if (!delayed.start()) {
            std::fprintf(stderr, "cannot start the delayed stand-in server\n");
            return 1;
        }
        const std::shared_ptr<SQLConnection> delayedDba = Login(delayed.port(), "src");
        if (!delayedDba->connect() || !FillSchemas(*delayedDba, "T", rows))
            return 1;
        delayedDba->disconnect();
        const Measure slow = RunInChild({"/proc/self/exe", "--child", std::to_string(delayed.port()),
                                         std::to_string(rows), home + "/statements-delayed.txt"},
                                        false);
        delayed.stop();
        long statements = 0;
        if (FILE *in = std::fopen(counted.c_str(), "r")) {
            if (std::fscanf(in, "%ld", &statements) != 1)
                statements = 0;
            std::fclose(in);
        }
        std::printf("%10ld %-12s %10.2f %12.0f %12s %8s %9s %10.1f%s\n", rows, "shell", shell.seconds,
                    double(rows) / shell.seconds, "", "", "", double(shell.peakKb) / 1024.0,
                    shell.ok ? "" : "  FAILED");
        std::printf("%10ld %-12s %10.2f %12.0f %12s %8s %9s %10.1f%s\n", rows, "sqldiff", sqldiff.seconds,
                    double(rows) / sqldiff.seconds, "", "", "", double(sqldiff.peakKb) / 1024.0,
                    sqldiff.ok ? "" : "  FAILED");
        std::printf("%10ld %-12s %10.2f %12.0f %12.1f %8.2f %9.2f %10.1f%s\n", rows, "recordsync",
                    own.seconds, double(rows) / own.seconds, double(statements) / own.seconds,
                    own.seconds / shell.seconds, own.seconds / sqldiff.seconds, double(own.peakKb) / 1024.0,
                    own.ok ? "" : "  FAILED");
        std::printf("ratio recordsync/sqldiff and its apply: %.2f (aim: at most 2)\n",
                    own.seconds / sqldiff.seconds);
        std::printf("round trips: %ld, %.2f per 1,000 rows compared, %.2f per 1,000 rows changed\n", trips,
                    1000.0 * double(trips) / double(rows), 1000.0 * double(trips) / double(kDifferences));
        std::printf("with 1 ms added to every round trip: %.2f s, ratio to without %.2f%s\n", slow.seconds,
                    slow.seconds / own.seconds, slow.ok ? "" : "  FAILED");
        std::fflush(stdout);
        server.stop();
        failed = failed || !shell.ok || !sqldiff.ok || !own.ok || !slow.ok;
    }
    return failed ? 1 : 0;
}

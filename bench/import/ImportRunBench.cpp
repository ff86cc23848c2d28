// Imports 1,000,000 rows (or the count given) of eight columns from a CSV file into a new table on the
// stand-in server in Append mode, through the import job as the program runs it, and prints rows per second.
// Then runs the same import with the client library answering every statement from memory (nothing reaches
// the server), which leaves the program's own work: reading, building each statement and binding.
// Beside both, in the same run, the sqlite3 shell's .import of the same file into a new database, and the
// import's anchor: a minimal client of the same client library sending the same rows to the same server as
// one autocommitted bound INSERT a row (bench/support/OneInsertClient.h), the least Append mode can take.
// Then the same import onto a second server that adds 1 ms to every round trip, as a network between
// client and server does, with the ratio of the two; and the round trips a thousand rows cost, counted
// by the server.

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleLibrary.h"
#include "bench/support/ChildRun.h"
#include "bench/support/CpuTime.h"
#include "bench/support/OneInsertClient.h"
#include "model/format/RecordsFileReader.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "platform/LocalTimeZone.h"
#include "standins/RoundTripCount.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/ImportObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using korvane::bench::processCpuSeconds;

// Shared by the source file, the anchor's rows, the checks of statAdded and the rates, so it must
// be set before the benchmark starts and stay fixed after that.
int kRows = 1000000; // the first argument may give another count

// Writes the header and kRows lines. Row 100 has amount 1, date 2020/01/17 (100 % 28 is 16, plus
// 1), quantity 100, code C47 and rate 14.2857. No value holds a comma or a quote, so none is
// quoted. Returns false if the stream failed.
bool writeSource(const std::string &path)
{
    std::ofstream out(path);
    out << "ID,NAME,AMOUNT,CREATED,QTY,CODE,NOTE,RATE\n";
    for (int i = 1; i <= kRows; ++i)
        out << i << ",name " << i << "," << (i % 100000) / 100.0 << ",2020/01/" << (i % 28 + 1) << ","
            << i % 977 << ",C" << i % 53 << ",a note for row " << i << " with a few words,"
            << (i % 1000) / 7.0 << "\n";
    return static_cast<bool>(out);
}

// Every statement succeeds at once and affects one row.
sword executeInMemory(OCISvcCtx *, OCIStmt *, OCIError *, ub4, ub4, const OCISnapshot *, OCISnapshot *, ub4)
{
    return OCI_SUCCESS;
}

// The anchor: the source's rows, generated again, into the imported table, bound as the import binds
// them (numbers as text, the date as a TIMESTAMP).
bool insertOneARow(int port, const std::string &table)
{
    // Connects and prepares once; the loop then reuses the one statement and changes its values,
    // so the cost per row is that of the insert itself.
    korvane::bench::OneInsertClient client;
    if (!client.connect(port, "scott", "tiger") ||
        !client.prepare("INSERT INTO \"SCOTT\".\"" + table +
                        "\" (\"ID\", \"NAME\", \"AMOUNT\", \"CREATED\", \"QTY\", \"CODE\", \"NOTE\", "
                        "\"RATE\") VALUES (:1, :2, :3, :4, :5, :6, :7, :8)")) {
        std::fprintf(stderr, "one insert a row: %s\n", client.lastError().c_str());
        return false;
    }
    using Value = korvane::bench::OneInsertClient::Value;
    // One value per placeholder, in the order of the column list; kept across rows, so what the
    // loop does not set stays as it is.
    std::vector<Value> values(8);
    for (Value &v : values)
        v.kind = Value::Text;
    // CREATED is the fourth column. Year and month are the same for all rows; the loop sets just
    // the day, in fields[2].
    values[3].kind = Value::Timestamp;
    values[3].fields[0] = 2020;
    values[3].fields[1] = 1;
    char text[64];
    for (int i = 1; i <= kRows; ++i) {
        values[0].bytes = std::to_string(i);
        values[1].bytes = "name " + values[0].bytes;
        // %g keeps six significant digits, as the stream in writeSource does by default, so both
        // ways send the same text: row 99999 gives 999.99.
        std::snprintf(text, sizeof text, "%g", (i % 100000) / 100.0);
        values[2].bytes = text;
        values[3].fields[2] = i % 28 + 1;
        values[4].bytes = std::to_string(i % 977);
        values[5].bytes = "C" + std::to_string(i % 53);
        values[6].bytes = "a note for row " + values[0].bytes + " with a few words";
        std::snprintf(text, sizeof text, "%g", (i % 1000) / 7.0);
        values[7].bytes = text;
        // Stops at the first refused row; the caller then drops the whole measurement, as a
        // partial run would give a false rate.
        if (!client.insert(values)) {
            std::fprintf(stderr, "one insert a row, row %d: %s\n", i, client.lastError().c_str());
            return false;
        }
    }
    return true;
}

// Runs f on the calling thread and returns its seconds by a monotonic clock, which a change of the
// system time does not disturb.
double wallSeconds(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds an import of one file into one table, ready for start(), or returns null if a step fails.
// Preparing is kept apart from running so that the callers time start() alone.
std::shared_ptr<TAdmImportProfile> appendJob(const std::shared_ptr<TAdmSchema_oracle> &schema,
                                             const QString &source, const QString &table)
{
    auto job = std::make_shared<TAdmImportProfile>();
    if (!job->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema))
        return nullptr;
    // These settings describe what writeSource produces: commas, column names in row 1, data from
    // row 2, and dates such as 2020/01/17 with the year first. A change of the source's format
    // must be made here as well.
    job->delimiter = ',';
    job->qualifier = '"';
    job->fieldNameRow = 1;
    job->firstRow = 2;
    job->strDateSeparator = '/';
    job->dateFormat = kDateYMD;
    job->fourDigitYear = true;
    // The log is still written, but to /dev/null, so the disk has no part in the measured time.
    job->setLogFile(std::fopen("/dev/null", "w"));
    if (!job->importFromPathArray({source}) || !job->setupCommonParameters())
        return nullptr;
    job->setReferenceTables({table});
    job->setupFieldMappings();
    return job->setupImportMode() ? job : nullptr;
}

std::shared_ptr<TAdmServer_oracle> signedIn(int port, const QString &login, const QString &password)
{
    auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
    server->setName(login);
    server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        login, QString("127.0.0.1"), QString::number(port), QString(""), 0, QString("ORCL"),
        QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), login, password, QString(""),
        QByteArray(), false, QString("")));
    return server->Activate() ? server : nullptr;
}

std::shared_ptr<TAdmSchema_oracle> scottOf(const std::shared_ptr<TAdmServer_oracle> &server)
{
    // The schemas are read before the lookup by name below. A schema that is missing or cannot be
    // activated gives null.
    server->GetSchemas(true);
    auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
    return schema && schema->Activate() ? schema : nullptr;
}

// Reads the server's count of round trips with a query of its own. A query that fails or gives no
// row yields 0, since an empty variant converts to an empty list and then to zero.
long roundTrips(SQLConnectionBase &counter)
{
    std::unique_ptr<SQLResult> result =
        counter.queryString(QString::fromLatin1(korvane::test::kRoundTripsQuery));
    const QVariant row = result ? result->fetchRowAsArray() : QVariant();
    // Ends the fetch after the one row that is needed, before the result is destroyed.
    if (result)
        result->fetchIsOver();
    return row.toList().value(0).toLongLong();
}

// Sets up the servers and sign-ins once, outside the measured loop. Each pass then runs the plain
// import, the import with the delay, the import answered from memory, the sqlite3 shell and the
// anchor, and prints only when all of them got through. A step that fails skips the benchmark with
// its reason and returns.
void BM_ImportMillionRows(benchmark::State &state)
{
    korvane::test::IsolateHome();
    const std::string home = korvane::test::TestHomePath();
    const std::string source = home + "/rows.csv";
    if (!writeSource(source)) {
        state.SkipWithError("cannot write the source file");
        return;
    }
    // The plain server also admits the user that reads the round trip count; the delayed one needs
    // no such user, as its trips are not counted.
    korvane::test::StandinServerProcess process(
        home + "/standin", {"--user", "scott:tiger", "--user", korvane::test::kRoundTripCounterUser});
    korvane::test::StandinServerProcess delayed(home + "/delayed",
                                                {"--user", "scott:tiger", "--round-trip-delay", "1"});
    if (!process.start() || !delayed.start()) {
        state.SkipWithError("cannot start the stand-in servers");
        return;
    }
    // Set before the first sign-in, so that every connection below is made with it in place.
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    auto server = signedIn(process.port(), "scott", "tiger");
    auto delayedServer = signedIn(delayed.port(), "scott", "tiger");
    const QString counterLogin = QString::fromLatin1(korvane::test::kRoundTripCounterLogin);
    // Signs in apart from the importing connection; the counter's login doubles as its password.
    auto counter = signedIn(process.port(), counterLogin, counterLogin);
    if (!server || !delayedServer || !counter) {
        state.SkipWithError("cannot sign in");
        return;
    }
    auto schema = scottOf(server);
    auto delayedSchema = scottOf(delayedServer);
    if (!schema || !delayedSchema) {
        state.SkipWithError("no schema");
        return;
    }
    for (auto _ : state) {
        auto job = appendJob(schema, QString::fromStdString(source), "BIG");
        if (!job) {
            state.SkipWithError("cannot prepare the job");
            return;
        }
        // Two readings with no work between them show what a reading itself costs;
        // RoundTripsOfWork gets both, together with the one after the import.
        const long trips0 = roundTrips(*counter->sqlConnection());
        const long tripsIdle = roundTrips(*counter->sqlConnection());
        // The CPU baselines are taken after the two readings, and the differences below are formed
        // before the third, so the counter's queries stay out of both CPU figures.
        const double cpu = processCpuSeconds();
        const double server0 = korvane::bench::cpuSecondsOfProcess(process.pid());
        const double wall = wallSeconds([&] { job->start(); });
        const double ownCpu = processCpuSeconds() - cpu;
        const double serverCpu = korvane::bench::cpuSecondsOfProcess(process.pid()) - server0;
        const long trips =
            korvane::test::RoundTripsOfWork(trips0, tripsIdle, roundTrips(*counter->sqlConnection()));
        // The time the benchmark library reports is that of this first import; the other runs go
        // only to the printed lines and the counters.
        state.SetIterationTime(wall);
        // statAdded is checked right after start() returns: an import that lost rows would look
        // faster than it is.
        if (job->statAdded != kRows) {
            state.SkipWithError(("rows added: " + std::to_string(job->statAdded.load())).c_str());
            return;
        }

        // The same table name on another server, so it does not meet the rows just imported. At 2
        // round trips per 1,000 rows, 1,000,000 rows make 2,000 trips, and 1 ms on each adds about
        // 2 s to the wall time.
        auto slow = appendJob(delayedSchema, QString::fromStdString(source), "BIG");
        if (!slow) {
            state.SkipWithError("cannot prepare the job on the delayed server");
            return;
        }
        const double delayedWall = wallSeconds([&] { slow->start(); });
        if (slow->statAdded != kRows) {
            state.SkipWithError(
                ("rows added with the delay: " + std::to_string(slow->statAdded.load())).c_str());
            return;
        }

        // Prepared while the real call is still in place, so that the swap covers start() alone. A
        // table name of its own keeps this run apart from BIG.
        auto memory = appendJob(schema, QString::fromStdString(source), "BIG_MEMORY");
        // KrvOCIStmtExecute is a pointer shared by the process: while it is replaced, each
        // statement executed through it is answered by executeInMemory. It has to be put back
        // before the code below needs the server again.
        auto *realExecute = KrvOCIStmtExecute;
        KrvOCIStmtExecute = executeInMemory;
        const double memoryCpu = processCpuSeconds();
        const double memoryWall = wallSeconds([&] { memory->start(); });
        const double memoryOwnCpu = processCpuSeconds() - memoryCpu;
        KrvOCIStmtExecute = realExecute;

        const std::string shellDb = home + "/shell.db";
        // The old database is removed first, so that .import creates the table and takes the
        // column names from the file's first line; into an existing table that line would go in as
        // data.
        const auto shell = korvane::bench::RunInChild({"rm -f '" + shellDb + "' && sqlite3 '" + shellDb +
                                                       "' -cmd '.mode csv' '.import " + source + " BIG'"},
                                                      true);
        if (!shell.ok) {
            state.SkipWithError("the sqlite3 shell's import failed");
            return;
        }

        // Runs after the import because it inserts into the table BIG on the same server, adding a
        // second set of the same rows. It needs its own baselines, since both CPU counters run on
        // through the whole pass.
        const double anchorCpu = processCpuSeconds();
        const double anchorServer0 = korvane::bench::cpuSecondsOfProcess(process.pid());
        bool anchored = false;
        // The time includes the client's connection and its prepare, which weigh little against
        // many rows but show at a small count.
        const double anchorWall = wallSeconds([&] { anchored = insertOneARow(process.port(), "BIG"); });
        const double anchorOwnCpu = processCpuSeconds() - anchorCpu;
        const double anchorServerCpu = korvane::bench::cpuSecondsOfProcess(process.pid()) - anchorServer0;
        if (!anchored) {
            state.SkipWithError("the one-insert-a-row client failed");
            return;
        }

        std::printf("rows: %d, wall %.2f s (%.0f rows/s); CPU: program %.2f s, stand-in server %.2f s\n",
                    kRows, wall, kRows / wall, ownCpu, serverCpu);
        // The own share is the wall time without the server over the wall time with it: 2 s
        // against 8 s print as 25.0%.
        std::printf(
            "answering from memory: wall %.2f s (%.0f rows/s), CPU %.2f s; own share %.1f%% of the run\n",
            memoryWall, kRows / memoryWall, memoryOwnCpu, 100.0 * memoryWall / wall);
        std::printf("sqlite3 .import of the same file: wall %.2f s, CPU %.2f s\n", shell.seconds,
                    shell.cpuSeconds);
        std::printf("one autocommitted INSERT a row: wall %.2f s (%.0f rows/s); CPU: client %.2f s, stand-in "
                    "server %.2f s\n",
                    anchorWall, kRows / anchorWall, anchorOwnCpu, anchorServerCpu);
        // 2,000 round trips for 1,000,000 rows print as 2.00.
        std::printf("round trips of the whole run: %ld, %.2f per 1,000 rows (aim: at most 2)\n", trips,
                    1000.0 * double(trips) / kRows);
        std::printf(
            "with 1 ms added to every round trip: wall %.2f s, ratio to without %.2f (aim: at most 1.5)\n",
            delayedWall, delayedWall / wall);
        // In this and the following ratios the import is the numerator, so a value above 1 means
        // it took longer than its counterpart.
        std::printf("ratio import/one-insert-a-row: %.2f (aim: at most 2)\n", wall / anchorWall);
        std::printf("ratio import/sqlite3: %.2f (aim: at most 5)\n", wall / shell.seconds);
        std::printf("ratio own share/sqlite3: %.2f (aim: at most 1.5)\n", memoryWall / shell.seconds);
        // The shell's wall time holds its file's sync, which a loaded machine stretches: CPU time too.
        std::printf("ratio import/sqlite3 by CPU (program and server): %.2f\n",
                    (ownCpu + serverCpu) / shell.cpuSeconds);
        std::printf("ratio own share/sqlite3 by CPU: %.2f\n", memoryOwnCpu / shell.cpuSeconds);
        // The counters repeat the main figures in the benchmark library's own report, where its
        // output formats can carry them.
        state.counters["rows_per_s"] = kRows / wall;
        state.counters["own_share_pct"] = 100.0 * memoryWall / wall;
        state.counters["round_trips_per_1000_rows"] = 1000.0 * double(trips) / kRows;
        state.counters["delayed_ratio"] = delayedWall / wall;
    }
}

} // namespace

// One pass only: a further one would append to tables that already hold the rows. UseManualTime
// makes the library take the time given to SetIterationTime instead of timing the whole loop body.
BENCHMARK(BM_ImportMillionRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    HoldSystemTimeZoneForTheRun(); // as the program does at its start
    // A first argument without a leading dash is the row count; the library's own flags start with
    // a dash and are left to it.
    if (argc > 1 && argv[1][0] != '-') {
        kRows = std::atoi(argv[1]);
        // Takes the count out of the arguments before the library parses them: the program name is
        // copied over it and the array starts one later, so "bench 5000 --flag" becomes "bench
        // --flag".
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

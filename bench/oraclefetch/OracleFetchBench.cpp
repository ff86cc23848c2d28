// Fetches 1,000,000 rows of six columns from the stand-in server through SQLConnection into a tabu_table,
// and compares the time with the sqlite3 shell selecting the same rows from the same file to /dev/null.

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kRows = 1000000;
const char *kSelect = "SELECT ID, NAME, CREATED, STAMP, AMOUNT, NOTE FROM BIG";

bool buildSchemaFile(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    const char *sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE BIG (ID NUMBER, NAME VARCHAR2(40), CREATED DATE, STAMP TIMESTAMP, AMOUNT NUMBER(10,2), "
        "NOTE VARCHAR2(200));"
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000000) "
        "INSERT INTO BIG SELECT I, 'name ' || I, '2020-01-01 10:00:00', '2021-02-03 04:05:06.250000', "
        "(I % 100000) / 100.0, 'a note of some length for row ' || I || ' with a few more words in it' FROM N;";
    bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

double secondsOf(const std::function<void()> &f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FetchMillionRows(benchmark::State &state)
{
    korvane::test::IsolateHome();
    const std::string data = korvane::test::TestHomePath() + "/bench-data";
    std::filesystem::create_directories(data);
    if (!buildSchemaFile(data + "/BENCH.db")) {
        state.SkipWithError("cannot build the schema file");
        return;
    }
    korvane::test::StandinServerProcess server(data, {"--user", "bench:bench"});
    if (!server.start()) {
        state.SkipWithError("cannot start the stand-in server");
        return;
    }
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    SQLConnection connection(3, "127.0.0.1", "bench", "bench", server.port());
    connection.setServiceName("ORCL");
    if (!connection.connect()) {
        state.SkipWithError(connection.getLastErrorMessage().toUtf8().constData());
        return;
    }
    uint64_t fetched = 0;
    double ours = 0;
    for (auto _ : state) {
        ours = secondsOf([&] {
            std::unique_ptr<SQLResult> result = connection.queryString(kSelect);
            tabu_table table;
            tabu_table_alloc(&table, 6);
            while (result && result->fetchRowsMaxCount(&table, 1000) > 0) {
            }
            fetched = table.row_count;
            tabu_table_free(table);
        });
        state.SetIterationTime(ours);
    }
    std::string shell = "sqlite3 '" + data + "/BENCH.db' '" + kSelect + "' > /dev/null";
    int rc = 0;
    double peer = secondsOf([&] { rc = std::system(shell.c_str()); });
    state.counters["rows"] = static_cast<double>(fetched);
    state.counters["rows_per_second"] = fetched / ours;
    if (rc == 0)
        state.counters["ratio_to_sqlite3_shell"] = ours / peer;
    if (fetched != kRows)
        state.SkipWithError("not every row arrived");
}

} // namespace

BENCHMARK(BM_FetchMillionRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();

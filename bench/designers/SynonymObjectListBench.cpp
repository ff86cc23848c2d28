// The synonym designer's object-name list over 50,000 tables of one schema on the stand-in server:
// the time from the end of editing the object type to a filled list (the dictionary query, its
// fetch in batches and the combo box's items), and the process's peak memory after it.

#include "access/SQLConnection.h"
#include "bench/support/BenchSize.h"
#include "designers/objects/SynonymDesign.h"
#include "model/TAdmSchema.h"
#include "model/TAdmUser.h"
#include "standins/StandinServerProcess.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu> // the designer header returns its menu inline

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// The table count for the whole benchmark: the schema file, the wait for the filled list and the
// final check all use it, so they stay in step when the size changes.
const int kObjects = korvane::bench::BenchSize(50000, 100);

bool buildSchemaFile(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    // One transaction around all the CREATE TABLE statements: outside one, SQLite commits each
    // statement separately, which is far slower. The first failure sets ok to false, which ends
    // the loop and skips the COMMIT.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= kObjects; ++i)
        ok = sqlite3_exec(db, ("CREATE TABLE T" + std::to_string(i) + " (ID NUMBER)").c_str(), nullptr,
                          nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark in kilobytes on Linux: it does not fall when memory is freed.
    return usage.ru_maxrss;
}

void BM_ObjectNameListOf50000Tables(benchmark::State &state)
{
    korvane::test::IsolateHome();
    const std::string data = korvane::test::TestHomePath() + "/bench-synonyms";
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
    // Set before the connection is made; the last argument 1 replaces an ORACLE_HOME that the
    // environment already has.
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
    auto connection = std::make_shared<SQLConnection>(3, "127.0.0.1", "bench", "bench", server.port());
    connection->setServiceName("ORCL");
    if (!connection->connect()) {
        state.SkipWithError(connection->getLastErrorMessage().toUtf8().constData());
        return;
    }
    auto schema = TAdmSchema::GetInstanceByContext(connection);
    schema->setName("BENCH");
    auto synonym = TAdmSynonym::GetInstanceByContext(connection);
    synonym->setHolder(schema);
    synonym->setConnection(connection);
    SynonymDesign designer;
    designer.setSynonymModel(synonym);
    designer.setSQLConnection(connection);
    designer.view();
    designer.refreshSynonymView();
    // Taken once the designer is up, so peak_growth_MiB leaves out the cost of the setup.
    const long before = peakKilobytes();
    int listed = 0;
    // The lists load as jobs on the connection's worker: each step waits (bounded) for its list.
    constexpr qint64 kListWaitMs = 600000;
    QComboBox *names = designer.comboObjName();
    for (auto _ : state) {
        designer.comboObjType()->setEditText("VIEW"); // an empty list first
        // setEditText does not emit editingFinished, so the end of editing is signalled by hand.
        emit designer.comboObjType()->lineEdit()->editingFinished();
        // Emptying the list first keeps the names of the previous pass from satisfying the timed
        // wait at once. The count alone is not enough: on the first pass the list may be empty
        // while a job is still running, hence isProcessing().
        RunEventsUntil([&] { return names->count() == 0 && !designer.isProcessing(); }, kListWaitMs);
        designer.comboObjType()->setEditText("TABLE");
        const auto start = std::chrono::steady_clock::now();
        emit designer.comboObjType()->lineEdit()->editingFinished();
        RunEventsUntil([&] { return names->count() == kObjects; }, kListWaitMs);
        // Reports only the span from the TABLE edit to the full list; the emptying step before it
        // stays out of the figure. UseManualTime() makes the library use this value.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        listed = names->count();
    }
    // A wait that ran out leaves a different count here, so a list of the last pass that was not
    // filled is reported as an error.
    if (listed != kObjects)
        state.SkipWithError(("listed " + std::to_string(listed) + " names").c_str());
    state.counters["names"] = listed;
    state.counters["peak_MiB"] = double(peakKilobytes()) / 1024.0;
    state.counters["peak_growth_MiB"] = double(peakKilobytes() - before) / 1024.0;
}
// The pass count is fixed at 3, so the library does not choose one itself from the measured time.
BENCHMARK(BM_ObjectNameListOf50000Tables)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a living QApplication, so it is created before the benchmarks run and outlives
    // the designer they build.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Fetches 1,000,000 rows of six columns from the stand-in server through SQLConnection into a tabu_table,
// and compares the time with the sqlite3 shell selecting the same rows from the same file to /dev/null.
// Both sides are timed on the wall clock and in CPU time (this process and the stand-in server against the
// shell), since on a shared machine the wall clock also counts waiting for a core at every round trip.
// The sides run in turn a few times and each keeps its least time: what other work on the machine adds
// to a run differs from run to run by more than the difference measured.
// Then fetches the same number of rows again with the client library answering from memory, which
// leaves only the program's own work, and compares that with one memcpy of the fetched value bytes.

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleLibrary.h"
#include "bench/support/BenchSize.h"
#include "bench/support/CpuTime.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using korvane::bench::childrenCpuSeconds;
using korvane::bench::cpuSecondsOfProcess;
using korvane::bench::processCpuSeconds;

const int kRows = korvane::bench::BenchSize(1000000, 1000);
const int kRuns = korvane::bench::BenchSize(3, 1);
// The whole stack's CPU time against the shell's.
constexpr double kCpuRatioAim = 1.4;
const char *kSelect = "SELECT ID, NAME, CREATED, STAMP, AMOUNT, NOTE FROM BIG";

bool buildSchemaFile(const std::string &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    const std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE BIG (ID NUMBER, NAME VARCHAR2(40), CREATED DATE, STAMP TIMESTAMP, AMOUNT NUMBER(10,2), "
        "NOTE VARCHAR2(200));"
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
        std::to_string(kRows) +
        ") "
        "INSERT INTO BIG SELECT I, 'name ' || I, '2020-01-01 10:00:00', '2021-02-03 04:05:06.250000', "
        "(I % 100000) / 100.0, 'a note of some length for row ' || I || ' with a few more words in it' FROM N;";
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double secondsOf(const std::function<void()> &f)
{
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The calling thread's CPU time: the in-memory figures run in this thread alone, and the machine may
// be shared.
double cpuSecondsOf(const std::function<void()> &f)
{
    auto now = [] {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    const double start = now();
    f();
    return now() - start;
}

// The client library answering from memory. While recording, every call goes to the real library and
// the first batch a fetch delivers is kept: the bytes of each row's value in the defined buffers, the
// indicators and lengths, and the texts the date conversions answered. While replaying, each fetch
// writes that batch into the buffers of the current fetch call without asking the server, and the date
// conversions answer the kept texts in the same order, so that what is left is the program's own work.
struct MemoryClient
{
    struct Define
    {
        char *values = nullptr;
        sb4 size = 0;
        ub2 type = 0;
        sb2 *indicators = nullptr;
        ub2 *lengths = nullptr;
    };
    struct Kept
    {
        ub4 position;
        ub4 row;
        std::string bytes; // the used part of the row's value slot
        sb2 indicator;
        ub2 length;
    };
    static inline std::vector<Define> defines; // of the current fetch call, by position
    static inline std::vector<Kept> batch;
    static inline ub4 batchRows = 0;
    static inline std::vector<std::string> texts;
    static inline size_t nextText = 0;
    static inline bool recording = false, replaying = false, haveBatch = false;
    static inline uint64_t rowsLeft = 0; // while replaying; the last batch answers only what is left
    static inline ub4 answeredRows = 0;

    static inline OCIDefineByPos_fn realDefine;
    static inline OCIStmtFetch2_fn realFetch;
    static inline OCIAttrGet_fn realAttrGet;
    static inline OCIDateToText_fn realDateToText;
    static inline OCIDateTimeToText_fn realDateTimeToText;

    static void install()
    {
        realDefine = KrvOCIDefineByPos;
        realFetch = KrvOCIStmtFetch2;
        realAttrGet = KrvOCIAttrGet;
        realDateToText = KrvOCIDateToText;
        realDateTimeToText = KrvOCIDateTimeToText;
        KrvOCIDefineByPos = define;
        KrvOCIStmtFetch2 = fetch;
        KrvOCIAttrGet = attrGet;
        KrvOCIDateToText = dateToText;
        KrvOCIDateTimeToText = dateTimeToText;
    }

    static sword define(OCIStmt *stmt, OCIDefine **handle, OCIError *err, ub4 position, void *values,
                        sb4 size, ub2 type, void *indicators, ub2 *lengths, ub2 *codes, ub4 mode)
    {
        sword rc =
            realDefine(stmt, handle, err, position, values, size, type, indicators, lengths, codes, mode);
        if (position == 1)
            defines.clear();
        if (defines.size() <= position)
            defines.resize(position + 1);
        // Descriptor and locator arrays stay the library's own business.
        const bool buffered = type != SQLT_TIMESTAMP && type != SQLT_TIMESTAMP_TZ &&
                              type != SQLT_TIMESTAMP_LTZ && type != SQLT_CLOB && type != SQLT_BLOB &&
                              type != SQLT_BFILEE && type != SQLT_CFILEE;
        defines[position] = Define{buffered ? static_cast<char *>(values) : nullptr, size, type,
                                   static_cast<sb2 *>(indicators), lengths};
        return rc;
    }

    // The bytes of a buffered value the program reads.
    static size_t usedBytes(const Define &d, ub4 row)
    {
        const char *p = d.values + static_cast<size_t>(row) * static_cast<size_t>(d.size);
        if (d.type == SQLT_STR)
            return strnlen(p, static_cast<size_t>(d.size)) + 1;
        if (d.type == SQLT_VNU)
            return static_cast<size_t>(static_cast<unsigned char>(p[0])) + 1;
        return static_cast<size_t>(d.size);
    }

    static sword fetch(OCIStmt *stmt, OCIError *err, ub4 rows, ub2 orientation, sb4 offset, ub4 mode)
    {
        if (replaying) {
            nextText = 0;
            if (rowsLeft == 0) {
                answeredRows = 0;
                return OCI_NO_DATA;
            }
            for (const Kept &k : batch) {
                Define &d = defines[k.position];
                if (d.indicators)
                    d.indicators[k.row] = k.indicator;
                if (d.lengths)
                    d.lengths[k.row] = k.length;
                if (d.values && d.size > 0)
                    memcpy(d.values + static_cast<size_t>(k.row) * static_cast<size_t>(d.size),
                           k.bytes.data(), k.bytes.size());
            }
            answeredRows = static_cast<ub4>(std::min<uint64_t>({batchRows, rows, rowsLeft}));
            rowsLeft -= answeredRows;
            return OCI_SUCCESS;
        }
        sword rc = realFetch(stmt, err, rows, orientation, offset, mode);
        if (recording && !haveBatch && rc == OCI_SUCCESS) {
            ub4 fetched = 0;
            realAttrGet(stmt, OCI_HTYPE_STMT, &fetched, nullptr, OCI_ATTR_ROWS_FETCHED, err);
            for (ub4 position = 1; position < defines.size(); ++position)
                for (ub4 r = 0; r < fetched; ++r) {
                    const Define &d = defines[position];
                    Kept k{position,
                           r,
                           {},
                           d.indicators ? d.indicators[r] : sb2(0),
                           d.lengths ? d.lengths[r] : ub2(0)};
                    if (d.values && d.size > 0 && k.indicator != -1)
                        k.bytes.assign(d.values + static_cast<size_t>(r) * static_cast<size_t>(d.size),
                                       usedBytes(d, r));
                    batch.push_back(std::move(k));
                }
            batchRows = fetched;
            haveBatch = true;
        }
        return rc;
    }

    static sword attrGet(const void *handle, ub4 type, void *value, ub4 *size, ub4 attribute, OCIError *err)
    {
        if (replaying && type == OCI_HTYPE_STMT && attribute == OCI_ATTR_ROWS_FETCHED) {
            *static_cast<ub4 *>(value) = answeredRows;
            return OCI_SUCCESS;
        }
        return realAttrGet(handle, type, value, size, attribute, err);
    }

    static sword answerText(ub4 *size, OraText *buf)
    {
        const std::string &t = texts[nextText++ % texts.size()];
        memcpy(buf, t.data(), t.size() + 1);
        *size = static_cast<ub4>(t.size());
        return OCI_SUCCESS;
    }

    static sword keepText(sword rc, ub4 *size, OraText *buf)
    {
        if (recording && haveBatch && texts.size() < batchRows * 2 && rc == OCI_SUCCESS)
            texts.emplace_back(reinterpret_cast<const char *>(buf), *size);
        return rc;
    }

    static sword dateToText(OCIError *err, const OCIDate *date, const oratext *fmt, ub1 fmtLength,
                            const oratext *lang, ub4 langLength, ub4 *size, oratext *buf)
    {
        if (replaying)
            return answerText(size, buf);
        return keepText(realDateToText(err, date, fmt, fmtLength, lang, langLength, size, buf), size, buf);
    }

    static sword dateTimeToText(void *env, OCIError *err, const OCIDateTime *date, const OraText *fmt,
                                ub1 fmtLength, ub1 precision, const OraText *lang, size_t langLength,
                                ub4 *size, OraText *buf)
    {
        if (replaying)
            return answerText(size, buf);
        return keepText(
            realDateTimeToText(env, err, date, fmt, fmtLength, precision, lang, langLength, size, buf), size,
            buf);
    }
};

// The bytes of the table's values, each with its terminator.
uint64_t valueBytes(const tabu_table &table)
{
    uint64_t bytes = 0;
    for (uint64_t r = 0; r < table.row_count; ++r) {
        const tabu_row *row = tabu_table_row(&table, r);
        for (uint32_t c = 0; c < table.column_count; ++c)
            if (row->values[c])
                bytes += row->lengths[c] + 1;
    }
    return bytes;
}

struct Fetched
{
    uint64_t rows = 0;
    uint64_t bytes = 0; // when counted
    double cpu = 0;     // the calling thread's, of the fetch and the free
};

// Fetches every row of the query into one table in batches of 1000 and frees the table. The bytes of
// the values are counted (when asked) between the two, outside the time noted.
Fetched fetchAll(SQLConnection &connection, bool countBytes)
{
    Fetched fetched;
    tabu_table table;
    tabu_table_alloc(&table, 6);
    std::unique_ptr<SQLResult> result;
    fetched.cpu = cpuSecondsOf([&] {
        result = connection.queryString(kSelect);
        while (result && result->fetchRowsMaxCount(&table, 1000) > 0) {
        }
    });
    fetched.rows = table.row_count;
    if (countBytes)
        fetched.bytes = valueBytes(table);
    fetched.cpu += cpuSecondsOf([&] {
        tabu_table_free(table);
        result.reset();
    });
    return fetched;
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
    MemoryClient::install();
    uint64_t fetched = 0;
    double ours = 0, oursCpu = 0, peer = 0, peerCpu = 0;
    // The page faults of this process in the run that gave the least CPU time: the figure reads 1.6
    // instead of 1.3 when the memory a freed table leaves goes back to the kernel (the heap's top
    // free) and the next fetch faults it in again, which the heap's layout decides, not the fetch.
    long faults = 0;
    int rc = 0;
    const std::string shell = "sqlite3 '" + data + "/BENCH.db' '" + kSelect + "' > /dev/null";
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            MemoryClient::recording = true;
            const double cpu0 = processCpuSeconds(), server0 = cpuSecondsOfProcess(server.pid());
            const long faults0 = minorFaults();
            uint64_t rows = 0;
            const double wall = secondsOf([&] { rows = fetchAll(connection, false).rows; });
            const double cpu = processCpuSeconds() - cpu0 + cpuSecondsOfProcess(server.pid()) - server0;
            const long runFaults = minorFaults() - faults0;
            MemoryClient::recording = false;
            const double shellCpu0 = childrenCpuSeconds();
            const double peerWall = secondsOf([&] { rc |= std::system(shell.c_str()); });
            const double shellCpu = childrenCpuSeconds() - shellCpu0;
            const bool first = run == 0;
            // Every run must bring every row.
            fetched = first ? rows : std::min(fetched, rows);
            ours = first ? wall : std::min(ours, wall);
            if (first || cpu < oursCpu)
                faults = runFaults;
            oursCpu = first ? cpu : std::min(oursCpu, cpu);
            peer = first ? peerWall : std::min(peer, peerWall);
            peerCpu = first ? shellCpu : std::min(peerCpu, shellCpu);
        }
        state.SetIterationTime(ours);
    }
    state.counters["rows"] = static_cast<double>(fetched);
    state.counters["rows_per_second"] = fetched / ours;
    if (rc == 0) {
        state.counters["ratio_to_sqlite3_shell"] = ours / peer;
        state.counters["cpu_s"] = oursCpu;
        state.counters["minor_faults"] = static_cast<double>(faults);
        state.counters["sqlite3_cpu_s"] = peerCpu;
        state.counters["sqlite3_s"] = peer;
        if (peerCpu > 0) {
            state.counters["cpu_ratio_to_sqlite3_shell"] = oursCpu / peerCpu;
            state.counters["cpu_ratio_aim_at_most"] = kCpuRatioAim;
        }
    }
    if (fetched != static_cast<uint64_t>(kRows)) {
        state.SkipWithError("not every row arrived");
        return;
    }

    // The program's own share: as many rows again, the client answering from memory.
    MemoryClient::replaying = true;
    MemoryClient::rowsLeft = kRows;
    fetchAll(connection, false); // warms the memory the rows take, as the copy's target is below
    MemoryClient::rowsLeft = kRows;
    const Fetched replay = fetchAll(connection, true);
    const uint64_t replayed = replay.rows, replayedBytes = replay.bytes;
    const double own = replay.cpu;
    MemoryClient::replaying = false;
    std::vector<char> from(replayedBytes, 'x'), to(replayedBytes, 0);
    const double copy = cpuSecondsOf([&] {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
    state.counters["own_rows_per_second"] = replayed / own;
    state.counters["own_ratio_to_memcpy"] = own / copy;
    state.counters["own_fetched_MB"] = replayedBytes / 1e6;
    if (replayed != static_cast<uint64_t>(kRows))
        state.SkipWithError(("the replayed fetch lost rows: " + std::to_string(replayed)).c_str());
}

} // namespace

BENCHMARK(BM_FetchMillionRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();

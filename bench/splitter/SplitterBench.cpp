// Splitting speed per dialect in MB/s, beside two references over the same text in the same run:
// python3-sqlparse's split (x_sqlparse: how many times faster we are) and a plain byte scan that finds
// every ";" with memchr (x_memchr: how many times slower we are). KORVANE_BENCH_MB sets the script
// size (default 1). All three are timed in CPU time (the thread's, and the Python process's), since the
// machine may be shared and the wall clock then also counts waiting for a core.
#include "Common/ServerType.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "bench/support/BenchSize.h"
#include "tests/SQLSplitter/ScriptGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char *const kNames[] = {"", "MySQL", "PostgreSQL", "Oracle", "SQLite", "SQLServer"};

// MB/s of sqlparse.split over the file (Debian's python3 has the module); 0 when it cannot run.
double sqlparseMBps(const std::filesystem::path &file, size_t bytes)
{
    const std::string cmd =
        "/usr/bin/python3 -c \"import sqlparse, sys, time; t = open(sys.argv[1]).read(); "
        "t0 = time.process_time(); sqlparse.split(t); print(time.process_time() - t0)\" '" +
        file.string() + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return 0;
    double seconds = 0;
    const bool ok = std::fscanf(p, "%lf", &seconds) == 1;
    pclose(p);
    return ok && seconds > 0 ? bytes / seconds / 1e6 : 0;
}

double threadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// MB/s of finding every semicolon of the text with memchr, the floor of any splitter's cost.
double memchrMBps(const std::string &text)
{
    size_t found = 0;
    int rounds = 0;
    const double t0 = threadCpuSeconds();
    double seconds = 0;
    do {
        const char *p = text.data();
        const char *end = p + text.size();
        while ((p = static_cast<const char *>(std::memchr(p, ';', size_t(end - p)))) != nullptr) {
            ++found;
            ++p;
        }
        ++rounds;
        seconds = threadCpuSeconds() - t0;
    } while (seconds < 0.2);
    benchmark::DoNotOptimize(found);
    return double(rounds) * double(text.size()) / seconds / 1e6;
}

void split(benchmark::State &state, int dialect, const std::string *script, double peer)
{
    KSplitter *s = ksplitter_create(dialect);
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = threadCpuSeconds();
        ksplitter_split_statements(s, script->data(), script->size());
        seconds += threadCpuSeconds() - t0;
        benchmark::DoNotOptimize(ksplitter_number_of_statements(s));
    }
    const double ours = state.iterations() * script->size() / seconds / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(script->size()));
    state.counters["MB/s"] = ours;
    state.counters["statements"] = double(ksplitter_number_of_statements(s));
    state.counters["sqlparse_MB/s"] = peer;
    state.counters["x_sqlparse"] = peer > 0 ? ours / peer : 0;
    const double scan = memchrMBps(*script);
    state.counters["memchr_MB/s"] = scan;
    state.counters["x_memchr"] = ours > 0 ? scan / ours : 0;
    ksplitter_free(s);
}

} // namespace

int main(int argc, char **argv)
{
    const char *mb = std::getenv("KORVANE_BENCH_MB");
    const size_t bytes = size_t((mb ? std::atof(mb) : korvane::bench::BenchSize(1.0, 0.02)) * (1u << 20));
    static std::string scripts[6];
    const auto dir = std::filesystem::temp_directory_path();
    for (int dialect = kServerTypeMySQL; dialect <= kServerTypeSQLServer; ++dialect) {
        scripts[dialect] = splittest::generateScript(dialect, bytes);
        const auto file = dir / ("korvane-split-bench-" + std::to_string(dialect) + ".sql");
        std::ofstream(file, std::ios::binary) << scripts[dialect];
        const double peer = sqlparseMBps(file, scripts[dialect].size());
        std::filesystem::remove(file);
        benchmark::RegisterBenchmark((std::string("split/") + kNames[dialect]).c_str(), split, dialect,
                                     &scripts[dialect], peer)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

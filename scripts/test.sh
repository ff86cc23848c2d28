#!/bin/bash
# Checks the format of every source, then builds everything and runs every test with ctest:
#   1. the whole program with g++ (unit, UI and integration tests), the layers below the user
#      interface with ASan/UBSan,
#   2. the Qt-free engines with clang, ASan/UBSan and libFuzzer (their tests again, then each
#      fuzzer for a bounded time).
# Each build prints its seconds; the last line gives their sum and the whole run.
# KORVANE_FUZZ_SECONDS overrides the time per fuzzer; KORVANE_SKIP_SANITIZE=1 builds step 1 plainly
# and skips step 2.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hits across clones in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
scripts/setup.sh

# Every source keeps the checked-in format (clang-format -i fixes a file).
scripts/check-format.sh

jobs=$(nproc)
# Many tests wait on servers and timers: on a few cores one more test than cores keeps them busy
# (two cores: 298 s instead of 375 s for the plain build's tests).
test_jobs=$(( jobs <= 4 ? jobs + 1 : jobs ))
seconds() { date +%s; }
begin=$(seconds)
build_seconds=0
# Prints how long a build took and adds it to the total.
built() {
    local took=$(( $(seconds) - start ))
    build_seconds=$(( build_seconds + took ))
    echo "test.sh: $1 took $took s on $jobs cores"
}

# Every build keeps line tables only: enough for every report's file and line, and much less to
# compile and link than full debug information (a developer build that wants it uses Debug).
line_tables=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)

# The folders below the user interface above the engines: the platform layer, the access layer with
# its tunnels, the object model, the stand-in server, the cloud client and the transfer. One g++ build
# compiles them and their tests with ASan/UBSan, at -O0 with assertions, and the rest of the program
# plainly, so each file is compiled once. The engines are checked by the clang build.
# The engines' own tests run in the clang build only.
below_ui="platform;app;scheduler;model/format;access;app/tools;model;standins;cloud;transfer"
engines="Common;SQLSplitter;SQLParser;MacOSX/parser/API/src;DParser"
sanitize=(-DKORVANE_SANITIZE_DIRS="$below_ui" -DKORVANE_TESTLESS_DIRS="$engines")
if [ "${KORVANE_SKIP_SANITIZE:-0}" = 1 ]; then
    sanitize=(-DKORVANE_SANITIZE_DIRS= -DKORVANE_TESTLESS_DIRS=)
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The test programs' and benchmarks' own files compile at -O0 (0.6 of the time at -O2), the libraries
# they test at -O2.
start=$(seconds)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" "${sanitize[@]}" \
    -DKORVANE_TEST_OPTIMIZATION=-O0 -DKORVANE_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
built "build"

ctest --test-dir build --output-on-failure -j"$test_jobs" --timeout 600

if [ "${KORVANE_SKIP_SANITIZE:-0}" != 1 ]; then
    start=$(seconds)
    CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${line_tables[@]}" \
        -DKORVANE_ENGINES_ONLY=ON -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_WERROR=ON >/dev/null
    cmake --build build-asan -j"$jobs"
    built "sanitizer build of the engines"
    ctest --test-dir build-asan --output-on-failure -j"$test_jobs" -LE fuzz --no-tests=ignore
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -L fuzz --no-tests=ignore
fi
echo "test.sh: all tests passed; builds took $build_seconds s, the whole run $(( $(seconds) - begin )) s"

#!/bin/bash
# Checks the format of every source, then builds everything and runs every test with ctest:
#   1. the whole program with g++ (unit, UI and integration tests), the layers below the user
#      interface with ASan/UBSan,
#   2. the Qt-free engines with clang, ASan/UBSan and libFuzzer (their tests again, then each
#      fuzzer for a bounded time). This build runs at the lowest priority beside the tests of step 1,
#      on the time their waits leave idle; its tests and the fuzzers run after them.
# Each build prints its seconds; the last line gives their sum and the whole run.
# Every stage runs even when one before it failed (a build goes as far as it can), so one failure
# hides nothing; the run then ends with the failed tests of each stage and a non-zero status.
# KORVANE_FUZZ_SECONDS overrides the time per fuzzer; KORVANE_SKIP_SANITIZE=1 builds step 1 plainly
# and skips step 2.
set -uo pipefail
cd "$(dirname "$0")/.."
# ccache hits across clones in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
scripts/setup.sh || exit 1

failures=()
# Runs one stage: its command, and on failure a line for the summary (for ctest, the failed tests).
stage() {
    local name=$1 tree=$2
    shift 2
    "$@" && return 0
    local failed=""
    if [ -n "$tree" ] && [ -s "$tree/Testing/Temporary/LastTestsFailed.log" ]; then
        failed=$(cut -d: -f2- "$tree/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')
    fi
    failures+=("$name${failed:+: $failed}")
}

# Every source keeps the checked-in format (clang-format -i fixes a file).
stage "format check" "" scripts/check-format.sh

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
# compiles them and their tests with ASan/UBSan, at -O0 with assertions (the stand-in servers at -O1),
# and the rest of the program plainly, so each file is compiled once. The engines are checked by the
# clang build.
# The engines' own tests run in the clang build only.
below_ui="platform;app;scheduler;model/format;access;app/tools;model;standins;cloud;transfer"
engines="Common;SQLSplitter;SQLParser;MacOSX/parser/API/src;DParser"
sanitize=(-DKORVANE_SANITIZE_DIRS="$below_ui" -DKORVANE_TESTLESS_DIRS="$engines")
if [ "${KORVANE_SKIP_SANITIZE:-0}" = 1 ]; then
    sanitize=(-DKORVANE_SANITIZE_DIRS= -DKORVANE_TESTLESS_DIRS=)
fi
# The clang build copies the recognizers the g++ build generated (the same grammars) instead of
# generating them again: 89 CPU-seconds of the tool each time.
generated=(-DKORVANE_GENERATED_CACHE="$PWD/build/generated")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# On a few cores the build is bound by its CPU-seconds, not by the chain of libraries that wait for
# each other: there a library compiles in batches of 32 files instead of 8 (cmake/Korvane.cmake), the
# build replayed on two cores 1,958 s instead of 2,145 s, on four 1,008 s instead of 1,076 s; on six
# and more the longer chain ate the saving (15 cores: 479 s instead of 346 s).
library_batch=$(( jobs <= 4 ? 32 : 8 ))
# The test programs' and benchmarks' own files compile at -O0 (0.6 of the time at -O2), the libraries
# they test at -O2.
start=$(seconds)
stage "configure" "" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" \
    "${sanitize[@]}" "${generated[@]}" -DKORVANE_TEST_OPTIMIZATION=-O0 -DKORVANE_WERROR=ON \
    -DKORVANE_LIBRARY_BATCH_SIZE="$library_batch" >/dev/null
# -k 0: a file that fails to compile leaves every test program that does not need it built and run.
stage "build" "" cmake --build build -j"$jobs" -- -k 0
built "build"

# The clang build of step 2, run in the background at the lowest CPU and I/O priority: the tests
# above keep the cores they use, and the build takes what their waits leave (on two cores about a
# tenth of the test stage). Its output is printed once it has ended.
engine_build() {
    env CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja \
        -DCMAKE_BUILD_TYPE=Debug "${line_tables[@]}" -DKORVANE_ENGINES_ONLY=ON -DKORVANE_SANITIZE=ON \
        -DKORVANE_FUZZ=ON "${generated[@]}" -DKORVANE_WERROR=ON >/dev/null || return 1
    cmake --build build-asan -j"$jobs" -- -k 0
}
engine_pid=
if [ "${KORVANE_SKIP_SANITIZE:-0}" != 1 ]; then
    engine_log=$(mktemp)
    # A process group of its own (set -m), so that an interrupted run takes the whole build with it.
    trap 'rm -f "$engine_log"; [ -z "$engine_pid" ] || kill -- "-$engine_pid" 2>/dev/null' EXIT
    set -m
    (
        renice -n 19 -p "$BASHPID" >/dev/null
        ionice -c 3 -p "$BASHPID"
        start=$(seconds)
        engine_build
        status=$?
        echo "test.sh: sanitizer build of the engines took $(( $(seconds) - start )) s on $jobs cores, beside the tests"
        exit $status
    ) >"$engine_log" 2>&1 &
    engine_pid=$!
    set +m
fi

stage "tests" build ctest --test-dir build --output-on-failure -j"$test_jobs" --timeout 600

if [ -n "$engine_pid" ]; then
    stage "sanitizer build of the engines" "" wait "$engine_pid"
    engine_pid=
    cat "$engine_log"
    stage "engine tests" build-asan ctest --test-dir build-asan --output-on-failure -j"$test_jobs" -LE fuzz \
        --no-tests=ignore --timeout 600
    stage "fuzzers" build-asan ctest --test-dir build-asan --output-on-failure -j"$jobs" -L fuzz --no-tests=ignore
fi
whole=$(( $(seconds) - begin ))
if [ ${#failures[@]} -gt 0 ]; then
    echo "test.sh: FAILED; builds took $build_seconds s, the whole run $whole s"
    for failure in "${failures[@]}"; do
        echo "test.sh: failed: $failure"
    done
    exit 1
fi
echo "test.sh: all tests passed; builds took $build_seconds s, the whole run $whole s"

#!/bin/bash
# Runs the ctest suite of a built tree several times on a loaded machine and lists every test that
# failed at least once, with how often; exits non-zero when one did.
#   scripts/stress-test.sh [BUILD_FOLDER (build)] [RUNS (3)] [more ctest arguments, e.g. -R grid]
# KORVANE_STRESS_LOAD chooses the load: "hogs" (the default) runs busy loops at twice the cores beside
# ctest at the cores, "jobs" runs ctest itself at twice the cores. The cores are those the script may
# use, so `taskset -c 0,1 scripts/stress-test.sh` pins the hogs, ctest and the tests to two cores.
# Each run's output is in BUILD_FOLDER/stress/run-N.log. Every process the script starts is stopped
# when it ends, however it ends.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
shift $(( $# > 2 ? 2 : $# ))
load=${KORVANE_STRESS_LOAD:-hogs}
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "stress-test.sh: $build is not a configured build folder" >&2
    exit 2
fi
case "$runs" in '' | *[!0-9]*) echo "stress-test.sh: RUNS must be a number, not '$runs'" >&2; exit 2 ;; esac
case "$load" in hogs | jobs) ;; *) echo "stress-test.sh: KORVANE_STRESS_LOAD is hogs or jobs" >&2; exit 2 ;; esac

cores=$(nproc)
hogs=()
ctest_pid=
stop_all() {
    # ctest runs in a process group of its own: the group takes the test programs with it.
    if [ -n "$ctest_pid" ]; then
        kill -TERM -- "-$ctest_pid" 2>/dev/null
        wait "$ctest_pid" 2>/dev/null
        ctest_pid=
    fi
    for pid in "${hogs[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${hogs[@]}"; do
        wait "$pid" 2>/dev/null
    done
    hogs=()
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

test_jobs=$cores
if [ "$load" = hogs ]; then
    for _ in $(seq $(( 2 * cores ))); do
        yes >/dev/null &
        hogs+=("$!")
    done
else
    test_jobs=$(( 2 * cores ))
fi
echo "stress-test.sh: $runs runs of $build on $cores cores, load: $load (ctest -j$test_jobs)"

mkdir -p "$build/stress"
declare -A failures=()
for run in $(seq "$runs"); do
    log="$build/stress/run-$run.log"
    failed_list="$build/Testing/Temporary/LastTestsFailed.log"
    rm -f "$failed_list"
    setsid ctest --test-dir "$build" --output-on-failure -j"$test_jobs" --timeout 900 "$@" >"$log" 2>&1 &
    ctest_pid=$!
    wait "$ctest_pid"
    status=$?
    ctest_pid=
    failed=0
    if [ -f "$failed_list" ]; then
        # Lines of "number:name".
        while IFS=: read -r _ name; do
            [ -n "$name" ] || continue
            failures[$name]=$(( ${failures[$name]:-0} + 1 ))
            failed=$(( failed + 1 ))
        done <"$failed_list"
    fi
    if [ "$status" != 0 ] && [ "$failed" = 0 ]; then
        failures["(ctest itself, exit $status, run $run)"]=1
        failed=1
    fi
    echo "stress-test.sh: run $run: $failed failed ($(grep -E '^[0-9]+% tests passed' "$log" || echo 'no summary'))"
done

if [ "${#failures[@]}" = 0 ]; then
    echo "stress-test.sh: every test passed in all $runs runs"
    exit 0
fi
echo "stress-test.sh: tests that failed at least once (failed runs of $runs):"
for name in "${!failures[@]}"; do
    echo "  ${failures[$name]}  $name"
done | sort -k2
exit 1

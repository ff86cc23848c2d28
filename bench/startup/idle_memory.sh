#!/bin/bash
# Resident memory of KorvaneDesk once its main window has mapped and the program has gone idle, with
# the demo connection listed, beside sqlitebrowser started the same way: a fresh home, the same virtual
# display, no file opened. Prints both in KB and the "ratio" line (aim: at most 0.5); without
# sqlitebrowser it says so and prints no ratio.
#   bench/startup/idle_memory.sh [BUILD]   (BUILD: a build tree with the program and the stand-in)
# With KORVANE_IDLE_SMAPS=FILE the program's resident pages at idle, per group and file
# (smaps_table.py), go to FILE.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Under the virtual display: each program started, its window waited for, its size read when idle.
if [ "${1:-}" = --under-display ]; then
    # The resident KB of the command's process once a window of it is visible and its size has held
    # for a second (at most 20 s); the process is ended after.
    idle_kb() {
        "$@" >/dev/null 2>&1 &
        local pid=$! previous=0 now=0
        if ! timeout 60 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            echo "idle_memory.sh: no window of $1 within 60 s" >&2
            kill "$pid" 2>/dev/null || true
            return 1
        fi
        for _ in $(seq 20); do
            sleep 1
            now=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
            [ "$now" = "$previous" ] && break
            previous=$now
        done
        if [ -n "${SMAPS_OUT:-}" ]; then
            bench/startup/smaps_table.py "$pid" >"$SMAPS_OUT"
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "$now"
    }
    own=$(SMAPS_OUT="${KORVANE_IDLE_SMAPS:-}" idle_kb "$2")
    echo "KorvaneDesk idle after its window mapped: $own KB"
    if ! command -v sqlitebrowser >/dev/null; then
        echo "sqlitebrowser is not installed: no ratio (scripts/setup.sh installs it)"
        exit 0
    fi
    peer=$(idle_kb sqlitebrowser)
    echo "sqlitebrowser idle after its window mapped: $peer KB"
    awk -v own="$own" -v peer="$peer" \
        'BEGIN { printf "ratio idle memory/sqlitebrowser: %.3f (aim: at most 0.5)\n", own / peer }'
    exit 0
fi

build="$(realpath "${1:-build}")"
[ -z "${KORVANE_IDLE_SMAPS:-}" ] || KORVANE_IDLE_SMAPS="$(realpath "$KORVANE_IDLE_SMAPS")"
export KORVANE_IDLE_SMAPS
app="$build/KorvaneDesk.app/Contents/MacOS/KorvaneDesk"
[ -x "$app" ] || { echo "idle_memory.sh: $app is not built" >&2; exit 1; }
. bench/startup/demo_session.sh
start_demo_session "$build"
# The program's files leave the page cache first: a file just linked is cached whole, and each page
# fault then maps up to 64 KiB of neighbours, so a fresh build reads 2 MB more than the installed
# program, whose cache holds only the pages read before.
python3 - "$app" "$build"/KorvaneDesk.app/Contents/Frameworks/*.so* <<'PY'
import os, sys
for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDONLY)
    os.fsync(fd)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
PY
xvfb-run -a -s "-screen 0 1280x800x24" "$0" --under-display "$app"

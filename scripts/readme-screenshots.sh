#!/bin/bash
# Takes the README's pictures under a virtual display, driving the program as a user would: the main
# window with the demo connection open and EMP's information pane, the table designer on EMP, and a
# query tab with its completion list open. The program runs in a home of its own, so the pictures do
# not depend on the user's settings; its demo server is stopped at the end.
#   scripts/readme-screenshots.sh [FOLDER]      (default docs/images)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/images}")"
mkdir -p "$out"
cmake --build build --target korvane-grab-screen >/dev/null
home="$(mktemp -d)"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
# A port of its own, beside a demo server the user may be running.
export KORVANE_DEMO_PORT="${KORVANE_DEMO_PORT:-15399}" OUT="$out"
cleanup() {
    local pidfile="$XDG_DATA_HOME/KorvaneDesk-standin/server.pid"
    if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null || true; fi
    rm -rf "$home"
}
trap cleanup EXIT

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -euo pipefail
    scripts/run.sh >"$HOME/run.log" 2>&1 &
    app=$!
    trap "kill $app 2>/dev/null || true" EXIT
    # The main window (1100x680); every position below is inside it.
    window=$(timeout 120 xdotool search --sync --onlyvisible --limit 1 --class KorvaneDesk)
    click() { xdotool mousemove --window "$window" "$1" "$2" click --repeat "${3:-1}" --delay 80 1; sleep "${4:-1}"; }
    grab() { build/tests/support/korvane-grab-screen "$OUT/$1"; echo "readme-screenshots.sh: $OUT/$1"; }
    sleep 2
    click 91 118 2 2          # double click on KORVANE_DEMO: the password is asked
    click 540 295 1 0.5       # the password field
    xdotool type --delay 50 demo
    xdotool key Return
    sleep 3
    click 76 142 1 3          # the schema DEMO: its tables are listed
    click 25 142 1 1          # its groups in the tree
    click 278 135 1 1         # the table EMP
    click 1047 630 1 2        # Info: the information pane
    grab main-window.png
    click 402 630 1 3         # Design: the table designer
    grab table-designer.png
    # Back to the object list (the first click after the designer opened only gives the strip focus).
    click 284 95 1 1
    click 284 95 1 1
    click 97 166 1 1          # the Tables row, then the Queries row: the saved queries
    click 97 238 1 1.5
    click 267 630 1 3         # Add: a new query tab
    click 610 240 1 0.5
    xdotool type --delay 40 "select e.ENAME, d.DNAME from EMP e join DEPT d on d.DEPTNO = e.DEPTNO where e."
    sleep 3
    grab query-completion.png
'

#!/bin/bash
# Starts KorvaneDesk with the demo connection under a virtual display and saves a picture of the
# screen after a few seconds:  scripts/screenshot.sh [FILE.png] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshot.png}")"
wait="${2:-6}"
cmake --build build --target korvane-grab-screen >/dev/null
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    scripts/run.sh >/tmp/korvane-screenshot.log 2>&1 &
    app=$!
    sleep '"$wait"'
    build/tests/support/korvane-grab-screen "'"$out"'"
    status=$?
    kill "$app" 2>/dev/null || true
    exit $status'
echo "screenshot.sh: $out"

#!/bin/bash
# Builds KorvaneDesk and starts it (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target KorvaneDesk
app=build/KorvaneDesk.app/Contents/MacOS/KorvaneDesk
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: KorvaneDesk is built at $app, but there is no display to show it on." >&2
    echo "run.sh: start it under a virtual display with: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec "$app" "$@"

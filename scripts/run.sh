#!/bin/bash
# Builds KorvaneDesk and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
app=build/KorvaneDesk.app/Contents/MacOS/KorvaneDesk
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display. Start it under a virtual one with: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec "$app" "$@"

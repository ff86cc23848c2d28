#!/bin/bash
# Builds KorvaneDesk and starts it (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hits across clones in other folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target KorvaneDesk korvane-standin-server clntsh korvane-add-demo-connection
app=build/KorvaneDesk.app/Contents/MacOS/KorvaneDesk
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: KorvaneDesk is built at $app, but there is no display to show it on." >&2
    echo "run.sh: start it under a virtual display with: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
# The demo connection: the stand-in Oracle server (a test and demo server, not Oracle) with a demo schema,
# reached through the stand-in client library. Login demo/demo, net service name KORVANE_DEMO; and an
# administrator login demoadmin/demoadmin (the DBA role) on the same server.
eval "$(standins/start-demo.sh build)"
echo "run.sh: demo server on 127.0.0.1:${KORVANE_DEMO_PORT:-1521} (ORACLE_HOME=$ORACLE_HOME)" >&2
# The connection tree lists the demo connections, KORVANE_DEMO and KORVANE_DEMO_ADMIN; the password is
# asked when one opens.
build/standins/demo/korvane-add-demo-connection "${KORVANE_DEMO_USER:-demo}" "${KORVANE_DEMO_ADMIN:-demoadmin}" >&2
exec "$app" "$@"

#!/bin/sh
# Builds and runs the connection dialog's screenshot case under Xvfb; the pictures land in
# build/screenshots (or the folder given as the first argument).
set -eu
cd "$(dirname "$0")/.."
out="${1:-$PWD/build/screenshots}"
cmake --build build --target test_connection_dialog
KORVANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x640x24" build/tests/connection/test_connection_dialog \
    --gtest_filter='*AsAUserSees*'
echo "screenshots in $out"

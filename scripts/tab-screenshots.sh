#!/bin/sh
# Builds and runs the tab window and toolkit screenshot cases under Xvfb; the pictures land in
# build/screenshots (or the folder given as the first argument).
set -eu
cd "$(dirname "$0")/.."
out="${1:-$PWD/build/screenshots}"
cmake --build build --target test_ui_screens
KORVANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x640x24" build/tests/ui/test_ui_screens
echo "screenshots in $out"

#!/bin/sh
# Builds and runs the screenshot cases of the connection windows under Xvfb (the connection dialog,
# the export window, the information window and a hosted connection picker); the pictures land in
# build/screenshots (or the folder given as the first argument).
set -eu
cd "$(dirname "$0")/.."
out="${1:-$PWD/build/screenshots}"
cmake --build build --target test_connection_dialog test_connection_exchange test_connection_picker
run() {
    KORVANE_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1024x640x24" "build/tests/connection/$1" --gtest_filter="$2"
}
run test_connection_dialog '*AsAUserSees*'
run test_connection_exchange '*TickingPropagates*:*InformationWindowLines*'
run test_connection_picker '*PropertiesOfTheSelectedItem*'
echo "screenshots in $out"

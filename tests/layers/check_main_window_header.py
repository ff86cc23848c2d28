#!/usr/bin/env python3
"""The folders above the main window reach it through mainwindow/MainWindowServices*.h: fails on a file
outside mainwindow/ that includes mainwindow/KorvaneMain.h, except the program, the tests of the
controller itself, the one test source that builds the real window for the others
(tests/mainwindow/MainWindowUnderTest.cpp) and a benchmark (ALLOWED below, each with its reason). A
change to the controller's header then rebuilds its own folder and those few files only.

    check_main_window_header.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import Allowances, project_files, report  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](?:[^">]*/)?mainwindow/KorvaneMain\.h[">]', re.M)
SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hpp", ".mm"}

ALLOWED = {
    "program/main.cpp": "builds the controller and its window",
    "bench/exchange/ExchangeImportBench.cpp": "times the controller's own import",
    # The one source that builds the real window for the tests above it (MainWindowUnderTest.h).
    "tests/mainwindow/MainWindowUnderTest.cpp": "the tests' handle on the real window",
    # The controller's own tests: they drive its categories directly.
    "tests/mainwindow/SignedInWindowFixture.h": "the signed-in controller for the cloud tests",
    "tests/mainwindow/CloudActivityPanelTest.cpp": "the controller's cloud activity panel",
    "tests/mainwindow/CloudActivityTest.cpp": "the controller's cloud activity",
    "tests/mainwindow/CloudProjectsWindowTest.cpp": "the controller's project commands",
    "tests/mainwindow/ConnectionActionsTest.cpp": "the controller's connection commands",
    "tests/mainwindow/ConnectionDropTest.cpp": "the controller's connection drops",
    "tests/mainwindow/DragAndDropTest.cpp": "the controller's drag and drop",
    "tests/mainwindow/InformationViewTest.cpp": "the controller's information panes",
    "tests/mainwindow/KorvaneMainTest.cpp": "the controller's own tests",
    "tests/mainwindow/MainWindowChromeTest.cpp": "the controller's chrome",
    "tests/mainwindow/MainWindowCommandsTest.cpp": "the controller's commands",
    "tests/mainwindow/MainWindowPanesTest.cpp": "the controller's panes",
    "tests/mainwindow/ObjectKindCommandsTest.cpp": "the controller's commands by kind",
    "tests/mainwindow/ObjectKindSwitchingTest.cpp": "the controller's kind switching",
    "tests/mainwindow/ObjectListDetailKindsTest.cpp": "the controller's object list columns",
    "tests/mainwindow/ObjectListTest.cpp": "the controller's object list",
    "tests/mainwindow/SecurityCommandsTest.cpp": "the controller's security commands",
}


def main(argv):
    root = pathlib.Path(argv[1])
    failures, allowed = [], Allowances(ALLOWED)
    for path, relative in project_files(root, {"mainwindow"}, SUFFIXES):
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            if allowed.excuse(relative):
                continue
            number = text.count("\n", 0, match.start()) + 1
            failures.append(f"{relative}:{number}: includes mainwindow/KorvaneMain.h; "
                            "include the mainwindow/MainWindowServices*.h of the services it calls")
    for relative in allowed.stale():
        failures.append(f"{relative}: allowed but no longer includes it; take it off the list")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The folders above the main window reach it through mainwindow/MainWindowServices.h: fails on a file
outside mainwindow/ that includes mainwindow/KorvaneMain.h, except the program and the tests and
benchmarks that build the real controller (ALLOWED below, each with its reason). A change to the
controller's header then rebuilds its own folder only.

    check_main_window_header.py <project root>
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](?:[^">]*/)?mainwindow/KorvaneMain\.h[">]', re.M)
SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hpp", ".mm"}

ALLOWED = {
    "program/main.cpp": "builds the controller and its window",
    "bench/exchange/ExchangeImportBench.cpp": "times the controller's own import",
    "tests/connection/ConnectionDialogTest.cpp": "runs the File menu's exchange through the controller",
    "tests/mainwindow/KorvaneMainTest.cpp": "the controller's own tests",
    "tests/mainwindow/MainWindowFixture.h": "the real window for the main window's tests",
    "tests/program/ProgramHooksTest.cpp": "the hooks the controller installs",
    "tests/query/SQLTextWindowCommandsTest.cpp": "the query window's commands beside the real window",
}


def sources(root):
    for path in sorted(root.iterdir()):
        # Build trees and hidden folders hold copies and generated files, not the project's sources.
        if path.name.startswith((".", "build")) or path.name == "mainwindow":
            continue
        candidates = [path] if path.is_file() else path.rglob("*")
        for candidate in candidates:
            if candidate.suffix in SUFFIXES and candidate.is_file():
                yield candidate


def main(argv):
    root = pathlib.Path(argv[1])
    failures, used = [], set()
    for path in sources(root):
        relative = path.relative_to(root).as_posix()
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            if relative in ALLOWED:
                used.add(relative)
                continue
            number = text.count("\n", 0, match.start()) + 1
            failures.append(f"{relative}:{number}: includes mainwindow/KorvaneMain.h; "
                            "include mainwindow/MainWindowServices.h")
    for relative in sorted(set(ALLOWED) - used):
        failures.append(f"{relative}: allowed but no longer includes it; take it off the list")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The waits kept on the GUI thread are the ones docs/architecture.md lists, and the list is true: fails on

- a wait the run-time guard lets pass (`GuiGuardListedWait`, named by the file it stands for) whose file
  the list does not name;
- a file of the program that opens a `WorkerWaitScope` or turns an event loop until something ends
  (`QEventLoop`, `processEvents`) that the list does not name, or that ALLOWED does not excuse;
- a file the list names that does none of these any more;
- a build file that runs a test with the run-time guard other than failing (`KORVANE_GUI_GUARD` set to
  anything but `fail`): no test program is let off.

    check_gui_waits.py <project root>
"""

import pathlib
import re
import sys

PROGRAM_FOLDERS = ["access", "cloud", "connection", "designers", "grid", "mainwindow", "query", "transfer", "tools"]
LIST_HEADING = "### Waits kept on the GUI thread"

LISTED_WAIT = re.compile(r'(?:GuiGuardListedWait\s+\w+|listedWait\.emplace)\(\s*"([^"]+)"')
GUARD_SETTING = re.compile(r"KORVANE_GUI_GUARD=(\w*)")
TURNS_LOOP = re.compile(r"\bWorkerWaitScope\s+\w+|\bQEventLoop\s+\w+|\bprocessEvents\(|\bTurnEventsUntil\(")

# file -> why its loop is not a wait for the server or a job.
ALLOWED = {
    "transfer/wizard/ImportWizard.cpp": "lets the wizard paint its page before a file is read; no wait",
}


def listed_rows(architecture):
    # The files each row of the list names; a row holds when one of them waits.
    text = architecture.read_text(encoding="utf-8")
    start = text.index(LIST_HEADING)
    end = text.find("\n#", start + len(LIST_HEADING))
    section = text[start:end if end >= 0 else len(text)]
    rows = []
    for line in section.splitlines():
        if line.startswith("| `"):
            rows.append(set(re.findall(r"`([\w/+.-]+\.cpp)`", line.split("|")[1])))
    return rows


def main(argv):
    root = pathlib.Path(argv[1])
    rows = listed_rows(root / "docs" / "architecture.md")
    listed = set().union(*rows)
    failures = []
    waiting = set()
    for folder in PROGRAM_FOLDERS:
        for path in sorted((root / folder).rglob("*.cpp")):
            relative = path.relative_to(root).as_posix()
            text = path.read_text(encoding="utf-8", errors="replace")
            for named in LISTED_WAIT.findall(text):
                waiting.add(named)
                if named not in listed:
                    failures.append(f"{relative}: the guard lets a wait of {named} pass, which the list does not name")
            if TURNS_LOOP.search(text):
                waiting.add(relative)
                if relative not in listed and relative not in ALLOWED:
                    failures.append(f"{relative}: waits on the GUI thread, and the list does not name it")
    for row in rows:
        if not row & waiting:
            failures.append(f"docs/architecture.md lists {', '.join(sorted(row))}, which no longer wait on the GUI thread")
    for named in sorted(set(ALLOWED) - waiting):
        failures.append(f"ALLOWED excuses {named}, which no longer turns an event loop: drop it")
    for path in sorted([root / "CMakeLists.txt", *root.glob("cmake/*.cmake"), *root.rglob("tests/**/CMakeLists.txt"),
                        *root.glob("tests/*.cmake")]):
        text = path.read_text(encoding="utf-8", errors="replace")
        for mode in GUARD_SETTING.findall(text):
            if mode != "fail":
                failures.append(f"{path.relative_to(root).as_posix()}: runs tests with KORVANE_GUI_GUARD={mode}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

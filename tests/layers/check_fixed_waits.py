#!/usr/bin/env python3
"""A test waits on what it waits for: fails on a fixed wait (`QTest::qWait(N)`, `RunEventsFor(N)`) in
the tests of the folders below, where a wait stands for a condition the test can ask
(RunEventsUntil, bounded). A fixed wait stays only where no condition tells its end: a window in
which a wrong event would come (a second box, a menu after a click), a user's hold or pace, a picture
waiting for its painting, an act that must land while a statement runs at the server. Each such wait
stands in ALLOWED below, counted per file with its reason; a count that no longer matches fails too,
so a wait made conditional is struck from the list.

    check_fixed_waits.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_timed_assertions import without_literals  # noqa: E402  comments and strings blanked
from source_scan import sources  # noqa: E402

FOLDERS = ["tests/ui", "tests/query", "tests/transfer", "tests/grid", "tests/connection", "tests/cloud",
           "tests/tools", "tests/designers", "tests/mainwindow"]
FIXED_WAIT = re.compile(r"\bQTest::qWait\s*\(|\bRunEventsFor\s*\(")

HOLD = "the length of the user's press or pace of typing is the act itself"
NOTHING = "waits out the time in which a wrong event would come (a second box, a menu, a count, an end)"
PICTURE = "a picture waits for its painting"
AT_SERVER = "the act must land while the statement runs at the server, which the program does not show"
RANDOM = "a kill at a random moment of the work is the case itself"
TURN = "queued handling on a later turn, with no state the test can ask"

# file -> the reasons of its fixed waits, one a wait.
ALLOWED = {
    "tests/ui/bottombar/BottomBarButtonTest.cpp": [HOLD, NOTHING],
    "tests/ui/TabStripTest.cpp": [NOTHING, TURN, NOTHING],
    "tests/ui/controls/SectionedTableViewTest.cpp": [NOTHING],
    "tests/ui/controls/PullDownButtonTest.cpp": [HOLD, NOTHING, NOTHING, NOTHING],
    "tests/ui/tabs/KorvaneMainTabViewItemTest.cpp": [NOTHING],
    "tests/query/window/QueryWindowTest.cpp": [AT_SERVER, TURN, PICTURE],
    "tests/query/window/OpenSQLWindowTest.cpp": [PICTURE],
    "tests/query/window/QueryTabMainWindowTest.cpp": [PICTURE, PICTURE, AT_SERVER, NOTHING],
    "tests/query/window/QueryTabTest.cpp": [NOTHING],
    "tests/query/window/QueryWindowScreenshot.cpp": [PICTURE, PICTURE, PICTURE, PICTURE],
    "tests/query/EditorCompletionWorkerTest.cpp": [HOLD, HOLD],
    "tests/query/ServerConsoleTest.cpp": [NOTHING],
    "tests/transfer/wizard/ImportWizardInProgramTest.cpp": [NOTHING, NOTHING, NOTHING, NOTHING, NOTHING],
    "tests/transfer/export/ExportWizardInProgramTest.cpp": [NOTHING, NOTHING],
    "tests/transfer/TransferTabInProgram.h": [NOTHING],
    "tests/transfer/sync/DataSynchronizeWindowTest.cpp": [NOTHING],
    "tests/transfer/DataTransferWindowTest.cpp": [NOTHING, NOTHING],
    "tests/transfer/DumpTest.cpp": [NOTHING],
    "tests/grid/GridSavingTest.cpp": [RANDOM],
    "tests/grid/ExportWritersTest.cpp": [RANDOM],
    "tests/grid/GridCommandsTest.cpp": [AT_SERVER],
    "tests/connection/ConnectionCloudTest.cpp": [TURN, NOTHING],
    "tests/connection/ConnectionAdvancedTest.cpp": [NOTHING],
    "tests/cloud/CenterSignOutTest.cpp": [NOTHING],
    "tests/tools/DMImportWizardTest.cpp": [AT_SERVER, NOTHING],
    "tests/tools/ServerMonitorWindowTest.cpp": [NOTHING, PICTURE],
    "tests/tools/DatabaseFindWindowTest.cpp": [AT_SERVER, NOTHING],
    "tests/designers/table/TableDesignerSaveTest.cpp": [TURN],
    "tests/mainwindow/ScreenshotIfAsked.h": [PICTURE],
    "tests/mainwindow/CloudProjectsWindowTest.cpp": [PICTURE],
    "tests/mainwindow/ObjectKindSwitchingTest.cpp": [PICTURE],
    "tests/mainwindow/ManyTablesTest.cpp": [PICTURE],
    "tests/mainwindow/CloudConnectionsWindowTest.cpp": [PICTURE, PICTURE, PICTURE],
    "tests/mainwindow/MainWindowCommandsTest.cpp": [PICTURE],
    "tests/mainwindow/ObjectKindCommandsTest.cpp": [PICTURE, PICTURE, PICTURE, PICTURE, PICTURE],
    "tests/mainwindow/CloudQueriesTreeTest.cpp": [PICTURE],
    "tests/mainwindow/NewUserTest.cpp": [PICTURE, PICTURE, PICTURE],
    "tests/mainwindow/MainWindowChromeTest.cpp": [PICTURE],
}




def fixed_waits(text):
    """The line numbers of the fixed waits of a source, comments and strings left out."""
    code = without_literals(text)
    return [code.count("\n", 0, match.start()) + 1 for match in FIXED_WAIT.finditer(code)]


def main():
    root = pathlib.Path(sys.argv[1])
    failed = 0
    found = {}
    for path, relative in sources(root, FOLDERS):
        lines = fixed_waits(path.read_text(errors="replace"))
        if lines:
            found[relative] = lines
    for name in sorted(set(found) | set(ALLOWED)):
        lines, reasons = found.get(name, []), ALLOWED.get(name, [])
        if len(lines) > len(reasons):
            print("%s: %d fixed waits where the allow-list names %d: wait on each one's condition with"
                  " RunEventsUntil" % (name, len(lines), len(reasons)))
            for line in lines:
                print("%s:%d: a fixed wait" % (name, line))
            failed += 1
        elif len(lines) < len(reasons):
            print("%s: %d fixed waits where the allow-list names %d: strike the gone ones from ALLOWED"
                  % (name, len(lines), len(reasons)))
            failed += 1
    if failed:
        print("%d files with fixed waits out of step with the allow-list" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

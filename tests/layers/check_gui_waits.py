#!/usr/bin/env python3
"""The waits kept on the GUI thread are the ones WAITS below names, and the list is true: fails on

- a wait the run-time guard lets pass (`GuiGuardListedWait`, named by the file it stands for) whose file
  no row of WAITS names;
- a file of the program that opens a `WorkerWaitScope` or turns an event loop until something ends
  (`QEventLoop`, `processEvents`, `TurnEventsUntil`) that no row names, or that ALLOWED does not excuse;
- a row none of whose files does any of these any more (strike it);
- a build file that runs a test with the run-time guard other than failing (`KORVANE_GUI_GUARD` set to
  anything but `fail`): no test program is let off.

Each row waits because the command cannot go on before the wait ends; new code takes the road of
platform/Task.h instead, and a wait moved onto it is struck from the list.

    check_gui_waits.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import report, sources  # noqa: E402

PROGRAM_FOLDERS = ["access", "cloud", "connection", "designers", "grid", "mainwindow", "query", "transfer", "tools"]

LISTED_WAIT = re.compile(r'(?:GuiGuardListedWait\s+\w+|listedWait\.emplace)\(\s*"([^"]+)"')
GUARD_SETTING = re.compile(r"KORVANE_GUI_GUARD=(\w*)")
TURNS_LOOP = re.compile(r"\bWorkerWaitScope\s+\w+|\bQEventLoop\s+\w+|\bprocessEvents\(|\bTurnEventsUntil\(")

ON_WORKER = ("the connection's worker, in a WorkerWaitScope; bounded by the server's answer, with no busy sign"
             " of its own")
SYNCHRONOUS = ("the model's loaders and the grid's statement building are synchronous calls; the list, the"
               " selection or the value shown next need the answer")

# (files, what it waits for, why it stays). A row holds while one of its files waits.
WAITS = [
    ({"mainwindow/KorvaneMain+Refresh.cpp": "list loads; the open connections' databases read again before the"
                                            " whole tree is rebuilt from them (Refresh, the end of a full sync)",
      "mainwindow/KorvaneMain+KindButtons.cpp": "the list of a kind chosen from the tool bar",
      "mainwindow/KorvaneMain+Connections.cpp": "a connection's lists as it opens; a schema's session and lists as"
                                                " it opens (its callers go on at once with the schema active: a"
                                                " command given meanwhile would find it not yet active)",
      "mainwindow/KorvaneMain+ObjectList.cpp": "the session's schema following the tree's selection, and the list"
                                               " the selection shows (drawn before its rows it would be another"
                                               " group's)",
      "mainwindow/MainActions.cpp": "Refresh Now of materialized views",
      "mainwindow/KorvaneMainResources+Action.cpp": "purge",
      "connection/Connection+AdvDatabase.cpp": "the advanced databases list",
      "access/ConnectionWorker.cpp": "ConnectForCommand (an open session proven before a designer opens or saves);"
                                     " ForCommandOnWorker (the model's reads of a designer's open and its reload"
                                     " after a Save, the export wizard's lists as it opens, the debugger's"
                                     " stopped unit, Delete's drops before the list is read again)",
      "transfer/export/ExportWizardOpener.cpp": "a profile file handed to the program: its connection and schema,"
                                                " activated before the wizard opens bound to them",
      "mainwindow/KorvaneMain+OpenFile.cpp": "a handed \".sql\" file: its connection and schema, opened before"
                                             " its query tab opens bound to them",
      "tools/DMImportWizard.cpp": "the model import's Continue: its copy's schemas, tables and views, which the"
                                  " tree's item model counts synchronously",
      "grid/SQLExecuter.cpp": "the connect before a table's statement",
      "grid/view/GridLargeValues.cpp": "whole texts"},
     ON_WORKER, SYNCHRONOUS),
    ({"access/SocketConnectHandler.cpp": "a connect on a thread of its own"},
     "the connect, the window shown after 0.5 s with Stop", "the caller of a connect gets its answer as a return value"),
    ({"access/tunnel/HTTPConnection.cpp": "one HTTP tunnel request"},
     "the request, no user input meanwhile", "a tunnel socket's request answers its statement synchronously"),
    ({"access/tunnel/TunnelServices.cpp": "ServeTunnelEventsFor"},
     "an SSH tunnel coming up", "host-key and password questions go to the GUI thread while the tunnel waits"),
    ({"query/window/QueryBuildViewBase+Running.cpp": "waitForWorker"},
     "the run's worker after Stop, bounded",
     "a tab closes or explains only after its run ended; a lower layer may still ask the GUI thread for an alert"),
    ({"designers/debugger/OracleDebugger.cpp": "endRunForQuit"},
     "the debugged run's end after Terminate, bounded", "quitting during a run must not leave the target session running"),
    ({"transfer/TAdmImportProfile.cpp": "prepareFiles", "transfer/import/DownloadManager.cpp": "its loop"},
     "the downloads of an import's web addresses", "the run reads the files only once they are here"),
    ({"cloud/QCXCenter+Progress.cpp": "TurnEventsUntil"},
     "a cloud operation under the small modal progress window", "the cloud commands return their outcome to their caller"),
    ({"grid/SearchBarController.cpp": "the find bar"},
     "the find bar's 200 ms slide", "nothing else runs meanwhile; no database work"),
]

# file -> why its loop is not a wait for the server or a job.
ALLOWED = {
    "transfer/wizard/ImportWizard.cpp": "lets the wizard paint its page before a file is read; no wait",
}


def main(argv):
    root = pathlib.Path(argv[1])
    rows = [set(files) for files, _, _ in WAITS]
    listed = set().union(*rows)
    failures = []
    waiting = set()
    for path, relative in sources(root, PROGRAM_FOLDERS, (".cpp",)):
        text = path.read_text(encoding="utf-8", errors="replace")
        for named in LISTED_WAIT.findall(text):
            waiting.add(named)
            if named not in listed:
                failures.append(f"{relative}: the guard lets a wait of {named} pass, which WAITS does not name")
        if TURNS_LOOP.search(text):
            waiting.add(relative)
            if relative not in listed and relative not in ALLOWED:
                failures.append(f"{relative}: waits on the GUI thread, and WAITS does not name it")
    for row in rows:
        if not row & waiting:
            failures.append(f"WAITS lists {', '.join(sorted(row))}, which no longer wait on the GUI thread: strike it")
    for named in sorted(set(ALLOWED) - waiting):
        failures.append(f"ALLOWED excuses {named}, which no longer turns an event loop: drop it")
    for path in sorted([root / "CMakeLists.txt", *root.glob("cmake/*.cmake"), *root.rglob("tests/**/CMakeLists.txt"),
                        *root.glob("tests/*.cmake")]):
        text = path.read_text(encoding="utf-8", errors="replace")
        for mode in GUARD_SETTING.findall(text):
            if mode != "fail":
                failures.append(f"{path.relative_to(root).as_posix()}: runs tests with KORVANE_GUI_GUARD={mode}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

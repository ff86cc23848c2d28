#!/usr/bin/env python3
"""Background work takes one road (platform/Task.h) in the windows' folders: fails on

- a thread started by hand (`std::thread(`): RunTask, RunDetached or RunningJob start them;
- a connection's statement call in a window controller (designers, main window, query window) outside
  the job that runs it (the text given to runJob, RunTask, RunDetached, RunOnConnection, a RunningJob's
  start or a worker's post, or the body of a function taking the job's ticket, `const TaskTicket &`,
  which only a job is handed): such a call runs on the GUI thread and freezes the window;
- a wait for the GUI thread (`RunOnMainThreadAndWait`) in job code (the text given to a job, or a file
  that starts a thread): a job hands its value back through its ticket.

Each exception stands in ALLOWED below with its reason.

    check_background_road.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import Allowances, closing, report, sources, without_comments  # noqa: E402

# The windows' folders; cloud/sync is the sync library, not a window.
UI_FOLDERS = ["mainwindow", "grid", "query/window", "designers", "transfer", "tools", "cloud"]
NOT_UI = ["cloud/sync"]
# Where a controller runs statements: the folders of window controllers on the GUI thread. The
# grid's, the transfer's and the tools' engines run theirs on the threads the windows start.
CONTROLLER_FOLDERS = ["designers", "mainwindow", "query/window"]

STATEMENT_CALL = re.compile(r"(?:->|\.)queryString\(|\bfetchRows\(")
THREAD_START = re.compile(r"\bstd::thread\(")
MAIN_WAIT = re.compile(r"\bRunOnMainThreadAndWait\(")
JOB_START = re.compile(
    r"\b(?:runJob(?:Of)?|RunTask(?:Beside)?|RunDetached(?:Beside)?|RunOnConnection(?:Beside)?|WithConnectionOnWorker"
    r"|RunOnWorkerAndWait)\s*(?:<[^;{}]*?>)?\s*\("
    r"|(?:->|\.)(?:start|post)\s*(?:<[^;{}]*?>)?\s*\("
)

# A parameter only a job can pass on: the function it belongs to is job code.
TICKET_PARAMETER = re.compile(r"\bconst\s+TaskTicket\s*&")
# What may stand between a parameter list and the body of a function definition.
AFTER_PARAMETERS = re.compile(r"\s*(?:(?:const|override|final|noexcept|mutable)\b\s*)*(?:->[^{;]*)?\{")

# (rule, file) -> why it stays. Rules: "thread", "statement", "wait".
ALLOWED = {
}


def ticket_function_bodies(text):
    # The body of every definition whose parameter list takes the job's ticket.
    for match in TICKET_PARAMETER.finditer(text):
        depth = 1
        for index in range(match.end(), len(text)):
            if text[index] == "(":
                depth += 1
            elif text[index] == ")":
                depth -= 1
                if depth == 0:
                    break
        else:
            continue
        body = AFTER_PARAMETERS.match(text, index + 1)
        if body:
            yield body.end() - 1, closing(text, body.end() - 1, "{", "}")


def job_ranges(text):
    for match in JOB_START.finditer(text):
        yield match.end() - 1, closing(text, match.end() - 1)
    yield from ticket_function_bodies(text)


def findings(relative, text):
    code = without_comments(text)
    line = lambda offset: code.count("\n", 0, offset) + 1
    for match in THREAD_START.finditer(code):
        yield "thread", line(match.start()), "a thread started by hand"
    jobs = list(job_ranges(code))
    # Job code: the text given to a job, and every file that starts a thread of its own.
    threaded = THREAD_START.search(code) or re.search(r"\bRunDetached\b|\bRunningJob\b", code)
    for match in MAIN_WAIT.finditer(code):
        if threaded or any(begin < match.start() < end for begin, end in jobs):
            yield "wait", line(match.start()), "a wait for the GUI thread in job code"
    if any(relative == f or relative.startswith(f + "/") for f in CONTROLLER_FOLDERS):
        for match in STATEMENT_CALL.finditer(code):
            if not any(begin < match.start() < end for begin, end in jobs):
                yield "statement", line(match.start()), "a statement call outside a job"


def main(argv):
    root = pathlib.Path(argv[1])
    failures, allowed = [], Allowances(ALLOWED)
    for path, relative in sources(root, UI_FOLDERS):
        if any(relative.startswith(f + "/") for f in NOT_UI):
            continue
        for rule, number, what in findings(relative, path.read_text(errors="replace")):
            if not allowed.excuse((rule, relative)):
                failures.append(f"{relative}:{number}: {what}")
    for rule, relative in allowed.stale():
        failures.append(f"{relative}: allowed {rule} no longer there; take it off the list")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

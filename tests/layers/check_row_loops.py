#!/usr/bin/env python3
"""Rows are read through access/RowReader.h, whose outcome tells the end of the rows from a cut: fails on a
bare call of a result's own readers (`fetchRowAsArray(`, `fetchRowsAsArrays(`, `fetchRowAsDictionary(`,
`fetchRowsAsDictionaries(`, `fetchRowsMaxCount(`, `fetchRowsMaxCountError(`, `fetchRowsCount(`) in any
folder of the program (everything but the tests and the benchmarks). Those readers answer nothing both
after the last row and after a failed fetch, so a loop over them alone takes a cut for the end.

Each exception stands in ALLOWED below with its reason; an entry whose file no longer reads bare fails,
so the list only shrinks.

    check_row_loops.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import Allowances, project_files, report, without_comments  # noqa: E402

OUTSIDE = {"tests", "bench"}  # above every folder; build trees and hidden folders are skipped too
BARE_READ = re.compile(
    r"(?:->|\.)(?:fetchRowAsArray|fetchRowsAsArrays|fetchRowAsDictionary|fetchRowsAsDictionaries"
    r"|fetchRowsMaxCount|fetchRowsMaxCountError|fetchRowsCount)\s*\("
)

MYSQL_ONLY = "a MySQL-family statement, which no Oracle connection sends"

# file -> why its bare reads stay.
ALLOWED = {
    "access/RowReader.cpp": "the reader itself, over the result's own readers",
    "access/SQLResult.cpp": "the result's own readers, which hand on to the driver's",
    "access/oracle/OracleAPISocket.cpp": "the driver's read of its session id from its own last result, below"
                                         " SQLResult",
    "access/SQLConnectionBase+Statements.cpp": MYSQL_ONLY + " (SHOW STATUS, the profiling tables)",
    "access/oracle/SQLConnection.cpp": MYSQL_ONLY + " (lower_case_table_names)",
    "grid/SQLExecuter+Loading.cpp": "the grid's load fills its dataset's own row table block by block under the"
                                    " dataset's lock, and tells a cut by fetchRowsMaxCountError's error flag",
    "grid/SQLExecuter+Cycles.cpp": "the same for a cycle of an export's load, over the result the executor keeps"
                                   " between cycles",
}


def main(argv):
    root = pathlib.Path(argv[1])
    failures, allowed = [], Allowances(ALLOWED)
    for path, relative in project_files(root, OUTSIDE, top_files=False):
        code = without_comments(path.read_text(errors="replace"))
        for match in BARE_READ.finditer(code):
            if allowed.excuse(relative):
                continue
            number = code.count("\n", 0, match.start()) + 1
            failures.append(f"{relative}:{number}: a bare read of a result's rows (read through RowReader)")
    for relative in allowed.stale():
        failures.append(f"{relative}: allowed bare reads no longer there; take it off the list")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

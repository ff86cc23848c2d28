#!/usr/bin/env python3
"""Jobs read rows through access/RowReader.h, whose outcome tells the end of the rows from a cut: fails on a
bare call of a result's own readers (`fetchRowAsArray(`, `fetchRowsAsArrays(`, `fetchRowAsDictionary(`,
`fetchRowsAsDictionaries(`, `fetchRowsMaxCount(`, `fetchRowsMaxCountError(`, `fetchRowsCount(`) in the
folders whose jobs move or compare data (the transfer, the tools, the object model's loaders, the cloud
client). Those readers answer nothing both after the last row and after a failed fetch, so a loop over
them alone takes a cut for the end.

Each exception stands in ALLOWED below with its reason.

    check_row_loops.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_background_road import without_comments  # noqa: E402

FOLDERS = ["transfer", "tools", "model", "cloud"]
BARE_READ = re.compile(
    r"(?:->|\.)(?:fetchRowAsArray|fetchRowsAsArrays|fetchRowAsDictionary|fetchRowsAsDictionaries"
    r"|fetchRowsMaxCount|fetchRowsMaxCountError|fetchRowsCount)\s*\("
)

# file -> why its bare reads stay.
ALLOWED = {
}


def main(argv):
    root = pathlib.Path(argv[1])
    failures, used = [], set()
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            relative = path.relative_to(root).as_posix()
            code = without_comments(path.read_text(errors="replace"))
            for match in BARE_READ.finditer(code):
                if relative in ALLOWED:
                    used.add(relative)
                    continue
                number = code.count("\n", 0, match.start()) + 1
                failures.append(f"{relative}:{number}: a bare read of a result's rows (read through RowReader)")
    for relative in sorted(set(ALLOWED) - used):
        failures.append(f"{relative}: allowed bare reads no longer there; take it off the list")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

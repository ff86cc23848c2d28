#!/usr/bin/env python3
"""docs/architecture.md stays the design, read in one sitting: fails when the page grows past MAX_LINES, or
when it holds a section of decisions again. A decision (a behaviour kept or changed on purpose, a platform
mapping) is an entry in its family's page under docs/decisions/; a figure goes to docs/benchmarks.md.

    check_architecture_page.py <project root>
"""

import pathlib
import re
import sys

MAX_LINES = 320
DECISIONS_HEADING = re.compile(r"^#+\s+.*\bdecisions?\b", re.IGNORECASE | re.MULTILINE)


def main(argv):
    page = pathlib.Path(argv[1]) / "docs" / "architecture.md"
    text = page.read_text(encoding="utf-8")
    failures = []
    lines = text.count("\n")
    if lines > MAX_LINES:
        failures.append(f"docs/architecture.md has {lines} lines, over its bound of {MAX_LINES}: move decisions to"
                        " docs/decisions/ and figures to docs/benchmarks.md, or say it shorter")
    for match in DECISIONS_HEADING.finditer(text):
        number = text.count("\n", 0, match.start()) + 1
        failures.append(f"docs/architecture.md:{number}: a section of decisions; they go to their family's page"
                        " in docs/decisions/")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

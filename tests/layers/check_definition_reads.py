#!/usr/bin/env python3
"""The readers of a table's or a routine's definition (columns, keys, indexes, triggers, comment, settings,
source), and of a view's or a sequence's, answer a DefinitionRead, whose outcome tells a whole definition
from one a lost server left empty or short. Fails on

- a call of such a reader whose answer is dropped (the call is the whole statement, or cast to void) in the
  folders whose jobs write or compare definitions: the transfer and the dump, the import, the structure
  sync, the table designer's reload, the view designer's open, the model import, the object model
  itself. A table read without its columns and taken for whole is written as a table that cannot be
  made, and its old copy replaced by nothing;
- a bare `fetchRows(` (the yes-or-no read) in the files of those readers: they read through
  `OracleDictionary::readRows`, whose outcome they answer.

Each exception stands in ALLOWED below with its reason.

    check_definition_reads.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import Allowances, report, sources, without_comments  # noqa: E402

FOLDERS = ["transfer", "designers/table", "model", "query/window", "tools"]
READERS = (
    "GetFieldsInfo|GetIndexesInfoWithUpdatePrimaryKeyInfo|GetForeignKeysInfo|GetTriggersInfo|GetTableCommentInfo"
    "|GetExternalTable|GetIndexOrganizedTable|GetTableFields|GetTableConstraints|GetTableIndexes"
    "|obtainObjectDetailWithReplace|GetViewInfo|GetSequenceInfo|loadInfo"
)
# A statement that is the reader's call alone: `table->GetFieldsInfo();`, `(void)copy.GetTriggersInfo();`.
DROPPED = re.compile(
    r"(?:^|[;{})]|\belse)\s*(?:\(void\)\s*|static_cast<void>\(\s*)?(?:[\w:]+(?:\(\))?\s*(?:->|\.)\s*)*(?:" + READERS + r")\s*\("
)
# The files that define the readers.
READER_FILES = [
    "model/oracle/TAdmTable_oracle.cpp",
    "model/oracle/TAdmTable_oracle+Readers.cpp",
    "model/oracle/TAdmTable_oracle+Settings.cpp",
    "model/oracle/TAdmStoredProc_oracle.cpp",
    "model/oracle/TAdmSequence_oracle.cpp",
]
BARE_FETCH = re.compile(r"\bfetchRows\s*\(")

# file -> why the answers of its readers' calls stay unread.
ALLOWED = {
    # A view's own column reader (it answers nothing) and the table reader it calls: a view the session
    # cannot read shows no columns in its panes, and nothing is written from them.
    "model/TAdmView.h": "a view's columns for its panes",
    "model/oracle/TAdmView_oracle.cpp": "a view's columns for its panes",
    # The routine's designer reads the source again when it opens; what it shows is the source read.
    "model/oracle/TAdmStoredProc_oracle.h": "the designer's read of a routine's source",
}


def statement_ends(code, start):
    # The end of the call that starts at start (its closing parenthesis), then what follows it.
    depth = 0
    for index in range(start, len(code)):
        if code[index] == "(":
            depth += 1
        elif code[index] == ")":
            depth -= 1
            if depth == 0:
                return code[index + 1 :].lstrip()[:1]
    return ""


def main(argv):
    root = pathlib.Path(argv[1])
    failures, allowed = [], Allowances(ALLOWED)
    for path, relative in sources(root, FOLDERS):
        code = without_comments(path.read_text(errors="replace"))
        for match in DROPPED.finditer(code):
            opening = code.index("(", match.end() - 1)
            follows = statement_ends(code, opening)
            # A definition (`DefinitionRead X::GetFieldsInfo()`) or a declaration is no call.
            if follows != ";" and not (match.group(0).lstrip("{};\n ").startswith(("(void)", "static_cast"))):
                continue
            before = code[max(0, match.start() - 40) : match.start() + 1]
            if re.search(r"\b(?:DefinitionRead|void|override|virtual)\s*$", before):
                continue
            if allowed.excuse(relative):
                continue
            number = code.count("\n", 0, match.end()) + 1
            failures.append(f"{relative}:{number}: a definition read whose outcome is dropped")
    for relative in READER_FILES:
        code = without_comments((root / relative).read_text(errors="replace"))
        for match in BARE_FETCH.finditer(code):
            number = code.count("\n", 0, match.start()) + 1
            failures.append(f"{relative}:{number}: a definition reader reads through fetchRows (use readRows)")
    for relative in allowed.stale():
        failures.append(f"{relative}: allowed dropped reads no longer there; take it off the list")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

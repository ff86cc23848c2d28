#!/usr/bin/env python3
"""Server types, object type ids and table types read as names: fails on one of them compared with a digit,
or on a digit case label of a switch over one of them. In the main window and the designers also on an
object type id passed bare to a function of kinds (`create(64)`, `OpenAdmObjectOfType(o, 56)`), returned
bare by one (`return 53;` in `ObjectListIconTypeId`) and on a braced row keyed by one (`{64, ...}`): a kind's rows live in mainwindow/kinds/OracleObjectKinds.cpp and
the other tables name their kinds. Numbers that only share a type id's digits stand in ALLOWED below,
each with its reason; an allowed file that no longer has one fails too, so the list only shrinks.

    check_named_numbers.py <project root> <folder> [<folder> ...]
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import Allowances, closing, sources, without_comments  # noqa: E402

# What holds a server type, an object type id or a table type, as the code names it.
CARRIERS = {
    "server type": r"\w*[sS]erverType\w*(?:\(\))?",
    "object type id": r"(?:typeId|typeID|m_typeId|selectedType|listedType|m_selectedType|firstType)(?:\(\))?"
    r"|entityTypeId\(\)|GetTypeIdForEntity\((?:[^()]|\([^()]*\))*\)",
    "table type": r"tableTypeID\(\)",
}
# A carrier may stand after an object path ("server->", "m_main.").
PATH = r"(?<![\w>.])(?:\w+(?:->|\.))*"
# Zero and -1 stand for "none" beside every one of them.
DIGITS = r"(?!0\b)(?!-1\b)-?\d+\b(?!\.)"

# Where kinds are keyed: the folders whose calls and table rows are read for bare type ids.
KIND_FOLDERS = ("mainwindow", "designers")
# A function of kinds: its name speaks of a type, a kind or an entity (not a server's, a table's or a
# language's type), of an object, a picture, a pull-down item or a column set, or it is the command
# table's create or design.
KIND_FUNCTION = re.compile(
    r"(?i)(?!\w*(?:server|product|table|language)type)\w*(?:type|kind|entity)\w*|create|design"
    r"|\w*(?:object|icon|pulldown|column_set)\w*"
)
CALL = re.compile(r"\b(\w+)\s*\(")
ROW = re.compile(r"\{\s*(\d+)\s*,")
# A function's definition (its name before the parameters and the body) and a return of a number, or of
# a choice between two.
DEFINITION = re.compile(r"^[\w:<>,\s*&]*?\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:override\s*)?\{", re.M)
RETURN = re.compile(r"\breturn\s+(?:[^;]*?\?\s*)?(\d+)\s*(?::\s*(\d+)\s*)?;")
# The ids below the first server-level kind share their digits with every count, column and server
# type of a row; a kind table holds higher ids too.
FIRST_ROW_ID = 19

# (rule, file) -> why it stays. Rules: "call", "row", "return".
ALLOWED = {
    # Numbers that are no kinds, whose digits a type id shares.
    ("row", "designers/source/ParameterWindow.cpp"): "column widths",
    ("row", "designers/table/TableDesignClipboard.cpp"): "the server's column type codes",
    ("row", "mainwindow/TableMaintenance.cpp"): "a maintenance command's tag",
    ("row", "mainwindow/commands/MenuValidation.cpp"): "menu item tags",
    # Ids the other server types list that have no name yet.
    ("row", "mainwindow/objectlist/ObjectKindButtons.cpp"): "ids 119-121 of other server types, unnamed",
}


def type_id_values(root):
    text = (root / "Common" / "ObjectTypeId.h").read_text(encoding="utf-8")
    return {int(v) for v in re.findall(r"\bkTypeId\w+\s*=\s*(\d+)\s*;", text)} - {0}


def arguments(text, open_at):
    # The arguments of the call whose parenthesis opens at open_at, split at its own commas.
    end = closing(text, open_at, "(", ")")
    parts, depth, start = [], 0, open_at + 1
    for index in range(open_at + 1, end):
        if text[index] in "([{":
            depth += 1
        elif text[index] in ")]}":
            depth -= 1
        elif text[index] == "," and depth == 0:
            parts.append(text[start:index])
            start = index + 1
    parts.append(text[start:end])
    return end, parts


def bare_kind_calls(text, ids):
    # Every call, those inside another's arguments too.
    for match in CALL.finditer(text):
        if not KIND_FUNCTION.fullmatch(match.group(1)):
            continue
        end, parts = arguments(text, match.end() - 1)
        if any(re.fullmatch(r"\s*\d+\s*", part) and int(part) in ids for part in parts):
            yield match.start(), text[match.start() : end + 1]


def bare_kind_returns(text, ids):
    # A function of kinds that returns a bare type id; a choice between a number and 0 is a count or
    # a flag, not a kind.
    for match in DEFINITION.finditer(text):
        if not KIND_FUNCTION.fullmatch(match.group(1)):
            continue
        body_end = closing(text, match.end() - 1, "{", "}")
        for returned in RETURN.finditer(text, match.end() - 1, body_end):
            numbers = [int(g) for g in returned.groups() if g is not None]
            if 0 in numbers:
                continue
            if any(number in ids for number in numbers):
                yield returned.start(), returned.group(0)


def bare_kind_rows(text, ids):
    for match in ROW.finditer(text):
        number = int(match.group(1))
        if number >= FIRST_ROW_ID and number in ids:
            yield match.start(), match.group(0)


def comparisons(text, carrier):
    after = re.compile(PATH + "(?:" + carrier + r")(?![\w(])\s*[=!]=\s*" + DIGITS)
    before = re.compile(r"(?<![\w.])" + DIGITS + r"\s*[=!]=\s*" + PATH + "(?:" + carrier + r")(?![\w(])")
    for pattern in (after, before):
        for match in pattern.finditer(text):
            yield match.start(), match.group(0)


def case_labels(text, carrier):
    whole = re.compile(r"\s*" + PATH + "(?:" + carrier + r")\s*")
    for match in re.finditer(r"\bswitch\s*\(", text):
        end = closing(text, match.end() - 1, "(", ")")
        if not whole.fullmatch(text[match.end() : end]):
            continue
        body_start = text.find("{", end)
        body_end = closing(text, body_start, "{", "}")
        depth = 0
        for token in re.finditer(r"[{}]|\bcase\s+(-?\d+)\s*:", text[body_start:body_end]):
            if token.group(0) == "{":
                depth += 1
            elif token.group(0) == "}":
                depth -= 1
            elif depth == 1:
                yield body_start + token.start(), token.group(0)


def main(argv):
    root = pathlib.Path(argv[1])
    ids = type_id_values(root)
    found = 0
    checked = 0
    allowed = Allowances(ALLOWED)
    for path, relative in sources(root, argv[2:], (".cpp", ".h", ".c")):
        checked += 1
        text = without_comments(path.read_text(encoding="utf-8", errors="replace"))
        for kind, carrier in CARRIERS.items():
            hits = list(comparisons(text, carrier)) + list(case_labels(text, carrier))
            for position, snippet in sorted(hits):
                line = text.count("\n", 0, position) + 1
                print(f"{relative}:{line}: {kind} as a bare number: {snippet.strip()}")
                found += 1
        if not relative.startswith(tuple(f + "/" for f in KIND_FOLDERS)):
            continue
        rules = (
            ("call", bare_kind_calls(text, ids)),
            ("row", bare_kind_rows(text, ids)),
            ("return", bare_kind_returns(text, ids)),
        )
        for rule, hits in rules:
            for position, snippet in hits:
                if allowed.excuse((rule, relative)):
                    continue
                line = text.count("\n", 0, position) + 1
                print(f"{relative}:{line}: object type id as a bare number in a {rule}: {snippet.strip()}")
                found += 1
    for rule, relative in allowed.stale():
        print(f"{relative}: allowed {rule} no longer there; take it off the list")
        found += 1
    if found:
        print(f"{found} bare numbers in {checked} files")
        return 1
    print(f"no bare server type, object type id or table type in {checked} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

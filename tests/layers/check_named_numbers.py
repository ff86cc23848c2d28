#!/usr/bin/env python3
"""Server types, object type ids and table types read as names: fails on one of them compared with a
digit, or on a digit case label of a switch over one of them.

    check_named_numbers.py <project root> <folder> [<folder> ...]
"""

import pathlib
import re
import sys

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


def comparisons(text, carrier):
    after = re.compile(PATH + "(?:" + carrier + r")(?![\w(])\s*[=!]=\s*" + DIGITS)
    before = re.compile(r"(?<![\w.])" + DIGITS + r"\s*[=!]=\s*" + PATH + "(?:" + carrier + r")(?![\w(])")
    for pattern in (after, before):
        for match in pattern.finditer(text):
            yield match.start(), match.group(0)


def closing(text, start, open_char, close_char):
    depth = 0
    for index in range(start, len(text)):
        if text[index] == open_char:
            depth += 1
        elif text[index] == close_char:
            depth -= 1
            if depth == 0:
                return index
    return len(text)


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


def strip_comments(text):
    # Keep the line count so that positions still give line numbers.
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))

    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blank, text, flags=re.S)


def main(argv):
    root = pathlib.Path(argv[1])
    found = 0
    checked = 0
    for folder in argv[2:]:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".c") or not path.is_file():
                continue
            checked += 1
            text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
            for kind, carrier in CARRIERS.items():
                hits = list(comparisons(text, carrier)) + list(case_labels(text, carrier))
                for position, snippet in sorted(hits):
                    line = text.count("\n", 0, position) + 1
                    print(f"{path.relative_to(root)}:{line}: {kind} as a bare number: {snippet.strip()}")
                    found += 1
    if found:
        print(f"{found} bare numbers in {checked} files")
        return 1
    print(f"no bare server type, object type id or table type in {checked} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

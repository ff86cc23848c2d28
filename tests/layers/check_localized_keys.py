#!/usr/bin/env python3
"""Every message key the program passes to the strings table resolves to its text.

A key of the table's own style (a word of letters and digits beginning in lower case: "entersshpassword")
that the table lacks would show as itself, the raw key. Texts passed as their own key ("New Model")
read as they stand and are not keys. Read are the direct lookups (Localized, TunnelLocalized) and the
arguments of the helpers listed below that they look up as keys."""

import pathlib
import re
import sys

# Keys another change brings the texts of; each entry says whose.
ALLOWED_MISSING: set[str] = set()

# Helpers and the places of their arguments that they look up as keys (from 0).
KEY_HELPERS = {
    "showSheet": (0, 1),  # the connection window's sheets: title and message keys
    "ShowSheet": (1,),  # the main window's sheets: the title key
    "askOkCancel": (0, 1),  # the source designers' questions: title and message keys
    "TunnelErrorText": (0,),  # a tunnel's failure: the reason key
}

# Tables of keys looked up by index: the file and the array's name; every text in the array is a key.
KEY_ARRAYS = {
    "access/SocketConnectHandler.cpp": "keys",  # the connecting window's title, by server type
}

SKIPPED_PARTS = {"tests", "bench", "standins", ".git"}

KEY_STYLE = re.compile(r"^[a-z][A-Za-z0-9_]*$")
LITERAL = r'(?:QStringLiteral\(|QString::fromLatin1\(|QLatin1String\(|QString\()?\s*"((?:[^"\\]|\\.)*)"'
LOOKUP = re.compile(r"\b(?:Tunnel)?Localized\(\s*" + LITERAL + r"\s*\)?(?!\s*\.arg)")
HELPER = re.compile(r"\b(" + "|".join(KEY_HELPERS) + r")\(")
ONE_LITERAL = re.compile(r"^\s*" + LITERAL + r"\s*\)?\s*$")


def arguments(text, start):
    """The top-level arguments of the call whose "(" is just before start; [] when it does not close."""
    depth, quoted, current, found = 0, False, [], []
    for i in range(start, min(len(text), start + 2000)):
        c = text[i]
        if quoted:
            current.append(c)
            if c == "\\":
                continue
            if c == '"' and text[i - 1] != "\\":
                quoted = False
            continue
        if c == '"':
            quoted = True
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                found.append("".join(current))
                return found
            depth -= 1
        elif c == "," and depth == 0:
            found.append("".join(current))
            current = []
            continue
        current.append(c)
    return []


def table_keys(root):
    text = (root / "resources/en.lproj/Localizable.strings").read_text(encoding="utf-8")
    return set(re.findall(r'^\s*"((?:[^"\\]|\\.)*)"\s*=', text, re.M))


def used_keys(text, relative=None):
    array = KEY_ARRAYS.get(str(relative))
    if array:
        found = re.search(r"\b" + array + r"\[\]\s*=\s*\{(.*?)\};", text, re.S)
        if not found:
            yield 0, f"<no array {array}>"
        else:
            for literal in re.finditer(r'"((?:[^"\\]|\\.)*)"', found.group(1)):
                yield found.start(1) + literal.start(), literal.group(1)
    for match in LOOKUP.finditer(text):
        yield match.start(), match.group(1)
    for match in HELPER.finditer(text):
        given = arguments(text, match.end())
        for place in KEY_HELPERS[match.group(1)]:
            literal = ONE_LITERAL.match(given[place]) if place < len(given) else None
            if literal:
                yield match.start(), literal.group(1)


def main():
    root = pathlib.Path(sys.argv[1])
    keys = table_keys(root)
    missing = []
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if path.suffix not in (".cpp", ".h") or SKIPPED_PARTS & set(relative.parts) or \
                relative.parts[0].startswith("build"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for offset, key in used_keys(text, relative):
            if (KEY_STYLE.match(key) or key.startswith("<")) and key not in keys and key not in ALLOWED_MISSING:
                missing.append(f"{relative}:{text.count(chr(10), 0, offset) + 1}: \"{key}\"")
    for line in missing:
        print(f"no text for the key {line}")
    # Once the texts are in, the entries only say so: the change that brought them takes them off.
    for key in sorted(k for k in ALLOWED_MISSING if k in keys):
        print(f"note: \"{key}\" has its text now: take it off ALLOWED_MISSING")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

"""What the checks of this folder share: the sources below a list of folders, a text with its comments
and strings blanked, the bracket that closes an opening one, the entries of an allow-list that still
excuse something, and the report of what failed."""

import re

_COMMENTS_AND_STRINGS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)


def sources(root, folders, suffixes=(".cpp", ".h")):
    """(path, path relative to root) of every file with one of the suffixes below the folders, in order."""
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in suffixes and path.is_file():
                yield path, path.relative_to(root).as_posix()


def project_files(root, skipped=(), suffixes=(".cpp", ".h"), top_files=True):
    """(path, relative path) of every file of the project with one of the suffixes, in order: build trees
    and hidden folders (copies and generated files, not the project's sources) and the top-level entries
    named in skipped left out, the files at the top too unless top_files is false."""
    for entry in sorted(root.iterdir()):
        if entry.name.startswith((".", "build")) or entry.name in skipped or (entry.is_file() and not top_files):
            continue
        for path in [entry] if entry.is_file() else sorted(entry.rglob("*")):
            if path.suffix in suffixes and path.is_file():
                yield path, path.relative_to(root).as_posix()


def without_comments(text):
    """The text with comments and string literals blanked, its lines kept (offsets still give lines)."""
    return _COMMENTS_AND_STRINGS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def closing(text, start, opening="(", closer=")"):
    """The index of the bracket that closes the one at start; the text's end when none does."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] == opening:
            depth += 1
        elif text[index] == closer:
            depth -= 1
            if depth == 0:
                return index
    return len(text)


class Allowances:
    """The keys of an allow-list that excused a finding: an entry that excuses nothing any more is stale."""

    def __init__(self, allowed):
        self.allowed = allowed
        self.used = set()

    def excuse(self, key):
        if key not in self.allowed:
            return False
        self.used.add(key)
        return True

    def stale(self):
        return sorted(set(self.allowed) - self.used)


def report(failures):
    """Prints the failures, one a line; the exit status of the check."""
    for failure in failures:
        print(failure)
    return 1 if failures else 0

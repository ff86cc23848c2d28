#!/usr/bin/env python3
"""No test asserts a wall-clock duration: fails on an assertion of a test source (tests/) that reads a
clock, or a value taken from one, as an upper bound ("took less than"). A loaded machine makes every
such bound fail some day; a behaviour that must stay fast is a benchmark's (bench/), and a test checks
what happened instead: a count, an outcome, a wait with a bound that only a fault reaches.

Two kinds are left alone, being sure on any machine: a lower bound ("waited at least its delay": no
load makes a clock run fast), and a line marked "timeout's own bound:" in a comment above it, for a
timeout setting whose effect is the time itself (reviewed case by case).

    check_timed_assertions.py <project root>
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_scan import closing  # noqa: E402

# What reads a wall clock's duration: an elapsed time, or the difference of two readings.
CLOCK = re.compile(r"\.elapsed\(\)|nsecsElapsed\(\)|remainingTime\(\)|msecsTo\(|secsTo\("
                   r"|(?:steady_clock|system_clock|high_resolution_clock)::now\(\)\s*-"
                   r"|currentMSecsSinceEpoch\(\)\s*-")
ASSERTION = re.compile(r"\b(?:EXPECT|ASSERT)_(?:LT|LE|GT|GE|TRUE|FALSE|EQ|NE|NEAR)\s*\(")
MARK = "timeout's own bound:"


def top_level_arguments(inner):
    parts, depth, begin = [], 0, 0
    for index, char in enumerate(inner):
        if char in "([{":
            depth += 1
        elif char in ")]}":
            depth -= 1
        elif char == "," and depth == 0:
            parts.append(inner[begin:index])
            begin = index + 1
    parts.append(inner[begin:])
    return parts


def without_literals(text):
    """The text with comments, strings and characters blanked (lines kept)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])+\'', re.S)

    def blank(match):
        token = match.group(0)
        if token.startswith("//") or token.startswith("/*"):
            return re.sub(r"[^\n]", " ", token) if MARK not in token else token
        return token[0] + " " * (len(token) - 2) + token[-1]

    return pattern.sub(blank, text)


def timed_names(text):
    """Names that hold a clock's reading: assigned from one, or a function that answers one."""
    names = set()
    for _ in range(3):  # a name taken from a name taken from a clock
        clock = CLOCK.pattern + ("|" + "|".join(r"\b%s\b" % re.escape(n) for n in names) if names else "")
        for match in re.finditer(r"\b(\w+)\s*(?:=|\{|\+=)[^;{}]*?(?:%s)" % clock, text):
            names.add(match.group(1))
        for match in re.finditer(r"\b(\w+)\s*\(\)\s*const\s*\{\s*return\s+[^;]*?(?:%s)" % clock, text):
            names.add(match.group(1) + "()")
        for match in re.finditer(r"std::max\s*(?:<[^>]*>)?\s*\(\s*(\w+)\s*,[^;]*?(?:%s)" % clock, text):
            names.add(match.group(1))
    return names


def reads_clock(argument, names):
    if CLOCK.search(argument):
        return True
    for name in names:
        if name.endswith("()"):
            if re.search(r"\b%s\s*\(\s*\)" % re.escape(name[:-2]), argument):
                return True
        elif re.search(r"(?<![\w.>])%s\b(?!\s*\()" % re.escape(name), argument):
            return True
    return False


def upper_bound(macro, arguments, names):
    """Whether the assertion bounds a clock's reading from above (or compares one as a whole)."""
    kind = macro.split("_", 1)[1]
    if kind in ("LT", "LE", "GT", "GE") and len(arguments) >= 2:
        left, right = reads_clock(arguments[0], names), reads_clock(arguments[1], names)
        if left and right:
            return False  # two readings in order, no duration
        if kind in ("LT", "LE"):
            return left
        return right
    if kind in ("EQ", "NE", "NEAR"):
        return any(CLOCK.search(a) for a in arguments if "{" not in a)
    # EXPECT_TRUE(took < limit): the comparison's direction decides.
    condition = arguments[0] if arguments else ""
    for match in re.finditer(r"(<=?|>=?)", condition):
        left, right = condition[: match.start()], condition[match.end():]
        smaller = left if match.group(1).startswith("<") else right
        if kind == "FALSE":
            smaller = right if smaller is left else left
        larger = right if smaller is left else left
        if reads_clock(smaller, names) and not reads_clock(larger, names):
            return True
    return False


def findings(path, text, names):
    for match in ASSERTION.finditer(text):
        end = closing(text, match.end() - 1)
        arguments = top_level_arguments(text[match.end():end])
        macro = match.group(0).rstrip("( ")
        if not upper_bound(macro, arguments, names):
            continue
        line = text.count("\n", 0, match.start()) + 1
        before = text[: match.start()].splitlines()[-3:]
        if any(MARK in previous for previous in before):
            continue
        yield line, text[match.start():end + 1].replace("\n", " ")


def main():
    root = pathlib.Path(sys.argv[1])
    failed = 0
    sources = [path for path in sorted((root / "tests").rglob("*"))
               if path.suffix in (".cpp", ".h") and path.relative_to(root / "tests").parts[0] != "data"]
    texts = {path: without_literals(path.read_text(errors="replace")) for path in sources}
    # A function that answers a clock's reading is read in other files (a probe's header).
    shared = set()
    for text in texts.values():
        shared |= {name for name in timed_names(text) if name.endswith("()")}
    for path, text in texts.items():
        names = timed_names(text) | shared
        for line, assertion in findings(path, text, names):
            print("%s:%d: asserts a wall-clock duration: %s" % (path.relative_to(root), line,
                                                                " ".join(assertion.split())[:160]))
            failed += 1
    if failed:
        print("%d timed assertions: check a count or an outcome instead, or measure it in bench/" % failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""For each header of the project, the objects of a build tree that depend on it.

Usage: scripts/header-reach.py BUILD_DIR [FOLDER...] [--top N]

Reads `ninja -t deps` (the headers each object was compiled with last) and `.ninja_log` (how
long each object took last) and prints, worst first, the headers of the given folders (all when
none) with the number of objects that include them, those objects' compile seconds summed, and the
longest of them. A comment edit of a header recompiles exactly those objects, so the sum over the
cores and the longest bound its rebuild from below. Times from objects ccache answered are small:
take them from a build with ccache off.
"""
import os
import subprocess
import sys


def objects_and_headers(build, source):
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = line.split(":")[0]
            deps[current] = set()
            continue
        path = os.path.realpath(os.path.join(build, line.strip()))
        rel = os.path.relpath(path, source)
        if not rel.startswith("..") and not rel.split(os.sep)[0].startswith("build"):
            deps[current].add(rel)
    return deps


def durations(build):
    took = {}
    with open(os.path.join(build, ".ninja_log")) as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            took[output] = (int(end) - int(start)) / 1000.0
    return took


def main(argv):
    top = 25
    if "--top" in argv:
        at = argv.index("--top")
        top = int(argv[at + 1])
        del argv[at:at + 2]
    build = os.path.abspath(argv[1])
    folders = [f.rstrip("/") + "/" for f in argv[2:]]
    source = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    deps = objects_and_headers(build, source)
    took = durations(build)
    reach = {}
    for obj, headers in deps.items():
        for header in headers:
            if header.endswith((".h", ".hpp")) and (not folders or header.startswith(tuple(folders))):
                reach.setdefault(header, []).append(obj)
    rows = []
    for header, objs in reach.items():
        times = [took.get(o, 0.0) for o in objs]
        rows.append((sum(times), len(objs), max(times), header))
    rows.sort(reverse=True)
    print("%-60s %7s %9s %8s" % ("header", "objects", "CPU-s", "longest"))
    for total, count, longest, header in rows[:top]:
        print("%-60s %7d %9.0f %8.0f" % (header, count, total, longest))


if __name__ == "__main__":
    main(sys.argv)

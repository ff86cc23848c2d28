#!/bin/bash
# Writes program/startup-order.txt: the functions of the program that its start runs, up to the main
# window mapped and idle with the demo connection listed, as the link's symbol ordering file. The
# program's link places them side by side, so the start touches a few hundred KB of its code rather
# than a page here and there across all of it. Run again when the start changes much (a function no
# longer there is skipped by the link; a new one is only placed among the rest).
#   bench/startup/startup_order.sh [BUILD]   (needs valgrind; BUILD: a build with the program and the stand-in)
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "${1:-}" = --under-display ]; then
    # The program under callgrind until its window has mapped and a few seconds more, then ended.
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$3" "$2" >/dev/null 2>&1 &
    pid=$!
    timeout 300 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 ||
        echo "startup_order.sh: no window within 300 s" >&2
    sleep 8
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit 0
fi

build="$(realpath "${1:-build}")"
app="$build/KorvaneDesk.app/Contents/MacOS/KorvaneDesk"
[ -x "$app" ] || { echo "startup_order.sh: $app is not built" >&2; exit 1; }
. bench/startup/demo_session.sh
start_demo_session "$build"
profile="$demo_work/callgrind.out"
xvfb-run -a -s "-screen 0 1280x800x24" "$0" --under-display "$app" "$profile"
python3 - "$profile" "$app" program/startup-order.txt <<'PY'
import re, sys
profile, app, out = sys.argv[1:]
# callgrind names each object and function once, as "(id) name", and by "(id)" after.
objects, functions, order, seen = {}, {}, [], set()
current = called = None
for line in open(profile, errors="replace"):
    m = re.match(r"(c?ob)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        kind, key, name = m.groups()
        objects.setdefault(key, name)
        if kind == "ob":
            current, called = objects[key], None
        else:
            called = objects[key]
        continue
    m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        kind, key, name = m.groups()
        functions.setdefault(key, name)
        owner = current if kind == "fn" else (called or current)
        called = None
        name = functions[key]
        if owner == app and name and not name.startswith("0x") and name not in seen:
            seen.add(name)
            order.append(name)
if len(order) < 100:
    sys.exit(f"startup_order.sh: only {len(order)} functions of the program ran; no window?")
with open(out, "w") as file:
    file.write("".join(name + "\n" for name in order))
print(f"{out}: {len(order)} functions")
PY

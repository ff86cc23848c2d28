#!/usr/bin/env python3
"""The program carries the objects of our libraries itself and opens libcurl only at its first
transfer: fails when the executable needs a library of the bundle's Frameworks folder, or libcurl.

    check_program_libraries.py <executable> <Frameworks folder>
"""

import pathlib
import re
import subprocess
import sys

executable, frameworks = sys.argv[1], pathlib.Path(sys.argv[2])
dynamic = subprocess.run(["readelf", "-d", executable], check=True, capture_output=True, text=True).stdout
needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
if not needed:
    sys.exit(f"{executable}: no needed library read")
ours = sorted(frameworks.glob("*.so*"))
wrong = [name for name in needed if (frameworks / name).exists() or name.startswith("libcurl")]
if wrong:
    sys.exit(f"{executable} needs {', '.join(wrong)} ({len(ours)} libraries in {frameworks})")
print(f"{executable} needs {len(needed)} libraries, none of ours and not libcurl")

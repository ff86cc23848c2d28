#!/bin/bash
# Fails when a tracked C or C++ source differs from the checked-in .clang-format style.
# With files as arguments it checks only those. Fix a file with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    printf '%s\n' "$@"
else
    git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'
fi | xargs -r -P "$(nproc)" -n 40 clang-format --dry-run -Werror

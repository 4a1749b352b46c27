#!/usr/bin/env bash
# Checks that every tracked C++ source is laid out as .clang-format says, before anything is
# built; names each file and line that differs, and how to fix them all.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: not a git checkout; the format check is skipped"
    exit 0
fi
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "check-format: the files above are not formatted; fix them all with:" >&2
    echo "    clang-format -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi

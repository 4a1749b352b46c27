#!/usr/bin/env bash
# Installs what is missing, checks that the sources are formatted (.clang-format), builds,
# and runs every test (GUI tests each on a virtual X server of its own). With --sanitize:
# builds in build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# suite there, the first fault ending its test.
# Other arguments go to ctest. The build and ctest run CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL jobs when those are set, else one per core.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

build_dir=$top/build
if [ "${1:-}" = --sanitize ]; then
    shift
    build_dir=$top/build-sanitize
    export SANITIZE=ON
    # Leaks of the system libraries under GTK (fontconfig, glib, pango, ...) are known and not ours.
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi
# The layout of the sources is checked first: it takes seconds, the build minutes.
"$top/scripts/install-packages.sh" "$top/scripts/packages.txt"
"$top/scripts/check-format.sh"
BUILD_DIR=$build_dir "$top/scripts/setup.sh"
cd "$build_dir"
ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"

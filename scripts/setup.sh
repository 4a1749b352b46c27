#!/usr/bin/env bash
# Shared set-up for convertdesk.sh and test.sh: installs the Debian packages that are
# missing (scripts/install-packages.sh), then configures and builds into build/ (or
# $BUILD_DIR), with CMAKE_BUILD_PARALLEL_LEVEL jobs when that is set, else one per core.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$top/scripts/install-packages.sh" "$top/scripts/packages.txt"

build_type=${BUILD_TYPE:-RelWithDebInfo}
build_dir=${BUILD_DIR:-$top/build}
# SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer (test.sh --sanitize).
cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DCD_SANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests each on a virtual X server of its own).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)" "$@"

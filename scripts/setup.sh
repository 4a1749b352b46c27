#!/usr/bin/env bash
# Shared set-up for convertdesk.sh and test.sh: installs the Debian packages that are
# missing (checked with dpkg-query, so a second run is quick and works offline), then
# configures and builds into build/ (or $BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

missing=()
while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < "$top/scripts/packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_type=${BUILD_TYPE:-RelWithDebInfo}
build_dir=${BUILD_DIR:-$top/build}
# SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer (test.sh --sanitize).
cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DCD_SANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts convertdesk from the staged install folder.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
exec "$top/build/stage/bin/convertdesk" "$@"

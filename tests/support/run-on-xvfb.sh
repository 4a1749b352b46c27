#!/usr/bin/env bash
# Runs one GUI test program on a virtual X server of its own. Xvfb chooses a free display
# number itself (-displayfd), so many tests can start at once without two servers racing
# for the same number, as `xvfb-run -a` does. Listing the tests needs no display. The
# program's status is the answer, whatever the server does at the end: one that does not
# end on SIGTERM within a few seconds is killed.
# Usage: run-on-xvfb.sh PROGRAM [ARGS...]
# CD_XVFB names the server program (default Xvfb), for the wrapper's own test.
set -euo pipefail

for arg in "$@"; do
    [ "$arg" != --gtest_list_tests ] || exec "$@"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cdxvfb-XXXXXX")
xvfb=
# Whether our child $1 still runs: one that has ended stays a zombie until waited for.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}
# Ends the server $1: SIGTERM, up to 5 s for it to go, then SIGKILL.
stop_server() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 1 50); do
        running "$1" || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    if [ -n "$xvfb" ]; then
        stop_server "$xvfb"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A server that dies at start (a display number taken between its check and its bind) is
# started again; -displayfd then picks another number.
for attempt in 1 2 3 4 5; do
    : >"$work/display"
    "${CD_XVFB:-Xvfb}" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/log" 2>&1 &
    xvfb=$!
    for _ in $(seq 1 1000); do
        # The number is written with its newline once the server accepts clients.
        if [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
            break 2
        fi
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.01
    done
    stop_server "$xvfb"
    xvfb=
done
if [ -z "$xvfb" ]; then
    echo "run-on-xvfb: Xvfb failed to start:" >&2
    cat "$work/log" >&2
    exit 1
fi

status=0
DISPLAY=":$(head -n1 "$work/display")" GDK_BACKEND=x11 NO_AT_BRIDGE=1 "$@" || status=$?
exit "$status"

#!/bin/sh
# Ortelan offline: the stand-in shops on loopback, and the window pointed at them. The stand-ins
# stop when the window closes (or when this script is interrupted).
set -eu

build=${1:-build/default}
envfile=$(mktemp -u /tmp/ortelan-demo.XXXXXX)

"$build/tools/ortelan-standin" --env-file "$envfile" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT INT TERM

# The file appears once both servers listen.
tries=0
while [ ! -s "$envfile" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 100 ]; then
        echo "demo: the stand-in shops did not start" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
set -a
. "$envfile"
set +a

echo "demo: ten stand-in shops are up; search for anything, e.g. porsche"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$build/src/app/ortelan"
else
    echo "demo: no display, running the window under Xvfb (Ctrl-C ends it)"
    xvfb-run -a "$build/src/app/ortelan"
fi

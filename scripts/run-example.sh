#!/usr/bin/env bash
# Sets everything up, then starts Tessaline on the bundled example data set.
# Without a display it says so and prints the example's people timeline instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dev
example="$PWD/examples/history.vd1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available; here is the example's people timeline instead:"
    exec build/bin/tessaline --timeline people "$example"
fi
exec build/bin/tessaline "$example"

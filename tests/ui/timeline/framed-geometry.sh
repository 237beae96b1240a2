#!/bin/sh
# Runs a test program under Xvfb with a window manager that draws frames, on
# the X platform: framed-geometry.sh PROGRAM [ARGS...]. Without Xvfb or the
# window manager the program runs as it is and skips what needs a frame.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v openbox >/dev/null 2>&1; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 ${FRAMED_SCREEN:-1280x1024x24}" sh -c '
    ready=$(mktemp)
    rm -f "$ready"
    openbox --startup "touch $ready" >/dev/null 2>&1 &
    wm=$!
    tries=0
    while [ ! -e "$ready" ] && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    rm -f "$ready"
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    kill $wm 2>/dev/null
    wait $wm 2>/dev/null
    exit $status
' framed-geometry "$@"

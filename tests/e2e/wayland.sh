#!/usr/bin/env bash
# The real program on a private headless Wayland compositor: it starts without a word, its
# window measures as designed with the frame the toolkit draws, and SIGTERM ends it with exit
# code 0. Usage: wayland.sh PATH-TO-POMBRIX
set -uo pipefail
binary=$1
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=../../scripts/eventually.sh
source "$(dirname "$0")/../../scripts/eventually.sh"

# Nothing of the caller's desktop: no X server, and a compositor, socket and runtime folder of
# our own.
unset DISPLAY QT_QPA_PLATFORM
runtime=$(mktemp -d) # mode 0700, as the toolkit expects of a runtime folder
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=pombrix-test
compositor=''
pid=''
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; [ -z "$compositor" ] || kill "$compositor";
      rm -rf "$runtime"' EXIT

# A plain background in a colour the window has nowhere, so the window is what differs from it.
cat >"$runtime/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff336699
panel-position=none
locking=false
INI
# --debug lets weston-screenshooter take pictures.
weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --debug \
    --socket="$WAYLAND_DISPLAY" --config="$runtime/weston.ini" >"$runtime/weston.log" 2>&1 &
compositor=$!
if ! eventually test -S "$runtime/$WAYLAND_DISPLAY"; then
    echo "weston did not start:"
    cat "$runtime/weston.log"
    exit 1
fi

# The size of what stands out from the background in a fresh screenshot, as WIDTHxHEIGHT.
window_size() {
    local shot
    rm -f "$runtime"/wayland-screenshot-*.png
    (cd "$runtime" && weston-screenshooter) >/dev/null 2>&1 || return 1
    shot=$(ls "$runtime"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] && convert "$shot" -trim -format '%wx%h' info: 2>/dev/null
}
size_is() { [ "$(window_size)" = "$1" ]; }

"$binary" >"$runtime/output" 2>&1 &
pid=$!
eventually size_is 218x367
size=$(window_size)
check "the decorated window measures 218x367 (got $size)" [ "$size" = 218x367 ]
check "the program runs on Wayland" kill -0 "$pid"
kill -s TERM "$pid"
wait "$pid"
code=$?
pid=''
check "SIGTERM ends the program with exit code 0 (got $code)" [ "$code" -eq 0 ]
check "the program printed nothing" [ ! -s "$runtime/output" ]
[ -s "$runtime/output" ] && cat "$runtime/output"

summary "wayland"

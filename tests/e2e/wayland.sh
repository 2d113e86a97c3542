#!/usr/bin/env bash
# The real program on a private headless Wayland compositor: it starts without a word, its
# window measures as designed with the frame the toolkit draws, and SIGTERM ends it with exit
# code 0. Usage: wayland.sh PATH-TO-POMBRIX
set -uo pipefail
binary=$1
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=../../scripts/private-session.sh
source "$(dirname "$0")/../../scripts/private-session.sh"

compositor=''
pid=''
cleanup() {
    end_processes $pid $compositor
    stop_private_session
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Nothing of the caller's desktop: no X server, and a session bus, compositor, socket and
# runtime folder of our own.
start_private_session || exit 1
unset DISPLAY
runtime=$XDG_RUNTIME_DIR
export WAYLAND_DISPLAY=pombrix-test

# A plain background in a colour the window has nowhere, so the window is what differs from it.
cat >"$session_dir/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff336699
panel-position=none
locking=false
INI
# --debug lets weston-screenshooter take pictures.
weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --debug \
    --socket="$WAYLAND_DISPLAY" --config="$session_dir/weston.ini" >"$session_dir/weston.log" 2>&1 &
compositor=$!
if ! eventually test -S "$runtime/$WAYLAND_DISPLAY"; then
    echo "weston did not start:"
    cat "$session_dir/weston.log"
    exit 1
fi

# The size of what stands out from the background in a fresh screenshot, as WIDTHxHEIGHT.
window_size() {
    local shot
    rm -f "$session_dir"/wayland-screenshot-*.png
    (cd "$session_dir" && weston-screenshooter) >/dev/null 2>&1 || return 1
    shot=$(ls "$session_dir"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] && convert "$shot" -trim -format '%wx%h' info: 2>/dev/null
}
size_is() { [ "$(window_size)" = "$1" ]; }

"$binary" >"$session_dir/output" 2>&1 &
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
check "the program printed nothing" [ ! -s "$session_dir/output" ]
[ -s "$session_dir/output" ] && cat "$session_dir/output"

summary "wayland"

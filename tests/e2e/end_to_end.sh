#!/usr/bin/env bash
# The real program on its own virtual X server with a window manager, driven by keys and
# closed in every way a person or the system can. Usage: end_to_end.sh PATH-TO-POMBRIX
set -uo pipefail
binary=$1
unset QT_QPA_PLATFORM
passed=0
failed=0

check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passed=$((passed + 1))
    else
        echo "FAILED: $what"
        failed=$((failed + 1))
    fi
}

# shellcheck source=../../scripts/virtual-desktop.sh
source "$(dirname "$0")/../../scripts/virtual-desktop.sh"
pid=''
trap 'kill $pid 2>/dev/null; stop_virtual_desktop' EXIT
start_virtual_desktop 1024x768 || exit 1

windows() { xdotool search --onlyvisible --name '^Pombrix$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" -eq "$1" ]; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

# Starts the program and waits for its window: sets pid and window.
start() {
    "$binary" &
    pid=$!
    eventually windows_are 1 || return 1
    window=$(xdotool search --onlyvisible --name '^Pombrix$' | head -n 1)
    # Keys go to the active window: wait until the window manager has made it so.
    eventually is_active || { echo "the window never became active"; return 1; }
}

# Waits for the program to end and tells whether it ended with exit code 0.
ends_with_zero() {
    eventually sh -c "! kill -0 $pid 2>/dev/null" || { kill -9 "$pid"; return 1; }
    wait "$pid"
    local code=$?
    [ "$code" -eq 0 ] || echo "exit code $code"
    [ "$code" -eq 0 ]
}

# 1. The window, a bad minutes text and the close box.
if start; then
    check "the window is captioned Pombrix" [ "$(xdotool getwindowname "$window")" = Pombrix ]
    check "the desktop knows the application as Pombrix" \
        sh -c "xprop -id $window WM_CLASS | grep -q '\"Pombrix\"$'"
    check "the window shows the application's icon" \
        sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'"
    # The window fits itself to the frame once the window manager has drawn one.
    designed() { [ "$(outer_geometry "$window")" = 218x367+200+108 ]; }
    eventually designed
    check "the framed window measures 218x367 at 200,108 (got $(outer_geometry "$window"))" designed

    # Focus starts on Mono; three tabs reach the minutes field.
    xdotool key --clearmodifiers Tab Tab Tab
    xdotool type --delay 50 1
    xdotool type --delay 50 a
    check "a bad minutes text opens an error box" eventually windows_are 2
    sleep 0.5
    check "exactly one error box" windows_are 2
    xdotool key --clearmodifiers Return
    check "OK closes the box" eventually windows_are 1
    check "the window is active again" eventually is_active
    check "the program is still running" kill -0 "$pid"

    # wmctrl asks the window manager, which sends WM_DELETE_WINDOW as the close box does.
    wmctrl -i -c "$window"
    check "closing by the close box ends with exit code 0" ends_with_zero
else
    check "the window appears" false
    kill "$pid" 2>/dev/null
fi

# 2. Keys the window manager and the window itself close on.
for keys in alt+F4 alt+c; do
    if start; then
        xdotool key --clearmodifiers "$keys"
        check "$keys ends the program with exit code 0" ends_with_zero
    else
        check "the window appears" false
        kill "$pid" 2>/dev/null
    fi
done

# 3. The system asks the program to end.
for signal in TERM HUP INT; do
    if start; then
        kill -s "$signal" "$pid"
        check "SIG$signal ends the program with exit code 0" ends_with_zero
    else
        check "the window appears" false
        kill "$pid" 2>/dev/null
    fi
done

# 4. The system asks the program to end while an error box waits for OK.
if start; then
    xdotool key --clearmodifiers Tab Tab Tab
    xdotool type --delay 50 x
    if eventually windows_are 2; then
        kill -s TERM "$pid"
        check "SIGTERM with an error box up ends with exit code 0" ends_with_zero
    else
        check "a bad minutes text opens an error box" false
        kill "$pid" 2>/dev/null
    fi
else
    check "the window appears" false
    kill "$pid" 2>/dev/null
fi

echo "end to end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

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

# Waits up to twenty seconds for a command to succeed: a busy machine slows the window
# manager's start-up most.
eventually() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A display of our own, away from the low numbers desktops and other tools take first.
for _ in $(seq 20); do
    number=$((200 + RANDOM % 700))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
done
wm='' pid=''
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $pid $wm $xvfb 2>/dev/null' EXIT
export DISPLAY=:$number
eventually xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || { echo "no window manager"; exit 1; }
# Openbox announces itself before it has finished starting; a window mapped in that gap can be
# lost for good, so let it settle.
sleep 1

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

outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print x, y, w, h}')
    IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p')
    echo "$((w + ${left:-0} + ${right:-0}))x$((h + ${top:-0} + ${bottom:-0}))+$((x - ${left:-0}))+$((y - ${top:-0}))"
}

# 1. The window, a bad minutes text and the close box.
if start; then
    check "the window is captioned Pombrix" [ "$(xdotool getwindowname "$window")" = Pombrix ]
    check "the desktop knows the application as Pombrix" \
        sh -c "xprop -id $window WM_CLASS | grep -q '\"Pombrix\"$'"
    check "the window shows the application's icon" \
        sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'"
    # The window fits itself to the frame once the window manager has drawn one.
    designed() { [ "$(outer_geometry)" = 218x367+200+108 ]; }
    eventually designed
    check "the framed window measures 218x367 at 200,108 (got $(outer_geometry))" designed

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

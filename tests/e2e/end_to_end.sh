#!/usr/bin/env bash
# The real program on its own virtual X server with a window manager, driven by keys and
# closed in every way a person or the system can. Usage: end_to_end.sh PATH-TO-POMBRIX
set -uo pipefail
binary=$1
unset QT_QPA_PLATFORM
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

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

# The frame (the window manager's top-level window) that holds a client window.
frame_of() {
    local id=$1 parent
    while parent=$(xwininfo -id "$id" -tree | awk '/Parent window id/ {print $4}') &&
        [ "$parent" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ]; do
        id=$parent
    done
    printf '0x%x\n' "$id"
}

# Centre of a WIDTHxHEIGHT+X+Y rectangle, as "X Y".
centre() { echo "$1" | awk -F'[x+]' '{print $3 + int($1 / 2), $4 + int($2 / 2)}'; }
# Whether two rectangles share a centre: the toolkit centres a dialog on its owner's client area
# and only estimates the dialog's own frame, so the vertical centre may be a title bar off.
centred_on() {
    local a b
    read -r -a a <<<"$(centre "$1")"
    read -r -a b <<<"$(centre "$2")"
    [ $((a[0] - b[0])) -ge -4 ] && [ $((a[0] - b[0])) -le 4 ] &&
        [ $((a[1] - b[1])) -ge -30 ] && [ $((a[1] - b[1])) -le 30 ]
}

# Whether two WIDTHxHEIGHT+X+Y rectangles differ by at most $3 pixels on every side.
within() {
    local a b i
    IFS='x+' read -r -a a <<<"$1"
    IFS='x+' read -r -a b <<<"$2"
    for i in 0 1 2 3; do
        [ $((a[i] - b[i])) -ge "-$3" ] && [ $((a[i] - b[i])) -le "$3" ] || return 1
    done
}

# Checks that the window's frame stands at GEOMETRY (WIDTHxHEIGHT+X+Y), give or take SLACK
# pixels, and got there before it mapped: the frame is never configured after it maps.
shown_once_at() {
    check "the framed window measures $1 (got $(outer_geometry "$window"))" \
        within "$(outer_geometry "$window")" "$1" "$2"
    sleep 0.5
    local frame after_map
    frame=$(frame_of "$window")
    after_map=$(awk -v frame="$frame," '
        /^MapNotify/ { getline; if ($4 == frame) mapped = 1; next }
        /^ConfigureNotify/ { getline; if (mapped && $4 == frame) print $5, $6, $7, $8, $9 }' "$events")
    check "the window is neither resized nor moved after it maps${after_map:+ (got $after_map)}" \
        [ -z "$after_map" ]
}

# 1. The window, a bad minutes text and the close box.
# Every top-level change on the desktop is recorded, to see what happens after the window maps.
events=$(mktemp)
xev -root -event substructure >"$events" &
recorder=$!
trap 'kill $pid $recorder 2>/dev/null; rm -f "$events"; stop_virtual_desktop' EXIT
sleep 0.2
if start; then
    check "the window is captioned Pombrix" [ "$(xdotool getwindowname "$window")" = Pombrix ]
    check "the desktop knows the application as Pombrix" \
        sh -c "xprop -id $window WM_CLASS | grep -q '\"Pombrix\"$'"
    check "the window shows the application's icon" \
        sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'"
    shown_once_at 218x367+200+108 0
    # Every image the window shows is a PNG read by its format, so none needs a plugin.
    check "the window is drawn without loading an image plugin" \
        sh -c "[ -r /proc/$pid/maps ] && ! grep -q /imageformats/ /proc/$pid/maps"

    # Focus starts on Mono; three tabs reach the minutes field.
    xdotool key --clearmodifiers Tab Tab Tab
    xdotool type --delay 50 1
    xdotool type --delay 50 a
    check "a bad minutes text opens an error box" eventually windows_are 2
    sleep 0.5
    check "exactly one error box" windows_are 2
    box=$(xdotool search --onlyvisible --name '^Pombrix$' | grep -v "^$window$" | head -n 1)
    check "the error box belongs to the window" \
        sh -c "xprop -id $box WM_TRANSIENT_FOR | grep -q $(printf '0x%x' "$window")"
    check "the error box opens centred over the window ($(outer_geometry "$box"))" \
        centred_on "$(outer_geometry "$box")" "$(outer_geometry "$window")"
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

# 1b. At 200 % the designed rectangle doubles and the window manager's frame does not. An odd
# frame width cannot be halved into whole scaled pixels, so a pixel either way is allowed.
if QT_SCALE_FACTOR=2 start; then
    shown_once_at 436x734+400+216 1
    kill "$pid"
    wait "$pid"
else
    check "the window appears at 200 %" false
    kill "$pid" 2>/dev/null
fi
kill "$recorder"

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

summary "end to end"

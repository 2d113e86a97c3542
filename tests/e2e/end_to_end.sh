#!/usr/bin/env bash
# The real program on its own virtual X server with a window manager, driven by keys and
# closed in every way a person or the system can; then under a window manager with a tall
# title bar, and under a tiling one. Usage: end_to_end.sh PATH-TO-POMBRIX
set -uo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=checks.sh
source "$here/checks.sh"
# shellcheck source=../../scripts/virtual-desktop.sh
source "$here/../../scripts/virtual-desktop.sh"

pid=''
recorder=''
scratch=$(mktemp -d)
callers_bus=${DBUS_SESSION_BUS_ADDRESS:-}
# Whatever this test started ends with it: the program first, so it never sees its X server go.
cleanup() {
    end_processes $pid $recorder
    pid=''
    recorder=''
    stop_virtual_desktop
}
trap 'cleanup; rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
start_virtual_desktop 1024x768 || exit 1

windows() { xdotool search --onlyvisible --name '^Pombrix$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" -eq "$1" ]; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

# Starts the program and waits for its window: sets pid and window. Every signal takes its
# default action in the program, as from a terminal; a shell starts a background job with
# SIGINT ignored.
start() {
    env --default-signal "$binary" &
    pid=$!
    await_window
}
await_window() {
    eventually windows_are 1 || { echo "windows shown: $(windows)"; return 1; }
    window=$(xdotool search --onlyvisible --name '^Pombrix$' | head -n 1)
    # Keys go to the active window: wait until the window manager has made it so.
    eventually is_active || { echo "the window never became active"; return 1; }
}
# A check that failed to start the program ends that step, and the program with it.
not_started() {
    check "the window appears${1:+ $1}" false
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=''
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

# The client area as the screen shows it, into FILE.
photograph_client() { import -window root -crop "$(client_geometry "$window")" +repage "$1"; }
# Whether the client area shows more than one colour: drawn, not blank.
client_drawn() { photograph_client "$scratch/drawn.png" && [ "$(identify -format '%k' "$scratch/drawn.png")" -gt 1 ]; }

# The frame's resizes and moves after it mapped, from the recorded events, one per line.
configured_after_map() {
    awk -v frame="$(frame_of "$window")," '
        /^MapNotify/ { getline; if ($4 == frame) mapped = 1; next }
        /^ConfigureNotify/ { getline; if (mapped && $4 == frame) print $5, $6, $7, $8, $9 }' "$events"
}
none_after_map() { [ -z "$(configured_after_map)" ]; }

# Checks that the window's frame stands at GEOMETRY (WIDTHxHEIGHT+X+Y), give or take SLACK
# pixels, and got there before it mapped: the frame is never configured after it maps.
shown_once_at() {
    check "the framed window measures $1 (got $(outer_geometry "$window"))" \
        within "$(outer_geometry "$window")" "$1" "$2"
    eventually client_drawn
    # A late fit would follow the first frame within a few milliseconds.
    holds_for 0.5 none_after_map
    local after_map
    after_map=$(configured_after_map | tr '\n' ' ')
    check "the window is neither resized nor moved after it maps${after_map:+ (got $after_map)}" \
        [ -z "$after_map" ]
}

# 1. The window, a bad minutes text and the close box.
# Every top-level change on the desktop is recorded, to see what happens after the window maps.
events=$scratch/events
xev -root -event substructure -event property >"$events" &
recorder=$!
# Recording once it reports a change of a root property.
xev_ready() { xprop -root -f _POMBRIX_PING 8s -set _POMBRIX_PING x && grep -q '_POMBRIX_PING' "$events"; }
eventually xev_ready || check "the event recorder starts" false
if start; then
    check "the window is captioned Pombrix" [ "$(xdotool getwindowname "$window")" = Pombrix ]
    # Its session bus is the test's own, never the one of a desktop the test was started from.
    bus_of_program=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
    check "the program talks to the test's own session bus" \
        test "$bus_of_program" = "$DBUS_SESSION_BUS_ADDRESS" -a "$bus_of_program" != "$callers_bus"
    check "the desktop knows the application as Pombrix" \
        sh -c "xprop -id $window WM_CLASS | grep -q '\"Pombrix\"$'"
    check "the window shows the application's icon" \
        sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'"
    shown_once_at 218x367+200+108 0
    # The controls as openbox's usual frame leaves them, to hold other frames against.
    photograph_client "$scratch/usual.png"

    # Focus starts on Mono; three tabs reach the minutes field.
    xdotool key --clearmodifiers Tab Tab Tab
    xdotool type --delay 50 1
    xdotool type --delay 50 a
    check "a bad minutes text opens an error box" eventually windows_are 2
    box=$(xdotool search --onlyvisible --name '^Pombrix$' | grep -v "^$window$" | head -n 1)
    check "the error box belongs to the window" \
        sh -c "xprop -id $box WM_TRANSIENT_FOR | grep -q $(printf '0x%x' "$window")"
    check "the error box opens centred over the window ($(outer_geometry "$box"))" \
        centred_on "$(outer_geometry "$box")" "$(outer_geometry "$window")"
    xdotool key --clearmodifiers Return
    check "OK closes the box" eventually windows_are 1
    check "the window is active again" eventually is_active
    # A second box, if one came, would open as soon as the first one closed.
    check "exactly one error box" holds_for 0.5 windows_are 1
    check "the program is still running" kill -0 "$pid"

    # wmctrl asks the window manager, which sends WM_DELETE_WINDOW as the close box does.
    wmctrl -i -c "$window"
    check "closing by the close box ends with exit code 0" ends_with_zero
else
    not_started
fi

# 1b. At 200 % the designed rectangle doubles and the window manager's frame does not. An odd
# frame width cannot be halved into whole scaled pixels, so a pixel either way is allowed.
if QT_SCALE_FACTOR=2 start; then
    shown_once_at 436x734+400+216 1
    kill "$pid"
    wait "$pid"
    pid=''
else
    not_started "at 200 %"
fi
kill "$recorder"
wait "$recorder" 2>/dev/null
recorder=''

# 2. Keys the window manager and the window itself close on.
for keys in alt+F4 alt+c; do
    if start; then
        xdotool key --clearmodifiers "$keys"
        check "$keys ends the program with exit code 0" ends_with_zero
    else
        not_started
    fi
done

# 3. The system asks the program to end.
for signal in TERM HUP INT; do
    if start; then
        kill -s "$signal" "$pid"
        check "SIG$signal ends the program with exit code 0" ends_with_zero
    else
        not_started
    fi
done

# 3b. Started with SIGHUP ignored (nohup), the program keeps running when its terminal goes.
env --default-signal --ignore-signal=HUP "$binary" &
pid=$!
if await_window; then
    kill -s HUP "$pid"
    check "an ignored SIGHUP stays ignored" holds_for 0.5 kill -0 "$pid"
    xdotool key --clearmodifiers alt+c
    check "the program started with SIGHUP ignored still closes with exit code 0" ends_with_zero
else
    not_started "with SIGHUP ignored"
fi

# 3c. A request to end that comes while the toolkit starts, as soon as the program catches it.
catches_term() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) &&
        (((0x$mask >> 14) & 1))
}
env --default-signal "$binary" &
pid=$!
for _ in $(seq 20000); do catches_term || ! kill -0 "$pid" 2>/dev/null && break; done
kill -s TERM "$pid"
check "SIGTERM during start-up ends the program with exit code 0" ends_with_zero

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
        wait "$pid" 2>/dev/null
        pid=''
    fi
else
    not_started
fi

# 5. A title bar so tall that the designed outer size would leave the controls too little room:
# the window keeps its place and grows just enough to show every control, with no scroll bar.
stop_virtual_desktop
if start_virtual_desktop 1024x768 openbox --sm-disable --config-file "$here/openbox-tall-title.xml" &&
    start; then
    IFS=', ' read -r _ _ top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    check "the title bar is tall (frame top and bottom $top + $bottom >= 35)" \
        [ $((top + bottom)) -ge 35 ]
    outer=$(outer_geometry "$window")
    check "the window keeps its designed place ($outer)" test "${outer#*+}" = 200+108
    eventually client_drawn
    photograph_client "$scratch/tall.png"
    # What both client areas hold in common must be the same picture: every control, and no
    # scroll bar, which would stand over the controls' right or bottom edge.
    size=$(identify -format '%w %h\n' "$scratch/usual.png" "$scratch/tall.png" |
        awk 'NR == 1 {w = $1; h = $2} NR == 2 {print (w < $1 ? w : $1) "x" (h < $2 ? h : $2)}')
    for shot in usual tall; do
        convert "$scratch/$shot.png" -crop "$size+0+0" +repage "$scratch/$shot-common.png"
    done
    differing=$(compare -metric AE "$scratch/usual-common.png" "$scratch/tall-common.png" null: 2>&1)
    check "every control shows as under the usual frame, with no scroll bar ($size, $differing pixels differ)" \
        [ "$differing" = 0 ]
    xdotool key --clearmodifiers alt+c
    check "the window under a tall title closes with exit code 0" ends_with_zero
else
    not_started "under a tall title bar"
fi

# 6. A tiling window manager sizes the window itself: it is painted whole, background included.
stop_virtual_desktop
if start_virtual_desktop 1024x768 i3 -c "$here/i3.conf" && start; then
    eventually client_drawn
    photograph_client "$scratch/tiled.png"
    read -r width height < <(identify -format '%w %h' "$scratch/tiled.png")
    check "the tiling window manager's size stands (${width}x$height)" \
        test "$width" -gt 300 -a "$height" -gt 400
    corner() { convert "$scratch/tiled.png" -format "%[pixel:p{$1,$2}]" info:; }
    check "the far corner is painted like the near one ($(corner 2 2), $(corner $((width - 3)) $((height - 3))))" \
        [ "$(corner 2 2)" = "$(corner $((width - 3)) $((height - 3)))" ]
    xdotool key --clearmodifiers alt+c
    check "the tiled window closes with exit code 0" ends_with_zero
else
    not_started "under a tiling window manager"
fi

summary "end to end"

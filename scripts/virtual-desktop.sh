# A private virtual desktop: Xvfb with openbox on a free display. Sourced by the end-to-end
# test and scripts/screenshot, so both start it, and read a framed window, the same way.

desktop_pids=''

# Waits up to twenty seconds for a command to succeed: a busy machine slows the window
# manager's start-up most.
eventually() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Starts the desktop at the given screen size (WIDTHxHEIGHT) and exports its DISPLAY.
start_virtual_desktop() {
    local number
    # Away from the low numbers that desktops and other tools take first.
    for _ in $(seq 20); do
        number=$((200 + RANDOM % 700))
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
    done
    Xvfb ":$number" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    desktop_pids=$!
    export DISPLAY=:$number
    eventually xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
    openbox --sm-disable >/dev/null 2>&1 &
    desktop_pids="$! $desktop_pids"
    eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' ||
        { echo "no window manager" >&2; return 1; }
    # Openbox announces itself before it has finished starting; a window mapped in that gap
    # can be lost for good, so let it settle.
    sleep 1
}

stop_virtual_desktop() {
    # shellcheck disable=SC2086 # a list of process ids
    [ -z "$desktop_pids" ] || kill $desktop_pids 2>/dev/null
    desktop_pids=''
}

# The window's outer rectangle, frame included, as WIDTHxHEIGHT+X+Y.
outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print x, y, w, h}')
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p')
    echo "$((w + ${left:-0} + ${right:-0}))x$((h + ${top:-0} + ${bottom:-0}))+$((x - ${left:-0}))+$((y - ${top:-0}))"
}

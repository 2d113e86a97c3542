# A private virtual desktop: Xvfb with openbox on a free display. Sourced by the end-to-end
# test and scripts/screenshot, so both start it, and read a framed window, the same way.

desktop_pids=''

# shellcheck source=eventually.sh
source "$(dirname "${BASH_SOURCE[0]}")/eventually.sh"

# Starts the desktop at the given screen size (WIDTHxHEIGHT) and exports its DISPLAY. Programs
# started afterwards use it alone: never a Wayland desktop the caller may be running in.
start_virtual_desktop() {
    local number_file wm_log
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    number_file=$(mktemp)
    wm_log=$(mktemp)
    # Xvfb picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    desktop_pids=$!
    eventually test -s "$number_file" || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -n 1 "$number_file")
    rm -f "$number_file"
    openbox --sm-disable >"$wm_log" 2>&1 &
    desktop_pids="$! $desktop_pids"
    eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' ||
        { echo "no window manager:" >&2; cat "$wm_log" >&2; return 1; }
    # Openbox announces itself before it has finished starting; a window mapped in that gap
    # can be lost for good, so let it settle.
    sleep 1
    rm -f "$wm_log"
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

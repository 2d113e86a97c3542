# Waits up to twenty seconds for a command to succeed: a busy machine slows a display server's
# or window manager's start-up most. Sourced by the scripts and tests that start their own.
eventually() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

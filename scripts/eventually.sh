# Polling with a deadline, for the scripts and tests that start their own display servers and
# window managers: a busy machine slows their start-up most.

# Waits up to twenty seconds for a command to succeed.
eventually() {
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Checks that a command keeps succeeding for SECONDS (tenths allowed): for what must not happen,
# such as a second box or a late resize, which no event announces.
holds_for() {
    local tenths
    tenths=$(awk -v s="$1" 'BEGIN { print int(s * 10 + 0.5) }')
    shift
    for _ in $(seq "$tenths"); do
        "$@" || return 1
        sleep 0.1
    done
    "$@"
}

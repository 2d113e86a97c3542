#!/usr/bin/env bash
# Runs a Windows program under Wine: the cross build's CTest emulator. It runs inside
# scripts/wine-session, which provides the display, the prefix and a persistent wineserver:
#   scripts/wine-session ctest --test-dir build/windows
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail

if [ -z "${POMBRIX_WINE_PREFIX:-}" ]; then
    echo "$0: run the Windows tests in scripts/wine-session, e.g." \
         "scripts/wine-session ctest --test-dir build/windows" >&2
    exit 1
fi
# shellcheck source=wine-env.sh
source "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$POMBRIX_WINE_PREFIX"

# The program writes to a file, shown once it has ended: Wine hands its output on to the
# processes it starts for the program (the desktop, the services), which outlive it, and CTest
# would wait for them to close a pipe.
output=$(mktemp)
program=''
finish() {
    set +e
    [ -z "$program" ] || { kill "$program"; wait "$program"; }
    cat "$output"
    rm -f "$output"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

exec {stdin}<&0
wine "$@" <&"$stdin" >"$output" 2>&1 &
program=$!
status=0
wait "$program" || status=$?
program=''
# Wine 8 sometimes reports exit code 0 for a program that crashed: its own message, printed
# whatever WINEDEBUG says, tells.
if [ "$status" -eq 0 ] && grep -q '^wine: Unhandled ' "$output"; then
    echo "$0: the program crashed" >>"$output"
    status=1
fi
exit "$status"

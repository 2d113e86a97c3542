#!/usr/bin/env bash
# The window probe reads a running program's window from outside, and closes it as its close
# box does. Runs in scripts/wine-session.
# Usage: window-probe.sh RUN PROBE.exe WINDOW.exe
#   RUN: the command that runs a Windows program (scripts/wine-run.sh); WINDOW.exe: the
#   one-label window, whose caption and label read "Pombrix".
set -euo pipefail
run=$1 probe=$2 window=$3
# shellcheck source=../../scripts/eventually.sh
source "$(dirname "$0")/../../scripts/eventually.sh"

"$run" "$window" &
program=$!

listing=$(mktemp)
trap 'set +e; kill $program 2>/dev/null; wait $program; rm -f "$listing"' EXIT
# Once the window has its controls.
listed() { "$run" "$probe" list Pombrix >"$listing" && grep -q '^control' "$listing"; }
eventually listed || { echo "no window with its controls:" >&2; cat "$listing" >&2; exit 1; }
cat "$listing"
grep -q $'^window\t[^\t]*\tMinimalWindow\tPombrix\t200,108,218,367\t' "$listing" ||
    { echo "not the window at its place and size" >&2; exit 1; }
grep -q $'^control\t[^\t]*\tStatic\tPombrix\t' "$listing" ||
    { echo "its label not read" >&2; exit 1; }

"$run" "$probe" close Pombrix
status=0
wait "$program" || status=$?
trap 'rm -f "$listing"' EXIT
[ "$status" -eq 0 ] || { echo "the window ended with $status" >&2; exit 1; }

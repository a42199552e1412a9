#!/usr/bin/env bash
# The virtual display that the window's tests, pictures and benchmarks use keeps serving a client
# that starts right after another one ended. An X server that resets when its last client leaves
# refuses such a client, and Qt then aborts the window before it shows (about one start in a
# dozen when the window followed another process).
set -euo pipefail
# shellcheck source=../../scripts/lib/virtual_display.sh
source "$(dirname "$0")/../../scripts/lib/virtual_display.sh"
on_virtual_display bash -c '
refused=0
for _ in $(seq 200); do xprop -root _NET_SUPPORTED >/dev/null 2>&1 || refused=$((refused + 1)); done
echo "$refused of 200 clients, each started as the one before ended, were refused"
[ "$refused" -eq 0 ]
'

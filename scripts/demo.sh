#!/usr/bin/env bash
# Starts the device simulator with its sample phones and runs the main job against it: by
# default the inspection report of the older iPhone 11 sample (new battery, foreign rear camera),
# in the system's language. Extra arguments go to velkaro instead, e.g. -list or -json -udid ...
set -euo pipefail
cd "$(dirname "$0")/.."
sock=$(mktemp -u /tmp/velkaro-demo-XXXXXX.sock)
devsim=build/velkaro-devsim
[ -x "$devsim" ] || devsim=build/tools/devsim/velkaro-devsim
"$devsim" -socket "$sock" -fixtures tools/devsim/fixtures >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sock"' EXIT
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.05; done
[ $# -gt 0 ] || set -- -report -udid 00008030-001C2D3E4F506A1B
USBMUXD_SOCKET_ADDRESS="unix://$sock" build/velkaro "$@"

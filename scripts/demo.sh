#!/usr/bin/env bash
# Starts the device simulator with its sample phones and runs the main job against it: by
# default the inspection report of the older iPhone 11 sample (new battery, foreign rear camera),
# in the system's language. Extra arguments go to velkaro instead, e.g. -list or -json -udid ...
# With -window it opens the window instead and passes the lines you type to the simulator
# (plug, unplug, lock, unlock, trust, deny; "help" lists them); Ctrl-D ends the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
sock=$(mktemp -u /tmp/velkaro-demo-XXXXXX.sock)
devsim=build/velkaro-devsim
[ -x "$devsim" ] || devsim=build/tools/devsim/velkaro-devsim
window=false
[ "${1:-}" = "-window" ] && window=true
control=/dev/null
if $window; then
  control=$(mktemp -u /tmp/velkaro-demo-XXXXXX.ctl)
  mkfifo "$control"
fi
"$devsim" -socket "$sock" -fixtures tools/devsim/fixtures <"$control" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sock"; $window && rm -f "$control"' EXIT
if $window; then
  exec 3>"$control"
  for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.05; done
  USBMUXD_SOCKET_ADDRESS="unix://$sock" build/velkaro &
  echo "The window is open. Commands for the simulator (help lists them), Ctrl-D to end:"
  while IFS= read -r line; do echo "$line" >&3; done
  exit 0
fi
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.05; done
[ $# -gt 0 ] || set -- -report -udid 00008030-001C2D3E4F506A1B
USBMUXD_SOCKET_ADDRESS="unix://$sock" build/velkaro "$@"

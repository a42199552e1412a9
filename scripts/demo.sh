#!/usr/bin/env bash
# Starts the device simulator with its sample phones and runs the main job against it.
# Extra arguments go to velkaro (default: -list).
set -euo pipefail
cd "$(dirname "$0")/.."
sock=$(mktemp -u /tmp/velkaro-demo-XXXXXX.sock)
devsim=build/velkaro-devsim
[ -x "$devsim" ] || devsim=build/tools/devsim/velkaro-devsim
"$devsim" -socket "$sock" -fixtures tools/devsim/fixtures >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$sock"' EXIT
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.05; done
[ $# -gt 0 ] || set -- -list
USBMUXD_SOCKET_ADDRESS="unix://$sock" build/velkaro "$@"

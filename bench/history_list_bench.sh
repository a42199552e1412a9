#!/usr/bin/env bash
# The window's list of a phone with N stored inspections (50 unless told): the iPhone 11 sample
# inspected once against the device simulator and kept, that inspection stored N times, and the
# median time to read the list with each document's first issue in every language.
# Usage: bench/history_list_bench.sh BUILD_DIR [N] [RUNS]
set -euo pipefail
build=${1:?usage: bench/history_list_bench.sh BUILD_DIR [N] [RUNS]}
tmp=$(mktemp -d)
sim=
trap '[ -n "$sim" ] && kill $sim; rm -rf "$tmp"' EXIT
"$build/velkaro-devsim" -socket "$tmp/sim.sock" -fixtures "$(dirname "$0")/../tools/devsim/fixtures" </dev/null >/dev/null 2>&1 &
sim=$!
for _ in $(seq 50); do [ -S "$tmp/sim.sock" ] && break; sleep 0.1; done
export USBMUXD_SOCKET_ADDRESS=unix://$tmp/sim.sock
udid=00008030-001C2D3E4F506A1B
VELKARO_HISTORY=$tmp/history.sqlite3 "$build/velkaro" -json -udid "$udid" >/dev/null 2>&1
"$build/bench/velkaro_bench_history_list" "$tmp/history.sqlite3" "$udid" "${2:-50}" "${3:-21}"

#!/usr/bin/env bash
# Whole-process time of `velkaro -dump-ioreg` against the device simulator with a latency added
# before every reply, compared with the latency floor: the exchanges of one dump (the simulator's
# own count) times the latency. The phone is paired once, in the warm-up, so the measured runs
# open a session straight away.
# Usage: bench/dump_bench.sh BUILD_DIR [RUNS] [LATENCY_MS] [UDID]
set -euo pipefail

build=${1:?usage: bench/dump_bench.sh BUILD_DIR [RUNS] [LATENCY_MS] [UDID]}
runs=${2:-10}
latency_ms=${3:-2}
udid=${4:-00008120-000A1C2E3B4D5F6E}  # the iPhone 14 Pro sample phone

find_exe() { find "$build" -type f -name "$1" -perm -u+x -print -quit; }
velkaro=$(find_exe velkaro)
devsim=$(find_exe velkaro-devsim)
[ -n "$velkaro" ] || { echo "no velkaro executable below $build (build the target velkaro)" >&2; exit 1; }
[ -n "$devsim" ] || { echo "no velkaro-devsim below $build (build the target velkaro-devsim)" >&2; exit 1; }
for tool in hyperfine jq; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# shellcheck source=../scripts/lib/simulator.sh
source "$(dirname "$0")/../scripts/lib/simulator.sh"

# Starts a fresh simulator (new pair records, phones that trust nobody yet).
start_sim() {
  rm -rf "$tmp/pairs"
  start_simulator "$devsim" -latency "${latency_ms}ms"
}

# The simulator prints its exchange count when it stops.
exchanges_at_stop() {
  stop_simulator
  sed -n 's/^velkaro-devsim: \([0-9]*\) exchanges$/\1/p' "$tmp/devsim.log"
}

dump() { "$velkaro" -udid "$udid" -dump-ioreg "$tmp/out.plist" 2>>"$tmp/dump.log" >/dev/null; }

# Exchanges of one dump on a paired phone: two dumps (the first pairs) minus one dump.
start_sim; dump; one=$(exchanges_at_stop)
start_sim; dump; dump; two=$(exchanges_at_stop)
if [ -z "$one" ] || [ -z "$two" ]; then
  echo "the simulator did not report its exchange count (one=$one two=$two)" >&2
  exit 1
fi
per_dump=$((two - one))
echo "exchanges: one dump with pairing $one, two dumps $two" >&2

start_sim
echo "== velkaro -dump-ioreg against $(head -1 "$tmp/devsim.log"), latency ${latency_ms} ms"
hyperfine --shell=none --warmup 2 --runs "$runs" --export-json "$tmp/hyperfine.json" \
  "$velkaro -udid $udid -dump-ioreg $tmp/out.plist" >&2
stop_simulator
tail -3 "$tmp/dump.log"
echo "dump file $(stat -c %s "$tmp/out.plist") bytes, summary $(stat -c %s "$tmp/out.plist.txt") bytes"

median=$(jq '.results[0].median' "$tmp/hyperfine.json")
awk -v m="$median" -v n="$runs" -v x="$per_dump" -v l="$latency_ms" 'BEGIN {
  floor = x * l / 1000
  printf "velkaro -dump-ioreg: median %.1f ms over %d runs; %d exchanges x %g ms = floor %.1f ms",
    m * 1000, n, x, l, floor * 1000
  if (floor > 0) printf "; median/floor %.2f", m / floor
  printf "; above the floor %.1f ms\n", (m - floor) * 1000
}'

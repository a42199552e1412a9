#!/usr/bin/env bash
# Whole-process cost of `velkaro -report`, `-json` and `-html` against the device simulator with
# 2 ms of latency before every reply: the median of 5 runs of wall time, CPU time (user + system)
# and peak resident memory, from GNU time. The phone is paired by one run before measuring.
# Usage: bench/report_bench.sh BUILD_DIR [UDID] [RUNS]
set -euo pipefail

build=${1:?usage: bench/report_bench.sh BUILD_DIR [UDID] [RUNS]}
udid=${2:-00008030-001C2D3E4F506A1B}  # the iPhone 11 sample
runs=${3:-5}

# shellcheck source=../scripts/lib/bench_tools.sh
source "$(dirname "$0")/../scripts/lib/bench_tools.sh"
# shellcheck source=../scripts/lib/simulator.sh
source "$(dirname "$0")/../scripts/lib/simulator.sh"

start_simulator "$devsim" -latency 2ms

echo "== $(head -1 "$tmp/devsim.log"), 2 ms per exchange, phone $udid"
"$velkaro" -report -udid "$udid" >/dev/null 2>"$tmp/pairing.log" || { cat "$tmp/pairing.log" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for mode in -report -json -html; do
  : >"$tmp/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %U %S %M" -a -o "$tmp/times" "$velkaro" "$mode" -udid "$udid" \
      >"$tmp/out" 2>/dev/null
  done
  wall=$(awk '{ print $1 }' "$tmp/times" | median)
  cpu=$(awk '{ print $2 + $3 }' "$tmp/times" | median)
  rss=$(awk '{ print $4 }' "$tmp/times" | median)
  awk -v m="$mode" -v w="$wall" -v c="$cpu" -v r="$rss" -v n="$runs" -v b="$(wc -c <"$tmp/out")" 'BEGIN {
    printf "velkaro %-7s median of %d: wall %.3f s, CPU %.3f s, peak RSS %d KiB, output %d bytes\n", m, n, w, c, r, b
  }'
done

# The simulator counts every reply it wrote; it prints the count when it stops.
stop_simulator
echo "simulator over all $((1 + 3 * runs)) runs (the first one pairs): $(tail -1 "$tmp/devsim.log")"

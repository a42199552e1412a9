#!/usr/bin/env bash
# Whole-process cost of `velkaro -json -all -out DIR` against the device simulator with 2 ms of
# latency before every reply, beside the single-phone command `velkaro -json -udid` run for each
# sample phone one after the other: wall time of the batch against the sum and the maximum of
# the single runs, CPU time (user + system) and peak resident memory, each the median of RUNS
# runs, from GNU time. One batch run pairs every phone before measuring.
# Usage: bench/batch_bench.sh BUILD_DIR [RUNS]
set -euo pipefail

build=${1:?usage: bench/batch_bench.sh BUILD_DIR [RUNS]}
runs=${2:-3}

# shellcheck source=../scripts/lib/bench_tools.sh
source "$(dirname "$0")/../scripts/lib/bench_tools.sh"
# shellcheck source=../scripts/lib/simulator.sh
source "$(dirname "$0")/../scripts/lib/simulator.sh"

start_simulator "$devsim" -latency 2ms

mkdir -p "$tmp/warm"
"$velkaro" -json -all -out "$tmp/warm" >/dev/null 2>"$tmp/pairing.log" || { cat "$tmp/pairing.log" >&2; exit 1; }
mapfile -t udids < <("$velkaro" -list | awk '{ print $1 }' | sort -u)
echo "== $(head -1 "$tmp/devsim.log"), 2 ms per exchange, ${#udids[@]} phones, median of $runs runs"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# "wall cpu rss" medians of the GNU time lines in $1.
medians() {
  echo "$(awk '{ print $1 }' "$1" | median) $(awk '{ print $2 + $3 }' "$1" | median) $(awk '{ print $4 }' "$1" | median)"
}

: >"$tmp/batch.times"
for n in $(seq "$runs"); do
  mkdir -p "$tmp/out-$n"
  /usr/bin/time -f "%e %U %S %M" -a -o "$tmp/batch.times" \
    "$velkaro" -json -all -out "$tmp/out-$n" >/dev/null 2>&1
done
read -r batch_wall batch_cpu batch_rss < <(medians "$tmp/batch.times")

sum_wall=0 max_wall=0 sum_cpu=0 max_rss=0
for udid in "${udids[@]}"; do
  : >"$tmp/single.times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %U %S %M" -a -o "$tmp/single.times" \
      "$velkaro" -json -udid "$udid" >/dev/null 2>&1
  done
  read -r wall cpu rss < <(medians "$tmp/single.times")
  printf "  single %-42s wall %.3f s, CPU %.3f s, peak RSS %d KiB\n" "$udid" "$wall" "$cpu" "$rss"
  sum_wall=$(awk -v a="$sum_wall" -v b="$wall" 'BEGIN { print a + b }')
  max_wall=$(awk -v a="$max_wall" -v b="$wall" 'BEGIN { print (b > a) ? b : a }')
  sum_cpu=$(awk -v a="$sum_cpu" -v b="$cpu" 'BEGIN { print a + b }')
  max_rss=$(awk -v a="$max_rss" -v b="$rss" 'BEGIN { print (b > a) ? b : a }')
done

printf "single phones, one after the other: wall sum %.3f s, wall max %.3f s, CPU sum %.3f s, peak RSS max %d KiB\n" \
  "$sum_wall" "$max_wall" "$sum_cpu" "$max_rss"
printf "velkaro -json -all: wall %.3f s (%.2f x the slowest phone, %.2f x the sum), CPU %.3f s, peak RSS %d KiB, %d files\n" \
  "$batch_wall" "$(awk -v a="$batch_wall" -v b="$max_wall" 'BEGIN { print a / b }')" \
  "$(awk -v a="$batch_wall" -v b="$sum_wall" 'BEGIN { print a / b }')" "$batch_cpu" "$batch_rss" \
  "$(find "$tmp/out-1" -type f | wc -l)"
stop_simulator

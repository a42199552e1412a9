#!/usr/bin/env bash
# Whole-process cost of `velkaro -list` against the device simulator serving the two sample phones
# (three connections): median wall time from hyperfine and peak resident memory from GNU time.
# Usage: bench/list_bench.sh BUILD_DIR [RUNS]
set -euo pipefail

build=${1:?usage: bench/list_bench.sh BUILD_DIR [RUNS]}
runs=${2:-50}

find_exe() { find "$build" -type f -name "$1" -perm -u+x -print -quit; }
velkaro=$(find_exe velkaro)
devsim=$(find_exe velkaro-devsim)
[ -n "$velkaro" ] || { echo "no velkaro executable below $build (build the target velkaro)" >&2; exit 1; }
[ -n "$devsim" ] || { echo "no velkaro-devsim below $build (build the target velkaro-devsim)" >&2; exit 1; }
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# shellcheck source=../scripts/lib/simulator.sh
source "$(dirname "$0")/../scripts/lib/simulator.sh"

start_simulator "$devsim"

echo "== velkaro -list against $(head -1 "$tmp/devsim.log")"
"$velkaro" -list

hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$tmp/hyperfine.json" \
  "$velkaro -list" >&2

rss=()
for _ in $(seq 10); do
  rss+=("$(/usr/bin/time -f %M "$velkaro" -list 2>&1 >/dev/null | tail -1)")
done
peak=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)

median=$(jq '.results[0].median' "$tmp/hyperfine.json")
awk -v m="$median" -v p="$peak" -v n="$runs" 'BEGIN {
  printf "velkaro -list: median %.2f ms over %d runs, peak RSS %d KiB (max of 10 runs)\n", m * 1000, n, p
}'

#!/usr/bin/env bash
# Peak memory and time of `velkaro -report`, `velkaro -json` and `velkaro -dump-ioreg` against
# the simulator's tampered phones (velkaro-devsim -hostile KIND): every IORegistry answer 50 MiB
# larger, an app list that never completes, a 60 MiB lockdown value, and device strings that forge
# text. Prints the peak
# resident memory, wall and CPU time and exit status of each run, from GNU time.
# Usage: bench/hostile_memory.sh BUILD_DIR [UDID] [KIND...]
set -euo pipefail

build=${1:?usage: bench/hostile_memory.sh BUILD_DIR [UDID] [KIND...]}
udid=${2:-00008030-001C2D3E4F506A1B}  # the iPhone 11 sample, whose MobileGestalt still answers
shift $(($# >= 2 ? 2 : 1))
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(huge-registry endless-apps huge-value forged-text)

# shellcheck source=../scripts/lib/bench_tools.sh
source "$(dirname "$0")/../scripts/lib/bench_tools.sh"
# shellcheck source=../scripts/lib/simulator.sh
source "$(dirname "$0")/../scripts/lib/simulator.sh"

measure() {
  local label=$1
  shift
  local status=0
  /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "$velkaro" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  awk -v l="$label" -v s="$status" -v b="$(wc -c <"$tmp/out")" '{
    printf "%-28s peak RSS %7.1f MiB, wall %6.2f s, CPU %6.2f s, exit %d, output %d bytes\n", l, $4 / 1024, $1, $2 + $3, s, b
  }' "$tmp/time"
}

for kind in "${kinds[@]}"; do
  rm -rf "$tmp/pairs"
  start_simulator "$devsim" -hostile "$kind"
  measure "$kind -report" -report -udid "$udid"
  measure "$kind -json" -json -udid "$udid"
  measure "$kind -dump-ioreg" -dump-ioreg "$tmp/dump.plist" -udid "$udid"
  stop_simulator
done

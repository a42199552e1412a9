#!/usr/bin/env bash
# Two builds of the window measured in turn on the same machine (bench/gui_report_bench.sh), so that
# a machine whose speed drifts with its other work still compares them fairly: prints the median
# UI-thread CPU time of each row over all runs, before and after.
# Usage: bench/gui_report_compare.sh BUILD_BEFORE BUILD_AFTER [PAIRS [ROUNDS]]
#   BUILD_* are build folders (each with gui_report_bench built), e.g. a worktree's build/.
set -euo pipefail
before=${1:?usage: bench/gui_report_compare.sh BUILD_BEFORE BUILD_AFTER [PAIRS [ROUNDS]]}
after=${2:?usage: bench/gui_report_compare.sh BUILD_BEFORE BUILD_AFTER [PAIRS [ROUNDS]]}
pairs=${3:-3}
rounds=${4:-7}
here=$(dirname "$0")
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for _ in $(seq "$pairs"); do
  for side in before after; do
    build=$before
    [ "$side" = after ] && build=$after
    # The rows' name and their second figure, the UI thread's CPU time to the frame.
    bash "$here/gui_report_bench.sh" "$build" "$rounds" 2>/dev/null |
      awk -v side="$side" -F'|' '/^  [a-z0-9]/ && NF >= 4 {
        name = substr($1, 3); sub(/ +[0-9.-]+ *$/, "", name); print side "\t" name "\t" $2 + 0 }'
  done
done >"$out"
python3 - "$out" <<'PY'
import collections, statistics, sys
rows = collections.defaultdict(lambda: collections.defaultdict(list))
order = []
for line in open(sys.argv[1]):
    side, name, value = line.rstrip("\n").split("\t")
    if name not in order:
        order.append(name)
    rows[name][side].append(float(value))
print(f"{'UI-thread CPU to the frame, ms (median of all runs)':52s} {'before':>8s} {'after':>8s}")
for name in order:
    b, a = (statistics.median(rows[name][s]) if rows[name][s] else float("nan") for s in ("before", "after"))
    print(f"{name:52s} {b:8.1f} {a:8.1f}")
PY

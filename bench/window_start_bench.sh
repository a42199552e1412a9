#!/usr/bin/env bash
# The window's start: from launching `velkaro` (window mode, no phone attached, so the welcome
# page) to its first frame on a virtual display, with the steps in between (the program's main,
# the window library loaded, the application made, the window made), as medians of ROUNDS starts.
# Twice: as a new user's first start, and as a later one with the caches of earlier starts; with
# the peak memory and what draws the window (Qt's software renderer where OpenGL has no device).
# Prints figures only; it never fails on time.
# Usage: bench/window_start_bench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "${1:?usage: bench/window_start_bench.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-7}
[ -x "$build/velkaro" ] && [ -x "$build/velkaro-devsim" ] ||
  { echo "build the targets velkaro, velkaro_gui and velkaro-devsim in $build first" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib/simulator.sh"
mkdir -p "$tmp/nophones/phones" "$tmp/home"
start_simulator "$build/velkaro-devsim" -fixtures "$tmp/nophones"

# $1 rounds with home folder $2 and program folder $3; with $4 = fresh, every start gets empty
# settings and caches, as a new user's first start; else the caches stay, as on later starts
# (the QML cache among them). Round 0 only warms the file caches and is not counted.
cat >"$tmp/starts.sh" <<'INNER'
set -euo pipefail
for i in $(seq 0 "$1"); do
  [ "$4" = fresh ] && rm -rf "$2/config" "$2/cache"
  HOME=$2 XDG_CONFIG_HOME=$2/config XDG_CACHE_HOME=$2/cache \
    VELKARO_START_TRACE=$(date +%s%N) "$3/velkaro" 2>&1 >/dev/null | grep '^start:' | sed "s/^/$i /"
done
INNER
source "$here/../scripts/lib/virtual_display.sh"
for kind in fresh kept; do
  on_virtual_display bash "$tmp/starts.sh" "$rounds" "$tmp/home" "$build" "$kind" >"$tmp/trace"
  title="a new user's first start (no settings, no caches)"
  [ $kind = kept ] && title="a later start (the caches of earlier starts kept)"
  awk -F' [|] ' -v rounds="$rounds" -v title="$title" '
    function median(name, k,   i, j, t) {
      for (i = 1; i <= k; i++) a[i] = v[name, i]
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return sprintf("%7.1f (%.1f–%.1f)", a[int((k + 1) / 2)], a[1], a[k])
    }
    {
      split($1, head, " "); if (head[1] == 0) next
      if ($1 ~ /peak memory/) { mem[++m] = $2 + 0; gl[m] = $3; sub(/software OpenGL /, "", gl[m]); gl[m] += 0; drawn = $4; next }
      step = $1; sub(/^[0-9]+ start: /, "", step)
      if (!(step in n)) order[++steps] = step
      k = ++n[step]
      wall = $2; sub(/ ms/, "", wall); v[step "w", k] = wall + 0
      cpu = $3; sub(/cpu /, "", cpu); sub(/ ms/, "", cpu); v[step "c", k] = cpu + 0
    }
    END {
      printf "%s, medians (and ranges) of %d starts, drawn with %s:\n", title, rounds, drawn
      printf "  %-24s %-24s %s\n", "step", "ms after the launch", "process CPU ms"
      for (s = 1; s <= steps; s++)
        printf "  %-24s %-24s %s\n", order[s], median(order[s] "w", n[order[s]]), median(order[s] "c", n[order[s]])
      for (i = 1; i <= m; i++) v["mem", i] = mem[i]
      if (m) printf "  peak resident memory at the first frame, MiB: %s\n", median("mem", m)
      for (i = 1; i <= m; i++) v["gl", i] = gl[i]
      if (m && median("gl", m) + 0 > 0)
        printf "    of it the software OpenGL driver (virtual display only), MiB: %s\n", median("gl", m)
    }' "$tmp/trace"
done

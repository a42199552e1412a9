#!/usr/bin/env bash
# The history with 100,000 stored inspections of the iPhone 11 sample's report: storing one more,
# listing one phone's history, `velkaro -compare` end to end (median of RUNS process runs) and
# the bytes kept per inspection. SQLite always; then PostgreSQL over a local socket: a server of
# its own started in the temporary folder when Debian's postgresql package is installed, or the
# one VELKARO_BENCH_POSTGRES names (a URL; "off" skips PostgreSQL).
# Usage: bench/history_bench.sh BUILD_DIR [N] [RUNS]
set -euo pipefail
build=${1:?usage: bench/history_bench.sh BUILD_DIR [N] [RUNS]}
n=${2:-100000}
runs=${3:-11}
tmp=$(mktemp -d)
sim=
pgtmp=
source "$(dirname "$0")/../scripts/lib/temporary_postgres.sh"
trap '[ -n "$sim" ] && kill $sim; stop_postgres immediate; rm -rf "$tmp" ${pgtmp:+"$pgtmp"}' EXIT
"$build/velkaro-devsim" -socket "$tmp/sim.sock" -fixtures "$(dirname "$0")/../tools/devsim/fixtures" </dev/null >/dev/null 2>&1 &
sim=$!
for _ in $(seq 50); do [ -S "$tmp/sim.sock" ] && break; sleep 0.1; done
export USBMUXD_SOCKET_ADDRESS=unix://$tmp/sim.sock
"$build/velkaro" -json -no-history -udid 00008030-001C2D3E4F506A1B >"$tmp/emil.json" 2>/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
one() { # $1 label, $2 history
  echo "== $1"
  "$build/bench/velkaro_bench_history_fill" "$tmp/emil.json" "$2" "$n"
  for _ in $(seq "$runs"); do
    s=$(date +%s%N)
    VELKARO_HISTORY=$2 "$build/velkaro" -compare -udid 00008030-100007 >/dev/null
    echo $((($(date +%s%N) - s) / 1000))
  done | median | awk '{ printf "velkaro -compare end to end: median %.1f ms\n", $1 / 1000 }'
}
one "SQLite" "$tmp/history.sqlite3"
bytes=$(du -b "$tmp/history.sqlite3" | cut -f1)
echo "SQLite file: $bytes bytes, $((bytes / (n + 50))) bytes per inspection"
postgres=${VELKARO_BENCH_POSTGRES:-}
if [ -z "$postgres" ]; then
  if find_postgres; then
    # A folder of its own: the server's user cannot enter this script's temporary folder.
    pgtmp=$(mktemp -d)
    start_postgres "$pgtmp"
    postgres=$pg_url
  else
    echo "== PostgreSQL: skipped: no server (Debian's postgresql package)"
  fi
fi
if [ -n "$postgres" ] && [ "$postgres" != off ]; then
  VELKARO_HISTORY=$postgres "$build/velkaro" -history-clear 2>/dev/null
  one "PostgreSQL" "$postgres"
  if command -v psql >/dev/null; then
    bytes=$(psql "$postgres" -Atc "select pg_database_size(current_database())")
    echo "PostgreSQL database: $bytes bytes, $((bytes / (n + 50))) bytes per inspection"
  fi
fi

#!/usr/bin/env bash
# The history in a real PostgreSQL server, started here in a temporary folder as a user that is
# not root (the server refuses root): the store's own test, two processes storing at once, and
# the server stopped while an inspection runs, which must cost no report.
# Arguments: velkaro, velkaro-devsim, the fixtures folder, history_test.
set -euo pipefail
velkaro=$1 devsim=$2 fixtures=$3 unit=$4
source "$(dirname "$0")/../../scripts/lib/temporary_postgres.sh"
if ! find_postgres; then
  echo "history_postgres: skipped: no PostgreSQL server (Debian's postgresql package; scripts/setup.sh installs it)"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
sim=
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null
  stop_postgres immediate
  rm -rf "$tmp"
}
trap cleanup EXIT
start_server() { start_postgres "$tmp" || fail "the server did not start"; }
start_server
url=$pg_url

VELKARO_TEST_POSTGRES=$url "$unit" --gtest_filter='PostgresStore.*' --gtest_brief=1 ||
  fail "the store's test"

# 20 ms per exchange: an inspection takes a few seconds, long enough to stop the server in it.
"$devsim" -socket "$tmp/sim.sock" -fixtures "$fixtures" -latency 20ms </dev/null >/dev/null 2>&1 &
sim=$!
for _ in $(seq 50); do [ -S "$tmp/sim.sock" ] && break; sleep 0.1; done
export USBMUXD_SOCKET_ADDRESS=unix://$tmp/sim.sock VELKARO_HISTORY=$url
"$velkaro" -history-clear 2>/dev/null

# Two processes at once.
"$velkaro" -json -udid 00008030-001C2D3E4F506A1B >/dev/null 2>"$tmp/e1" &
a=$!
"$velkaro" -json -udid 00008130-0019384C0E12803A >/dev/null 2>"$tmp/e2" &
b=$!
wait $a && wait $b || fail "parallel inspections"
cat "$tmp/e1" "$tmp/e2" | grep -q Warning && fail "parallel: $(cat "$tmp/e1" "$tmp/e2")"
[ "$("$velkaro" -history | wc -l)" -eq 2 ] || fail "parallel: not both stored"

# Another session holds the table locked (a migration, VACUUM FULL, a stuck client): every mode
# gives up at its time limit, here half a second instead of the usual 15, chosen in the setting.
{ echo "BEGIN; LOCK TABLE inspections IN ACCESS EXCLUSIVE MODE;"; echo "SELECT pg_sleep(120);"; } |
  "$pg_bin/psql" -q "$url" >/dev/null 2>&1 &
locker=$!
for _ in $(seq 100); do
  [ "$("$pg_bin/psql" -Atq "$url" -c "SELECT count(*) FROM pg_locks WHERE mode = 'AccessExclusiveLock' AND relation = 'inspections'::regclass")" = 1 ] && break
  sleep 0.1
done
short="$url&options=-c%20lock_timeout%3D500"
VELKARO_HISTORY=$short timeout 60 "$velkaro" -json -udid 00008030-001C2D3E4F506A1B >"$tmp/out" 2>"$tmp/err" ||
  fail "locked table: -json status $?"
python3 -m json.tool "$tmp/out" >/dev/null || fail "locked table: no report"
[ "$(grep -c 'not kept in the history' "$tmp/err")" -eq 1 ] || fail "locked table: $(cat "$tmp/err")"
grep -q "timeout" "$tmp/err" || fail "locked table: the warning does not say why: $(cat "$tmp/err")"
status=0
VELKARO_HISTORY=$short timeout 60 "$velkaro" -history >/dev/null 2>"$tmp/err" || status=$?
[ "$status" -eq 1 ] || fail "locked table: -history status $status"
mkdir "$tmp/batch"
status=0
VELKARO_HISTORY=$short timeout 120 "$velkaro" -all -json -out "$tmp/batch" >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" -ne 124 ] || fail "locked table: -all did not end"
[ -s "$tmp/out" ] || fail "locked table: -all printed no summary: $(cat "$tmp/err")"
kill "$locker" 2>/dev/null || true
"$pg_bin/psql" -Atq "$url" -c "SELECT pg_terminate_backend(pid) FROM pg_locks WHERE relation = 'inspections'::regclass AND mode = 'AccessExclusiveLock'" >/dev/null
wait "$locker" 2>/dev/null || true

# The server stops during an inspection: the report is printed, one warning says why.
"$velkaro" -json -udid 00008030-001C2D3E4F506A1B >"$tmp/out" 2>"$tmp/err" &
run=$!
sleep 1
stop_postgres fast
wait $run || fail "stopped server: status $?"
python3 -m json.tool "$tmp/out" >/dev/null || fail "stopped server: no report"
[ "$(grep -c 'not kept in the history' "$tmp/err")" -eq 1 ] || fail "stopped server: $(cat "$tmp/err")"
"$velkaro" -history >/dev/null 2>&1 && fail "-history with the server down succeeded"

# Started again, nothing stored before is lost.
start_server
[ "$("$velkaro" -history | wc -l)" -eq 2 ] || fail "restart: stored inspections lost"
echo "history_postgres: ok"

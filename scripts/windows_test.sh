#!/usr/bin/env bash
# The Windows build under Wine: builds it (scripts/windows_build.sh), runs the platform tests, then
# runs velkaro.exe against the Linux simulator listening on TCP 127.0.0.1:27015, the address the
# Windows program uses when USBMUXD_SOCKET_ADDRESS is unset, and compares every output with the
# Linux build's for the same phone and the same fresh simulator (pairing included), and keeps,
# lists, compares and clears inspections in the history's SQLite file and in a PostgreSQL server
# shared with the Linux build.
# The simulator and Wine's programs run in a network namespace of their own where that is
# allowed, so the fixed port cannot collide with another test on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${VELKARO_WINDOWS_NETNS:-}" != inside ] && unshare -n true 2>/dev/null; then
  bash scripts/windows_build.sh
  exec env VELKARO_WINDOWS_NETNS=inside unshare -n bash -c 'ip link set lo up && exec bash "$0"' \
    "$root/scripts/windows_test.sh"
fi
[ "${VELKARO_WINDOWS_NETNS:-}" = inside ] || bash scripts/windows_build.sh

export WINEPREFIX=$root/build-windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine turns arguments and file names into Windows' UTF-16 by the Unix character set; the
# language variables stay as the caller set them.
export LC_CTYPE=C.UTF-8
# Wine's server opens the programs' sockets, in its own network namespace: a server of this
# build's prefix still running from outside the namespace would dial the wrong 127.0.0.1.
wineserver -k 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows: creating the Wine prefix (once)"
  wineboot -i >/dev/null 2>&1
fi
wine_run() { env -u USBMUXD_SOCKET_ADDRESS wine "$@"; }

source scripts/lib/simulator.sh
source scripts/lib/temporary_postgres.sh
pg_tmp=
trap 'stop_simulator; stop_postgres immediate; wineserver -k 2>/dev/null || true; rm -rf "$tmp" ${pg_tmp:+"$pg_tmp"}' EXIT
# A PostgreSQL server of the test's own for the shared history, reached as a station across a
# network reaches it: TCP, TLS and a password.
if find_postgres; then
  pg_tmp=$(mktemp -d)
  pg_password=station-$RANDOM$RANDOM
  start_postgres "$pg_tmp"
else
  echo "windows: the shared history tests were skipped: no PostgreSQL server (Debian's postgresql; scripts/setup.sh installs it)"
fi

echo "windows: platform tests"
(if [ -n "$pg_url" ]; then export VELKARO_TEST_POSTGRES=$pg_url; fi
  wine_run build-windows/windows_test.exe --gtest_brief=1)
# A fresh simulator each run: the locked phone asks for pairing again, with new pair records.
fresh_simulator() { start_tcp_simulator build/velkaro-devsim 127.0.0.1:27015 "$@"; }

# The moment of the inspection is the one thing that differs between two runs, and with it the
# signature, which covers the time: the signed block and the JSON's Signature member are left out.
without_time() {
  sed -E -e '/^-----BEGIN VELKARO ATTESTATION-----$/,$d' -e '/^  "Signature": \{$/,$d' \
    -e "s/$(date +%Y-%m-%d)[T ][0-9:.+Z-]+|$(date -u +%Y-%m-%d)[T ][0-9:.+Z-]+/<now>/g" "$1"
}
# Both programs sign with one station key, so the signed lines name the same station.
station=$tmp/station
mkdir -p "$station"
wine_station=$(winepath -w "$station")

failures=0
# compare NAME [ENV=VALUE...] -- ARGS...: the same run on Linux and under Wine.
compare() {
  local name=$1 envs=()
  shift
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  local args=("$@") wargs=("$@") out=$tmp/$name
  mkdir -p "$out/linux" "$out/windows"
  fresh_simulator
  # The Linux program keeps its inspections in a history of the test's own, not the user's.
  (cd "$out/linux" && env "${envs[@]}" XDG_DATA_HOME="$tmp/linux-data" VELKARO_STATION="$station" \
    USBMUXD_SOCKET_ADDRESS=tcp://127.0.0.1:27015 \
    "$root/build/velkaro" "${args[@]}" >stdout 2>stderr; echo $? >status) || true
  fresh_simulator
  (cd "$out/windows" && env -u USBMUXD_SOCKET_ADDRESS "${envs[@]}" VELKARO_STATION="$wine_station" \
    wine "$root/build-windows/${windows_program:-velkaro.exe}" "${wargs[@]}" >stdout 2>stderr; echo $? >status) || true
  local ok=true f
  for f in status stdout stderr; do
    if ! diff <(without_time "$out/linux/$f") <(without_time "$out/windows/$f") >"$out/$f.diff"; then
      ok=false
      echo "windows: $name: $f differs from Linux:" >&2
      head -20 "$out/$f.diff" >&2
    fi
  done
  if $ok; then echo "windows: $name: same as Linux"; else failures=$((failures + 1)); fi
}

locked=00008120-000A1C2E3B4D5F6E  # the sample phone that is locked and asks for trust
older=00008030-001C2D3E4F506A1B   # the iPhone 11 with a new battery and a foreign camera
compare help -- -h
compare list -- -list
windows_program=velkaro-cli.exe compare list-console -- -list
compare report-de -- -report -udid "$older" -lang de
compare report-zh LANG=zh_CN.UTF-8 -- -report -udid "$older"
compare json -- -json -udid "$older"
compare pairing -- -report -udid "$locked" -lang de
# A folder name outside every ANSI code page, for the dump and its summary.
dump_dir="Jürgen 张伟"
mkdir -p "$tmp/dump/linux/$dump_dir" "$tmp/dump/windows/$dump_dir"
compare dump -- -dump-ioreg "$dump_dir/ioreg.plist" -udid "$older"
for f in ioreg.plist ioreg.plist.txt; do
  if ! cmp -s "$tmp/dump/linux/$dump_dir/$f" "$tmp/dump/windows/$dump_dir/$f"; then
    echo "windows: dump: $f differs from Linux (or is missing)" >&2
    failures=$((failures + 1))
  fi
done
# The history under Wine, in this prefix's %LOCALAPPDATA%\Velkaro\history.sqlite3 unless
# VELKARO_HISTORY names another file: kept by a report, listed, compared, two programs storing at
# once, cleared.
# The test command switches the history off for every test; this prefix is the test's own, so
# its default place is nobody's history.
history_setting=${VELKARO_HISTORY-}
unset VELKARO_HISTORY
history_failures=0
history_fail() { echo "windows: history: $*" >&2; history_failures=$((history_failures + 1)); }
cli() { wine_run build-windows/velkaro-cli.exe "$@"; }
rows() { cli -history 2>/dev/null | grep -c . || true; }
local_appdata=$(winepath -u "$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
default_history=$local_appdata/Velkaro/history.sqlite3
other_history="$tmp/history/Jürgen 张伟/h.sqlite3"
rm -f "$default_history" "$default_history-wal" "$default_history-shm"
fresh_simulator
cli -report -udid "$older" -lang en >"$tmp/h-report" 2>"$tmp/h-err" || history_fail "-report failed: $(cat "$tmp/h-err")"
[ -s "$default_history" ] || history_fail "-report kept nothing in $default_history: $(cat "$tmp/h-err")"
cli -json -udid "$older" >/dev/null 2>"$tmp/h-err" && ! grep -q Warning "$tmp/h-err" ||
  history_fail "-json: $(cat "$tmp/h-err")"
[ "$(rows)" -eq 2 ] || history_fail "-history does not list both inspections: $(cli -history 2>&1)"
cli -compare -udid "$older" -lang en >"$tmp/h-compare" 2>&1 &&
  grep -q "^Nothing changed since .* (inspection 1)" "$tmp/h-compare" ||
  history_fail "-compare: $(cat "$tmp/h-compare")"
export VELKARO_HISTORY
VELKARO_HISTORY=$(winepath -w "$other_history")
cli -json -udid "$older" >/dev/null 2>"$tmp/h-err" &
first=$!
cli -json -udid "$older" >/dev/null 2>"$tmp/h-err2" &
second=$!
wait $first && wait $second || history_fail "two programs storing at once: $(cat "$tmp/h-err" "$tmp/h-err2")"
[ -s "$other_history" ] && [ "$(rows)" -eq 2 ] ||
  history_fail "VELKARO_HISTORY: not both kept in $other_history: $(cat "$tmp/h-err" "$tmp/h-err2")"
unset VELKARO_HISTORY
[ "$(rows)" -eq 2 ] || history_fail "VELKARO_HISTORY: stored into the default file too"
cli -history-clear -lang en 2>"$tmp/h-err" && grep -q "2 inspections deleted" "$tmp/h-err" ||
  history_fail "-history-clear: $(cat "$tmp/h-err")"
[ "$(rows)" -eq 0 ] || history_fail "-history-clear left inspections"
if [ "$history_failures" -eq 0 ]; then
  echo "windows: history: kept, listed, compared and cleared in SQLite"
else
  failures=$((failures + history_failures))
fi

# The shared history in the PostgreSQL server started above (TLS on TCP 127.0.0.1, password checked
# with scram-sha-256): two Windows programs and the Linux one store into it at once, both builds list
# and compare what all three kept, and the server stopped during an inspection costs no report.
if [ -n "$pg_url" ]; then
  history_failures=0
  linux() {
    env VELKARO_HISTORY="$pg_url" USBMUXD_SOCKET_ADDRESS=tcp://127.0.0.1:27015 "$root/build/velkaro" "$@"
  }
  export VELKARO_HISTORY=$pg_url
  fresh_simulator
  cli -history-clear 2>"$tmp/p-err" || history_fail "PostgreSQL: -history-clear: $(cat "$tmp/p-err")"
  cli -json -udid "$older" >"$tmp/p-out1" 2>"$tmp/p-err1" &
  first=$!
  wine_run build-windows/velkaro.exe -json -udid "$older" >"$tmp/p-out2" 2>"$tmp/p-err2" &
  second=$!
  linux -json -udid "$older" >"$tmp/p-out3" 2>"$tmp/p-err3" &
  third=$!
  wait $first && wait $second && wait $third && ! cat "$tmp"/p-err? | grep -q Warning ||
    history_fail "PostgreSQL: three programs storing at once: $(cat "$tmp"/p-err?)"
  [ "$(rows)" -eq 3 ] || history_fail "PostgreSQL: -history does not list all three: $(cli -history 2>&1)"
  [ "$(linux -history 2>/dev/null | grep -c .)" -eq 3 ] ||
    history_fail "PostgreSQL: the Linux -history does not list all three: $(linux -history 2>&1)"
  for program in cli linux; do
    $program -compare -udid "$older" -lang en >"$tmp/p-compare" 2>&1 &&
      grep -qE "^Nothing changed since .* \(inspection [0-9]+\)" "$tmp/p-compare" ||
      history_fail "PostgreSQL: $program -compare: $(cat "$tmp/p-compare")"
  done
  # A station as a shop sets it up: the password in libpq's password file, not in VELKARO_HISTORY,
  # and the server's certificate checked against the shop's own authority, both where libpq looks
  # for them on Windows (%APPDATA%\postgresql\pgpass.conf and root.crt); a certificate for
  # another host name is refused.
  appdata=$(winepath -u "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')")
  mkdir -p "$appdata/postgresql"
  echo "127.0.0.1:$pg_port:*:velkaro:$pg_password" >"$appdata/postgresql/pgpass.conf"
  cp "$pg_ca" "$appdata/postgresql/root.crt"
  verified="postgresql://velkaro@127.0.0.1:$pg_port/postgres?sslmode=verify-full"
  [ "$(VELKARO_HISTORY=$verified rows)" -eq 3 ] ||
    history_fail "PostgreSQL: password file and verify-full: $(VELKARO_HISTORY=$verified cli -history 2>&1)"
  VELKARO_HISTORY=${verified/127.0.0.1/localhost} cli -history >/dev/null 2>"$tmp/p-err-name" &&
    history_fail "PostgreSQL: a certificate for another host name was taken"
  grep -q 'does not match host name "localhost"' "$tmp/p-err-name" ||
    history_fail "PostgreSQL: another host name: $(cat "$tmp/p-err-name")"
  rm -f "$appdata/postgresql/pgpass.conf" "$appdata/postgresql/root.crt"
  # 20 ms per exchange: the inspection lasts seconds, and the server stops in the middle of it.
  fresh_simulator -latency 20ms
  cli -report -udid "$older" -lang en >"$tmp/p-report" 2>"$tmp/p-err" &
  run=$!
  sleep 1.5
  stop_postgres fast
  wait $run || history_fail "PostgreSQL: the server stopped during an inspection: status $?"
  cmp -s <(without_time "$tmp/p-report") <(without_time "$tmp/h-report") ||
    history_fail "PostgreSQL: the server stopped during an inspection changed the report"
  [ "$(grep -c "Warning" "$tmp/p-err")" -eq 1 ] && grep -q "not kept in the history" "$tmp/p-err" ||
    history_fail "PostgreSQL: the server stopped: not the one warning: $(cat "$tmp/p-err")"
  cli -history >/dev/null 2>"$tmp/p-err-down" &&
    history_fail "PostgreSQL: -history with the server down succeeded"
  if cat "$tmp"/p-err* "$tmp/p-compare" | grep -qF "$pg_password"; then
    history_fail "PostgreSQL: a message shows the password: $(grep -hF "$pg_password" "$tmp"/p-err*)"
  fi
  unset VELKARO_HISTORY
  if [ "$history_failures" -eq 0 ]; then
    echo "windows: history: shared in PostgreSQL with the Linux build, and kept the report when the server stopped"
  else
    failures=$((failures + history_failures))
  fi
fi
[ -n "$history_setting" ] && export VELKARO_HISTORY=$history_setting

# Nothing listens: the catalogue's sentence about the multiplexer, not a Winsock number.
stop_simulator
wine_run build-windows/velkaro.exe -list -lang en >/dev/null 2>"$tmp/unreachable" || true
if ! grep -q "Cannot reach usbmuxd" "$tmp/unreachable"; then
  echo "windows: no multiplexer: unexpected message:" >&2
  cat "$tmp/unreachable" >&2
  failures=$((failures + 1))
fi
# The command-line modes load no Qt, in both programs.
for program in velkaro.exe velkaro-cli.exe; do
  WINEDEBUG=+loaddll wine_run "build-windows/$program" -h >/dev/null 2>"$tmp/loaded" || true
  if grep -iE 'Qt6|velkaro_gui' "$tmp/loaded" >&2; then
    echo "windows: $program -h loaded the window's libraries" >&2
    failures=$((failures + 1))
  fi
done
if [ -n "$(bash scripts/windows_qt.sh --cached)" ]; then
  bash scripts/windows_window_test.sh || failures=$((failures + 1))
else
  # Without a mode this build says that it has no window.
  LANG=C wine_run build-windows/velkaro.exe >/dev/null 2>"$tmp/nowindow" || true
  grep -q "has no window" "$tmp/nowindow" || {
    echo "windows: no mode: unexpected message:" >&2
    cat "$tmp/nowindow" >&2
    failures=$((failures + 1))
  }
  echo "windows: the window tests were skipped: no Qt for Windows in the cache (bash scripts/windows_qt.sh builds it, about 1.5 CPU-hours)"
fi

[ "$failures" -eq 0 ] || { echo "windows: $failures failures" >&2; exit 1; }
echo "windows: all passed"

#!/usr/bin/env bash
# The history from the command line against the simulator: Emil's iPhone 11 inspected once as a
# fixture variant and once as the sample, -compare naming what differs (battery, a camera,
# Activation Lock, the serial number); two processes storing into one file at once; a damaged
# file costing no report; -no-history, off and -history-clear.
# Arguments: velkaro, velkaro-devsim, the fixtures folder.
set -euo pipefail
velkaro=$1 devsim=$2 fixtures=$3
tmp=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT
emil=00008030-001C2D3E4F506A1B
dana=00008130-0019384C0E12803A
fail() { echo "FAIL: $*" >&2; exit 1; }

start_sim() { # $1 name, $2 fixtures
  "$devsim" -socket "$tmp/$1.sock" -fixtures "$2" </dev/null >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$tmp/$1.sock" ] && return; sleep 0.1; done
  fail "simulator $1 did not start"
}
on() { USBMUXD_SOCKET_ADDRESS=unix://$tmp/$1.sock "${@:2}"; }

start_sim sample "$fixtures"
for kind in battery-original camera-original locked other-serial; do
  bash "$fixtures/variant.sh" "$fixtures" "$tmp/$kind" "$kind"
  start_sim "$kind" "$tmp/$kind"
done

export VELKARO_HISTORY=$tmp/h/history.sqlite3
# kind, then lines -compare must print (English)
check() {
  local kind=$1
  shift
  "$velkaro" -history-clear 2>/dev/null
  on "$kind" "$velkaro" -json -udid $emil >/dev/null 2>"$tmp/err" || fail "$kind: first inspection"
  # The battery's second inspection is read in German: a language switch is no change.
  on sample "$velkaro" -json -lang "${second_lang:-en}" -udid $emil >/dev/null 2>"$tmp/err" ||
    fail "$kind: second inspection"
  grep -q Warn "$tmp/err" && fail "$kind: $(cat "$tmp/err")"
  on sample "$velkaro" -compare -lang en -udid $emil >"$tmp/out" || fail "$kind: -compare"
  for want in "$@"; do
    grep -qF -- "$want" "$tmp/out" || { cat "$tmp/out" >&2; fail "$kind: no line '$want'"; }
  done
  # The variants differ in exactly what is named: the other lines would be false findings.
  [ "$(grep -c '  · ' "$tmp/out")" -eq $(($# - 1)) ] || { cat "$tmp/out" >&2; fail "$kind: other changes"; }
}
second_lang=de check battery-original "Changes since" "Battery serial number: F5D9392E1LPL5V1AX → F5D6071M2HZQ1W7AD" \
  "Battery health: 76% → 100%" "Charge cycles: 812 → 41"
check camera-original "Changes since" \
  "Rear wide camera serial number: DNL9385A1R8L5P2XC+M3E2 → DNM0162K4T9L5P1AW+M3E2"
check locked "Changes since" "Activation Lock: On → Off"
check other-serial "Changes since" \
  "Serial number under the same UDID: C39XK0LJHG7F → F2LZJ0B3N72J (the phone now claims to be another device)" \
  "Verdict: Problems found, check carefully → Some items need attention"

# JSON of the comparison, and -since with an earlier inspection.
on sample "$velkaro" -compare -json -udid $emil | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["Changes"][0]["Field"] == "identity.serial-under-udid" and d["Changes"][0]["Finding"], d'
first=$("$velkaro" -history -json | python3 -c 'import json,sys; print(json.load(sys.stdin)[-1]["ID"])')
on sample "$velkaro" -compare -since "$first" -udid $emil >/dev/null || fail "-since"

# Two processes storing at once into one file: both kept, no "database is locked".
"$velkaro" -history-clear 2>/dev/null
on sample "$velkaro" -json -udid $emil >/dev/null 2>"$tmp/e1" &
a=$!
on sample "$velkaro" -json -udid $dana >/dev/null 2>"$tmp/e2" &
b=$!
wait $a && wait $b || fail "parallel inspections"
cat "$tmp/e1" "$tmp/e2" | grep -q Warning && fail "parallel: $(cat "$tmp/e1" "$tmp/e2")"
[ "$("$velkaro" -history | wc -l)" -eq 2 ] || fail "parallel: not both stored"
[ "$("$velkaro" -history -serial F2LZJ0B3N72J | wc -l)" -eq 1 ] || fail "-serial filter"

# -no-history and off store nothing.
on sample "$velkaro" -json -no-history -udid $emil >/dev/null 2>&1
[ "$("$velkaro" -history | wc -l)" -eq 2 ] || fail "-no-history stored"
VELKARO_HISTORY=off on sample "$velkaro" -json -udid $emil >/dev/null 2>"$tmp/err"
[ -s "$tmp/err" ] && grep -q Warning "$tmp/err" && fail "off warned"

# A history the user may only read, in a folder the user may not write (a read-only disk looks
# the same): listed as it is and left unchanged. As nobody when the tests run as root, who may
# write anywhere.
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u nobody --); chmod 755 "$tmp"; fi
mkdir "$tmp/ro"
cp "$tmp/h/history.sqlite3" "$tmp/ro/history.sqlite3"
chmod 444 "$tmp/ro/history.sqlite3"
chmod 555 "$tmp/ro"
sum=$(sha256sum <"$tmp/ro/history.sqlite3")
lines=$("${as[@]}" env VELKARO_HISTORY="$tmp/ro/history.sqlite3" "$velkaro" -history 2>"$tmp/err" | wc -l) ||
  fail "read-only: $(cat "$tmp/err")"
[ "$lines" -eq 2 ] || fail "read-only: $lines inspections listed: $(cat "$tmp/err")"
[ "$(sha256sum <"$tmp/ro/history.sqlite3")" = "$sum" ] || fail "read-only: the file was changed"
chmod 755 "$tmp/ro"

# A damaged file: the report is printed all the same, with one warning, and the file is kept.
head -c 8192 /dev/urandom >"$tmp/damaged.sqlite3"
cp "$tmp/damaged.sqlite3" "$tmp/damaged.copy"
VELKARO_HISTORY=$tmp/damaged.sqlite3 on sample "$velkaro" -json -udid $emil >"$tmp/out" 2>"$tmp/err" ||
  fail "damaged: status $?"
python3 -m json.tool "$tmp/out" >/dev/null || fail "damaged: no report"
[ "$(grep -c 'not kept in the history' "$tmp/err")" -eq 1 ] || fail "damaged: $(cat "$tmp/err")"
cmp -s "$tmp/damaged.sqlite3" "$tmp/damaged.copy" || fail "damaged: the file was changed"

"$velkaro" -history-clear -udid $dana 2>"$tmp/err"
grep -q "1 inspection deleted" "$tmp/err" || fail "clear: $(cat "$tmp/err")"
echo "history_cli: ok"

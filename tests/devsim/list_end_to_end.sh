#!/usr/bin/env bash
# `velkaro -list` against the velkaro-devsim executable: every sample phone on every connection,
# with its name, product type and iOS version; and the simulator refuses a bad -pairing flag.
# Usage: list_end_to_end.sh VELKARO VELKARO_DEVSIM
set -euo pipefail
velkaro=${1:?usage: list_end_to_end.sh VELKARO VELKARO_DEVSIM}
devsim=${2:?usage: list_end_to_end.sh VELKARO VELKARO_DEVSIM}

# shellcheck source=../../scripts/lib/simulator.sh
source "$(dirname "$0")/../../scripts/lib/simulator.sh"

start_simulator "$devsim" -pairing "00008120-000A1C2E3B4D5F6E=locked:2,pending:3,trusted"

out=$("$velkaro" -list)
echo "$out"
expect() {
  grep -E -q "$1" <<<"$out" || { echo "missing line matching: $1" >&2; exit 1; }
}
expect "^00008110-001A2B3C4D5E801E +USB +iPhone14,5 +iOS 17\.5\.1 +Anna's iPhone$"
expect "^00008110-001A2B3C4D5E801E +Network +iPhone14,5 +iOS 17\.5\.1 +Anna's iPhone$"
expect "^3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c +USB +iPhone10,1 +iOS 16\.7\.8 +Ben's iPhone$"
expect "^00008120-000A1C2E3B4D5F6E +USB +iPhone15,2 +iOS 17\.4\.1 +Clara's iPhone$"
[ "$(wc -l <<<"$out")" -eq 8 ] || { echo "want 8 lines" >&2; exit 1; }
if grep -q "protocol error" "$tmp/devsim.log"; then cat "$tmp/devsim.log" >&2; exit 1; fi

if "$devsim" -socket "$tmp/other" -pairing "00008120-000A1C2E3B4D5F6E=asleep" 2>"$tmp/err"; then
  echo "a bad pairing script was taken" >&2
  exit 1
fi
grep -q 'pairing step "asleep"' "$tmp/err" || { cat "$tmp/err" >&2; exit 1; }
echo "ok"

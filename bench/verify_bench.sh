#!/usr/bin/env bash
# Whole-process cost of `velkaro -verify` against files a buyer may be handed: the sample iPhone
# 11's signed JSON, text report and HTML page as made, the JSON grown to SIZE_MB by one long
# member before its signature (changed after signing, so every byte is hashed), and as many bytes
# of random data (no signature: only its end is read). Wall time and peak resident memory from
# GNU time, the median of RUNS runs. Signing a masked page costs two slow identifier digests,
# measured last.
# Usage: bench/verify_bench.sh BUILD_DIR [SIZE_MB] [RUNS]
set -euo pipefail

build=${1:?usage: bench/verify_bench.sh BUILD_DIR [SIZE_MB] [RUNS]}
size=${2:-1024}
runs=${3:-3}

# shellcheck source=../scripts/lib/bench_tools.sh
source "$(dirname "$0")/../scripts/lib/bench_tools.sh"
# shellcheck source=../scripts/lib/simulator.sh
source "$(dirname "$0")/../scripts/lib/simulator.sh"

export VELKARO_HISTORY=off VELKARO_STATION=$tmp/station
emil=00008030-001C2D3E4F506A1B
start_simulator "$devsim"
"$velkaro" -json -udid "$emil" >"$tmp/r.json" 2>/dev/null
"$velkaro" -report -udid "$emil" >"$tmp/r.txt" 2>/dev/null
"$velkaro" -html -udid "$emil" >"$tmp/r.html" 2>/dev/null
python3 - "$tmp/r.json" "$tmp/big.json" "$size" <<'PY'
import sys
doc = open(sys.argv[1], "rb").read()
at = doc.rfind(b',\n  "Signature": {')
with open(sys.argv[2], "wb") as out:
    out.write(doc[:at] + b',"Pad":"')
    chunk = b"x" * (1 << 20)
    for _ in range(int(sys.argv[3])):
        out.write(chunk)
    out.write(b'"' + doc[at:])
PY
head -c "$((size << 20))" /dev/urandom >"$tmp/random.bin"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
measure() { # LABEL ARGS...: median wall seconds and peak KB of velkaro ARGS
  local label=$1
  shift
  : >"$tmp/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -a -o "$tmp/times" "$velkaro" "$@" >/dev/null 2>&1 || true
  done
  printf '%-34s %8.3f s %8d KB\n' "$label" "$(awk '{ print $1 }' "$tmp/times" | median)" \
    "$(awk '{ print $2 }' "$tmp/times" | median)"
}
echo "== velkaro -verify, median of $runs runs"
measure "signed JSON ($(stat -c %s "$tmp/r.json") B)" -verify "$tmp/r.json"
measure "signed text ($(stat -c %s "$tmp/r.txt") B)" -verify "$tmp/r.txt"
measure "signed page ($(stat -c %s "$tmp/r.html") B)" -verify "$tmp/r.html"
measure "changed JSON of $size MB" -verify "$tmp/big.json"
measure "random data, $size MB" -verify "$tmp/random.bin"
measure "-html -mask (signing included)" -html -mask -udid "$emil"
measure "-html (signing included)" -html -udid "$emil"

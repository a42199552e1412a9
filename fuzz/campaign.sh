#!/usr/bin/env bash
# Fuzzes every target (or the named ones) for MINUTES each, one after another and niced, from its
# seed corpus plus what earlier campaigns learnt, and prints executions and findings per target.
# Run it after changing any parser of device or file input.
#   usage: fuzz/campaign.sh MINUTES [TARGET...]
# VELKARO_FUZZ_OUT (default build-fuzz/campaign, which git ignores) keeps, per target, corpus/
# (inputs the fuzzer found, reused next time), findings/ (crash-, leak-, timeout- and oom- inputs)
# and <target>.log. A target stops at its first finding, which wants fixing before more fuzzing.
set -euo pipefail

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: $0 MINUTES [TARGET...]" >&2
  exit 2
fi
seconds="$(awk -v m="$1" 'BEGIN { printf "%d", m * 60 }')"
shift

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$here"/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi
build="$(bash "$here/build.sh" "${targets[@]}")"
out="${VELKARO_FUZZ_OUT:-$build/campaign}"

status=0
printf '%-22s %8s %12s %8s %9s\n' target seconds executions exec/s findings
for name in "${targets[@]}"; do
  seeds="$here/corpus/$name"
  if [ ! -x "$build/fuzz/$name" ] || [ ! -d "$seeds" ]; then
    echo "campaign: no fuzz target or seed corpus named $name" >&2
    status=1
    continue
  fi
  mkdir -p "$out/$name/corpus" "$out/$name/findings"
  log="$out/$name/$name.log"
  before="$(find "$out/$name/findings" -type f ! -name 'slow-unit-*' | sort)"
  start="$(date +%s)"
  # New inputs go to the first folder: the seeds in the repository stay as they are.
  # The time-out is generous: niced on a busy machine, an input that takes a quarter of a second
  # alone was seen to take 13 s; an endless loop is still caught.
  nice -n "${VELKARO_FUZZ_NICE:-10}" "$build/fuzz/$name" "$out/$name/corpus" "$seeds" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$name/findings/" >"$log" 2>&1 || true
  elapsed=$(($(date +%s) - start))
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  # Slow units are libFuzzer's notes on the slowest inputs so far, not failures.
  new="$(comm -13 <(echo "$before") <(find "$out/$name/findings" -type f ! -name 'slow-unit-*' | sort))"
  found="$(echo -n "$new" | grep -c . || true)"
  printf '%-22s %8d %12s %8s %9d\n' "$name" "$elapsed" "${runs:-?}" \
    "$([ -n "$runs" ] && [ "$elapsed" -gt 0 ] && echo $((runs / elapsed)) || echo '?')" "$found"
  if [ "$found" -gt 0 ]; then
    echo "$new" | sed 's/^/  /' >&2
    status=1
  fi
done
echo "campaign: logs, corpora and findings in $out"
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets and runs every seed corpus through its target once, then fuzzes each
# target for a few seconds beyond its seeds (VELKARO_FUZZ_SECONDS, default 3; 0 skips it), which
# catches a target whose invariant no longer holds. Each folder corpus/<name>/ belongs to the fuzz
# target <name>. Takes well under a minute once built; what the short runs find is kept in
# <build>/replay-findings/.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(bash "$here/build.sh")"
seconds="${VELKARO_FUZZ_SECONDS:-3}"
findings="$build/replay-findings"
mkdir -p "$findings"

status=0
for corpus in "$here"/corpus/*/; do
  name="$(basename "$corpus")"
  target="$build/fuzz/$name"
  log="$build/replay-$name.log"
  if [ ! -x "$target" ]; then
    echo "replay: no fuzz target $name for corpus $corpus" >&2
    status=1
    continue
  fi
  if ! "$target" "$corpus" -runs=0 -rss_limit_mb=2048 >"$log" 2>&1; then
    echo "replay: $name FAILED, see $log" >&2
    tail -n 30 "$log" >&2
    status=1
    continue
  fi
  echo "replay: $name: $(find "$corpus" -type f | wc -l) inputs ok"
  [ "$seconds" -gt 0 ] || continue
  # New inputs go to the first folder, a scratch one: the seeds in the repository stay as they are.
  scratch="$(mktemp -d)"
  if "$target" "$scratch" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz: $name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs in ${seconds}s ok"
  else
    echo "fuzz: $name FAILED, finding in $findings, see $log" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
  rm -rf "$scratch"
done
exit $status

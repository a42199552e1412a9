#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan) and runs every seed corpus through its target once.
# Each folder corpus/<name>/ belongs to the fuzz target <name>. Takes seconds once built.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${VELKARO_FUZZ_BUILD:-$root/build-fuzz}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
    -DVELKARO_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target fuzz_all -j"${JOBS:-2}"

status=0
for corpus in "$here"/corpus/*/; do
  name="$(basename "$corpus")"
  target="$build/fuzz/$name"
  if [ ! -x "$target" ]; then
    echo "replay: no fuzz target $name for corpus $corpus" >&2
    status=1
    continue
  fi
  if "$target" "$corpus" -runs=0 -rss_limit_mb=2048 >"$build/replay-$name.log" 2>&1; then
    echo "replay: $name: $(find "$corpus" -type f | wc -l) inputs ok"
  else
    echo "replay: $name FAILED, see $build/replay-$name.log" >&2
    tail -n 30 "$build/replay-$name.log" >&2
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Configures build-fuzz/ (clang, libFuzzer, ASan + UBSan) when needed and builds the named fuzz
# targets, else all; prints the build folder. VELKARO_FUZZ_BUILD chooses another folder.
#   usage: fuzz/build.sh [TARGET...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELKARO_FUZZ_BUILD:-$root/build-fuzz}"

if [ ! -f "$build/build.ninja" ]; then
  # The fuzz build never holds the window, so Qt is not even looked for.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
    -DVELKARO_FUZZ=ON -DVELKARO_WINDOW=OFF >/dev/null
fi
[ $# -gt 0 ] || set -- fuzz_all
cmake --build "$build" --target "$@" -j"${JOBS:-2}" >&2
echo "$build"

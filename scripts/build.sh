#!/usr/bin/env bash
# Configures and builds into build/: the named targets only (e.g. velkaro velkaro-devsim, what the
# demo needs), else everything, tests and benchmarks included. Options go to cmake --build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKARO_WERROR=ON >/dev/null
if [ $# -gt 0 ] && [[ $1 != -* ]]; then set -- --target "$@"; fi
cmake --build build "$@"

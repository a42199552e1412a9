#!/usr/bin/env bash
# Runs every test: installs what is missing, builds with warnings as errors, runs the unit,
# simulator and real-usbmuxd tests, builds, installs and removes the Debian package, replays the
# fuzz corpora, runs the Windows build under Wine against the simulator, and runs the threaded
# tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the tests inspect is kept in no history, so a user's own history is never touched; the
# history's own tests name their stores themselves.
export VELKARO_HISTORY=off
# Nor is the user's station key: what the tests sign, a station of their own signs.
station=$(mktemp -d)
trap 'rm -rf "$station"' EXIT
export VELKARO_STATION=$station
bash scripts/setup.sh
bash scripts/windows_setup.sh
bash scripts/build.sh
# qmllint over the window's QML with the module's declared types: any warning fails.
cmake --build build --target all_qmllint
ctest --test-dir build --output-on-failure -j2
bash scripts/package_test.sh
bash fuzz/replay.sh
bash scripts/windows_test.sh
bash scripts/tsan.sh
echo "all tests passed"

#!/usr/bin/env bash
# Builds the tests that start threads with ThreadSanitizer and runs them: the device link, the
# simulator, the command line's batch (phones inspected at once) and the window's controller
# with several phones (the window tests that start device work).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(base_test usbmux_tests devsim_tests locales_test lockdown_tests device_tests services_tests
  services_mux_tests cli_test gui_test)
declare -A filter=(
  [cli_test]='BatchModeTest.*'
  [gui_test]='WithController.*:WindowSwitch.*:WindowUnplug.*'
)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKARO_TSAN=ON \
  -DVELKARO_BENCH=OFF >/dev/null
cmake --build build-tsan --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  exe=$(find build-tsan/tests -type f -name "$t" -perm -u+x | head -n 1)
  "$exe" --gtest_brief=1 ${filter[$t]:+--gtest_filter="${filter[$t]}"}
done

#!/usr/bin/env bash
# The report page's cost in the real window under Xvfb against the in-process simulator: time from
# a finished inspection (and from a language switch) to the frame that shows the report, for the
# largest of three sample reports and a made-up report of 150 checks, and peak memory with three
# reports open. Prints figures only; it never fails on time.
# Usage: bench/gui_report_bench.sh BUILD_DIR [ROUNDS [clicks|reports]]   (only the clicks, or only the reports)
set -euo pipefail
build=${1:?usage: bench/gui_report_bench.sh BUILD_DIR [ROUNDS]}
driver=$(find "$build" -type f -name gui_report_bench -perm -u+x -print -quit)
[ -n "$driver" ] || { echo "no gui_report_bench below $build (build the target gui_report_bench)" >&2; exit 1; }
# shellcheck source=../scripts/lib/virtual_display.sh
source "$(dirname "$0")/../scripts/lib/virtual_display.sh"
QT_QPA_PLATFORM=xcb on_virtual_display "$driver" "${2:-5}" ${3:+"$3"}

#!/usr/bin/env bash
# Pictures of the window under Xvfb against the simulator, in English and Chinese, into docs/:
# the welcome page, the pairing panel, the busy panel with a stage text and the error panel; the
# report of the sample iPhone 11 with a replaced battery and a foreign camera, identifiers shown
# and hidden.
# Needs a build with gui_screenshot (cmake --build build --target gui_screenshot).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/tests/gui/gui_screenshot
mkdir -p docs
export QT_QPA_PLATFORM=xcb
for lang in en zh-Hans; do
  for scene in welcome pairing busy error; do
    xvfb-run -a -s "-screen 0 1280x860x24" "$tool" "$scene" "$lang" "docs/window-$scene-$lang.png"
  done
done
for lang in en zh-Hans; do
  for scene in report report-masked; do
    xvfb-run -a -s "-screen 0 1280x860x24" "$tool" "$scene" "$lang" "docs/window-$scene-$lang.png"
  done
done

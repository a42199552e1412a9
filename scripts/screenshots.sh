#!/usr/bin/env bash
# Pictures of the window under Xvfb against the simulator, in English and Chinese, into docs/:
# the welcome page, the pairing panel, the busy panel with a stage text and the error panel; the
# overview and its dialogs, light and dark; the report of the sample iPhone 11 with a replaced
# battery and a foreign camera, identifiers shown and hidden; a click from it to another phone;
# the verify dialog with that report's signed page checked.
# Needs a build with gui_screenshot (cmake --build build --target gui_screenshot).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/virtual_display.sh
source scripts/lib/virtual_display.sh
tool=build/tests/gui/gui_screenshot
mkdir -p docs
export QT_QPA_PLATFORM=xcb
# The pictures' signature lines come from a station of their own, never from the user's key.
station=$(mktemp -d)
trap 'rm -rf "$station"' EXIT
export VELKARO_STATION=$station
for lang in en zh-Hans; do
  for scene in welcome pairing busy error; do
    on_virtual_display "$tool" "$scene" "$lang" "docs/window-$scene-$lang.png"
  done
done

# The overview of a phone in good order (Dana) and of one with a replaced battery (Emil), and
# each detail dialog, in English, German and Chinese; the overview and the battery details also
# dark.
for lang in en de zh-Hans; do
  for scene in overview-dana overview-emil details-dana battery-emil storage-dana icloud-dana; do
    on_virtual_display "$tool" "$scene" "$lang" "docs/window-$scene-$lang.png"
  done
done
for scene in overview-dana battery-emil; do
  on_virtual_display "$tool" -dark "$scene" en "docs/window-$scene-en-dark.png"
done

# Emil's report after an earlier inspection from before his battery was replaced: what changed.
# And his overview with the list of his stored inspections.
for lang in en zh-Hans; do
  on_virtual_display "$tool" changes "$lang" "docs/window-changes-$lang.png"
  on_virtual_display "$tool" history "$lang" "docs/window-history-$lang.png"
done

# Emil's signed report page checked in the verify dialog, opened from the sidebar.
for lang in en zh-Hans; do
  on_virtual_display "$tool" verify "$lang" "docs/window-verify-$lang.png"
done

# The report of Emil's iPhone 11, identifiers shown and hidden.
# A click from Emil's report to Dana's overview.
for lang in en zh-Hans; do
  for scene in report report-masked switch; do
    on_virtual_display "$tool" "$scene" "$lang" "docs/window-$scene-$lang.png"
  done
done

# The pages in each language at the window's smallest size and at a large one: the report of
# Emil's iPhone 11, the overview of Emil's phone and Dana's device details.
export VIRTUAL_SCREEN=1700x1100
for lang in en de zh-Hans; do
  for size in min:940x620 full:1600x1000; do
    for scene in report overview-emil details-dana; do
      on_virtual_display "$tool" -size "${size#*:}" "$scene" "$lang" \
        "docs/window-$scene-$lang-${size%%:*}.png"
    done
  done
done

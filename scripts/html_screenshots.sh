#!/usr/bin/env bash
# Pictures of the HTML report as Debian's chromium shows it, into docs/: page 1 for a phone in good
# order (Dana's iPhone 15 Pro) and for the sample iPhone 11 with a replaced battery and a foreign
# camera, in English and Chinese; the iPhone 11's page on a phone-sized screen; and the whole of
# its page 1 down to the signature's QR code, signed by a station of the script's own.
# Needs velkaro and velkaro-devsim in build/ (bash scripts/build.sh velkaro velkaro-devsim).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=lib/simulator.sh
source scripts/lib/simulator.sh
start_simulator build/velkaro-devsim
mkdir -p docs
export VELKARO_HISTORY=off VELKARO_STATION=$tmp/station
build/velkaro -station-name "Phone Shop Emil" >/dev/null

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
shot() {  # HTML PNG WIDTH HEIGHT
  HOME="$tmp/home" chromium --headless "${sandbox[@]}" --disable-gpu --hide-scrollbars \
    --no-first-run --user-data-dir="$tmp/chromium" --force-device-scale-factor=1 \
    --window-size="$3,$4" --screenshot="$2" "file://$1" >"$tmp/chromium.log" 2>&1 ||
    { cat "$tmp/chromium.log" >&2; exit 1; }
}

for phone in dana:00008130-0019384C0E12803A emil:00008030-001C2D3E4F506A1B; do
  name=${phone%%:*}
  udid=${phone#*:}
  for lang in en zh-Hans; do
    build/velkaro -html -lang "$lang" -udid "$udid" >"$tmp/$name-$lang.html" 2>/dev/null
    shot "$tmp/$name-$lang.html" "$root/docs/report-html-$name-$lang.png" 880 940
  done
done
shot "$tmp/emil-en.html" "$root/docs/report-html-emil-en-narrow.png" 390 1200
shot "$tmp/emil-en.html" "$root/docs/report-html-emil-en-signed.png" 880 1420
echo "wrote docs/report-html-*.png"

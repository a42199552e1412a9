#!/usr/bin/env bash
# Signed reports as a buyer meets them, against the velkaro-devsim executable: a shop's station
# makes the iPhone 11's page; chromium prints it and takes a screenshot; zbarimg reads the QR code
# from page 1 of the PDF (rendered by pdftoppm) and from the screenshot; a buyer's computer (a
# second data folder) says the text is authentic from an unknown key (3) until it trusts the key
# the shop publishes (0), and not authentic once one fact in it is changed (1). -all signs every
# file it writes, and the key file is readable by its owner only.
# Usage: signature_end_to_end.sh VELKARO VELKARO_DEVSIM
set -euo pipefail
velkaro=${1:?usage: signature_end_to_end.sh VELKARO VELKARO_DEVSIM}
devsim=${2:?usage: signature_end_to_end.sh VELKARO VELKARO_DEVSIM}
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/lib/simulator.sh
source "$here/../../scripts/lib/simulator.sh"

emil=00008030-001C2D3E4F506A1B
fail() { echo "FAIL: $*" >&2; exit 1; }
export VELKARO_HISTORY=off
shop() { VELKARO_STATION="$tmp/shop" "$velkaro" "$@"; }
buyer() { VELKARO_STATION="$tmp/buyer" "$velkaro" "$@"; }
status() { set +e; "$@" >"$tmp/said" 2>&1; local s=$?; set -e; echo "$s"; }

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
chrome() {
  HOME="$tmp/home" timeout 120 chromium --headless "${sandbox[@]}" --disable-gpu \
    --no-pdf-header-footer --no-first-run --user-data-dir="$tmp/chromium" --hide-scrollbars \
    "$@" >"$tmp/chromium.log" 2>&1 || { cat "$tmp/chromium.log" >&2; fail "chromium $*"; }
}

start_simulator "$devsim"
shop -station-name "Phone Shop Emil" >/dev/null
[ "$(stat -c %a "$tmp/shop/station-key.pem")" = 600 ] || fail "the key file is not 0600"
shop -station-key >"$tmp/shop.pem"

for lang in en zh-Hans; do
  shop -html -lang "$lang" -udid "$emil" >"$tmp/page.html" 2>/dev/null
  chrome --print-to-pdf="$tmp/page.pdf" "file://$tmp/page.html"
  pdftoppm -r 150 -f 1 -l 1 -png "$tmp/page.pdf" "$tmp/printed"
  # A phone or laptop screen draws two pixels a CSS pixel, as a buyer shows the page.
  chrome --screenshot="$tmp/screen.png" --window-size=1000,2200 --force-device-scale-factor=2 \
    "file://$tmp/page.html"
  for picture in "$tmp/printed-1.png" "$tmp/screen.png"; do
    code=$(zbarimg -q --raw "$picture") || fail "$lang: zbarimg finds no code in $(basename "$picture")"
    [ "$(status buyer -verify-code "$code" -lang en)" = 3 ] || { cat "$tmp/said" >&2; fail "$lang: unknown key is not 3"; }
    grep -q "Phone Shop Emil" "$tmp/said" || fail "$lang: the station's name is not shown"
    grep -q "compare the fingerprint" "$tmp/said" || fail "$lang: no advice to compare the fingerprint"
  done
  echo "$lang: the code on page 1 scans from the printed page and the screen ($(printf %s "$code" | wc -c) bytes)"
  [ "$(status buyer -verify "$tmp/page.html")" = 3 ] || fail "$lang: the page from an unknown key is not 3"
  cp "$tmp/page.html" "$tmp/page-$lang.html"
done

buyer -trust-key "$tmp/shop.pem" >/dev/null
[ "$(status buyer -verify-code "$code")" = 0 ] || { cat "$tmp/said" >&2; fail "trusted code is not 0"; }
[ "$(status buyer -verify "$tmp/page-en.html")" = 0 ] || fail "trusted page is not 0"
forged=$(sed 's/^verdict=.*/verdict=pass/' <<<"$code")
[ "$forged" != "$code" ] || fail "the code has no verdict line"
[ "$(status buyer -verify-code "$forged")" = 1 ] || fail "a changed verdict is not 1"
! grep -q "Phone Shop Emil" "$tmp/said" || fail "a changed code still names the station"
echo "a buyer's computer: 3 before trusting the shop's key, 0 after, 1 for a changed code"

mkdir "$tmp/out"
shop -all -out "$tmp/out" -report -json -html -mask >/dev/null 2>&1 || fail "-all"
n=0
for f in "$tmp"/out/*; do
  [ "$(status buyer -verify "$f")" = 0 ] || { cat "$tmp/said" >&2; fail "-all wrote $f unsigned"; }
  n=$((n + 1))
done
[ "$n" -ge 18 ] || fail "want the sample phones' files from -all, found $n"
echo "-all: all $n files verify on the buyer's computer"
echo "ok"

#!/usr/bin/env bash
# `velkaro -html` against the velkaro-devsim executable, read the way a buyer's browser reads it:
# every sample phone's page is valid HTML5 that runs and fetches nothing; the forged-markup phone's
# tags show as text; Debian's chromium prints the iPhone 11's page and pdftotext finds the
# verdict, the serial number and the main issues on page 1 in English, German and Chinese, on
# Letter and A4; -mask leaves no whole identifier in the page or its print; -all -out writes the
# page beside the other files, and -json with -mask stays whole and says so.
# Usage: html_end_to_end.sh VELKARO VELKARO_DEVSIM
set -euo pipefail
velkaro=${1:?usage: html_end_to_end.sh VELKARO VELKARO_DEVSIM}
devsim=${2:?usage: html_end_to_end.sh VELKARO VELKARO_DEVSIM}
here=$(cd "$(dirname "$0")" && pwd)
check="$here/html_check.py"

# shellcheck source=../../scripts/lib/simulator.sh
source "$here/../../scripts/lib/simulator.sh"

emil=00008030-001C2D3E4F506A1B
fail() { echo "FAIL: $*" >&2; exit 1; }

# Headless printing; a root user (CI containers) needs the sandbox off, which is safe here: the
# page is our own and its policy forbids scripts.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
print_pdf() {  # HTML PDF
  HOME="$tmp/home" timeout 120 chromium --headless "${sandbox[@]}" --disable-gpu \
    --no-pdf-header-footer --no-first-run --user-data-dir="$tmp/chromium" \
    --print-to-pdf="$2" "file://$1" >"$tmp/chromium.log" 2>&1 || { cat "$tmp/chromium.log" >&2; fail "chromium could not print $1"; }
  [ -s "$2" ] || fail "chromium printed nothing for $1"
}
squeeze() { tr -d ' \t\n\f'; }
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }

# The sample phones; Clara's asks to pair once, then trusts at once.
start_simulator "$devsim" -pairing "00008120-000A1C2E3B4D5F6E=trusted"
mapfile -t udids < <("$velkaro" -list | awk '{print $1}' | sort -u)
[ "${#udids[@]}" -ge 7 ] || fail "want the 7 sample phones, -list gave ${#udids[@]}"
for udid in "${udids[@]}"; do
  "$velkaro" -html -lang en -udid "$udid" >"$tmp/$udid.html" 2>"$tmp/err" || { cat "$tmp/err" >&2; fail "-html $udid"; }
  "$check" safe "$tmp/$udid.html"
done
echo "the ${#udids[@]} sample phones' pages are valid HTML5 and run or fetch nothing"

# Page 1 on paper, in each language and on both paper sizes.
for lang in en de zh-Hans; do
  html="$tmp/emil-$lang.html"
  "$velkaro" -html -lang "$lang" -udid "$emil" >"$html" 2>/dev/null
  "$check" safe "$html"
  # A4 as a browser set to A4 prints it: the page's own margins, the paper chosen outside.
  sed 's|<style>|<style>@page{size:A4}|' "$html" >"$tmp/emil-$lang-a4.html"
  for paper in letter a4; do
    src=$html
    [ "$paper" = a4 ] && src="$tmp/emil-$lang-a4.html"
    pdf="$tmp/emil-$lang-$paper.pdf"
    print_pdf "$src" "$pdf"
    first=$(pdftotext -f 1 -l 1 "$pdf" - | squeeze)
    while IFS= read -r want; do
      [[ $first == *"$(squeeze <<<"$want")"* ]] || fail "$lang $paper: page 1 lacks \"$want\""
    done < <("$check" page-one "$html")
    n=$(pages "$pdf")
    echo "iPhone 11, $lang, $paper: $n pages, $(stat -c %s "$html") bytes of HTML, $(stat -c %s "$pdf") bytes of PDF"
    [ "$n" -le 5 ] || fail "$lang $paper: $n pages"
  done
done

# Masked: neither the page nor its print holds a whole identifier; unmasked they do.
"$velkaro" -json -udid "$emil" >"$tmp/emil.json" 2>/dev/null
mapfile -t ids < <(/usr/bin/python3 - "$tmp/emil.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
ids = {r["UDID"], r["Summary"]["Serial"], r["Summary"]["IMEI"], (r["Battery"] or {}).get("Serial", "")}
keys = {"SerialNumber", "InternationalMobileEquipmentIdentity", "InternationalMobileEquipmentIdentity2",
        "MLBSerialNumber", "WiFiAddress", "BluetoothAddress", "EthernetAddress", "UniqueDeviceID"}
for group in r["Raw"]:
    if group["Source"] == "lockdown":
        ids.update(item["Value"] for item in group["Items"] if item["Label"] in keys)
print("\n".join(sorted(i for i in ids if i)))
PY
)
[ "${#ids[@]}" -ge 5 ] || fail "want the iPhone 11's identifiers, found ${#ids[@]}"
"$velkaro" -html -mask -lang en -udid "$emil" >"$tmp/masked.html" 2>/dev/null
"$check" safe "$tmp/masked.html"
print_pdf "$tmp/masked.html" "$tmp/masked.pdf"
pdftotext "$tmp/masked.pdf" "$tmp/masked.txt"
"$velkaro" -report -mask -lang en -udid "$emil" >"$tmp/masked-report.txt" 2>/dev/null
shown=0
for id in "${ids[@]}"; do
  for f in masked.html masked.txt masked-report.txt; do
    ! grep -qF -- "$id" "$tmp/$f" || fail "$f shows $id whole"
  done
  if grep -qF -- "$id" "$tmp/emil-en.html"; then shown=$((shown + 1)); fi
done
[ "$shown" -ge 5 ] || fail "the unmasked page shows only $shown of the identifiers"
grep -qF "F2L***72J" "$tmp/masked.txt" || fail "the masked print lacks the masked serial F2L***72J"
echo "-mask hides ${#ids[@]} identifiers in the page, its print and the text report"

# The forged-markup phone: tags show as text and become no element.
stop_simulator
start_simulator "$devsim" -hostile forged-markup
"$velkaro" -html -lang en -udid "$emil" >"$tmp/forged.html" 2>/dev/null
"$check" safe "$tmp/forged.html"
"$check" forged "$tmp/forged.html"
echo "the forged-markup phone's tags show as text"

# -all -out: the page beside the text and the JSON; the JSON stays whole and says so.
stop_simulator
start_simulator "$devsim"
mkdir "$tmp/out"
"$velkaro" -all -out "$tmp/out" -report -json -html -mask -lang en >"$tmp/all.out" 2>"$tmp/all.err" || { cat "$tmp/all.err" >&2; fail "-all"; }
grep -q -- "-mask does not apply to JSON" "$tmp/all.err" || fail "no warning that the JSON is not masked"
shopt -s nullglob
# Masked, the files are named after the masked serial and nothing names the whole one.
emil_files=("$tmp"/out/F2L___72J-*)
[ "${#emil_files[@]}" -eq 3 ] || fail "want .txt, .json and .html for the iPhone 11: ${emil_files[*]}"
html_file=$(printf '%s\n' "${emil_files[@]}" | grep '\.html$')
"$check" safe "$html_file"
grep -qF "F2L***72J" "$html_file" || fail "the batch page is not masked"
! grep -qF "F2LZJ0B3N72J" "$html_file" || fail "the batch page shows the serial"
grep -qF '"Serial": "F2LZJ0B3N72J"' "$tmp"/out/F2L___72J-*.json || fail "the batch JSON lost the serial"
! ls "$tmp/out" | grep -qF F2LZJ0B3N72J || fail "a batch file is named after the whole serial"
! grep -qF F2LZJ0B3N72J "$tmp/all.out" || fail "the batch summary shows the whole serial"
echo "ok"

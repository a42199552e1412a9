#!/usr/bin/env bash
# The real program's window as a person starts it: `velkaro` with no flags under Xvfb against the
# velkaro-devsim executable. A phone is plugged in through the simulator's control commands; the
# window is found by its title, and a picture of the screen must show more than a blank colour.
# Usage: window_end_to_end.sh VELKARO VELKARO_DEVSIM
set -euo pipefail
velkaro=${1:?usage: window_end_to_end.sh VELKARO VELKARO_DEVSIM}
devsim=${2:?usage: window_end_to_end.sh VELKARO VELKARO_DEVSIM}
# shellcheck source=../../scripts/lib/virtual_display.sh
source "$(dirname "$0")/../../scripts/lib/virtual_display.sh"
export VELKARO_E2E_VELKARO=$velkaro VELKARO_E2E_DEVSIM=$devsim
on_virtual_display bash -c '
set -euo pipefail
tmp=$(mktemp -d)
pids=()
trap "kill \${pids[*]} 2>/dev/null || true; rm -rf $tmp" EXIT
mkfifo "$tmp/control"
"$VELKARO_E2E_DEVSIM" -socket "$tmp/usbmuxd" -pairs "$tmp/pairs" <"$tmp/control" >"$tmp/devsim.log" 2>&1 &
pids+=($!)
exec 3>"$tmp/control"
for _ in $(seq 100); do [ -S "$tmp/usbmuxd" ] && break; sleep 0.05; done
[ -S "$tmp/usbmuxd" ] || { cat "$tmp/devsim.log" >&2; exit 1; }
anna=00008110-001A2B3C4D5E801E
# Every sample phone starts unplugged but one, which is plugged in once the window is up.
echo "unplug $anna usb" >&3
echo "unplug $anna wifi" >&3

HOME=$tmp LANG=en_US.UTF-8 USBMUXD_SOCKET_ADDRESS="unix://$tmp/usbmuxd" QT_QPA_PLATFORM=xcb \
  "$VELKARO_E2E_VELKARO" >"$tmp/velkaro.log" 2>&1 &
pids+=($!)
found=
for _ in $(seq 150); do
  if xwininfo -root -tree 2>/dev/null | grep -q "\"Velkaro · iPhone management\""; then found=1; break; fi
  kill -0 "${pids[1]}" 2>/dev/null || { echo "velkaro ended:" >&2; cat "$tmp/velkaro.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$found" ] || { echo "no window titled \"Velkaro · iPhone management\"" >&2; xwininfo -root -tree >&2; exit 1; }
echo "plug $anna usb" >&3
sleep 3
xwd -root -silent >"$tmp/screen.xwd"
kill -0 "${pids[1]}" 2>/dev/null || { echo "velkaro ended after the phone came:" >&2; cat "$tmp/velkaro.log" >&2; exit 1; }
python3 - "$tmp/screen.xwd" <<PY
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, ncolors = header[0], header[19]
pixels = data[header_size + 12 * ncolors:]
distinct = {pixels[i:i + 4] for i in range(0, len(pixels), 4 * 97)}
print(f"{len(distinct)} distinct colours sampled on the screen")
sys.exit(0 if len(distinct) > 8 else 1)
PY
if grep -q "protocol error" "$tmp/devsim.log"; then cat "$tmp/devsim.log" >&2; exit 1; fi
echo "window shown and a phone plugged in"
'

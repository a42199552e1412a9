#!/usr/bin/env bash
# The window and the installer under Wine, run by scripts/windows_test.sh inside its network
# namespace when Qt for Windows is in the cache. From the portable zip unpacked into an empty
# folder: velkaro.exe without flags opens its window on a virtual display against the Linux
# simulator on 127.0.0.1:27015, shows the sample phones, and a click on "Inspect" shows the
# report. The installer installs silently, the installed velkaro-cli.exe lists the phones, and the
# uninstaller leaves nothing behind. Pictures of the window go to $VELKARO_WINDOWS_SHOTS if set.
# Expects WINEPREFIX and the simulator helpers (scripts/lib/simulator.sh) from the caller.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib/simulator.sh
trap 'stop_simulator; kill "$xvfb_pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT
xvfb_pid=

mapfile -t packages < <(bash scripts/windows_package.sh)
zip=${packages[0]} setup=${packages[1]}
echo "windows: window: $(basename "$zip") $(du -h "$zip" | cut -f1), $(basename "$setup") $(du -h "$setup" | cut -f1)"

failures=0
fail() { echo "windows: window: $*" >&2; failures=$((failures + 1)); }

# A virtual display; Wine draws its windows there. Direct3D's shaders do not compile under Wine:
# Qt Quick draws with OpenGL (Mesa) instead.
Xvfb :77 -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=:77 QSG_RHI_BACKEND=opengl
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# How many pixels of the W×H area at X,Y of the window's picture are dark: a button's filled face
# counts thousands, text a few hundred, wherever Wine's fonts put the glyphs and the layout puts
# the button in its row.
dark_pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 25% -negate \
    -format '%[fx:int(mean*w*h)]' info:
}
# Whether the window is drawn at all (light pages): a window not yet drawn is black, and black
# would pass for any button.
drawn() { [ "$(convert "$1" -format '%[fx:int(100*mean)]' info:)" -gt 50 ]; }
shot() { import -silent -window "$window" "$1"; }

# Waits up to $1 seconds for a condition, taking a picture into $tmp/now.png before each check.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 2))); do
    shot "$tmp/now.png" 2>/dev/null && "$@" "$tmp/now.png" && return 0
    sleep 0.5
  done
  return 1
}

# The overview's Inspect button fills the bottom-right corner of the page; the report's Export
# button is the dark one in the bar at the top of the page (beside the title or in a second row).
inspect_button() { drawn "$1" && [ "$(dark_pixels "$1" $((width - 320 - frame)) $((height - 150 - frame)) 320 150)" -gt 4000 ]; }
export_button() { drawn "$1" && [ "$(dark_pixels "$1" 260 "$caption" $((width - 260 - frame)) 130)" -gt 2500 ]; }

portable=$tmp/portable
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
folder=$(ls -d "$portable"/velkaro-*)
start_tcp_simulator build/velkaro-devsim 127.0.0.1:27015
# Ended with wineserver -k below: the subshell outlives Wine, and the shell's "Killed" note on
# it goes nowhere.
(cd "$folder" && env -u USBMUXD_SOCKET_ADDRESS LANG=en_US.UTF-8 wine velkaro.exe >"$tmp/window.log" 2>&1; true) 2>/dev/null &
window=
for _ in $(seq 120); do
  window=$(xdotool search --onlyvisible --name '^Velkaro' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  fail "velkaro.exe opened no window:"
  cat "$tmp/window.log" >&2
else
  eval "$(xdotool getwindowgeometry --shell "$window")"
  width=$WIDTH height=$HEIGHT
  frame=${VELKARO_WINE_FRAME:-0} caption=${VELKARO_WINE_CAPTION:-0}
  if wait_for 60 inspect_button; then
    cp "$tmp/now.png" "$tmp/overview.png"
    # A click that comes while the freshly shown page is not yet taking input is lost: while the
    # overview (and its Inspect button) is still there, click again.
    clicked=false
    for _ in $(seq 9); do
      inspect_button "$tmp/now.png" || break
      xdotool mousemove --window "$window" $((width - 68 - frame)) $((height - 65 - frame)) click 1
      if wait_for 10 export_button; then clicked=true; break; fi
    done
    if $clicked || wait_for 60 export_button; then
      cp "$tmp/now.png" "$tmp/report.png"
      echo "windows: window: the phones' overview, then the report after a click on Inspect"
    else
      cp "$tmp/now.png" build-windows/window-test-last.png 2>/dev/null || true
      fail "no report after the click on Inspect (picture: build-windows/window-test-last.png)"
    fi
  else
    cp "$tmp/now.png" build-windows/window-test-last.png 2>/dev/null || true
    fail "no phone's overview with its Inspect button (picture: build-windows/window-test-last.png)"
  fi
  if [ -n "${VELKARO_WINDOWS_SHOTS:-}" ]; then
    mkdir -p "$VELKARO_WINDOWS_SHOTS"
    cp "$tmp"/overview.png "$tmp"/report.png "$tmp/now.png" "$VELKARO_WINDOWS_SHOTS/" 2>/dev/null || true
  fi
  xdotool windowclose "$window" 2>/dev/null || true
fi
wineserver -k 2>/dev/null || true

# The installer, silently, then the installed console program against the simulator.
program_files=$(winepath -u 'C:\Program Files\Velkaro' 2>/dev/null)
wine "$setup" /S
wineserver -w
if [ ! -f "$program_files/velkaro-cli.exe" ]; then
  fail "the installer put nothing into $program_files"
else
  start_tcp_simulator build/velkaro-devsim 127.0.0.1:27015
  env -u USBMUXD_SOCKET_ADDRESS wine "$program_files/velkaro-cli.exe" -list >"$tmp/list" 2>&1 || true
  if grep -q 00008030-001C2D3E4F506A1B "$tmp/list"; then
    echo "windows: window: the installed program lists the phones"
  else
    fail "the installed program did not list the phones:"
    cat "$tmp/list" >&2
  fi
  wine uninstaller --list 2>/dev/null | grep -q Velkaro || fail "no entry in the installed-programs list"
  [ -f "$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/Velkaro.lnk" ] ||
    fail "no Start-menu entry"
  wine "$program_files/uninstall.exe" /S
  wineserver -w
  # NSIS's uninstaller copies itself away and deletes the folder from there, a moment later.
  for _ in $(seq 40); do [ -e "$program_files" ] || break; sleep 0.25; done
  [ ! -e "$program_files" ] || fail "the uninstaller left $program_files: $(ls "$program_files")"
  wine uninstaller --list 2>/dev/null | grep -q Velkaro && fail "the uninstaller left its list entry"
  [ ! -e "$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/Velkaro.lnk" ] ||
    fail "the uninstaller left the Start-menu entry"
  wine reg query 'HKCU\Software\Velkaro' >/dev/null 2>&1 && fail "the uninstaller left the window's settings"
  [ $failures -gt 0 ] || echo "windows: window: the installer installs and uninstalls silently"
fi

[ "$failures" -eq 0 ] || { echo "windows: window: $failures failures" >&2; exit 1; }

#!/usr/bin/env bash
# Installs every Debian package that the Linux build, its tests, the fuzz targets and the demo
# need, and what the window loads at run time (packaging/window_runtime.txt). Nothing for the
# Windows build: scripts/windows_setup.sh installs that. Idempotent and non-interactive; run as
# root (or with sudo available) on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libssl-dev libicu-dev libexpat1-dev libre2-dev nlohmann-json3-dev libfmt-dev
  libsqlite3-dev zlib1g-dev libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev libgnutls28-dev
  clang-19 libclang-rt-19-dev
  openssl usbmuxd hyperfine time
  qt6-declarative-dev qt6-declarative-private-dev qt6-svg-dev
  xvfb xauth x11-utils x11-apps
  lintian man-db
  chromium poppler-utils python3-html5lib
  libqrencode-dev zbar-tools
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
# A line of alternatives is met by any of them; the first is installed when none is.
while read -r line; do
  line=${line%%#*}
  [ -n "${line// /}" ] || continue
  IFS='|' read -ra choices <<<"$line"
  met=false
  for c in "${choices[@]}"; do installed "${c// /}" && met=true; done
  $met || missing+=("${choices[0]// /}")
done <"$(dirname "$0")/../packaging/window_runtime.txt"
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the fuzz targets and the demo need.
# Idempotent and non-interactive; run as root (or with sudo available) on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libssl-dev libicu-dev libexpat1-dev libre2-dev nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgnutls28-dev
  clang-19 libclang-rt-19-dev
  openssl usbmuxd hyperfine time
  qt6-declarative-dev qt6-svg-dev qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
  xvfb xauth x11-utils x11-apps fonts-wqy-microhei
  lintian man-db qt6-qpa-plugins
)

# The Windows cross build and its Wine tests have their own list.
bash "$(dirname "$0")/windows_setup.sh"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

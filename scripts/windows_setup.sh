#!/usr/bin/env bash
# What the Windows cross build, its packages and its Wine tests need on Debian 12: the mingw-w64
# compilers with the posix thread model, Wine, the ICU tools that cut ICU's data, the Unicode data
# RE2's tables are made from, tclsh that joins SQLite's sources into one file, Qt's shader tool
# for the Windows Qt, NSIS and zip for the packages, Xvfb, xdotool and ImageMagick for the
# window's test, and a deb-src line so that scripts/windows_deps.sh and scripts/windows_qt.sh can
# fetch Debian's own sources. Idempotent; run as root (or with sudo available). Called by
# scripts/test.sh.
set -euo pipefail

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

sources=/etc/apt/sources.list.d/velkaro-deb-src.sources
updated=false
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  # The same archive and suites as the binary packages, for sources only.
  "${sudo_cmd[@]}" tee "$sources" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${sudo_cmd[@]}" apt-get update -qq
  updated=true
fi

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  icu-devtools dpkg-dev googletest nlohmann-json3-dev perl make python3 unicode-data tcl
  qt6-shadertools-dev nsis zip unzip xvfb xauth x11-utils xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
export DEBIAN_FRONTEND=noninteractive
$updated || "${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

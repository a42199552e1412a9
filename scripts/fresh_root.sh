#!/usr/bin/env bash
# Makes, once, the minimal Debian 12 root that scripts/fresh_install_test.sh installs the package
# into: debootstrap's smallest variant (no fonts, no desktop packages) from the archive, with its
# package lists up to date. It lives outside the repository, in ~/.cache/velkaro-fresh-root or
# $VELKARO_FRESH_ROOT; a root that is already there is kept. Installs debootstrap if it is
# missing. Needs root (debootstrap) and about 200 MB.
set -euo pipefail
root=${VELKARO_FRESH_ROOT:-$HOME/.cache/velkaro-fresh-root}
if [ -f "$root/.complete" ]; then
  echo "fresh root: $root is ready"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "fresh root: run as root (debootstrap)" >&2; exit 1; }
if ! command -v debootstrap >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends debootstrap
fi

mirror=http://deb.debian.org/debian
# A half-made root from an interrupted run is made again from the start.
rm -rf "$root"
mkdir -p "$(dirname "$root")"
debootstrap --variant=minbase bookworm "$root" "$mirror"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
# Services the package pulls in (usbmuxd) are not started inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" apt-get update -qq
chroot "$root" apt-get clean
touch "$root/.complete"
echo "fresh root: made $root"

#!/usr/bin/env bash
# Builds the Debian package build/package/velkaro_<version>_amd64.deb from the shared build
# folder: only what the package holds is built (nothing when a full build already ran), then
# CPack packs it. Prints the package's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
# The dates in the manual pages and the changelog are the last commit's, so the same commit
# gives the same package.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKARO_WERROR=ON >/dev/null
cmake --build build --target velkaro_package_files
rm -f build/package/velkaro_*.deb
(cd build && cpack -G DEB) >&2
ls build/package/velkaro_*_amd64.deb

#!/usr/bin/env bash
# Cross-builds the command line for 64-bit Windows into build-windows/: velkaro.exe, the
# simulator velkaro-devsim.exe and the platform tests windows_test.exe, all self-contained.
# Needs the native build in build/ for its catalogue generator (scripts/build.sh builds it).
# Options go to cmake --build (e.g. a target).
set -euo pipefail
cd "$(dirname "$0")/.."
sysroot=$(bash scripts/windows_deps.sh)
[ -x build/src/locales/velkaro_locales_gen ] || bash scripts/build.sh velkaro_locales_gen >/dev/null
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKARO_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DVELKARO_WINDOWS_SYSROOT="$sysroot" \
  -DVELKARO_WINDOW=OFF -DVELKARO_BENCH=OFF \
  -DVELKARO_LOCALES_GEN="$PWD/build/src/locales/velkaro_locales_gen" >/dev/null
[ $# -gt 0 ] || set -- --target velkaro velkaro-devsim windows_test
nice -n 10 cmake --build build-windows -j 2 "$@"

# Self-contained: only DLLs that every Windows has. Anything else (libstdc++, libgcc,
# libwinpthread, OpenSSL, ICU) would have to be shipped beside the program.
for exe in build-windows/*.exe; do
  others=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' |
    grep -viE '^(kernel32|user32|gdi32|advapi32|shell32|ws2_32|crypt32|bcrypt|msvcrt|ole32|shlwapi|secur32|userenv|api-ms-win-[a-z0-9-]+)\.dll$' || true)
  if [ -n "$others" ]; then
    echo "$exe imports DLLs that are not part of Windows: $others" >&2
    exit 1
  fi
done

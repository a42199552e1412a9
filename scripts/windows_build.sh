#!/usr/bin/env bash
# Cross-builds the programs for 64-bit Windows into build-windows/: velkaro.exe (windowed),
# its console twin velkaro-cli.exe, the simulator velkaro-devsim.exe and the platform tests
# windows_test.exe. When scripts/windows_qt.sh has built Qt into the cache, velkaro.exe opens the
# window (velkaro_gui.dll, with the MinGW runtime DLLs beside it); otherwise every program is
# self-contained and the window is left out. Qt is never built here.
# Needs the native build in build/ for its catalogue generator and icon (scripts/build.sh).
# Options go to cmake --build (e.g. a target).
set -euo pipefail
cd "$(dirname "$0")/.."
sysroot=$(bash scripts/windows_deps.sh)
qt=$(bash scripts/windows_qt.sh --cached)
native=(build/src/locales/velkaro_locales_gen build/packaging/velkaro-mark)
for tool in "${native[@]}"; do
  [ -x "$tool" ] || { bash scripts/build.sh velkaro_locales_gen velkaro-mark >/dev/null; break; }
done

window=OFF
targets=(velkaro velkaro-cli velkaro-devsim windows_test)
if [ -n "$qt" ]; then
  window=ON
  targets+=(velkaro_gui)
fi
# The runtime linking differs with and without the window: a switch starts a fresh configuration.
if [ -f build-windows/CMakeCache.txt ] && ! grep -q "^VELKARO_WINDOW:BOOL=$window\$" build-windows/CMakeCache.txt; then
  rm -rf build-windows/CMakeCache.txt build-windows/CMakeFiles
fi
# The flat layout of a Windows program folder: the programs at its top, the sample phones in share/.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKARO_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DVELKARO_WINDOWS_SYSROOT="$sysroot" \
  -DVELKARO_WINDOWS_QT="$qt" -DVELKARO_WINDOWS_SHARED_RUNTIME=$window -DVELKARO_WINDOW=$window \
  -DVELKARO_BENCH=OFF -DCMAKE_INSTALL_BINDIR=. \
  -DVELKARO_LOCALES_GEN="$PWD/${native[0]}" -DVELKARO_MARK="$PWD/${native[1]}" >/dev/null
[ $# -gt 0 ] || set -- --target "${targets[@]}"
nice -n 10 cmake --build build-windows -j 2 "$@"

# Self-contained: only DLLs that every Windows has, plus, with the window, what is shipped beside
# the programs (the MinGW runtime; for the window module also Qt and the program it loads into).
system='kernel32|user32|gdi32|advapi32|shell32|ws2_32|crypt32|bcrypt|msvcrt|ole32|shlwapi|secur32|userenv|comctl32|api-ms-win-[a-z0-9-]+'
runtime='libstdc\+\+-6|libgcc_s_seh-1|libwinpthread-1'
shopt -s nullglob
for file in build-windows/*.exe build-windows/*.dll; do
  case $window:$(basename "$file") in
    OFF:*) allowed=$system ;;
    # The window module also imports the program it is loaded into.
    ON:velkaro_gui.dll) allowed="$system|$runtime|Qt6[A-Za-z0-9]+|velkaro\.exe" ;;
    ON:lib*.dll) continue ;;
    ON:*) allowed="$system|$runtime" ;;
  esac
  others=$(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' |
    grep -viE "^($allowed)(\.dll)?\$" || true)
  if [ -n "$others" ]; then
    echo "$file imports DLLs that are not shipped with it: $others" >&2
    exit 1
  fi
done

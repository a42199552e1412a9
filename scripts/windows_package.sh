#!/usr/bin/env bash
# Packs the Windows build with the window (scripts/windows_build.sh with Qt in the cache) into
#   build-windows/velkaro-<version>-windows-x64.zip   a portable folder, and
#   build-windows/velkaro-<version>-setup.exe         an installer made with NSIS.
# Both hold the same folder: the programs, the window module, only the Qt DLLs, plugins and QML
# modules the window loads, the MinGW runtime, the simulator with its sample phones, a README and
# the licences. Prints the two files.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
qt=$(bash scripts/windows_qt.sh --cached)
[ -n "$qt" ] || { echo "windows-package: no Qt for Windows in the cache: run scripts/windows_qt.sh" >&2; exit 1; }
[ -f build-windows/velkaro_gui.dll ] || bash scripts/windows_build.sh >&2
version=$(sed -nE 's/^project\(velkaro VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name=velkaro-$version-windows-x64
dist=build-windows/dist/$name
rm -rf build-windows/dist && mkdir -p "$dist"

cp build-windows/velkaro.exe build-windows/velkaro-cli.exe build-windows/velkaro_gui.dll \
  build-windows/velkaro-devsim.exe build-windows/lib{stdc++-6,gcc_s_seh-1,winpthread-1}.dll "$dist/"
mkdir -p "$dist/share/velkaro/devsim"
cp -r tools/devsim/fixtures/phones "$dist/share/velkaro/devsim/"

# The plugins the window needs: the Windows platform, and SVG for the icons.
for plugin in platforms/qwindows.dll imageformats/qsvg.dll iconengines/qsvgicon.dll; do
  mkdir -p "$dist/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$dist/$plugin"
done
# The QML modules the window imports, and theirs, as Qt's own scanner finds them in its QML.
/usr/lib/qt6/libexec/qmlimportscanner -rootPath src/gui/qml -importPath "$qt/qml" |
  python3 -c 'import json,sys; print("\n".join(m["path"] for m in json.load(sys.stdin) if m.get("path")))' |
  sort -u | while read -r module; do
    rel=${module#"$qt/qml/"}
    mkdir -p "$dist/qml/$rel"
    # A module's own files; folders below it are modules of their own, copied when imported.
    find "$module" -maxdepth 1 -type f ! -name '*.qml' -exec cp {} "$dist/qml/$rel/" \;
  done
# Every Qt DLL that something in the folder imports, until nothing new turns up.
while :; do
  added=0
  for dll in $(find "$dist" -name '*.dll' -o -name '*.exe' | xargs -n1 x86_64-w64-mingw32-objdump -p |
    sed -n 's/^\s*DLL Name: //p' | sort -u); do
    if [ -f "$qt/bin/$dll" ] && [ ! -f "$dist/$dll" ]; then
      cp "$qt/bin/$dll" "$dist/"
      added=1
    fi
  done
  [ $added = 1 ] || break
done
# Qt looks for its plugins and QML modules from the program's folder.
printf '[Paths]\nPrefix = .\nPlugins = .\nQmlImports = qml\n' >"$dist/qt.conf"
mkdir -p "$dist/licenses"
cp packaging/copyright "$dist/licenses/velkaro.txt"
# Qt is LGPL 3, linked dynamically; the MinGW runtime's terms travel with its DLLs.
qt_licenses=${VELKARO_WINDOWS_CACHE:-$HOME/.cache/velkaro-windows}/src/qtdeclarative-6.4.2/LICENSES
cp "$qt_licenses/LGPL-3.0-only.txt" "$dist/licenses/qt-LGPL-3.0.txt"
cp "$qt_licenses/GPL-3.0-only.txt" "$dist/licenses/qt-GPL-3.0.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dist/licenses/mingw-gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$dist/licenses/mingw-w64.txt"
# libpq is linked in statically; PostgreSQL's licence travels with every copy.
cp "${VELKARO_WINDOWS_CACHE:-$HOME/.cache/velkaro-windows}/sysroot/postgresql-15/COPYRIGHT" \
  "$dist/licenses/postgresql.txt"
sed "s/@VERSION@/$version/g" packaging/windows/README.txt | sed 's/$/\r/' >"$dist/README.txt"
x86_64-w64-mingw32-strip --strip-unneeded "$dist"/*.exe "$dist"/*.dll

rm -f "build-windows/$name.zip"
(cd build-windows/dist && zip -qr9 "$root/build-windows/$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSOURCE="$root/$dist" -DICON="$root/build-windows/windows/velkaro.ico" \
  -DOUTFILE="$root/build-windows/velkaro-$version-setup.exe" packaging/windows/installer.nsi >&2
echo "build-windows/$name.zip"
echo "build-windows/velkaro-$version-setup.exe"

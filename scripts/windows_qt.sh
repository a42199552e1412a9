#!/usr/bin/env bash
# Builds the Qt the window needs on Windows: qtbase (from Debian's source package), qtsvg and
# qtdeclarative (upstream 6.4.2 from ../shared/deps, checked against its SHA256SUMS) as shared
# x86_64-w64-mingw32 libraries, with Debian's own Qt 6.4.2 as the host tools. Everything lands in
# one folder of the Windows cache keyed by qtbase's Debian version and this recipe's revision.
# Each module is stamped when installed and its build tree is kept until then, so a stopped run
# goes on where it stopped and a finished cache is only checked. Runs at the lowest priority:
# about 1.5 CPU-hours on a first run.
#   --cached   print the finished Qt folder, or nothing, and build nothing
# Otherwise prints the Qt folder when done. The cache folder and the jobs: scripts/lib/windows_cache.sh.
set -euo pipefail
source "$(dirname "$0")/lib/windows_cache.sh"
renice -n 19 -p $$ >/dev/null
log() { echo "windows-qt: $*" >&2; }

# Bump when the recipe below changes, so the cache builds Qt again.
revision=1
version=6.4.2
deps=${VELKARO_QT_DEPS:-$repo/../shared/deps}
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

base_version=$(source_version qt6-base)
[ -n "$base_version" ] || base_version=$(source_version qt6-base/bookworm)
[ -n "$base_version" ] || { log "no qt6-base source package known to apt (scripts/windows_setup.sh adds it)"; exit 1; }
case $base_version in "$version"+*) ;; *) log "qt6-base is $base_version, not $version"; exit 1 ;; esac
prefix=$cache/qt-$base_version-r$revision

if [ "${1:-}" = --cached ]; then
  [ -f "$prefix/.done" ] && echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

# The host tools must be the same Qt version as the libraries built here.
for tools in Qt6CoreTools Qt6QmlTools Qt6ShaderToolsTools; do
  [ -d "$host_cmake/$tools" ] || { log "host Qt tools missing ($tools): run scripts/setup.sh"; exit 1; }
done

# The upstream sources, unpacked once after their sums check out.
unpack_upstream() { # $1 module; prints its source folder
  local name=$1-everywhere-src-$version tarball=$1-$version.tar.xz dir=$cache/src/$1-$version
  if [ ! -f "$dir/.unpacked" ]; then
    (cd "$deps" && grep " $tarball\$" SHA256SUMS | sha256sum -c --quiet -) >&2 ||
      { log "$deps/$tarball does not match its SHA256SUMS"; exit 1; }
    rm -rf "$dir" && mkdir -p "$dir"
    tar -xJf "$deps/$tarball" -C "$dir" --strip-components=1
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Configures (once), builds and installs one module into $prefix. $1 module, $2 source, then options.
build_module() {
  local module=$1 src=$2 build=$cache/build/qt-$1 start=$SECONDS
  shift 2
  [ -f "$prefix/.done-$module" ] && return
  logfile=$cache/build-qt-$module.log
  log "building $module $version (log: $logfile)"
  mkdir -p "$build"
  if [ ! -f "$build/build.ninja" ]; then
    : >"$logfile"
    quiet cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" -DVELKARO_WINDOWS_QT="$prefix" \
      -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF "$@"
  fi
  quiet cmake --build "$build" -j "$jobs"
  quiet cmake --install "$build"
  touch "$prefix/.done-$module"
  rm -rf "$build"
  log "built $module in $((SECONDS - start)) s"
}

mkdir -p "$prefix"
{ read -r base_src; read -r _; } < <(fetch_source qt6-base)

# Only what the window uses: Core, Gui and the Windows platform plugin. Debian's +dfsg source
# lacks the Wintab sources, hence no tablet events; the third-party libraries are Qt's bundled
# copies, so that nothing else needs building for Windows.
# Qt 6.4 compiles the DirectWrite font database only together with Direct2D, which is off, yet
# the Windows platform plugin uses it whenever DirectWrite 3 is there; without Direct2D the
# plugin keeps to its other font database.
sed -i -E 's/^#if QT_CONFIG\(directwrite3\)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
  "$base_src/src/plugins/platforms/windows/qwindowsintegration.cpp"
build_module qtbase "$base_src" -DBUILD_SHARED_LIBS=ON \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_network=OFF -DFEATURE_widgets=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_gif=OFF -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF -DFEATURE_openssl=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF

build_module qtsvg "$(unpack_upstream qtsvg)"

# The window uses the Basic style only; qtdeclarative builds every style whatever its switches
# say, so the other styles' folders, and the dialogs' pages for them, are left out of its lists
# (a third fewer compilations). Of the Qt.labs modules only the folder model stays: the
# dialogs' own file dialog imports it.
declarative=$(unpack_upstream qtdeclarative)
sed -i -E 's/^( *)add_subdirectory\((fusion|imagine|material|universal|windows)\)/\1# &/' \
  "$declarative/src/quickcontrols2/CMakeLists.txt"
sed -i -E 's/^( *)add_subdirectory\(quicknativestyle\)/\1# &/' "$declarative/src/CMakeLists.txt"
sed -i -E '/"qml\/\+(Fusion|Imagine|Material|Universal)\//d' \
  "$declarative/src/quickdialogs2/quickdialogs2quickimpl/CMakeLists.txt"
sed -i -E 's/^( *)add_subdirectory\((settings|models|animation|platform|wavefrontmesh|sharedimage)\)/\1# &/' \
  "$declarative/src/labs/CMakeLists.txt"
build_module qtdeclarative "$declarative" -DFEATURE_quick_particles=OFF -DFEATURE_qml_debug=OFF \
  -DFEATURE_qml_xmllistmodel=OFF -DFEATURE_quick_designer=OFF -DFEATURE_qml_network=OFF

touch "$prefix/.done"
rm -rf "$cache/build/qt-"*
echo "$prefix"

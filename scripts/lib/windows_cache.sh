# Sourced by the scripts that fill the Windows cache (scripts/windows_deps.sh, scripts/windows_qt.sh):
# the cache folder, its logs and the fetching of Debian's source packages into it.
#   VELKARO_WINDOWS_CACHE  cache folder (default ~/.cache/velkaro-windows)
#   VELKARO_WINDOWS_JOBS   parallel compilations (default 2: the build machines are small)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${VELKARO_WINDOWS_CACHE:-$HOME/.cache/velkaro-windows}
jobs=${VELKARO_WINDOWS_JOBS:-2}
triple=x86_64-w64-mingw32
mkdir -p "$cache/src" "$cache/sysroot"
logfile=$cache/build.log
quiet() { "$@" >>"$logfile" 2>&1 || { tail -40 "$logfile" >&2; return 1; }; }

# Prints the version apt would fetch for a source package (name, or name/suite), read from the
# local indexes without a download.
source_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null | sed -nE "s/^'[^']*' ([^ ]+)\.dsc .*/\1/p" | head -1 |
    sed -E 's/^[^_]+_//'
}

# Unpacks the Debian source of $1 into $cache/src and prints its folder, then its version. The
# security suite is tried first; when its mirror lacks the file, the release suite's version is used.
fetch_source() {
  local pkg=$1 wanted version dir
  for wanted in "$pkg" "$pkg/bookworm"; do
    version=$(source_version "$wanted")
    [ -n "$version" ] || continue
    if [ -f "$cache/src/${pkg}_$version.dsc" ] && [ -f "$cache/src/.unpacked-${pkg}_$version" ]; then
      cat "$cache/src/.unpacked-${pkg}_$version"
      echo "$version"
      return
    fi
    if (cd "$cache/src" && apt-get source -qq "$wanted" >"$cache/fetch.log" 2>&1); then
      dir=$(cd "$cache/src" && ls -d "$pkg"-*/ | grep -F "${version%%-*}" | grep -v '^.*\.orig' | head -1)
      dir="$cache/src/${dir%/}"
      echo "$dir" >"$cache/src/.unpacked-${pkg}_$version"
      echo "$dir"
      echo "$version"
      return
    fi
  done
  echo "cannot fetch the Debian source of $pkg (is the deb-src line from scripts/windows_setup.sh there?)" >&2
  return 1
}

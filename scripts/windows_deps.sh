#!/usr/bin/env bash
# Builds the libraries velkaro.exe links (OpenSSL, ICU, expat, RE2, {fmt}, SQLite, zlib and
# PostgreSQL's libpq for the history, libqrencode for the signed report's QR code, GoogleTest for
# the platform tests) as static x86_64-w64-mingw32 libraries from Debian's
# own source packages. Each lands in a folder of the cache keyed by its Debian source version and
# this recipe's revision, so a second run only checks stamps. Prints the sysroot folder the toolchain file reads.
# The cache folder and the number of jobs: scripts/lib/windows_cache.sh.
# Arguments: the libraries to build (default all).
set -euo pipefail
source "$(dirname "$0")/lib/windows_cache.sh"
cc=$triple-gcc-posix
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
log() { echo "windows-deps: $*" >&2; }

# Bump a revision when its recipe changes, so the cache builds that library again.
declare -A revision=([openssl]=2 [icu]=1 [expat]=1 [re2]=1 [fmtlib]=1 [googletest]=1 [sqlite3]=1 [zlib]=1
  [postgresql-15]=2)

# libqrencode for the signed report's QR code, from Debian's qrencode source: the library alone,
# with its pkg-config file (the program finds it by that).
revision[qrencode]=1
build_qrencode() {
  cmake_build "$1" "$2" -DWITH_TOOLS=NO -DWITH_TESTS=NO -DBUILD_SHARED_LIBS=OFF
}
# The mirror here has answered 404 for qrencode's Debian part (debian.tar.xz, which holds no change
# to the library) while the upstream tarball came: then that tarball, checked against the .dsc's
# SHA-256, is unpacked as the source.
qrencode_from_orig() {
  local dsc orig version sum
  dsc=$(ls "$cache"/src/qrencode_*.dsc 2>/dev/null | head -1)
  [ -n "$dsc" ] || return 1
  version=$(basename "$dsc" .dsc)
  version=${version#qrencode_}
  orig=$(ls "$cache"/src/qrencode_"${version%%-*}".orig.tar.* 2>/dev/null | head -1)
  [ -n "$orig" ] || return 1
  sum=$(sha256sum "$orig" | cut -d' ' -f1)
  grep -q "^ $sum [0-9]* $(basename "$orig")\$" "$dsc" || { log "$orig does not match $dsc"; return 1; }
  tar -xf "$orig" -C "$cache/src"
  echo "$cache/src/qrencode-${version%%-*}" >"$cache/src/.unpacked-qrencode_$version"
}

# Prints the cache folder already built for $1, or nothing; no download.
cached_prefix() {
  local pkg=$1 wanted version
  if [ "$pkg" = googletest ]; then
    version=$(dpkg-query -W -f='${Version}' googletest)
    [ -f "$cache/$pkg-$version-r${revision[$pkg]}/.done" ] && echo "$cache/$pkg-$version-r${revision[$pkg]}"
    return 0
  fi
  for wanted in "$pkg" "$pkg/bookworm"; do
    version=$(source_version "$wanted")
    [ -n "$version" ] || continue
    if [ -f "$cache/$pkg-$version-r${revision[$pkg]}/.done" ]; then
      echo "$cache/$pkg-$version-r${revision[$pkg]}"
      return
    fi
  done
}

build_openssl() { # $1 source, $2 prefix
  # OpenSSL builds in its source tree: a fresh copy keeps an earlier configuration's objects out.
  rm -rf "$cache/build/openssl" && mkdir -p "$cache/build" && cp -a "$1" "$cache/build/openssl"
  cd "$cache/build/openssl"
  # Only what the program and the simulator call: TLS 1.2/1.3 with RSA certificates and ECDHE,
  # X.509, PEM, SHA; no engines, modules, apps, DTLS or legacy ciphers, which more than halves
  # the compile. -O1: the hot paths (bignum, AES, SHA) are assembly either way.
  quiet env CC="${launcher[*]} $cc" AR=$triple-ar RANLIB=$triple-ranlib RC=$triple-windres \
    ./Configure mingw64 --prefix="$2" --libdir=lib no-shared no-tests no-module no-engine \
    no-dso no-legacy no-comp no-srp no-gost no-idea no-seed no-camellia no-aria no-sm2 no-sm3 no-sm4 \
    no-whirlpool no-mdc2 no-rc5 no-cast no-bf no-rc2 no-rc4 no-md4 no-rmd160 no-ts no-ocsp no-ssl3 \
    no-ui-console no-siphash no-scrypt no-cms no-ct no-dtls no-sctp no-srtp no-dsa no-des no-ec2m \
    no-ocb no-rfc3779 no-nextprotoneg no-blake2 no-chacha no-poly1305 no-siv no-unit-test \
    no-ssl-trace no-weak-ssl-ciphers no-static-engine no-autoload-config -O1
  quiet nice -n 10 make -j"$jobs" build_libs
  quiet make install_dev
  rm -rf "$cache/build/openssl"
}

build_expat() {
  # Debian's security patches test "XML_DTD == 1", as its autotools build defines it; CMake's
  # template defines the switches empty.
  after_configure() { sed -i -E 's/^#define (XML_DTD|XML_NS)$/#define \1 1/' "$1/expat_config.h"; }
  cmake_build "$1/expat" "$2" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}

build_fmtlib() {
  cmake_build "$1" "$2" -DFMT_TEST=OFF -DFMT_DOC=OFF -DBUILD_SHARED_LIBS=OFF
}

build_re2() {
  # Debian's source leaves out RE2's generated tables; its build makes them from unicode-data.
  (cd "$1" && perl re2/make_perl_groups.pl >re2/perl_groups.cc &&
    python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc &&
    python3 re2/make_unicode_groups.py >re2/unicode_groups.cc)
  cmake_build "$1" "$2" -DRE2_BUILD_TESTING=OFF -DBUILD_SHARED_LIBS=OFF
  # The program finds RE2 through pkg-config, which RE2's CMake build does not install.
  mkdir -p "$2/lib/pkgconfig"
  printf 'prefix=%s\nName: re2\nDescription: RE2\nVersion: 0\nCflags: -I${prefix}/include\nLibs: -L${prefix}/lib -lre2\n' \
    "$2" >"$2/lib/pkgconfig/re2.pc"
}

# Debian's source is SQLite's full tree, not the one-file sqlite3.c: SQLite's own native build
# joins it (with tclsh), and that one file then compiles for Windows (cmake/windows/sqlite3).
build_sqlite3() {
  local joined="$cache/build/sqlite3-joined"
  rm -rf "$joined" && mkdir -p "$joined"
  (cd "$joined" && quiet "$1/configure" --disable-tcl --disable-shared && quiet nice -n 10 make sqlite3.c)
  cmake_build "$repo/cmake/windows/sqlite3" "$2" -DSQLITE_AMALGAMATION="$joined"
  rm -rf "$joined"
}

build_zlib() {
  # Only the static library: Debian's source leaves out the resource file zlib's DLL is built
  # with, and a DLL import library in the prefix is what find_package(ZLIB) would rather pick.
  # zlib's install takes both libraries or neither, so the static one is put in by hand.
  after_install() { install -D -m 644 "$1/libzlibstatic.a" "$2/lib/libz.a"; }
  target=zlibstatic cmake_build "$1" "$2" -DSKIP_INSTALL_LIBRARIES=ON
}

# PostgreSQL's client library only: its configure, then libpq and the two helper libraries it
# links (pgcommon and pgport, their variants built for client libraries), never the server.
# On Windows PostgreSQL's makefiles make libpq a DLL, whose libpq.a is only the import library:
# the static library is put together from the same objects, without the DLL's version resource.
build_postgresql-15() {
  local build="$cache/build/libpq" objects
  rm -rf "$build" && mkdir -p "$build"
  cd "$build"
  quiet "$1/configure" --host=$triple CC="${launcher[*]} $cc" --without-readline --without-zlib \
    --without-icu --without-ldap --without-gssapi --disable-nls --with-ssl=openssl \
    --with-includes="$cache/sysroot/openssl/include" --with-libraries="$cache/sysroot/openssl/lib"
  # The headers the build generates (error codes, catalog numbers) that the helpers include.
  quiet make -C src/backend generated-headers
  quiet nice -n 10 make -C src/port -j"$jobs" libpgport_shlib.a
  quiet nice -n 10 make -C src/common -j"$jobs" libpgcommon_shlib.a
  # libpq's object list as its makefile works it out for this configuration.
  echo 'print-objects: ; @echo $(filter-out $(WIN32RES),$(OBJS))' >"$build/objects.mk"
  objects=$(make -s -C src/interfaces/libpq -f Makefile -f "$build/objects.mk" print-objects)
  # libpq brings its own Windows stand-ins for the few pthread calls it makes, under the names of
  # MinGW's winpthreads, which the program links too (and whose mutex type differs): renamed.
  local call renames=()
  for call in self setspecific getspecific mutex_init mutex_lock mutex_unlock; do
    renames+=("-Dpthread_$call=pq_win32_pthread_$call")
  done
  quiet nice -n 10 make -C src/interfaces/libpq -j"$jobs" COPT="${renames[*]}" $objects
  mkdir -p "$2/lib" "$2/include"
  (cd src/interfaces/libpq && $triple-ar crs "$2/lib/libpq.a" $objects)
  install -m 644 src/port/libpgport_shlib.a "$2/lib/libpgport.a"
  install -m 644 src/common/libpgcommon_shlib.a "$2/lib/libpgcommon.a"
  install -m 644 "$1"/src/interfaces/libpq/libpq-{fe,events}.h "$1/src/include/postgres_ext.h" \
    src/include/pg_config_ext.h src/include/pg_config.h "$2/include"
  # Its licence asks for the notice in every copy: the packages ship it.
  install -m 644 "$1/COPYRIGHT" "$2/COPYRIGHT"
  cd / && rm -rf "$build"
}

build_googletest() {
  cmake_build /usr/src/googletest "$2" -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF
}

# ICU's data cut to what the program uses: the locale data of its languages (English, German,
# Simplified Chinese and their parents) for messages, plural rules, numbers, the language matcher
# and the languages' own names, plus ICU's data that belongs to no locale; no converters,
# collation, break rules, transliteration or spelled-out numbers. About 2 MB in place of 31.
icu_data_items() { # $1 item list of the full data
  local locale='(root|en|de|zh|zh_Hans|pool|res_index)\.res$'
  grep -vE '^(coll|brkitr|rbnf|translit)/|\.(cnv|spp|cfu)$|^unames\.icu$' "$1" |
    grep -vE '^([a-z]+/)?[a-z]{2,3}(_[A-Za-z0-9_]+)?\.res$' || true
  grep -E "^(lang|region|curr|unit|zone)/$locale|^$locale" "$1" || true
}

build_icu() {
  local data="$cache/build/icu-data" full
  rm -rf "$data" && mkdir -p "$data/items"
  full=$(ls "$1"/source/data/in/icudt*l.dat)
  icupkg -l "$full" >"$data/all.txt"
  icu_data_items "$data/all.txt" | sort -u >"$data/keep.txt"
  quiet icupkg -x "$data/keep.txt" -d "$data/items" "$full"
  quiet icupkg -s "$data/items" -a "$data/keep.txt" new "$data/$(basename "$full")"
  quiet genccode -q -a gcc-mingw64 --skip-dll-export -e "$(basename "$full" l.dat)" -d "$data" \
    "$data/$(basename "$full")"
  cmake_build "$repo/cmake/windows/icu" "$2" -DICU_SOURCE="$1/source" \
    -DICU_DATA_ASSEMBLY="$(ls "$data"/*.S)"
  rm -rf "$data"
}

# $target, when set, is the one target built in place of all.
cmake_build() { # $1 source, $2 prefix, then options
  local src=$1 prefix=$2 build
  shift 2
  build="$cache/build/$(basename "$prefix")"
  rm -rf "$build"
  quiet cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  if declare -F after_configure >/dev/null; then after_configure "$build"; fi
  quiet nice -n 10 cmake --build "$build" -j "$jobs" ${target:+--target "$target"}
  quiet cmake --install "$build"
  if declare -F after_install >/dev/null; then after_install "$build" "$prefix"; fi
  rm -rf "$build"
}

build_one() {
  local pkg=$1 prefix src version start
  prefix=$(cached_prefix "$pkg")
  if [ -z "$prefix" ]; then
    if [ "$pkg" = googletest ]; then
      # Debian ships GoogleTest's sources in its binary package; its version keys the cache.
      version=$(dpkg-query -W -f='${Version}' googletest)
      src=/usr/src/googletest
    else
      { read -r src; read -r version; } < <(fetch_source "$pkg")
    fi
    prefix="$cache/$pkg-$version-r${revision[$pkg]}"
    if [ ! -f "$prefix/.done" ]; then
      start=$SECONDS
      log "building $pkg $version"
      logfile=$cache/build-$pkg.log
      : >"$logfile"
      rm -rf "$prefix"
      (build_"$pkg" "$src" "$prefix")
      touch "$prefix/.done"
      log "built $pkg in $((SECONDS - start)) s"
    fi
  fi
  ln -sfn "$prefix" "$cache/sysroot/$pkg"
}

# nlohmann-json is header-only: Debian's installed header and CMake package, seen through a
# prefix of links (the cross build finds packages only under the sysroot).
json=$cache/sysroot/nlohmann-json
if [ ! -e "$json/include/nlohmann" ]; then
  mkdir -p "$json/include" "$json/share/cmake"
  ln -sfn /usr/include/nlohmann "$json/include/nlohmann"
  ln -sfn /usr/share/cmake/nlohmann_json "$json/share/cmake/nlohmann_json"
fi

libs=("$@")
[ ${#libs[@]} -gt 0 ] || libs=(fmtlib expat re2 googletest sqlite3 zlib openssl postgresql-15 icu)
[ $# -gt 0 ] || libs+=(qrencode)
if [[ " ${libs[*]} " == *" qrencode "* ]] && [ -z "$(cached_prefix qrencode)" ]; then
  fetch_source qrencode >/dev/null 2>&1 || qrencode_from_orig || true
fi
for lib in "${libs[@]}"; do
  # libpq is configured against the cache's OpenSSL, which must be there first.
  [ "$lib" != postgresql-15 ] || build_one openssl
  build_one "$lib"
done
echo "$cache/sysroot"

#!/usr/bin/env bash
# Tests the Debian package as a user meets it: builds it (scripts/package.sh), checks what it
# holds and what it depends on, lintian, the manual pages, then installs it with dpkg, runs the
# installed program against the installed simulator and its sample phones, and removes it again,
# checking that nothing of it is left; where a fresh Debian root was made, installs it there too
# (scripts/fresh_install_test.sh). Needs root or sudo (dpkg) and the packages of scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/simulator.sh
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

fail() {
  echo "package test: $*" >&2
  exit 1
}

# The installed packages that installing the named ones brings along: their Depends and
# Pre-Depends, followed to the end (the first of alternatives; virtual names lead nowhere).
depends_closure() {
  local -A seen=()
  local queue=("$@") p d
  while [ ${#queue[@]} -gt 0 ]; do
    p=${queue[0]}
    queue=("${queue[@]:1}")
    [ -n "${seen[$p]:-}" ] && continue
    seen[$p]=1
    for d in $(dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$p" 2>/dev/null |
      tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/:any//; s/ //g'); do
      queue+=("$d")
    done
  done
  printf '%s\n' "${!seen[@]}"
}

deb=$(bash scripts/package.sh | tail -n 1)
[[ $(basename "$deb") =~ ^velkaro_[0-9.]+_amd64\.deb$ ]] || fail "unexpected package name $deb"

# What it holds.
privlib=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/velkaro
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/contents"
for f in /usr/bin/velkaro /usr/bin/velkaro-devsim "$privlib/libvelkaro_gui.so" \
  /usr/share/velkaro/devsim/phones/anna-iphone-13/phone.json \
  /usr/share/velkaro/devsim/phones/clara-iphone-14-pro/phone.json \
  /usr/share/man/man1/velkaro.1.gz /usr/share/man/man1/velkaro-devsim.1.gz \
  /usr/share/applications/velkaro.desktop /usr/share/icons/hicolor/scalable/apps/velkaro.svg \
  /usr/share/icons/hicolor/256x256/apps/velkaro.png /usr/share/doc/velkaro/copyright \
  /usr/share/doc/velkaro/changelog.gz; do
  grep -qxF "$f" "$tmp/contents" || fail "$f is not in the package"
done
# The tests, benchmarks and build files share the build folder but never reach the package.
if grep -E '_test$|_bench$|\.a$|/include/' "$tmp/contents"; then fail "build leftovers packed"; fi

# What it depends on: the multiplexer by hand, the linked libraries found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in usbmuxd libqt6quick6 libqt6gui6 libicu72 libssl3 libexpat1 libre2-9 libfmt9 libsqlite3-0 libpq5 zlib1g; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p"
done

lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian found errors"

# The manual pages render without complaints and list every flag of -h.
for page in build/packaging/velkaro.1 build/packaging/velkaro-devsim.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  if grep -n '@[A-Z_]*@' "$page"; then fail "$page has a placeholder left"; fi
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l build/packaging/velkaro.1 >"$tmp/velkaro.txt"
env -u LC_ALL -u LC_MESSAGES -u LANG build/velkaro -h | sed -n 's/^  \(-[a-z-]*\).*/\1/p' \
  >"$tmp/flags"
[ -s "$tmp/flags" ] || fail "velkaro -h listed no flags"
while read -r flag; do
  grep -q -- "^ *$flag\b" "$tmp/velkaro.txt" || fail "the manual page lacks $flag"
done <"$tmp/flags"
for heading in ENVIRONMENT "EXIT STATUS" FILES EXAMPLES; do
  grep -q "^$heading" "$tmp/velkaro.txt" || fail "the manual page lacks $heading"
done

# Installed, it runs from anywhere: the window library and the sample phones are found beside
# the executables, the environment names only the multiplexer.
cleanup() {
  stop_simulator
  "${as_root[@]}" dpkg -r velkaro >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
"${as_root[@]}" dpkg -r velkaro >/dev/null 2>&1 || true
"${as_root[@]}" dpkg -i "$deb" >/dev/null
(
  cd /
  start_simulator /usr/bin/velkaro-devsim
  grep -q "phones from /usr/share/velkaro/devsim" "$tmp/devsim.log" ||
    fail "the installed simulator does not serve the installed sample phones: $(cat "$tmp/devsim.log")"
  env -i PATH=/usr/bin:/bin USBMUXD_SOCKET_ADDRESS="$USBMUXD_SOCKET_ADDRESS" velkaro -list \
    >"$tmp/list" || fail "velkaro -list failed"
  grep -q '^00008110-001A2B3C4D5E801E  USB ' "$tmp/list" || fail "-list: $(cat "$tmp/list")"
  env -i PATH=/usr/bin:/bin USBMUXD_SOCKET_ADDRESS="$USBMUXD_SOCKET_ADDRESS" \
    velkaro -report -udid 00008110-001A2B3C4D5E801E >"$tmp/report" 2>"$tmp/report.err" ||
    fail "velkaro -report failed: $(cat "$tmp/report.err")"
  grep -q "Inspection Report" "$tmp/report" || fail "-report printed no report"
  grep -q "^Verdict: " "$tmp/report" || fail "-report printed no verdict"
  stop_simulator
  # The menu entry's command opens the window from the installed window library: a failure to
  # load ends at once with a log line, a window stays open until the time-out ends it.
  menu_command=$(sed -n 's/^Exec=//p' /usr/share/applications/velkaro.desktop)
  [ "$menu_command" = velkaro ] || fail "the menu entry runs $menu_command"
  status=0
  env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen USBMUXD_SOCKET_ADDRESS=unix:///nonexistent \
    QML_IMPORT_TRACE=1 timeout 5 "$menu_command" 2>"$tmp/window.err" || status=$?
  [ "$status" -eq 124 ] || fail "the window did not stay open ($status): $(cat "$tmp/window.err")"
  # Export as installed: the window made its save dialog at start, and every QML module the
  # window loaded comes from a package that installing velkaro installs. A module that is there
  # only because this machine has it (Qt.labs.folderlistmodel once) fails here.
  grep -q 'qrc:/Velkaro/dialogs/SaveDialog.qml' "$tmp/window.err" ||
    fail "the window did not load its save dialog"
  read -ra wanted <<<"$(tr ',' '\n' <<<"$depends" | sed 's/|.*//; s/(.*)//; s/ //g' | tr '\n' ' ')"
  depends_closure "${wanted[@]}" >"$tmp/brought"
  grep -o '"/[^"]*/qmldir"' "$tmp/window.err" | tr -d '"' | sort -u >"$tmp/qmldirs"
  [ -s "$tmp/qmldirs" ] || fail "the window loaded no QML module from the system"
  while read -r qmldir; do
    owner=$(dpkg -S "$qmldir" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || fail "$qmldir belongs to no package"
    grep -qxF "$owner" "$tmp/brought" || fail "the window loads $qmldir of $owner, which Depends lacks"
  done <"$tmp/qmldirs"
)

# Removed, nothing of it is left.
"${as_root[@]}" dpkg -r velkaro >/dev/null
state=$(dpkg-query -W -f='${db:Status-Status}' velkaro 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "velkaro is still known to dpkg: $state"
while read -r f; do
  [ "$f" = / ] || [ ! -e "$f" ] || [ -d "$f" ] || fail "$f is left after removal"
done <"$tmp/contents"
for d in "$privlib" /usr/share/velkaro /usr/share/doc/velkaro; do
  [ ! -e "$d" ] || fail "$d is left after removal"
done

# On a fresh minimal Debian 12 the package brings all that the window loads. That check installs
# into a Debian root made once by scripts/fresh_root.sh (minutes), so it runs where one exists.
fresh_root=${VELKARO_FRESH_ROOT:-$HOME/.cache/velkaro-fresh-root}
if [ -f "$fresh_root/.complete" ]; then
  "${as_root[@]}" env VELKARO_FRESH_ROOT="$fresh_root" bash scripts/fresh_install_test.sh "$deb"
else
  echo "package test: fresh install test skipped, no Debian root at $fresh_root" \
    "(bash scripts/fresh_root.sh makes it)"
fi
echo "package test passed: $deb"

#!/usr/bin/env bash
# Installs the Debian package as a new user would, into a fresh copy of the minimal Debian 12 root
# that scripts/fresh_root.sh makes (with apt-get, which also installs what it depends on and
# recommends), then checks that the window has all it loads by name: every QML module it imports,
# and in turn, is there, and the installed fonts hold every letter of the three catalogues and of
# a phone named in Chinese and Japanese. Last it opens the installed window in Chinese on a
# virtual display against the installed simulator serving that phone, and keeps a picture of it
# in build/fresh-install-window.xwd (xwud -in shows it). The root itself is never changed: the
# test writes to an overlay. Usage: fresh_install_test.sh [velkaro_<version>_amd64.deb]; needs
# root (chroot, mount).
set -euo pipefail
cd "$(dirname "$0")/.."
root=${VELKARO_FRESH_ROOT:-$HOME/.cache/velkaro-fresh-root}
# The packages apt downloaded last time, so a second run needs the network only for its lists.
debs=$root-debs

fail() {
  echo "fresh install test: $*" >&2
  exit 1
}
[ -f "$root/.complete" ] || fail "no root at $root: bash scripts/fresh_root.sh makes it"
[ "$(id -u)" -eq 0 ] || fail "run as root (chroot, mount)"
deb=${1:-$(bash scripts/package.sh | tail -n 1)}

work=$(mktemp -d)
sys=$work/merged
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  umount "$sys/proc" 2>/dev/null || true
  umount "$sys" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/upper" "$work/scratch" "$sys" "$debs"
mount -t overlay overlay -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/scratch" "$sys"
mount -t proc proc "$sys/proc"
# A command in the root, with a clean environment; the same process, so killing it ends it.
in_root=(chroot "$sys" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root)

# Installed the way the README says, recommended packages included as apt does by default.
cp /etc/resolv.conf "$sys/etc/resolv.conf"
cp "$deb" "$sys/tmp/"
find "$debs" -name '*.deb' -exec cp -t "$sys/var/cache/apt/archives/" {} +
"${in_root[@]}" apt-get update -qq >"$work/apt.log" 2>&1 ||
  fail "apt-get update: $(cat "$work/apt.log")"
"${in_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/${deb##*/}" \
  >"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -n 20 "$work/apt.log")"
find "$sys/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$debs/" {} +
count=$(grep -c '^Setting up' "$work/apt.log" || true)
echo "fresh install test: installed ${deb##*/} and $count packages with it into a copy of $root"

# Every QML module the window imports is installed, and so is every module those import in turn
# (a module's own files may import one that no package of the window depends on). The window's
# own module, Velkaro, is registered by its library and has no folder.
qml=$sys/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/qml
imports_of() { sed -nE 's/^[[:space:]]*import[[:space:]]+([A-Za-z][A-Za-z0-9_.]*).*/\1/p' "$@"; }
module_files() {
  # A module's own QML files: those in its folder, not in a nested module's, nor the ones for Qt
  # Design Studio (designer/), which the window never loads.
  find "$1" \( -mindepth 2 -name qmldir -printf '%h\n' \) >"$work/nested"
  find "$1" -name '*.qml' -not -path '*/designer/*' |
    grep -v -F -f <(sed 's|$|/|' "$work/nested") || true
}
# QtQml's types are registered by the QML engine's own library, which the window links: Debian
# installs no folder for it unless another package wants its optional plugin.
declare -A seen=([QtQml]=1)
queue=($(imports_of src/gui/qml/*/*.qml | grep -v '^Velkaro' | sort -u))
while [ ${#queue[@]} -gt 0 ]; do
  module=${queue[0]}
  queue=("${queue[@]:1}")
  [ -z "${seen[$module]:-}" ] || continue
  seen[$module]=1
  dir=$qml/${module//.//}
  [ -f "$dir/qmldir" ] || fail "the QML module $module is not installed"
  plugin=$(sed -nE 's/^(optional )?plugin ([^ ]+).*/\2/p' "$dir/qmldir")
  [ -z "$plugin" ] || [ -f "$dir/lib$plugin.so" ] ||
    fail "the QML module $module lacks lib$plugin.so"
  mapfile -t files < <(module_files "$dir")
  # Implementation modules nested in a module's folder are loaded by its plugin by name (the
  # file dialog's quickimpl), not imported by any file.
  for nested in "$dir"/*impl/qmldir; do
    [ ! -f "$nested" ] || queue+=("$(sed -n 's/^module //p' "$nested")")
  done
  more=$(sed -nE 's/^(depends|import) ([A-Za-z][A-Za-z0-9_.]*).*/\2/p' "$dir/qmldir")
  [ ${#files[@]} -eq 0 ] || more+=$'\n'$(imports_of "${files[@]}")
  queue+=($(sort -u <<<"$more"))
done
echo "fresh install test: the window's QML modules and those they import are installed:" \
  "${!seen[*]}"

# The phone: a sample phone renamed in Chinese and Japanese.
name="Dana 的 iPhone（ダナのアイフォーン）"
mkdir -p "$sys/tmp/fixtures/phones"
cp -r "$sys/usr/share/velkaro/devsim/phones/dana-iphone-15-pro" "$sys/tmp/fixtures/phones/"
perl -0pi -e "s|(<key>DeviceName</key>\\s*<string>)[^<]*|\${1}$name|" \
  "$sys/tmp/fixtures/phones/dana-iphone-15-pro/lockdown/root.plist"
grep -qF "$name" "$sys/tmp/fixtures/phones/dana-iphone-15-pro/lockdown/root.plist" ||
  fail "the phone was not renamed"

# Every letter the window may show has a font: the union of the installed fonts' character sets
# holds each of them (fontconfig's fallback, which the window's text goes through, finds any font
# that has a letter), and fontconfig knows a font for Chinese and one for Japanese text.
for lang in zh-cn ja; do
  [ -n "$("${in_root[@]}" fc-list ":lang=$lang" family)" ] || fail "no font for $lang"
done
"${in_root[@]}" fc-list -f '%{charset}\n' >"$work/charsets"
{
  cat src/locales/en.json src/locales/de.json src/locales/zh-Hans.json
  printf '%s' "$name 中文（简体）"
} | perl -CSD -ne 'printf "%x\n", ord for /[^\x00-\x7f]/g' | sort -u >"$work/letters"
missing=$(perl -e '
  open my $sets, "<", $ARGV[0] or die;
  my @ranges = map { [map { hex } split /-/] } map { split } <$sets>;
  open my $letters, "<", $ARGV[1] or die;
  for my $c (map { hex } <$letters>) {
    printf "U+%04X ", $c unless grep { $c >= $_->[0] && $c <= $_->[-1] } @ranges;
  }' "$work/charsets" "$work/letters")
[ -z "$missing" ] || fail "no installed font has $missing"
echo "fresh install test: $(wc -l <"$work/letters") letters, each in an installed font" \
  "($("${in_root[@]}" fc-list : family | wc -l) fonts)"

# The installed window, in Chinese, against the installed simulator serving the renamed phone.
# The virtual display runs outside the root; the window reaches it through X's abstract socket.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(cat "$work/display")
"${in_root[@]}" velkaro-devsim -socket /tmp/usbmuxd -pairs /tmp/pairs -fixtures /tmp/fixtures \
  >"$work/devsim.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$sys/tmp/usbmuxd" ] && break; sleep 0.05; done
[ -S "$sys/tmp/usbmuxd" ] || fail "the simulator did not start: $(cat "$work/devsim.log")"
"${in_root[@]}" DISPLAY="$display" USBMUXD_SOCKET_ADDRESS=unix:///tmp/usbmuxd \
  velkaro -lang zh-Hans \
  >"$work/window.log" 2>&1 &
window=$!
pids+=($window)
# The window lists the phone and reads it: a few seconds on a busy machine.
sleep 8
kill -0 "$window" 2>/dev/null || fail "the window ended: $(cat "$work/window.log")"
mkdir -p build
xwd -silent -root -display "$display" -out build/fresh-install-window.xwd ||
  fail "no picture of the window"
echo "fresh install test passed; the window as it opened: xwud -in build/fresh-install-window.xwd"

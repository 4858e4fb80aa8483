#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the result as a
# desktop would use it: the programs start (--version, no display needed),
# Velmora finds its port library through its RUNPATH, the desktop entries
# validate, the file types and icons are in place, and the desktop launcher
# starts Velmora in a folder of the user's own.
set -euo pipefail
build=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() {
  echo "install check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

for program in velmora heatsmith velmora-cli velmora-timersim; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed"
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version) ||
    fail "$program --version failed"
  case "$answer" in
    *" $version") ;;
    *) fail "$program --version said '$answer', not version $version" ;;
  esac
done
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/velmora" --help | grep -q '^usage: velmora' ||
  fail "velmora --help gave no usage"

# The installed program uses the installed library, never the build's.
library="$prefix/lib/velmora/libvelmora_portio.so"
[ -f "$library" ] || fail "the port library is not installed"
runpath=$(readelf -d "$prefix/bin/velmora" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib/velmora' ] || fail "velmora's RUNPATH is '$runpath'"
resolved=$(ldd "$prefix/bin/velmora" | awk '/libvelmora_portio/ {print $3}')
[ "$(realpath "$resolved")" = "$(realpath "$library")" ] ||
  fail "velmora loads the port library from '$resolved'"

for entry in velmora velmora-heatsmith; do
  file="$prefix/share/applications/$entry.desktop"
  [ -f "$file" ] || fail "$entry.desktop is not installed"
  desktop-file-validate "$file" || fail "$entry.desktop does not validate"
  exec_line=$(sed -n 's/^Exec=//p' "$file")
  target=${exec_line%% *}
  [ -x "$target" ] || fail "$entry.desktop starts '$target', which is not installed"
done
grep -q '^MimeType=application/x-velmora-race;$' "$prefix/share/applications/velmora.desktop" ||
  fail "velmora.desktop does not open races"
grep -q '^MimeType=application/x-velmora-schedule;$' \
  "$prefix/share/applications/velmora-heatsmith.desktop" ||
  fail "velmora-heatsmith.desktop does not open schedules"

[ -f "$prefix/share/mime/packages/velmora.xml" ] || fail "the file types are not installed"
globs="$prefix/share/mime/globs2"
[ -f "$globs" ] || fail "the file type database was not updated"
for pair in vsr:race vrl:racer-list vrs:schedule; do
  grep -q ":application/x-velmora-${pair#*:}:\*\.${pair%%:*}$" "$globs" ||
    fail "*.${pair%%:*} is not application/x-velmora-${pair#*:}"
done

for icon in velmora velmora-heatsmith; do
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable $icon icon"
  for size in 48 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}x${size} $icon icon"
  done
done
[ -f "$prefix/share/doc/velmora/README.md" ] || fail "the documentation is not installed"
[ -f "$prefix/share/doc/velmora/docs/user-guide.md" ] && \
  [ -f "$prefix/share/doc/velmora/docs/images/guide/main-race.png" ] ||
  fail "the user guide is not installed beside the README"
grep -q '^License: GPL-3.0-or-later$' "$prefix/share/doc/velmora/copyright" ||
  fail "the copyright file does not name the license"
cmp -s "$prefix/share/doc/velmora/LICENSE" "$(dirname "$0")/../../../LICENSE" ||
  fail "the license text is not installed"

# The desktop launcher: Velmora in the user's own folder, a relative file
# name still found from where it was given.
home="$scratch/home"
mkdir -p "$home"
answer=$(cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" \
  "$prefix/libexec/velmora/velmora-desktop" --version)
[ "$answer" = "Velmora $version" ] || fail "the launcher's velmora said '$answer'"
[ -d "$home/.local/share/velmora" ] || fail "the launcher made no folder for Velmora"
echo "install check: passed ($prefix)"

#!/usr/bin/env bash
# Builds the Debian package and checks it the way a player gets it: the desktop entry and
# the AppStream metainfo validated, the package unpacked into a temporary root (dpkg -x)
# and its program started there offscreen, with a temporary home, until its window is
# shown. The first start must leave the player's formula database in the per-user data
# folder and the shipped files as they were. Also the command line without a display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LOTTERY_BUILD_DIR:-$ROOT/build}"
PACKAGE=lottery-wheel

"$ROOT/scripts/package.sh"
deb="$(ls "$BUILD_DIR"/${PACKAGE}_*.deb)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml

lottery="$work/root/usr/bin/lottery"
shared="$work/root/usr/share/$PACKAGE"
mkdir -p "$work/home"
before="$(cd "$shared" && find . -type f -exec sha256sum {} + | sort)"

echo "== the unpacked program's first start"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$lottery" --quit-when-shown || fail "the unpacked program did not start and end (status $?)"
[ -s "$work/home/.local/share/$PACKAGE/lottery.mdb" ] || fail "no formula database in the per-user data folder"
[ -s "$work/home/.config/$PACKAGE/window.ini" ] || fail "the window placement was not kept in the per-user config folder"
after="$(cd "$shared" && find . -type f -exec sha256sum {} + | sort)"
[ "$before" = "$after" ] || fail "the shipped files changed"

echo "== the command line without a display"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home")
"${nodisplay[@]}" "$lottery" --version | grep -q "$PACKAGE" || fail "--version"
"${nodisplay[@]}" "$lottery" --help | grep -q -- "--version" || fail "--help"
status=0
"${nodisplay[@]}" "$lottery" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "no display" "$work/stderr" \
  || { cat "$work/stderr"; fail "no display: status $status, expected one line and status 1"; }
echo "== package checked"

#!/usr/bin/env bash
# Sets everything up, starts CUPS with the print test's PDF queue (scripts/start-cups.sh), then
# runs every test headless (Qt's offscreen platform).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LOTTERY_BUILD_DIR:-$ROOT/build}"
# The print test goes through a real CUPS queue (cups-pdf: Debian's printer-driver-cups-pdf)
# and reads its PDF back (poppler). Those packages come along where they can be installed
# without asking (root, or sudo without a password); elsewhere start-cups.sh says what is
# missing and the print test skips.
extra="${LOTTERY_EXTRA_PACKAGES:-}"
if [ "$(id -u)" -eq 0 ] || sudo -n true 2> /dev/null; then
  extra="$extra cups printer-driver-cups-pdf poppler-utils"
fi
LOTTERY_EXTRA_PACKAGES="$extra" "$ROOT/scripts/setup.sh"
"$ROOT/scripts/start-cups.sh"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" "$@"

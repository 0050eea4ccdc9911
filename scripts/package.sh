#!/usr/bin/env bash
# Sets everything up, then builds the Debian package from the install rules (CPack):
# build/lottery-wheel_<version>_<arch>.deb. Install it with
#   sudo apt install ./build/lottery-wheel_<version>_<arch>.deb
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LOTTERY_BUILD_DIR:-$ROOT/build}"
# dpkg-shlibdeps (dpkg-dev) finds the packages of the libraries the programs link.
LOTTERY_EXTRA_PACKAGES="dpkg-dev ${LOTTERY_EXTRA_PACKAGES:-}" "$ROOT/scripts/setup.sh"
cd "$BUILD_DIR"
rm -f ./*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb="$(ls ./*.deb)"
echo "package: $BUILD_DIR/${deb#./}"
echo "install: sudo apt install $BUILD_DIR/${deb#./}"

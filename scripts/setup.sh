#!/usr/bin/env bash
# Installs what the build needs (Debian packages), configures and builds the program,
# and prepares its Data/ folder beside the executable. Safe to run again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LOTTERY_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6 libgl-dev
  libqt6printsupport6
  qt6-charts-dev libqt6opengl6-dev
  libsqlcipher-dev sqlcipher libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei qt6-translations-l10n
  dpkg-dev desktop-file-utils appstream
)
# Further packages a caller needs (e.g. scripts/check-sanitizers.sh: clang and libFuzzer).
read -r -a extra <<< "${LOTTERY_EXTRA_PACKAGES:-}"
PACKAGES+=("${extra[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$ROOT" -B "$BUILD_DIR" ${LOTTERY_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

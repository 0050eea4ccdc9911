#!/usr/bin/env bash
# Sets everything up, then starts the program (build/bin/lottery, with build/bin/Data beside it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BIN="${LOTTERY_BUILD_DIR:-$ROOT/build}/bin/lottery"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display found; start the program from a desktop session: $BIN" >&2
  exit 1
fi
exec "$BIN" "$@"

#!/usr/bin/env bash
# Fails when a C++ file differs from the project's .clang-format; installs Debian's
# clang-format when it is missing. `clang-format -i <file>` formats a file.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
if ! command -v clang-format >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang-format
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/clang-format-report.$$; then
  echo "check-format: these files differ from .clang-format (run clang-format -i on them):" >&2
  grep -o '^[^:]*\.\(cpp\|h\)' /tmp/clang-format-report.$$ | sort -u >&2
  rm -f /tmp/clang-format-report.$$
  exit 1
fi
rm -f /tmp/clang-format-report.$$
echo "check-format: ${#files[@]} files match .clang-format"

#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, every finding an error) over the program's own
# .cpp files as a build compiled them, from that build's compile_commands.json. Generated
# files (moc, qrc) and fuzz/ (built only by clang, in build-fuzz) are left out. Installs
# Debian's clang-tidy when it is missing. CI runs it on build/ after ./scripts/test.sh.
#
# Usage: scripts/check-tidy.sh [build dir]        (default: LOTTERY_BUILD_DIR, else build/)
#        LOTTERY_TIDY_JOBS=4 scripts/check-tidy.sh (default: one clang-tidy per core)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-${LOTTERY_BUILD_DIR:-$ROOT/build}}" && pwd)"
JOBS="${LOTTERY_TIDY_JOBS:-$(nproc)}"

if ! command -v clang-tidy > /dev/null 2>&1 || ! command -v python3 > /dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang-tidy python3
fi
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  echo "check-tidy: $BUILD_DIR/compile_commands.json is missing: build first (./scripts/test.sh)" >&2
  exit 2
fi

# The repository's .cpp files (tracked, or new and not ignored) that this build compiles; the
# database names each by its absolute path. A file the build leaves out (a benchmark in a
# build without them) is named, so that nobody takes it for checked.
mapfile -t files < <(cd "$ROOT" && git ls-files --cached --others --exclude-standard '*.cpp' ':(exclude)fuzz/' | python3 -c '
import json, os, sys
root, database = sys.argv[1], sys.argv[2]
with open(database, encoding="utf-8") as f:
    built = {os.path.normpath(os.path.join(e["directory"], e["file"])) for e in json.load(f)}
for name in sys.stdin.read().split("\n"):
    if not name:
        continue
    path = os.path.join(root, name)
    if path in built:
        print(path)
    else:
        print("check-tidy: not in this build, not checked: " + name, file=sys.stderr)
' "$ROOT" "$BUILD_DIR/compile_commands.json")
if [ ${#files[@]} -eq 0 ]; then
  echo "check-tidy: no file of the repository is in $BUILD_DIR/compile_commands.json" >&2
  exit 2
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
started=$(date +%s)
echo "check-tidy: $(clang-tidy --version | grep -o 'version [0-9.]*'), ${#files[@]} files, $JOBS at a time"

# One clang-tidy a file; a file with findings (or one that does not compile) leaves its
# output in $logs/failed/. The build's -Werror is lifted: clang's own warnings are not
# among the checks, only what .clang-tidy enables decides.
tidy_one() {
  local log
  log="$TIDY_LOGS/$(printf '%s' "${1#"$TIDY_ROOT"/}" | tr '/' '_').log"
  if ! clang-tidy -p "$TIDY_BUILD" --quiet --extra-arg=-Wno-error "$1" > "$log" 2>&1; then
    mkdir -p "$TIDY_LOGS/failed"
    mv "$log" "$TIDY_LOGS/failed/"
  fi
}
export -f tidy_one
export TIDY_LOGS="$logs" TIDY_ROOT="$ROOT" TIDY_BUILD="$BUILD_DIR"
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$JOBS" bash -c 'tidy_one "$1"' _

if compgen -G "$logs/failed/*.log" > /dev/null; then
  for log in "$logs"/failed/*.log; do
    echo "---- ${log##*/}"
    grep -v '^[0-9]* warnings\? generated\.$' "$log" || true
  done
  echo "check-tidy: the findings (a header's once, however many files include it):"
  cat "$logs"/failed/*.log | grep -E '^/.*:[0-9]+:[0-9]+: error: ' | sed "s|^$ROOT/||" | sort -u || true
  echo "check-tidy: FAILED in $(ls "$logs"/failed | wc -l) of ${#files[@]} files after $(( $(date +%s) - started )) s"
  exit 1
fi
echo "check-tidy: ${#files[@]} files clean after $(( $(date +%s) - started )) s"

#!/usr/bin/env bash
# Looks for the faults the ordinary test run cannot see. CI runs it after ./scripts/test.sh.
#
#   sanitize  The whole test suite once more, built in its own folder (build-sanitize) with
#             AddressSanitizer (LeakSanitizer on) and UndefinedBehaviorSanitizer, run headless
#             through ctest. Every program the build and the tests start reports into one
#             folder; any report there fails the run, even from a program whose exit status
#             nobody looks at.
#   fuzz      Every fuzz target of fuzz/, built with clang, libFuzzer and both sanitizers in
#             build-fuzz, run for LOTTERY_FUZZ_SECONDS (default 60) seconds each on a copy of
#             its seed corpus fuzz/corpus/<target>/ (the repository's corpus is only read).
#             An input that breaks a target is kept in build-fuzz/findings/<target>/.
#
# Usage: scripts/check-sanitizers.sh [sanitize] [fuzz]        (no argument: both)
#        LOTTERY_FUZZ_SECONDS=600 LOTTERY_FUZZ_TARGETS="template" scripts/check-sanitizers.sh fuzz
#
# Reports that come from system libraries are suppressed, one frame each and with the reason,
# in tests/sanitizers/*.supp.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SANITIZE_BUILD_DIR="${LOTTERY_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
FUZZ_BUILD_DIR="${LOTTERY_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FUZZ_SECONDS="${LOTTERY_FUZZ_SECONDS:-60}"
SUPPRESSIONS="$ROOT/tests/sanitizers"
# clang, its sanitizer and libFuzzer run-time libraries, and llvm-symbolizer for readable stacks.
FUZZ_PACKAGES="clang libclang-rt-14-dev llvm-14"
SYMBOLIZER=/usr/lib/llvm-14/bin/llvm-symbolizer

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(sanitize fuzz)

elapsed() { echo "$(( $(date +%s) - $1 )) s"; }

run_sanitized_suite() {
  local started logs
  started=$(date +%s)
  logs="$SANITIZE_BUILD_DIR/sanitizer-reports"
  mkdir -p "$SANITIZE_BUILD_DIR"
  rm -rf "$logs"
  mkdir -p "$logs"
  local common="halt_on_error=1:print_summary=1:log_path=$logs/report"
  [ -x "$SYMBOLIZER" ] && common="$common:external_symbolizer_path=$SYMBOLIZER"
  export ASAN_OPTIONS="$common:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
  # Statistics of suppressions used would land in the reports folder as if they were reports.
  export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="$common:print_stacktrace=1:suppressions=$SUPPRESSIONS/ubsan.supp"

  echo "== sanitizer suite: build and run the tests with AddressSanitizer and UndefinedBehaviorSanitizer"
  local status=0
  LOTTERY_EXTRA_PACKAGES="$FUZZ_PACKAGES" \
  LOTTERY_BUILD_DIR="$SANITIZE_BUILD_DIR" \
  LOTTERY_CMAKE_ARGS="-DLOTTERY_SANITIZE=ON -DLOTTERY_BUILD_BENCH=OFF" \
    "$ROOT/scripts/test.sh" || status=$?
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

  if compgen -G "$logs/report*" > /dev/null; then
    echo "== sanitizer suite: reports found:"
    for f in "$logs"/report*; do
      echo "---- $f"
      cat "$f"
    done
    status=1
  fi
  echo "== sanitizer suite: $( [ $status -eq 0 ] && echo passed || echo FAILED ) in $(elapsed "$started")"
  return $status
}

run_fuzz_targets() {
  local started
  started=$(date +%s)
  echo "== fuzz targets: build with clang, libFuzzer and the sanitizers"
  LOTTERY_EXTRA_PACKAGES="$FUZZ_PACKAGES" \
  LOTTERY_BUILD_DIR="$FUZZ_BUILD_DIR" \
  LOTTERY_CMAKE_ARGS="-DLOTTERY_FUZZ=ON" \
  CC=clang CXX=clang++ \
    "$ROOT/scripts/setup.sh"

  export ASAN_OPTIONS="detect_leaks=1:print_summary=1"
  [ -x "$SYMBOLIZER" ] && ASAN_OPTIONS="$ASAN_OPTIONS:external_symbolizer_path=$SYMBOLIZER"
  export LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$SUPPRESSIONS/ubsan.supp"
  export QT_QPA_PLATFORM=offscreen

  local work failed=() names=()
  work="$(mktemp -d)"
  # Every built target needs a seed corpus, and every corpus a target.
  for exe in "$FUZZ_BUILD_DIR"/fuzz/fuzz_*; do
    # the targets are the executables; Qt's build leaves *_autogen folders beside them
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    local name="${exe##*/fuzz_}"
    [ -d "$ROOT/fuzz/corpus/$name" ] || { echo "fuzz target $name has no seed corpus fuzz/corpus/$name/"; failed+=("$name"); }
  done
  for dir in "$ROOT"/fuzz/corpus/*/; do
    local name
    name="$(basename "$dir")"
    if [ -n "${LOTTERY_FUZZ_TARGETS:-}" ] && [[ " $LOTTERY_FUZZ_TARGETS " != *" $name "* ]]; then
      continue
    fi
    names+=("$name")
  done
  for name in "${names[@]}"; do
    local exe="$FUZZ_BUILD_DIR/fuzz/fuzz_$name" dict=()
    if [ ! -x "$exe" ]; then
      echo "fuzz/corpus/$name/ has no fuzz target fuzz_$name"
      failed+=("$name")
      continue
    fi
    [ -f "$ROOT/fuzz/$name.dict" ] && dict=(-dict="$ROOT/fuzz/$name.dict")
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    cp -R "$ROOT/fuzz/corpus/$name/." "$work/$name/corpus/"
    echo "== fuzz $name for $FUZZ_SECONDS s"
    if (cd "$work/$name" && "$exe" "${dict[@]}" -max_total_time="$FUZZ_SECONDS" -timeout=30 -print_final_stats=1 \
          -artifact_prefix="$work/$name/artifacts/" corpus > log 2>&1); then
      grep -E '^(Done|stat::number_of_executed_units)' "$work/$name/log" || true
    else
      tail -n 100 "$work/$name/log"
      mkdir -p "$FUZZ_BUILD_DIR/findings/$name"
      cp "$work/$name"/artifacts/* "$FUZZ_BUILD_DIR/findings/$name/" 2>/dev/null || true
      echo "fuzz $name FAILED; the input is kept in $FUZZ_BUILD_DIR/findings/$name/"
      failed+=("$name")
    fi
  done
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS QT_QPA_PLATFORM
  rm -rf "$work"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "== fuzz targets: FAILED (${failed[*]}) in $(elapsed "$started")"
    return 1
  fi
  echo "== fuzz targets: ${#names[@]} passed in $(elapsed "$started")"
}

status=0
for step in "${steps[@]}"; do
  case "$step" in
    sanitize) run_sanitized_suite || status=1 ;;
    fuzz) run_fuzz_targets || status=1 ;;
    *) echo "usage: $0 [sanitize] [fuzz]" >&2; exit 2 ;;
  esac
done
exit $status

#!/usr/bin/env bash
# Builds Vestara and runs the whole test suite; exits non-zero when a test fails.
# Usage: scripts/test.sh [--sanitize]
#   --sanitize  builds into build-sanitize/ with AddressSanitizer and
#               UndefinedBehaviorSanitizer and fails on any report (slower).
set -euo pipefail
cd "$(dirname "$0")/.."

# The end-to-end scenarios (label e2e) run the real program on an X display
# of their own; they run in the plain build only, once.
skip=()
case "${1:-}" in
  "") build=build ;;
  --sanitize)
    build=build-sanitize
    export VESTARA_BUILD_DIR=$build VESTARA_CMAKE_OPTIONS="-DVESTARA_SANITIZE=ON"
    # A report ends the test with an error; leaks count as reports.
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    skip=(-LE e2e)
    ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

scripts/setup.sh

# The data tests run on both engines: a throwaway PostgreSQL 15 cluster on a
# Unix socket of its own (no TCP), stopped and removed however the run ends.
cluster="$PWD/scripts/pgcluster.sh"
pgdir=$(mktemp -d "${TMPDIR:-/tmp}/vestara-pg.XXXXXX")
trap '"$cluster" stop "$pgdir"' EXIT
VESTARA_TEST_PG=$("$cluster" start "$pgdir")
export VESTARA_TEST_PG

cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "${skip[@]}"

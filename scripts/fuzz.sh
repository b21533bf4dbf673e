#!/usr/bin/env bash
# Fuzzes one parser of outside data with libFuzzer for a number of minutes.
# Usage: scripts/fuzz.sh TARGET MINUTES   (TARGET: jetsql, passwordrecord, peversion, formationdate)
# Builds with clang into build-fuzz/ and starts from the committed corpus in
# tests/fuzz/corpus/TARGET; new inputs gather in build-fuzz/corpus/TARGET and
# a crashing input is written to build-fuzz/findings/TARGET. Copy such an
# input into tests/fuzz/corpus/TARGET once the fault is fixed, so that the
# normal test suite keeps checking it.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(jetsql passwordrecord peversion formationdate)
if [ $# -ne 2 ] || [[ ! " ${targets[*]} " == *" $1 "* ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET MINUTES   (TARGET: ${targets[*]})" >&2
  exit 2
fi
target=$1 minutes=$2

# clang and its fuzzer runtime are needed only here, so the test command
# does without them.
VESTARA_EXTRA_PACKAGES="clang libclang-rt-14-dev" VESTARA_NO_BUILD=1 scripts/setup.sh

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTARA_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "fuzz_$target"

work=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
mkdir -p "$work" "$findings"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LC_ALL=C.UTF-8 TZ=Europe/Belgrade
exec "build-fuzz/fuzz_$target" "$work" "tests/fuzz/corpus/$target" \
  -max_total_time=$((minutes * 60)) -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1

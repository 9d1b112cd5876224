#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan, runs every test,
# then builds the libFuzzer targets with clang and runs each for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS"
ctest --test-dir build/asan -j "$JOBS" --output-on-failure --timeout 300

if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$JOBS"
  FUZZ_SECONDS=${FUZZ_SECONDS:-20}
  shopt -s nullglob
  for f in build/fuzz/tests/fuzz/*_fuzz; do
    echo "fuzz: $(basename "$f") for ${FUZZ_SECONDS}s"
    corpus="tests/fuzz/corpus/$(basename "$f")"
    mkdir -p "build/fuzz/corpus/$(basename "$f")"
    args=("build/fuzz/corpus/$(basename "$f")")
    [ -d "$corpus" ] && args+=("$corpus")
    "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0 "${args[@]}" >"build/fuzz/$(basename "$f").log" 2>&1 \
      || { tail -50 "build/fuzz/$(basename "$f").log"; echo "fuzz: $(basename "$f") failed"; exit 1; }
  done
fi
echo "run-tests: all passed"

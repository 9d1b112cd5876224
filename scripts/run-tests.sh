#!/usr/bin/env bash
# Installs what is missing, builds the Debug build (dev preset: warnings at -O0
# are errors too), builds with AddressSanitizer + UBSan and runs every test one
# process per case, then every test program once whole in a shuffled
# order with leak detection on, then builds with ThreadSanitizer and runs every
# test program whole under it, then builds the libFuzzer targets with clang and
# runs each from its seed corpus for a bounded time. Test programs and fuzz
# targets are found by name (build/<preset>/tests/*_tests, *_fuzz), so new ones
# join without an edit here. Fails on any failed test or sanitizer report.
# JOBS sets how many compile jobs and test programs run at once (default:
# every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=${JOBS:-$(nproc)}
ROOT=$PWD
source scripts/run-jobs.sh

# Prints one line per test program of a build: "program<TAB>environment", the
# environment being the one its ctest cases run with (entries split by \x1f).
test_programs() {
  ctest --test-dir "$1" --show-only=json-v1 | python3 -c '
import json, sys
seen = {}
for t in json.load(sys.stdin).get("tests", []):
    cmd = t.get("command") or []
    if not cmd or not cmd[0].endswith("_tests"):
        continue
    env = next((p["value"] for p in t.get("properties", []) if p["name"] == "ENVIRONMENT"), [])
    seen.setdefault(cmd[0], env)
for exe in sorted(seen):
    print(exe + "\t" + "\x1f".join(seen[exe]))
'
}

# The ctest environment of a program as "export" lines.
env_lines() {
  local env=$1 entry
  local IFS=$'\x1f'
  for entry in $env; do
    [ -n "$entry" ] && printf 'export %q; ' "$entry"
  done
}

# ---- Debug build: everything compiles without a warning at -O0 too ---------
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$JOBS"

# ---- AddressSanitizer + UBSan: one process per case ------------------------
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$JOBS"
ctest --test-dir build/asan -j "$JOBS" --output-on-failure --timeout 300

# ---- Each test program once whole, shuffled, leaks checked ------------------
# The seed is printed so a failing order can be run again (QV_SHUFFLE_SEED).
SEED=${QV_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "run-tests: whole programs shuffled with seed $SEED"
while IFS=$'\t' read -r exe env; do
  name=$(basename "$exe")
  opts="export UBSAN_OPTIONS=print_stacktrace=1; $(env_lines "$env")"
  if [[ "$env" == *handle_segv=0* ]]; then
    if [[ "$name" == headless_tests ]]; then
      # It starts the headless program, whose JVM threads LeakSanitizer's
      # tracer cannot stop at exit: its leak check stays as ctest runs it.
      :
    else
      # A JVM in the process: leaks of the VM's own libraries are not ours.
      opts+="export ASAN_OPTIONS=\${ASAN_OPTIONS/detect_leaks=0/detect_leaks=1}:malloc_context_size=3; "
      opts+="export LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan-jvm.supp; "
    fi
  else
    opts+="export ASAN_OPTIONS=detect_leaks=1; "
  fi
  printf '%s\t%s\n' "$name" "$opts exec $exe --gtest_shuffle --gtest_random_seed=$SEED"
done < <(test_programs build/asan) | run_jobs build/asan/whole

# ---- ThreadSanitizer: every test program whole ------------------------------
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$JOBS"
TSAN_BASE="halt_on_error=1 second_deadlock_stack=1 report_signal_unsafe=0 suppressions=$ROOT/scripts/tsan-jvm.supp"
while IFS=$'\t' read -r exe env; do
  name=$(basename "$exe")
  printf '%s\t%s\n' "$name" "export TSAN_OPTIONS='$TSAN_BASE'; exec $exe"
done < <(test_programs build/tsan) | run_jobs build/tsan/whole
echo "run-tests: ThreadSanitizer found nothing"

# ---- libFuzzer targets from their seed corpora ------------------------------
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$JOBS"
  FUZZ_SECONDS=${FUZZ_SECONDS:-30}
  shopt -s nullglob
  for f in build/fuzz/tests/fuzz/*_fuzz; do
    name=$(basename "$f")
    seeds="tests/fuzz/corpus/$name"
    [ -d "$seeds" ] && [ -n "$(ls -A "$seeds")" ] || { echo "run-tests: $name has no seed corpus in $seeds"; exit 1; }
    mkdir -p "build/fuzz/corpus/$name"
    printf '%s\t%s\n' "$name" "exec $ROOT/$f -max_total_time=$FUZZ_SECONDS -rss_limit_mb=2048 -print_final_stats=1 $ROOT/build/fuzz/corpus/$name $ROOT/$seeds"
  done | run_jobs build/fuzz/logs
  echo "run-tests: every fuzz target ran ${FUZZ_SECONDS}s from its seeds"
fi
echo "run-tests: all passed"

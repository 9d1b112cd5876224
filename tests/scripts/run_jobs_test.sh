#!/usr/bin/env bash
# The scripts' job runner: more jobs than slots, of random lengths so they end
# in any order. Each failure is named by its own status (an exit status, a
# signal, a wrapper killed before it wrote one) with its log tail, no job that
# passed is named, and no more than JOBS jobs run at once.
set -uo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/run-jobs.sh
source "$(dirname "$0")/../../scripts/run-jobs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# "name<TAB>command" lines for jobs PREFIX01..PREFIXnn of COUNT; the jobs whose
# names match the pattern ODD end with ODD_CMD after their sleep instead of
# exiting 0. Each
# job notes how many jobs run beside it, itself included, in seen/<name>.
job_lines() {
  local prefix=$1 count=$2 odd=${3:-} odd_cmd=${4:-} i name end pause
  mkdir -p "$work/run" "$work/seen"
  for ((i = 1; i <= count; i++)); do
    printf -v name '%s%02d' "$prefix" "$i"
    end='exit 0'
    # shellcheck disable=SC2254 # ODD is a pattern
    case $name in $odd) end=$odd_cmd ;; esac
    printf -v pause '0.%02d' $((RANDOM % 20 + 5))
    printf '%s\t%s\n' "$name" "touch $work/run/$name; ls $work/run | wc -l >$work/seen/$name; \
echo $name ran; sleep $pause; rm $work/run/$name; $end"
  done
}

# Runs the lines of standard input through run_jobs as the test command does
# (errexit on, at the end of a pipeline), logs in logs.NAME; sets rc and out.
run() {
  local logdir=$work/logs.$1
  ( set -euo pipefail; cat | JOBS=3 run_jobs "$logdir" ) >"$work/out" 2>&1
  rc=$?
  out=$(<"$work/out")
}

expect_named() {
  local want=$1 got
  got=$(grep '^run-jobs: ' <<<"$out" | sed 's/ (log: .*//')
  [ "$got" = "$want" ] || fail "named failures: want [$want], got [$got]"
}

# One job exits 3 among fourteen.
run one_fails < <(job_lines j 14 j05 'echo j05 broke; exit 3')
[ "$rc" -ne 0 ] || fail "a job exiting 3 left the run passing"
expect_named "run-jobs: j05 failed with exit status 3"
grep -q '^j05 broke$' <<<"$out" || fail "the failing job's log tail is missing: $out"
if grep -q 'j0[1-46-9] ran\|j1[0-4] ran' <<<"$out"; then fail "a passing job's log was printed"; fi
max=$(sort -n "$work"/seen/* | tail -n 1)
[ "$max" -le 3 ] || fail "$max jobs ran at once with JOBS=3"
[ "$max" -eq 3 ] || fail "never three jobs at once with JOBS=3 (at most $max)"
grep -q '^j09 ran$' "$work/logs.one_fails/j09.log" || fail "j09's output is not in its log"
rm -rf "$work/seen"

# Every job passes.
run all_pass < <(job_lines j 14)
[ "$rc" -eq 0 ] || fail "all jobs passed but the run failed: $out"
[ -z "$out" ] || fail "a passing run printed: $out"

# Jobs whose wrappers are killed before they can write a status, filling every
# slot first, and a job killed by a signal: all count as failed, and the jobs
# after them still run.
run killed < <(
  # shellcheck disable=SC2016 # $PPID is the job's own, the runner's wrapper
  job_lines k 3 'k*' 'kill -KILL $PPID'
  job_lines j 6 j02 'kill -KILL $$'
)
[ "$rc" -ne 0 ] || fail "killed jobs left the run passing"
expect_named "run-jobs: k01 left no exit status
run-jobs: k02 left no exit status
run-jobs: k03 left no exit status
run-jobs: j02 ended by signal 9"
grep -q '^j06 ran$' "$work/logs.killed/j06.log" || fail "the jobs after the killed ones did not run"

# A run of no jobs passes.
run none </dev/null
if [ "$rc" -ne 0 ] || [ -n "$out" ]; then fail "an empty run: rc $rc, output: $out"; fi

[ "$failures" -eq 0 ] && echo "run_jobs: all cases passed"
exit $((failures > 0))

# shellcheck shell=bash
# Sourced by the scripts that run many programs at once (bash 5.1 or later).
#
# run_jobs LOGDIR: runs "name<TAB>command" lines from standard input, JOBS at a
# time (default: every core); each job's output goes to LOGDIR/name.log. After
# the last job it prints each failure's log tail and one line naming it, and
# fails if any job failed.
#
# Each job writes its own exit status to LOGDIR/name.status as it ends. The
# shell's memory of a finished child is not trusted: bash drops it when a later
# fork reuses the pid, which happens on a long run once pids wrap. `wait -n`
# only wakes the loop when a job ends, so nothing polls and nothing forks while
# jobs run. A job that left no status (its wrapper was killed) counts as failed.
if ((BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1] < 501)); then
  echo "run-jobs: bash 5.1 or later is needed (this is $BASH_VERSION)" >&2
  return 1
fi

run_jobs() {
  local logdir=$1 max=${JOBS:-$(nproc)} name cmd i status failed=0 running=0
  local -a names=() ended=()
  mkdir -p "$logdir"
  while IFS=$'\t' read -r name cmd; do
    while [ "$running" -ge "$max" ]; do
      _run_jobs_wait_one "$logdir"
    done
    rm -f "$logdir/$name.status"
    # The caller's errexit would end the wrapper before it writes a failure.
    ( status=0; bash -c "$cmd" || status=$?; echo "$status" >"$logdir/$name.status" ) >"$logdir/$name.log" 2>&1 &
    names+=("$name")
    ended+=(0)
    running=$((running + 1))
  done
  wait
  for i in "${!names[@]}"; do
    name=${names[$i]}
    status=
    [ -s "$logdir/$name.status" ] && read -r status <"$logdir/$name.status"
    [ "$status" = 0 ] && continue
    failed=1
    tail -n 60 "$logdir/$name.log"
    if [ -z "$status" ]; then
      echo "run-jobs: $name left no exit status (log: $logdir/$name.log)"
    elif [ "$status" -gt 128 ]; then
      echo "run-jobs: $name ended by signal $((status - 128)) (log: $logdir/$name.log)"
    else
      echo "run-jobs: $name failed with exit status $status (log: $logdir/$name.log)"
    fi
  done
  return "$failed"
}

# Waits until a job ends, then recounts the running jobs (run_jobs' names,
# ended and running) from the status files. With no child left, the jobs still
# counted left no status: none of them runs.
_run_jobs_wait_one() {
  local logdir=$1 pid i
  wait -n -p pid || true
  running=0
  for i in "${!names[@]}"; do
    if [ "${ended[$i]}" = 0 ]; then
      if [ -e "$logdir/${names[$i]}.status" ] || [ -z "${pid+set}" ]; then
        ended[i]=1
      else
        running=$((running + 1))
      fi
    fi
  done
}

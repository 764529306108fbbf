#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/ (build-fuzz-seeds/ for -n 0; every
# library instrumented with AddressSanitizer and UndefinedBehaviorSanitizer) and runs the given
# readers, at most JOBS at a time. Each run starts from fuzz/corpus/NAME and fuzz/found/NAME;
# what it finds goes to build-fuzz/findings/NAME/ (copy a finding into fuzz/found/NAME/ once it
# is fixed, so that the ordinary test suite keeps it fixed). The readers are the folders of fuzz/corpus/.
# Usage: scripts/fuzz.sh [-n RUNS] [-t SECONDS] [-j JOBS] [NAME...]
#   defaults: 1000000 runs per reader with no time limit (-t caps each run's seconds), 3 at a
#   time, every reader.
# Ends with 1 when a reader was found to crash, hang or leak, or when a run was stopped by -t
# before its RUNS inputs.
# Needs clang and libFuzzer (scripts/deps.sh installs them: clang, libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=1000000 SECONDS_MAX=0 JOBS=3
while getopts n:t:j: opt; do
  case $opt in
    n) RUNS=$OPTARG ;;
    t) SECONDS_MAX=$OPTARG ;;
    j) JOBS=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  set -- $(ls fuzz/corpus)
fi

# A run over the seeds alone (-n 0, as CI does) executes each input once, so its build skips the
# optimiser (a third less compile time, the same sanitizer checks) and keeps to a folder of its
# own, apart from the optimised build that fuzzing proper needs.
BUILD=build-fuzz OPT=-O1
if [ "$RUNS" = 0 ]; then
  BUILD=build-fuzz-seeds OPT=-O0
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$OPT -gline-tables-only" \
  -DQM_BUILD_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_SPELLING_DATA=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target $(printf '%s_fuzz ' "$@")

STARTED=$BUILD/findings/.started
mkdir -p "$BUILD/findings"
touch "$STARTED"
rm -f "$BUILD/findings/.short"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run() {
  local name=$1 work=$BUILD/fuzz-corpus/$1 findings=$BUILD/findings/$1
  mkdir -p "$work" "$findings"
  "$BUILD/fuzz/${name}_fuzz" -runs="$RUNS" -max_total_time="$SECONDS_MAX" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" \
    $( [ -d "fuzz/found/$name" ] && echo "fuzz/found/$name" ) >"$BUILD/findings/$name.log" 2>&1 || true
  local done_runs seconds found note=''
  done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/findings/$name.log" | grep -o '[0-9]*$' || echo '?')
  seconds=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$BUILD/findings/$name.log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo '?')
  found=$(find "$findings" -type f -newer "$STARTED" | wc -l)  # this run's findings
  if [ "$found" -eq 0 ] && [[ "$done_runs" =~ ^[0-9]+$ ]] && [ "$done_runs" -lt "$RUNS" ]; then
    note='  stopped by the time limit'
    touch "$BUILD/findings/.short"
  fi
  printf '%-18s runs %-9s seconds %-6s findings %s%s\n' "$name" "${done_runs:-?}" "${seconds:-?}" "$found" "$note"
}
for name in "$@"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  run "$name" &
done
wait
if [ -n "$(find "$BUILD/findings" -mindepth 2 -type f -newer "$STARTED")" ]; then
  echo "fuzz.sh: findings in $BUILD/findings (see the NAME.log files)" >&2
  exit 1
fi
if [ -e "$BUILD/findings/.short" ]; then
  echo "fuzz.sh: a run ended before its $RUNS inputs (raise -t)" >&2
  exit 1
fi

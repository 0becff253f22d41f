#!/usr/bin/env bash
# The NSGA-III runs behind the table of IGD: examples/nsga3_dtlz.m (ours) and
# DEAP's NSGA-III run the same way (bench/deap_nsga3.py), on DTLZ1 and DTLZ2
# with 3, 5, 8 and 10 objectives in the paper's settings, seeds 1 ... RUNS
# (DEAP: 1 ... DEAP_RUNS; DEAP with the paper's niching in place of its own,
# which takes each row at most once: 1 ... PAPER_RUNS), JOBS runs at a time.
# ROWS limits the runs to some problems, as "DTLZ2:3 DTLZ2:5". Prints one line
# a run,
# "<who> <problem> <M> <seed> <IGD>", which bench/nsga3_table.py reads.
# Usage, from the source tree after the default build:
#   bash bench/nsga3_igd.sh [RUNS [DEAP_RUNS [JOBS [PAPER_RUNS [ROWS]]]]] > igd.txt
set -euo pipefail
runs=${1:-20}
deap_runs=${2:-20}
jobs=${3:-4}
paper_runs=${4:-0}
rows=${5:-}
root=$(cd "$(dirname "$0")/.." && pwd)
python=${CALVORIN_DEAP_PYTHON:-/usr/bin/python3}

one_run() {
  local who=$1 problem=$2 m=$3 seed=$4 igd
  if [ "$who" = ours ]; then
    igd=$(octave-cli --eval "addpath('$root/toolbox', '$root/examples'); addpath('$root/build/default/octave');
      printf('%.17g', nsga3_dtlz('$problem', $m, [], $seed, ''))" 2>/dev/null)
  elif [ "$who" = deap ]; then
    igd=$("$python" "$root/bench/deap_nsga3.py" run "$problem" "$m" "$seed")
  else
    igd=$("$python" "$root/bench/deap_nsga3.py" run-paper "$problem" "$m" "$seed")
  fi
  echo "$who $problem $m $seed $igd"
}
export -f one_run
export root python

for m in 10 8 5 3; do
  for problem in DTLZ1 DTLZ2; do
    if [ -n "$rows" ] && [[ " $rows " != *" $problem:$m "* ]]; then continue; fi
    for seed in $(seq 1 "$deap_runs"); do echo "deap $problem $m $seed"; done
    for seed in $(seq 1 "$paper_runs"); do echo "deap-paper $problem $m $seed"; done
    for seed in $(seq 1 "$runs"); do echo "ours $problem $m $seed"; done
  done
done | xargs -P "$jobs" -L 1 bash -c 'one_run "$@"' _

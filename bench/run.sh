#!/usr/bin/env bash
# Runs the whole benchmark and writes its results to bench/results.md, which
# holds the latest run only: calvorin-bench's tables, then Octave's
# (octave_calls.m, octave_select.m, octave_sortrows.m), under the date, the
# commit and the machine. The old file stays until the new one is complete.
#
# usage: bash bench/run.sh [BUILD_FOLDER [REFERENCE]]
#   BUILD_FOLDER: a build of the default preset (default build/default), with
#   calvorin-bench and the Octave MEX-files built; REFERENCE: the folder of
#   1.1.0's .m functions, reference_select.m and its kin (default
#   tests/toolbox/reference).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build/default}" && pwd)
reference=${2:-$root/tests/toolbox/reference}
python=$(sed -n 's/^CALVORIN_DEAP_PYTHON:FILEPATH=//p' "$build/CMakeCache.txt")
pagmo=$build/bench/calvorin-bench-pagmo
[ -x "$pagmo" ] || pagmo=-
octave() { command octave --no-gui --norc --quiet "$@"; }

results=$here/results.md
part=$results.part
{
  echo "# Benchmark results"
  echo
  echo "Written by \`bash bench/run.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'), commit" \
    "$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown):" \
    "$(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)" \
    "at the start. \`bench/README.md\` says what each table measures and holds the goals."
  echo
  echo "## calvorin-bench"
  echo
  "$build/bench/calvorin-bench"
  echo
  echo "## Octave"
  echo
  octave "$here/octave_calls.m" "$build/octave" 0.5 "$reference" "$build/bench/populations" "${python:--}" "$pagmo"
  echo
  octave "$here/octave_select.m" "$build/octave" "$reference"
  echo
  octave "$here/octave_sortrows.m" "$build/octave"
} > "$part"
mv "$part" "$results"
echo "bench/results.md written"

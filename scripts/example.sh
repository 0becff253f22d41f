#!/usr/bin/env bash
# Builds the Octave MEX-files, sorts the example population with Calvorin,
# and runs NSGA-II on ZDT1 and on the constrained problem TNK with the
# selection's MEX-files, the operators of examples/ and plot_fronts
# (toolbox/, behind the MEX-files on the path: it holds their help texts too).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh example
cmake --preset example >/dev/null
cmake --build --preset example -j "$(nproc)"
octave-cli --no-gui --norc --no-history --quiet \
  --eval "addpath('$PWD/build/example/octave'); run('$PWD/examples/calvorin_example.m')"
octave-cli --no-gui --norc --no-history --quiet \
  --eval "addpath('$PWD/toolbox'); addpath('$PWD/build/example/octave'); addpath('$PWD/examples');
          nsga2_zdt1(250, 1, '$PWD/build/example/nsga2_zdt1.png');
          nsga2_tnk(250, 1, '$PWD/build/example/nsga2_tnk.png')"

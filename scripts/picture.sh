#!/usr/bin/env bash
# Draws docs/fronts.png, the README's picture of the example population's
# first five fronts, with toolbox/plot_fronts.m and the default build's
# Calvorin. Without a display, so that gnuplot draws it the same everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target calvorin_octave
mkdir -p docs
DISPLAY= octave-cli --no-gui --norc --no-history --quiet --eval "
  addpath('$PWD/build/default/octave');
  addpath('$PWD/toolbox');
  plot_fronts(load('$PWD/examples/population.txt'), '$PWD/docs/fronts.png', 5, [720 480]);"
ls -l docs/fronts.png

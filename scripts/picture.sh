#!/usr/bin/env bash
# Draws the README's pictures with the default build's MEX-files and
# toolbox/plot_fronts.m: docs/fronts.png, the example population's first
# five fronts; docs/fronts_parallel.png, a population of five objectives in
# parallel coordinates (120 rows in six layers of directions, from Octave's
# generator with a fixed state); docs/nsga2_zdt1.png and docs/nsga2_tnk.png,
# the final populations of examples/nsga2_zdt1.m and examples/nsga2_tnk.m
# over their problems' true fronts; docs/nsga3_dtlz2_3.png and
# docs/nsga3_dtlz2_10.png, the final populations of examples/nsga3_dtlz.m on
# DTLZ2 with 3 and 10 objectives over the reference directions' points on
# its front. Without a display, so that gnuplot draws
# them the same everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default --target calvorin_octave_mexfiles
mkdir -p docs
DISPLAY= octave-cli --no-gui --norc --no-history --quiet --eval "
  addpath('$PWD/toolbox');
  addpath('$PWD/build/default/octave');
  addpath('$PWD/examples');
  plot_fronts(load('$PWD/examples/population.txt'), '$PWD/docs/fronts.png', 5, [720 480]);
  rand('state', 1);
  X = 0.2 + rand(120, 5);
  X = X ./ sqrt(sum(X .^ 2, 2));
  plot_fronts(X .* (1 + 0.5 * floor(6 * rand(120, 1)) + 0.1 * rand(120, 1)), ...
              '$PWD/docs/fronts_parallel.png', 5, [720 480]);
  nsga2_zdt1(250, 1, '$PWD/docs/nsga2_zdt1.png');
  nsga2_tnk(250, 1, '$PWD/docs/nsga2_tnk.png');
  nsga3_dtlz('DTLZ2', 3, [], 1, '$PWD/docs/nsga3_dtlz2_3.png');
  nsga3_dtlz('DTLZ2', 10, [], 1, '$PWD/docs/nsga3_dtlz2_10.png');"
ls -l docs/fronts.png docs/fronts_parallel.png docs/nsga2_zdt1.png docs/nsga2_tnk.png docs/nsga3_dtlz2_3.png docs/nsga3_dtlz2_10.png

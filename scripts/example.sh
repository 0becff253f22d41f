#!/usr/bin/env bash
# Builds the Octave function and sorts the example population with it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target calvorin_octave calvorin-sort -j "$(nproc)"
octave-cli --no-gui --norc --no-history --quiet \
  --eval "addpath('$PWD/build/default/octave'); run('$PWD/examples/demo.m')"

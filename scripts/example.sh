#!/usr/bin/env bash
# Builds the Octave function and sorts the example population with it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh example
cmake --preset example >/dev/null
cmake --build --preset example -j "$(nproc)"
octave-cli --no-gui --norc --no-history --quiet \
  --eval "addpath('$PWD/build/example/octave'); run('$PWD/examples/calvorin_example.m')"

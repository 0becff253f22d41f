#!/usr/bin/env bash
# Builds every configuration and runs all the tests: native and sanitizer
# builds, then the two MATLAB deliverables (cross-built, checked, and the
# Windows one run under Wine), then gathers the deliverables into dist/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for preset in default sanitize windows macos; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

cmake -P cmake/dist.cmake

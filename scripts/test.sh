#!/usr/bin/env bash
# Builds every configuration and runs all the tests: native and sanitizer
# builds, then the four MATLAB deliverables (each built, checked, and run by
# its stand-in MATLAB host), then a minute of fuzzing for each fuzz target,
# then gathers the release into dist/ and checks its SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for preset in default sanitize windows macos macos-arm64 linux; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

bash scripts/fuzz.sh 60

cmake -P cmake/dist.cmake
(cd dist && sha256sum -c SHA256SUMS)

#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for SECONDS seconds (default
# 60) on a copy of its seed corpus in build/fuzz/runs/. Fails on any crash,
# leak, sanitizer report, oracle failure or timeout, keeps each input at fault
# in the target's corpus folder (tests/fuzz/corpus/<target>/finding_...), where
# committed it is replayed by every ctest run, and prints the commands that
# rerun it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "Usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

bash scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

export UBSAN_OPTIONS=print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
failed=0
for target in fuzz_core fuzz_reader fuzz_gateway; do
  binary=build/fuzz/tests/fuzz/$target
  work=build/fuzz/runs/$target
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp tests/fuzz/corpus/"$target"/* "$work/corpus/"
  options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$work/artifacts/")
  if [ -f "tests/fuzz/$target.dict" ]; then
    options+=(-dict="tests/fuzz/$target.dict")
  fi

  echo "== $target: $seconds s (log: $work/log)"
  status=0
  "$binary" "${options[@]}" "$work/corpus" >"$work/log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  if [ -z "$runs" ]; then
    runs=$(grep -o '^#[0-9]*' "$work/log" | tail -n 1 | tr -d '#')
  fi
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} runs, no failure; corpus now $(ls "$work/corpus" | wc -l) inputs"
    continue
  fi
  failed=1
  echo "$target: FAILED (exit status $status) after ${runs:-?} runs; the end of its log:"
  tail -n 60 "$work/log"
  for artifact in "$work"/artifacts/*; do
    [ -e "$artifact" ] || continue
    # A slow input is only reported; the rest are named crash-, leak-,
    # timeout- or oom- and the input's SHA-1, so an input found again
    # overwrites its own finding.
    case "$(basename "$artifact")" in slow-unit-*) continue ;; esac
    finding=tests/fuzz/corpus/$target/finding_$(basename "$artifact")
    cp "$artifact" "$finding"
    echo "Kept in the corpus: $finding (commit it with the fix; every ctest run replays it)"
    echo "Rerun with: $binary $finding"
    echo "       or: build/default/tests/fuzz/replay_$target $finding"
  done
done

exit "$failed"

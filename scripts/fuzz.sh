#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for the given seconds on its committed seed corpus;
# prints executions per second for each, and fails at the first crash, leak, UB or hang.
# Inputs found to grow coverage go to build/fuzz/corpus/<target>, not into the committed seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(script_reader template save_reader settings_reader record_reader scene_reader mod_folder png_reader replay_reader)
total=0
for target in "${targets[@]}"; do
  binary=build/fuzz/fuzz/${target}_fuzz
  found=build/fuzz/corpus/$target
  mkdir -p "$found" build/fuzz/artifacts
  log=build/fuzz/$target.log
  # A hang is one input running for more than a second.
  if ! "$binary" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix=build/fuzz/artifacts/"$target"- "$found" fuzz/corpus/"$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target failed; the input is in build/fuzz/artifacts/ (keep it in fuzz/corpus/$target once fixed)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  total=$((total + runs))
  printf 'fuzz: %-16s %10s runs %8s exec/s\n' "$target" "$runs" "$rate"
done
echo "fuzz: ${#targets[@]} targets, $total runs in all, no failure"

#!/usr/bin/env bash
# plotvue-export of the capacity example to PNG as a whole process: wall time
# and peak memory over several runs. Reports; asserts nothing.
#   bench/export/bench-export.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
tool="$build/tools/plotvue-export/plotvue-export"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Wall time from bash's own clock ($EPOCHREALTIME, read without starting a
# process), peak memory from /usr/bin/time over one more run.
for format in png bmp wmf svg json; do
  best_us=999999999; total_us=0
  for ((i = 0; i < runs; i++)); do
    t=${EPOCHREALTIME/[.,]/}; start=$((10#$t))
    "$tool" --arrows -o "$out/capacity.$format" "$root/examples/capacity.gfl"
    t=${EPOCHREALTIME/[.,]/}; us=$((10#$t - start))
    (( us < best_us )) && best_us=$us
    total_us=$((total_us + us))
  done
  kb=$(/usr/bin/time -f '%M' "$tool" --arrows -o "$out/capacity.$format" \
    "$root/examples/capacity.gfl" 2>&1 >/dev/null | tail -n 1)
  printf '%-5s best %6.1f ms  mean %6.1f ms  peak %5d KiB  (%d runs)\n' \
    "$format" "$(awk -v u="$best_us" 'BEGIN { print u / 1000 }')" \
    "$(awk -v u="$total_us" -v n="$runs" 'BEGIN { print u / n / 1000 }')" "$kb" "$runs"
done

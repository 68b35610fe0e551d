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
for format in png bmp wmf svg json; do
  best_ms=999999; worst_kb=0; total_ms=0
  for ((i = 0; i < runs; i++)); do
    line=$(/usr/bin/time -f '%e %M' "$tool" --arrows -o "$out/capacity.$format" \
      "$root/examples/capacity.gfl" 2>&1 >/dev/null | tail -n 1)
    ms=$(awk -v s="${line% *}" 'BEGIN { printf "%d", s * 1000 }')
    kb=${line#* }
    (( ms < best_ms )) && best_ms=$ms
    (( kb > worst_kb )) && worst_kb=$kb
    total_ms=$((total_ms + ms))
  done
  printf '%-5s best %3d ms  mean %3d ms  peak %5d KiB  (%d runs)\n' \
    "$format" "$best_ms" $((total_ms / runs)) "$worst_kb" "$runs"
done

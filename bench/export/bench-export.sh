#!/usr/bin/env bash
# plotvue-export of the capacity example as a whole process, in every
# format: wall time and peak memory over several runs, next to a program
# linked the same way that only starts. Reports; asserts nothing.
#   bench/export/bench-export.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
tool="$build/tools/plotvue-export/plotvue-export"
startup="$build/bench/export/plotvue-export-startup"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Wall time from bash's own clock ($EPOCHREALTIME, read without starting a
# process), peak memory from /usr/bin/time over one more run. Sets best_us.
time_runs() {
  best_us=999999999; total_us=0
  for ((i = 0; i < runs; i++)); do
    t=${EPOCHREALTIME/[.,]/}; start=$((10#$t))
    "$@"
    t=${EPOCHREALTIME/[.,]/}; us=$((10#$t - start))
    (( us < best_us )) && best_us=$us
    total_us=$((total_us + us))
  done
  kb=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
}
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }

startup_us=0
if [[ -x $startup ]]; then
  time_runs "$startup"
  startup_us=$best_us
  printf '%-7s best %6s ms  mean %6s ms  peak %5d KiB  (%d runs)\n' start "$(ms $best_us)" \
    "$(ms $((total_us / runs)))" "$kb" "$runs"
fi
declare -A best
for format in png bmp wmf svg pdf json; do
  time_runs "$tool" --arrows -o "$out/capacity.$format" "$root/examples/capacity.gfl"
  best[$format]=$best_us
  ratio=""
  (( startup_us > 0 )) && ratio=$(awk -v a="$best_us" -v b="$startup_us" 'BEGIN { printf "  %.1fx start", a / b }')
  printf '%-7s best %6s ms  mean %6s ms  peak %5d KiB  (%d runs)%s\n' "$format" "$(ms $best_us)" \
    "$(ms $((total_us / runs)))" "$kb" "$runs" "$ratio"
done
awk -v p="${best[pdf]}" -v s="${best[svg]}" 'BEGIN { printf "pdf/svg %.1fx\n", p / s }'

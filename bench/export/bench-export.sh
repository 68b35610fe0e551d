#!/usr/bin/env bash
# Whole plotvue-export processes on the capacity example (100 nodes, 100
# links) with arrows, in each format (png bmp wmf svg pdf json), each run
# writing a new file, png-over, PNG over the same file every run, and
# png-fc, PNG starting fontconfig every run (see below): the
# best and mean wall time of RUNS runs and the peak memory of one more,
# the best time also as a multiple of plotvue-export-startup (linked as the
# converter is, it only starts; left out when it was not built), and PDF's
# best time as a multiple of SVG's, and the thumbnails (png --max-size 256
# and 1024: thumb256, thumb1024) as multiples of the full-size PNG's best
# time. Reports; asserts nothing.
#   bench/export/bench-export.sh [BUILD_DIR] [RUNS]   (build, 20)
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
# @N in an argument becomes the run's number, so that each run can write a
# file of its own.
time_runs() {
  best_us=999999999; total_us=0
  local run_args
  for ((i = 0; i <= runs; i++)); do
    run_args=("${@//@N/$i}")
    if [[ -n ${fresh_cache:-} ]]; then export XDG_CACHE_HOME="$out/cache-$i"; fi
    if ((i == runs)); then
      kb=$(/usr/bin/time -f '%M' "${run_args[@]}" 2>&1 >/dev/null | tail -n 1)
      break
    fi
    t=${EPOCHREALTIME/[.,]/}; start=$((10#$t))
    "${run_args[@]}"
    t=${EPOCHREALTIME/[.,]/}; us=$((10#$t - start))
    (( us < best_us )) && best_us=$us
    total_us=$((total_us + us))
  done
}
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }

startup_us=0
if [[ -x $startup ]]; then
  time_runs "$startup"
  startup_us=$best_us
  printf '%-8s best %6s ms  mean %6s ms  peak %5d KiB  (%d runs)\n' start "$(ms $best_us)" \
    "$(ms $((total_us / runs)))" "$kb" "$runs"
fi
# Each run writes a new file, as a first export does. png-over writes over
# the same file every run: ext4 then writes the new file's blocks out as
# it replaces the old one (its auto_da_alloc), a cost of the atomic
# replace that re-exporting to the same name pays. png-fc is PNG with the
# font match never remembered (a fresh XDG_CACHE_HOME each run), so that
# every run starts fontconfig; the others remember it in a cache folder of
# the script's own, as every run after the first does.
export XDG_CACHE_HOME="$out/cache"
declare -A best
for format in png bmp wmf svg pdf json png-over png-fc thumb256 thumb1024; do
  if [[ $format == png-fc ]]; then
    fresh_cache=1
    time_runs "$tool" --arrows -o "$out/capacity-@N.png" "$root/examples/capacity.gfl"
    fresh_cache=
    export XDG_CACHE_HOME="$out/cache"
    rm -rf "$out"/capacity-*.png "$out"/cache-*
  elif [[ $format == thumb* ]]; then
    time_runs "$tool" --arrows --max-size "${format#thumb}" -o "$out/capacity-@N.png" "$root/examples/capacity.gfl"
    rm -f "$out"/capacity-*.png
  elif [[ $format == png-over ]]; then
    "$tool" --arrows -o "$out/over.png" "$root/examples/capacity.gfl"
    time_runs "$tool" --arrows -o "$out/over.png" "$root/examples/capacity.gfl"
  else
    time_runs "$tool" --arrows -o "$out/capacity-@N.$format" "$root/examples/capacity.gfl"
    rm -f "$out"/capacity-*."$format"
  fi
  best[$format]=$best_us
  ratio=""
  (( startup_us > 0 )) && ratio=$(awk -v a="$best_us" -v b="$startup_us" 'BEGIN { printf "  %.1fx start", a / b }')
  printf '%-8s best %6s ms  mean %6s ms  peak %5d KiB  (%d runs)%s\n' "$format" "$(ms $best_us)" \
    "$(ms $((total_us / runs)))" "$kb" "$runs" "$ratio"
done
awk -v p="${best[pdf]}" -v s="${best[svg]}" 'BEGIN { printf "pdf/svg %.1fx\n", p / s }'
# What a thumbnail costs beside the full-size picture it is made from.
for format in thumb256 thumb1024; do
  awk -v t="${best[$format]}" -v p="${best[png]}" -v f="$format" 'BEGIN { printf "%s/png %.2fx\n", f, t / p }'
done

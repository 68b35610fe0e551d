#!/usr/bin/env bash
# plotvue-export on a batch of small diagrams (10 nodes, 9 links each) to
# PNG: files a second at -j 1, -j 4 and -j = the number of cores, and the
# batch's peak memory (the largest process) for a tenth of the batch and
# for all of it. Where Graphviz is installed, the same diagrams through
# `neato -n2 -Tpng` (one process per file, xargs -P N) for a side-by-side
# ratio. Reports; asserts nothing.
#   bench/export/bench-batch.sh [BUILD_DIR] [COUNT] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
count=${2:-1000}
runs=${3:-3}
tool=$(realpath "$build/tools/plotvue-export/plotvue-export")
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/dot"

# The same 10-node diagram, shifted a little per file: a .gfl for us, a
# .dot with fixed positions for neato -n2.
for ((f = 0; f < count; f++)); do
  dx=$((f % 17)); dy=$((f % 13))
  {
    echo 10
    for ((n = 0; n < 10; n++)); do
      echo "Node $f.$n"; echo $((n % 6))
      echo $((60 + dx + 110 * (n % 5))); echo $((40 + dy + 90 * (n / 5)))
    done
    echo 9
    for ((n = 1; n < 10; n++)); do echo $((n + 1)); echo $n; done
  } >"$work/in/d$f.gfl"
  {
    echo "digraph d$f { node [shape=box];"
    for ((n = 0; n < 10; n++)); do
      echo "n$n [label=\"Node $f.$n\", pos=\"$((60 + dx + 110 * (n % 5))),$((400 - dy - 90 * (n / 5)))\"];"
    done
    for ((n = 1; n < 10; n++)); do echo "n$n -> n$((n - 1));"; done
    echo "}"
  } >"$work/dot/d$f.dot"
done
cd "$work/in"

now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }

# Best of RUNS: prints files a second.
rate() {
  local best=999999999999 start us
  for ((r = 0; r < runs; r++)); do
    rm -rf "$work/out"; mkdir "$work/out"
    start=$(now_us)
    if ! "$@" >/dev/null; then
      echo "bench-batch: $* failed" >&2
      exit 1
    fi
    us=$(($(now_us) - start))
    ((us < best)) && best=$us
  done
  awk -v n="$count" -v u="$best" 'BEGIN { printf "%8.0f", n * 1e6 / u }'
}

ours() { "$tool" -f png -j "$1" --out-dir "$work/out" d*.gfl; }
neato_batch() {
  (cd "$work/dot" && printf '%s\n' d*.dot | xargs -P "$1" -n 1 neato -n2 -Tpng -O && rm -f ./*.png)
}

have_neato=0
command -v neato >/dev/null && have_neato=1
printf '%d diagrams of 10 nodes to PNG, best of %d runs, %d cores\n' "$count" "$runs" "$cores"
printf '%-8s %14s' "jobs" "plotvue files/s"
((have_neato)) && printf ' %14s %8s' "neato files/s" "ratio"
printf '\n'
for j in 1 4 "$cores"; do
  ours_rate=$(rate ours "$j") || exit 1
  printf '%-8s %14s' "-j $j" "$ours_rate"
  if ((have_neato)); then
    neato_rate=$(rate neato_batch "$j") || exit 1
    printf ' %14s %8s' "$neato_rate" "$(awk -v a="$ours_rate" -v b="$neato_rate" 'BEGIN { printf "%.1fx", a / b }')"
  fi
  printf '\n'
done

# Peak memory: the largest process of the batch, for a tenth of it and for
# all of it. What grows between the two is the list of inputs itself (the
# parent's, which the workers share).
tenth=$((count / 10 > 0 ? count / 10 : 1))
peaks=()
for n in "$tenth" "$count"; do
  files=()
  for ((f = 0; f < n; f++)); do files+=("d$f.gfl"); done
  rm -rf "$work/out"; mkdir "$work/out"
  kb=$(/usr/bin/time -f '%M' "$tool" -f png -j "$cores" --out-dir "$work/out" "${files[@]}" 2>&1 >/dev/null | tail -n 1)
  peaks+=("$kb")
  printf 'peak memory, %5d inputs at -j %d: %6d KiB\n' "$n" "$cores" "$kb"
done
if ((count > tenth)); then
  printf 'growth: %d bytes an input\n' $(((peaks[1] - peaks[0]) * 1024 / (count - tenth)))
fi

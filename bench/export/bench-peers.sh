#!/usr/bin/env bash
# plotvue-export beside its peers, as ratios measured in one run:
#  - the capacity example (100 nodes, 100 links) to PNG, the whole process,
#    against `neato -n2 -Tpng` of the same drawing (a .dot made here from
#    the .gfl, every node pinned where the diagram has it) and against
#    rsvg-convert drawing our SVG of the example to PNG;
#  - with STATIC_EXPORT=PATH (a converter built from an older tree), the
#    same conversion against that program: what a change of linking costs;
#  - a batch of 1,000 ten-node diagrams against neato through xargs -P
#    (bench-batch.sh, whose ratios it prints).
# Each program writes a new file each run (the last one is removed before
# the next). Times come from hyperfine -N when it is installed (no shell
# in between), else from bash's clock around each run; the runs of the
# programs are taken in turn, so that a machine whose load changes slows
# each alike. Reports the best and the median of RUNS runs; asserts nothing.
#   bench/export/bench-peers.sh [BUILD_DIR] [RUNS] [BATCH_COUNT]   (build, 200, 1000)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-200}
count=${3:-1000}
tool=$(realpath "$build/tools/plotvue-export/plotvue-export")
example=$root/examples/capacity.gfl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache # the font match, remembered after the first run

# The .gfl: a node count, then each node's label, shape, x and y; a link
# count, then each link's two node numbers. The .dot keeps the positions
# (y turned upwards, as Graphviz counts it) and the labels, whose
# backslashes break lines as dot's \n does.
gfl_to_dot() {
  awk '
    function label(text) { gsub(/"/, "\\\"", text); gsub(/\\/, "\\n", text); return text }
    NR == 1 { nodes = $1; line = 1; next }
    line <= 4 * nodes {
      n = int((line - 1) / 4); part = (line - 1) % 4; line++
      if (part == 0) name[n] = $0
      else if (part == 2) x[n] = $1
      else if (part == 3) { y[n] = $1; if ($1 > top) top = $1 }
      next
    }
    line == 4 * nodes + 1 { links = $1; line++; next }
    { ends[++e] = $1 }
    END {
      print "digraph capacity { node [shape=box];"
      for (n = 0; n < nodes; n++)
        printf "n%d [label=\"%s\", pos=\"%d,%d\"];\n", n + 1, label(name[n]), x[n], top + 40 - y[n]
      for (k = 1; k + 1 <= e && k <= 2 * links; k += 2) printf "n%d -> n%d;\n", ends[k], ends[k + 1]
      print "}"
    }' "$1"
}

have() { command -v "$1" >/dev/null; }
gfl_to_dot "$example" >"$work/capacity.dot"
"$tool" --arrows -o "$work/capacity.svg" "$example" # also fills the font cache

names=(plotvue-export)
commands=("$tool --arrows -o $work/out-ours.png $example")
outputs=("$work/out-ours.png")
if [[ -n ${STATIC_EXPORT:-} ]]; then
  names+=("the older converter")
  commands+=("$STATIC_EXPORT --arrows -o $work/out-old.png $example")
  outputs+=("$work/out-old.png")
fi
if have neato; then
  names+=("neato -n2 -Tpng")
  commands+=("neato -n2 -Tpng -o $work/out-neato.png $work/capacity.dot")
  outputs+=("$work/out-neato.png")
fi
if have rsvg-convert; then
  names+=("rsvg-convert of our SVG")
  commands+=("rsvg-convert -o $work/out-rsvg.png $work/capacity.svg")
  outputs+=("$work/out-rsvg.png")
fi
for c in "${commands[@]}"; do $c >/dev/null; done # warm the page cache

# Per-run times in microseconds, one file a program: $work/times-K.
if have hyperfine; then
  # One run of each in turn, RUNS times: hyperfine for the timing itself.
  for ((r = 0; r < runs; r++)); do
    for k in "${!commands[@]}"; do
      hyperfine -N -r 1 --prepare "rm -f ${outputs[$k]}" --export-json "$work/run.json" "${commands[$k]}" \
        >/dev/null 2>&1
      awk -F: '/"times"/ { getline; gsub(/[ ,]/, "", $0); printf "%.0f\n", $0 * 1e6 }' "$work/run.json" \
        >>"$work/times-$k"
    done
  done
  clock="hyperfine -N"
else
  for ((r = 0; r < runs; r++)); do
    for k in "${!commands[@]}"; do
      rm -f "${outputs[$k]}"
      t=${EPOCHREALTIME/[.,]/}; start=$((10#$t))
      ${commands[$k]} >/dev/null
      t=${EPOCHREALTIME/[.,]/}
      echo $((10#$t - start)) >>"$work/times-$k"
    done
  done
  clock="bash's clock (with its fork)"
fi

stat_of() { sort -n "$work/times-$1" | awk '{ t[NR] = $1 } END { printf "%d %d\n", t[1], t[int((NR + 1) / 2)] }'; }
read -r ours_best ours_median < <(stat_of 0)
printf 'the capacity example to PNG, the whole process: %d runs each, in turn (%s)\n' "$runs" "$clock"
printf '%-26s %12s %12s %10s\n' "against" "best ratio" "median ratio" "best ms"
awk -v b="$ours_best" 'BEGIN { printf "%-26s %12s %12s %10.2f\n", "(plotvue-export itself)", "", "", b / 1000 }'
for k in "${!commands[@]}"; do
  ((k == 0)) && continue
  read -r best median < <(stat_of "$k")
  awk -v n="${names[$k]}" -v ob="$ours_best" -v om="$ours_median" -v b="$best" -v m="$median" \
    'BEGIN { printf "%-26s %12.3f %12.3f %10.2f\n", n, ob / b, om / m, b / 1000 }'
done
echo "(the ratios: plotvue-export's time as a fraction of the other's)"

if have neato; then
  echo
  "$root/bench/export/bench-batch.sh" "$build" "$count" 3
fi

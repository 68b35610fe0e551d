#!/usr/bin/env bash
# Writes examples/capacity.gfl: a diagram at the node and link capacity
# (100 nodes, 100 links), a 10 x 10 grid of every shape, joined along each
# row and down the first column. Run it again after changing the layout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/examples/capacity.gfl"
{
  echo 100
  for ((n = 1; n <= 100; n++)); do
    row=$(((n - 1) / 10)); col=$(((n - 1) % 10))
    if ((n % 3 == 0)); then
      echo "Node $n\\row $row col $col"
    else
      echo "Node $n"
    fi
    echo $(((n - 1) % 6))
    echo $((60 + 110 * col))
    echo $((40 + 70 * row))
  done
  echo 100
  # Along each row, the arrowhead at the node to the right (90 links) ...
  for ((row = 0; row < 10; row++)); do
    for ((col = 1; col < 10; col++)); do
      echo $((row * 10 + col + 1)); echo $((row * 10 + col))
    done
  done
  # ... and down the first column, the arrowhead at the lower node (10).
  for ((row = 1; row < 10; row++)); do
    echo $((row * 10 + 1)); echo $(((row - 1) * 10 + 1))
  done
  echo 100; echo 1
} >"$out"
echo "wrote $out"

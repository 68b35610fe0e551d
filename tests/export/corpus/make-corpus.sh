#!/usr/bin/env bash
# Writes the generated diagrams of this folder: varied shapes, texts and
# links, each leaving different state behind in the tables (many nodes,
# few nodes, long texts, links to slots outside the diagram, damaged
# records). Run again only when the corpus is meant to change, then
# scripts/update-output-checksums.sh.
set -euo pipefail
dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# 60 nodes of every shape on a staggered grid, texts of 1 to 10 lines,
# links along rows, across diagonals and back.
{
  echo 60
  for ((n = 1; n <= 60; n++)); do
    lines=$(((n * 7) % 10 + 1)); text="N$n"
    for ((k = 1; k < lines; k++)); do text+="\\l$k"; done
    echo "$text"
    echo $(((n * 5) % 7))           # 6 is no shape: drawn as 0
    echo $((50 + 95 * ((n - 1) % 10) + (n % 3) * 9))
    echo $((40 + 120 * ((n - 1) / 10) - (n % 4) * 7))
  done
  echo 80
  for ((j = 1; j <= 80; j++)); do
    echo $(((j * 13) % 60 + 1)); echo $(((j * 29 + 7) % 60 + 1))
  done
} >"$dir/grid-60.gfl"

# Three nodes: after a larger diagram only nodeCount hides the rest.
printf '3\nA\n1\n60\n40\nB\\two\n4\n220\n90\nC\n5\n120\n200\n2\n1\n2\n3\n1\n' >"$dir/few-3.gfl"

# Long texts: 253 bytes and the line feed (the most a node holds), more
# display lines than a node holds, both separators, bytes above 127.
{
  long=$(printf 'x%.0s' {1..253})
  echo 5
  printf '%s\n1\n200\n60\n' "$long"
  printf 'one\\two\\three\\four\\five\\six\\seven\\eight\\nine\\ten\\eleven\\twelve\n4\n420\n200\n'
  printf 'caf\xe9\x9cna\xefve\x9c\xa3 5\\\xc9t\xe9\n5\n150\n260\n'
  printf '\\\\\\\n0\n330\n330\n'
  printf 'Ende\n3\n60\n380\n'
  echo 4
  printf '1\n2\n2\n3\n3\n4\n4\n5\n'
} >"$dir/long-texts.gfl"

# Links naming slot 40 (outside the 4 nodes, inside the tables), 0, -3
# and 500.
printf '4\nP\n0\n80\n80\nQ\n1\n260\n80\nR\n4\n260\n220\nS\n5\n80\n220\n6\n1\n2\n2\n40\n0\n3\n-3\n4\n500\n1\n4\n1\n' >"$dir/links-outside.gfl"

# Damaged: CR LF line ends, number lines without numbers, a count far
# above the capacity, then the file ends in the middle of a node.
printf '7\r\nfirst\r\n4\r\n100\r\n70\r\nsecond\r\nbox\r\n\r\n150\r\nthird\\x\r\n5\r\n300\r\n' >"$dir/damaged.gfl"

# Coordinates that wrap at 16 bits (65636 is 100) and lie left of and
# above the window.
printf '4\nleft\n1\n-300\n10\nwrap\n4\n65636\n65836\nnear\n5\n30\n-30\nabove\n0\n-40\n-200\n3\n1\n3\n2\n3\n4\n3\n' >"$dir/wide-coords.gfl"
echo "wrote the corpus in $dir"

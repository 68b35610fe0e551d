#!/usr/bin/env bash
# The SHA-256 of every output plotvue-export writes for the examples, the
# loader's fuzz seeds and the generated corpus (tests/export/corpus), in
# all six formats and three windows, one line "SUM  WINDOW/NAME.EXT" each.
#   tests/export/output-checksums.sh TOOL            prints the list
#   tests/export/output-checksums.sh TOOL --check [WINDOW FORMAT]
#                                     compares with the stored list: all of
#                                     it, or the outputs of one window in one
#                                     format (one case)
#   tests/export/output-checksums.sh --cases         names every case, one
#                                     "WINDOW FORMAT" a line
# The cases together check the whole stored list (ctest runs each as a test
# of its own, in parallel); each of them also fails when the stored list
# holds a line that no case covers, so none goes unchecked.
# Each output is made three ways: one input alone, then all inputs in one
# batch through a single worker (-j 1), then through three (-j 3); --check
# fails when any of them differs from the stored sum, so it also proves that
# every input of a batch starts from the program's start state.
# Every output is summed as it is: a PDF carries no date (SOURCE_DATE_EPOCH
# is unset here).
# scripts/update-output-checksums.sh rewrites the stored list.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
every_format="png bmp wmf svg pdf json"
every_window="fit arrows window"
formats=$every_format
all_windows=$every_window
declare -A windows=(
  [fit]=""
  [arrows]="--arrows"
  [window]="--size 320x240 --scroll 20,-10 --page letter"
)
if [[ ${1:-} == --cases ]]; then
  for window in $every_window; do
    for format in $every_format; do
      echo "$window $format"
    done
  done
  exit 0
fi
tool=$(realpath "$1")
mode=${2:-}
stored="$here/output-checksums.txt"
if (($# > 2)); then
  if [[ $mode != --check || $# != 4 || -z ${windows[$3]+set} || " $formats " != *" $4 "* ]]; then
    echo "output-checksums: usage: $0 TOOL --check [WINDOW FORMAT] (see --cases)" >&2
    exit 2
  fi
  all_windows=$3
  formats=$4
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
# Named by origin, so that the names (which JSON records) never collide.
for f in "$root"/examples/*.gfl; do cp "$f" "$work/in/examples-$(basename "$f")"; done
for f in "$root"/fuzz/seeds/*.gfl; do cp "$f" "$work/in/seeds-$(basename "$f")"; done
for f in "$here"/corpus/*.gfl; do cp "$f" "$work/in/corpus-$(basename "$f")"; done
cd "$work/in"
inputs=(*.gfl)

unset SOURCE_DATE_EPOCH

sum_of() {
  sha256sum "$1" | cut -d' ' -f1
}

# Every output of one way of converting, listed as the stored list is.
list_outputs() {
  local way=$1 window format f name
  for window in $all_windows; do
    for format in $formats; do
      for f in "${inputs[@]}"; do
        name=${f%.gfl}.$format
        printf '%s  %s/%s\n' "$(sum_of "$work/$way/$window/$format/$name")" "$window" "$name"
      done
    done
  done | sort -k2
}

# The stored lines of the windows and formats converted here.
stored_lines() {
  local window format
  for window in $all_windows; do
    for format in $formats; do
      grep -E "^[0-9a-f]{64}  $window/[^/]*\.$format\$" "$stored" || true
    done
  done | sort -k2
}

failed=0
for window in $all_windows; do
  for format in $formats; do
    read -ra window_opts <<<"${windows[$window]}"
    opts=(-f "$format" "${window_opts[@]}")
    mkdir -p "$work/single/$window/$format" "$work/j1/$window/$format" "$work/j3/$window/$format"
    for f in "${inputs[@]}"; do
      "$tool" "${opts[@]}" -o "$work/single/$window/$format/${f%.gfl}.$format" "$f" || failed=1
    done
    "$tool" "${opts[@]}" -j 1 --out-dir "$work/j1/$window/$format" "${inputs[@]}" || failed=1
    "$tool" "${opts[@]}" -j 3 --out-dir "$work/j3/$window/$format" "${inputs[@]}" || failed=1
  done
done
if ((failed)); then
  echo "output-checksums: a conversion failed" >&2
  exit 1
fi

list_outputs single >"$work/single.txt"
if [[ $mode != --check ]]; then
  cat "$work/single.txt"
  exit 0
fi
status=0
# A stored line that no case covers would never be checked.
covered="^[0-9a-f]{64}  ($(tr ' ' '|' <<<"$every_window"))/[^/]*\\.($(tr ' ' '|' <<<"$every_format"))\$"
if uncovered=$(grep -v -E "$covered" "$stored"); then
  echo "output-checksums: lines of $stored that no case checks:" >&2
  printf '%s\n' "$uncovered" >&2
  status=1
fi
stored_lines >"$work/stored.txt"
for way in single j1 j3; do
  list_outputs "$way" >"$work/$way.txt"
  if ! diff -u "$work/stored.txt" "$work/$way.txt" >"$work/$way.diff"; then
    echo "output-checksums: outputs converted $way differ from $stored:" >&2
    grep '^[-+][0-9a-f]' "$work/$way.diff" >&2 || true
    status=1
  fi
done
if ((status)); then
  echo "output-checksums: if the change is meant, run scripts/update-output-checksums.sh" >&2
else
  echo "output-checksums: $(wc -l <"$work/stored.txt") outputs ($all_windows in $formats) match, alone and in batches of -j 1 and -j 3"
fi
exit $status

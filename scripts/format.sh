#!/usr/bin/env bash
# Formats the C and C++ sources with clang-format. Each file takes the
# .clang-format nearest to it: the root one (the C++ of platform/, tools/,
# tests/, bench/ and fuzz/) or the one in each of the program's folders
# (shell/, document/, render/, output/, dialogs/, resources/: its C style).
#
#   scripts/format.sh [FILE...]           rewrites the files in place
#   scripts/format.sh --check [FILE...]   changes nothing; names each file
#                                         that would change and exits 1 if any
#
# Without FILEs: every .c, .cpp and .h that git tracks; named files other
# than those are left alone. CLANG_FORMAT names
# another clang-format than the one on PATH.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format}

check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
if ! command -v "$clang_format" >/dev/null; then
  echo "format.sh: $clang_format not found (Debian: apt-get install clang-format)" >&2
  exit 2
fi

# Named files (and a CLANG_FORMAT path) count from where the script was
# started; the files git lists, from the top of the tree.
[[ $clang_format == */* && $clang_format != /* ]] && clang_format=$PWD/$clang_format
files=()
for file in "$@"; do
  [[ $file == /* ]] || file=$PWD/$file
  # Only C and C++ sources: clang-format would take any other file for
  # C++ and mangle it (a CMakeLists.txt, a script).
  case $file in
    *.c | *.cpp | *.h) files+=("$file") ;;
    *) echo "format.sh: not a C or C++ source, left alone: $file" >&2 ;;
  esac
done
if (($# > 0 && ${#files[@]} == 0)); then
  exit 0
fi
cd "$root"
if ((${#files[@]} == 0)); then
  if ! listed=$(git ls-files -- '*.c' '*.cpp' '*.h') || [[ -z $listed ]]; then
    echo "format.sh: no sources tracked by git here; name the files to format" >&2
    exit 2
  fi
  mapfile -t files <<<"$listed"
fi

if ((check == 0)); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 "$clang_format" -i --style=file
  exit 0
fi

status=0
for file in "${files[@]}"; do
  if ! "$clang_format" --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Runs the libFuzzer targets: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
# SECONDS is the whole budget: the loader gets three fifths of it, the
# profile and the metafile targets one fifth each (100 s: 60 + 20 + 20). With
# target names, only those run, each for SECONDS. A crash, leak or sanitizer
# report fails the run; its input and the log stay in BUILD_DIR/fuzz-TARGET/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd); seconds=${2:-60}; shift $(( $# < 2 ? $# : 2 ))

seeds() {
  case $1 in
    fuzz_load_diagram) echo "$root"/examples/*.gfl "$root"/fuzz/seeds/*.gfl ;;
    fuzz_profile) echo "$root"/fuzz/seeds/profile/* ;;
    fuzz_metafile) echo "$root"/fuzz/seeds/metafile/* ;;
  esac
}
max_len() {
  case $1 in
    fuzz_load_diagram) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

run() {
  local target=$1 time=$2
  local out="$build/fuzz-$target" corpus
  corpus=$(mktemp -d)
  rm -rf "$out"; mkdir -p "$out"
  # shellcheck disable=SC2046
  cp $(seeds "$target") "$corpus"/
  echo "-- $target (${time} s)"
  if ! (cd "$out" && "$build/fuzz/$target" -max_total_time="$time" -max_len="$(max_len "$target")" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>fuzz.log); then
    tail -n 40 "$out/fuzz.log"; rm -rf "$corpus"; return 1
  fi
  rm -rf "$corpus"
  grep -E 'stat::number_of_executed_units|Done' "$out/fuzz.log" | tail -n 2
}

status=0
if [ $# -gt 0 ]; then
  for target in "$@"; do run "$target" "$seconds" || status=1; done
else
  share=$(( seconds / 5 > 0 ? seconds / 5 : 1 ))
  run fuzz_load_diagram $(( seconds - 2 * share > 0 ? seconds - 2 * share : 1 )) || status=1
  run fuzz_profile "$share" || status=1
  run fuzz_metafile "$share" || status=1
fi
exit $status

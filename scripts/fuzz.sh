#!/usr/bin/env bash
# Runs the LoadDiagram fuzzer: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1; seconds=${2:-60}
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$root"/examples/*.gfl "$root"/fuzz/seeds/* "$corpus"/ 2>/dev/null || true
"$build/fuzz/fuzz_load_diagram" -max_total_time="$seconds" -max_len=8192 \
  -print_final_stats=1 "$corpus" 2>"$build/fuzz.log" || { tail -n 40 "$build/fuzz.log"; exit 1; }
grep -E 'stat::number_of_executed_units|Done' "$build/fuzz.log" | tail -n 2

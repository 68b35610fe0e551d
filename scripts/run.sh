#!/usr/bin/env bash
# The main job: installs, builds, and converts every example diagram to JSON.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
out="$root/build/examples-json"
mkdir -p "$out"
build/tools/plotvue-export/plotvue-export -f json --out-dir "$out" examples/*.gfl
echo "Wrote $(ls "$out" | wc -l) JSON files to $out"

#!/usr/bin/env bash
# Rewrites tests/export/output-checksums.txt from the outputs of the
# plotvue-export in BUILD_DIR (default: build). Only for a change of output
# that is meant: the stored sums are what proves that nothing else changed.
#   scripts/update-output-checksums.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
tool="$build/tools/plotvue-export/plotvue-export"
stored="$root/tests/export/output-checksums.txt"
if [[ ! -x $tool ]]; then
  echo "update-output-checksums: no $tool; build first" >&2
  exit 1
fi
new=$(mktemp)
trap 'rm -f "$new"' EXIT
"$root/tests/export/output-checksums.sh" "$tool" >"$new"
changed=$( (diff "$stored" "$new" 2>/dev/null || true) | grep -c '^>' || true)
cp "$new" "$stored"
echo "################################################################"
echo "# REWROTE $stored"
echo "# $(wc -l <"$stored") outputs, $changed of them changed or new."
echo "# Every output in that list is now taken as right: check the"
echo "# changes (git diff) and commit them with the change that made them."
echo "################################################################"

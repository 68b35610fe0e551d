#!/usr/bin/env bash
# The main job: installs what Plotvue needs, builds it, and starts the viewer
# in examples/, so that File > Open lists the example diagrams. Without a
# display the viewer says so; plotvue-export converts without one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$root/examples"
exec "$root/build/shell/plotvue" "$@"

#!/usr/bin/env bash
# The Open dialog's names read over AT-SPI by a real client (pyatspi), from
# the viewer on the test display: its own D-Bus session (dbus-run-session,
# which starts the accessibility bus on demand), a folder of its own with an
# accented name and a name that is not UTF-8. Skips (77) without a display
# or the tools, but fails under CI=true.
#   open_dialog_atspi_test.sh VIEWER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
viewer=$1
skip() {
  if [[ -n "${CI:-}" ]]; then
    echo "FAIL: $*" >&2
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}
[[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1 || skip "no X display"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

dir=$(mktemp -d "${TMPDIR:-/tmp}/plotvue-atspi-XXXXXX")
trap 'rm -rf "$dir"' EXIT
folder="$dir/donn"$'\xc3\xa9'"es"
mkdir "$folder"
printf '1\nA\n1\n50\n50\n0\n' >"$folder/caf"$'\xc3\xa9'".gfl"
printf '1\nB\n1\n50\n50\n0\n' >"$folder/caf"$'\xe9'"x.gfl"
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- /usr/bin/python3 "$here/open_dialog_atspi_test.py" "$viewer" "$folder"

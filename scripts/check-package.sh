#!/usr/bin/env bash
# Checks a built package as a distribution would, without installing it into
# the system: lintian reports no error and no warning; the programs unpacked
# from it (dpkg-deb -x) link the system's shared libraries and no cairo, the
# package names what they open at run time,
# convert every example in every format, and the viewer shows one on the
# display, when there is one.
#
#   scripts/check-package.sh plotvue_VERSION-REVISION_ARCH.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fail() {
  echo "check-package: $*" >&2
  exit 1
}

lintian_rc=0
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_rc=$?
grep -v '^running with root privileges' <<<"$lintian_out" >&2 || true
[[ $lintian_rc -eq 0 ]] || fail "lintian reported errors or warnings"

work=$(mktemp -d "${TMPDIR:-/tmp}/plotvue-check-package-XXXXXX")
viewer=
cleanup() {
  [[ -n "$viewer" ]] && kill "$viewer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin

for program in plotvue plotvue-export; do
  needed=$(readelf -d "$bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for lib in libfreetype.so.6 libpng16.so.16 libz.so.1 libstdc++.so.6; do
    grep -qx "$lib" <<<"$needed" || fail "$program does not link the system's $lib"
  done
  if grep -q cairo <<<"$needed" || strings "$bin/$program" | grep -q 'libcairo'; then
    fail "$program still uses cairo"
  fi
done

# What the programs open at run time, which no tool computes, is named.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libcups2 libfontconfig1 qt6-qpa-plugins fonts-dejavu-core; do
  grep -Eq "(^|[ ,|])$package([ ,(|]|\$)" <<<"$depends" || fail "Depends does not name $package: $depends"
done

mkdir "$work/out"
converted=0
for example in "$root"/examples/*.gfl; do
  name=$(basename "$example" .gfl)
  for format in png bmp wmf svg pdf json; do
    "$bin/plotvue-export" -q -o "$work/out/$name.$format" "$example" ||
      fail "plotvue-export could not convert $example to $format"
    [[ -s "$work/out/$name.$format" ]] || fail "$name.$format is empty"
    converted=$((converted + 1))
  done
done
echo "check-package: the packaged plotvue-export converted $converted pictures"

if [[ -n "${DISPLAY:-}" ]] && command -v xdotool >/dev/null; then
  session=$(mktemp -d "$work/session-XXXXXX")
  PLOTVUE_SESSION_DIR=$session QT_QPA_PLATFORM=xcb "$bin/plotvue" "$root/examples/flowchart.gfl" \
    </dev/null >"$work/viewer.log" 2>&1 &
  viewer=$!
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$viewer" >/dev/null 2>&1 && break
    kill -0 "$viewer" 2>/dev/null || fail "the packaged viewer ended: $(cat "$work/viewer.log")"
    sleep 0.1
  done
  xdotool search --onlyvisible --pid "$viewer" >/dev/null 2>&1 || fail "the packaged viewer showed no window"
  echo "check-package: the packaged viewer shows examples/flowchart.gfl"
fi
echo "check-package: $(basename "$deb") is fine"

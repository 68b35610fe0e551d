#!/usr/bin/env bash
# Builds the Debian package as a distribution builds it: dpkg-buildpackage
# on the debian/ folder, in a copy of the source tree (the tree itself stays
# as it was), with the build dependencies of debian/control installed first.
# Leaves plotvue_VERSION-REVISION_ARCH.deb (and its -dbgsym package) in OUTDIR.
#
#   scripts/package.sh OUTDIR
#
# DEB_BUILD_OPTIONS is passed on; nocheck is always added, since the tests
# need the services that scripts/test.sh starts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ $# -ne 1 ]]; then
  echo "usage: scripts/package.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  sudo=(false)
fi
export DEBIAN_FRONTEND=noninteractive
# dpkg-buildpackage itself, then what debian/control's Build-Depends name.
if ! command -v dpkg-buildpackage >/dev/null || ! dpkg-checkbuilddeps "$root/debian/control" 2>/dev/null; then
  "${sudo[@]}" apt-get update -qq >/dev/null
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
  if ! (cd "$root" && dpkg-checkbuilddeps 2>/dev/null); then
    "${sudo[@]}" apt-get build-dep -y -qq "$root" >/dev/null
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/plotvue-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
src="$work/plotvue"
mkdir "$src"
# The sources as git sees them (tracked and new files, not what .gitignore
# leaves out, such as build trees); everything but .git outside a checkout.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e "$f" ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$src" -xf -
else
  tar -C "$root" --exclude=./.git -cf - . | tar -C "$src" -xf -
fi

export DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
if ! (cd "$src" && dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1); then
  tail -n 60 "$work/build.log" >&2
  echo "package: dpkg-buildpackage failed" >&2
  exit 1
fi
mv "$work"/*.deb "$out"/
ls "$out"/*.deb

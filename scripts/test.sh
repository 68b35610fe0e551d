#!/usr/bin/env bash
# The test command: installs what the tests need, checks that every C and
# C++ source is formatted, builds the project three times (plain, the
# converter alone as -DPLOTVUE_VIEWER=OFF builds it, and with
# AddressSanitizer + UndefinedBehaviorSanitizer), runs the whole suite in
# each, builds the Debian package and checks it (lintian, the programs
# unpacked from it), then fuzzes the readers of outside bytes for a bounded
# time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

# The system's printing before the services start; after they have
# stopped it must be the same (the tests have a scheduler of their own).
printing_before=$("$root/scripts/system-printing-state.sh")
# What the services and the tests put in a temporary folder goes into one
# of this run's own, removed at the end (traversable, for the filters that
# the scheduler runs as lp, but not listable). Its name is short: some
# tests name files in it in WIN.INI's Device entry, which holds 79 bytes.
run_tmp=$(mktemp -d "/tmp/pvt-XXXXXX")
chmod 711 "$run_tmp"
finish() {
  local rc=$?
  services_stop
  rm -rf "$run_tmp"
  local changes
  changes=$(diff <(printf '%s\n' "$printing_before") <("$root/scripts/system-printing-state.sh") || true)
  if [[ -n "$changes" ]]; then
    echo "== the tests changed the system's printing (/etc/cups, ~/.cups or the system scheduler's queues):" >&2
    printf '%s\n' "$changes" >&2
    rc=1
  fi
  exit $rc
}

source "$root/scripts/services.sh"
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
export TMPDIR=$run_tmp
services_start

jobs=$(nproc)
status=0

echo "== formatting (scripts/format.sh --check names each source that differs)"
scripts/format.sh --check || status=1

echo "== plain build"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTVUE_BENCH=ON
ctest --test-dir build --output-on-failure -j "$jobs" || status=1

# The converter as a distribution without a window system builds it: no
# Qt, no viewer, and the tests of what is left (the benchmarks are the
# plain build's).
echo "== converter-only build (-DPLOTVUE_VIEWER=OFF)"
scripts/build.sh build-converter -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTVUE_VIEWER=OFF -DPLOTVUE_BENCH=OFF
ctest --test-dir build-converter --output-on-failure -j "$jobs" || status=1

echo "== Debian package (built by dpkg-buildpackage, checked by lintian, run unpacked)"
if scripts/package.sh "$run_tmp/package" >/dev/null; then
  scripts/check-package.sh "$run_tmp"/package/plotvue_*.deb || status=1
else
  status=1
fi

echo "== ASan + UBSan build"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DPLOTVUE_SANITIZE=ON -DPLOTVUE_BENCH=OFF
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$root/tests/support/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1

echo "== fuzzing the readers of outside bytes (${PLOTVUE_FUZZ_SECONDS:-100} s)"
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTVUE_FUZZ=ON
scripts/fuzz.sh build-fuzz "${PLOTVUE_FUZZ_SECONDS:-100}" || status=1

exit $status

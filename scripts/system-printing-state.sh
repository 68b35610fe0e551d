#!/usr/bin/env bash
# Prints the state of the system's printing that the tests must leave as
# they found it: every file and folder under /etc/cups and the user's
# ~/.cups (type, mode, owner; the checksum of each file, or its size and
# time where it cannot be read), and the queues of the system's scheduler
# when one answers (not those of a CUPS_SERVER the environment names).
# scripts/test.sh compares what it prints before and after the run.
set -uo pipefail

for dir in /etc/cups "${HOME:+$HOME/.cups}"; do
  [[ -n "$dir" && -d "$dir" ]] || continue
  find "$dir" -printf '%y %m %u:%g %p\n' 2>/dev/null | LC_ALL=C sort
  find "$dir" -type f -readable -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 -r sha256sum 2>/dev/null
  find "$dir" -type f ! -readable -printf 'unreadable %s %T@ %p\n' 2>/dev/null | LC_ALL=C sort
done

if command -v lpstat >/dev/null 2>&1; then
  env -u CUPS_SERVER -u CUPS_SERVERROOT timeout 10 lpstat -v 2>/dev/null | LC_ALL=C sort
fi
exit 0

# The thumbnail service of Thunar (tumblerd), on a D-Bus session bus of the
# tests' own, for the test of our thumbnailer entry under a real thumbnail
# service. Everything lives in one temporary folder made here and removed
# by tumbler_stop:
#   bus            the bus's socket (only this user may reach it)
#   services/      the bus's service files: tumblerd, started on the first
#                  request (and again after it has quit when idle)
#   share/         first in XDG_DATA_DIRS of tumblerd: our thumbnailer entry
#                  and our MIME type (the system's folders follow: gdk-pixbuf
#                  tells a PNG by the system's MIME database)
#   bin/           first on tumblerd's PATH: plotvue-export, a script that
#                  the test points at the converter it tests (until then it
#                  fails)
#   cache/         XDG_CACHE_HOME of tumblerd: cache/thumbnails/normal/...
#   log            what the bus and tumblerd print
# The session bus of the desktop (if any) and the user's own cache and
# thumbnailers are never used. Exports, for the tests:
#   PLOTVUE_TUMBLER_BUS  the bus's address
#   PLOTVUE_TUMBLER_DIR  the folder
# Without dbus-daemon or tumblerd the test skips (or fails under CI=true).

_tumbler_dir=
_tumbler_pid=
_tumbler_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# True when $1 is a dbus-daemon reading the configuration in folder $2.
_tumbler_is_ours() {
  [[ -n "$1" && -r "/proc/$1/cmdline" ]] || return 1
  local command
  command=$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null) || return 1
  [[ "$command" == *"--config-file=$2/bus.conf"* ]]
}

# Stops the bus of folder $1, whatever it started, and removes the folder.
_tumbler_remove() {
  local dir=$1 pid= tries
  [[ -f "$dir/bus.pid" ]] && pid=$(cat "$dir/bus.pid")
  if _tumbler_is_ours "$pid" "$dir"; then
    kill "$pid" 2>/dev/null || true
    tries=50
    while ((tries-- > 0)) && _tumbler_is_ours "$pid" "$dir"; do sleep 0.1; done
    if [[ "$pid" == "$_tumbler_pid" ]]; then
      wait "$pid" 2>/dev/null || true
    fi
  fi
  # tumblerd loses its bus with it and quits; one still running is ended.
  if [[ -f "$dir/tumblerd.pid" ]]; then
    pid=$(cat "$dir/tumblerd.pid")
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "PLOTVUE_TUMBLER_DIR=$dir"; then
      kill "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$dir"
}

# The folders of earlier runs whose starting shell has gone.
_tumbler_remove_stale() {
  local dir owner
  for dir in "${TMPDIR:-/tmp}"/plotvue-tumbler-?????? /tmp/pvt-??????/plotvue-tumbler-??????; do
    [[ -d "$dir" && -O "$dir" && -f "$dir/owner" ]] || continue
    owner=$(cat "$dir/owner")
    if [[ -n "$owner" ]] && kill -0 "$owner" 2>/dev/null; then
      continue
    fi
    _tumbler_remove "$dir"
  done
}

tumbler_start() {
  [[ -z "$_tumbler_dir" ]] || return 0 # started already
  _tumbler_remove_stale
  local tumblerd= candidate
  for candidate in /usr/lib/*/tumbler-1/tumblerd /usr/lib/tumbler-1/tumblerd; do
    if [[ -x "$candidate" ]]; then
      tumblerd=$candidate
      break
    fi
  done
  if ! command -v dbus-daemon >/dev/null 2>&1 || [[ -z "$tumblerd" ]]; then
    echo "tumbler: dbus-daemon or tumblerd is not installed; the thumbnail service test will skip (or fail under CI)" >&2
    return 0
  fi
  local base=${TMPDIR:-/tmp}
  ((${#base} <= 60)) || base=/tmp # a socket's path has room for 107 bytes
  _tumbler_dir=$(mktemp -d "$base/plotvue-tumbler-XXXXXX") || {
    echo "tumbler: no temporary folder for the thumbnail service" >&2
    _tumbler_dir=
    return 0
  }
  local dir=$_tumbler_dir
  echo $$ >"$dir/owner"
  mkdir -p "$dir/services" "$dir/share/thumbnailers" "$dir/share/mime/packages" "$dir/bin" "$dir/cache" \
    "$dir/config" "$dir/data-home"
  chmod 755 "$dir" # the converter may be run as another user by a test

  cp "$_tumbler_source/data/plotvue.thumbnailer" "$dir/share/thumbnailers/"
  cp "$_tumbler_source/data/plotvue.xml" "$dir/share/mime/packages/"
  if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$dir/share/mime" >/dev/null 2>&1 || true
  fi
  cat >"$dir/bin/plotvue-export" <<'STUB'
#!/bin/sh
echo "plotvue-export: no converter was set by a test" >&2
exit 1
STUB
  chmod 755 "$dir/bin/plotvue-export"

  # tumblerd's one service file and its two companions, started as tumblerd
  # with the environment below (the bus passes its own on).
  local name
  for name in org.freedesktop.thumbnails.Thumbnailer1 org.freedesktop.thumbnails.Manager1 \
    org.freedesktop.thumbnails.Cache1; do
    printf '[D-BUS Service]\nName=%s\nExec=/bin/sh -c '\''echo $$ >"%s/tumblerd.pid"; exec %s'\''\n' \
      "$name" "$dir" "$tumblerd" >"$dir/services/$name.service"
  done
  cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

  export PLOTVUE_TUMBLER_BUS="unix:path=$dir/bus"
  export PLOTVUE_TUMBLER_DIR="$dir"
  env DBUS_SESSION_BUS_ADDRESS="$PLOTVUE_TUMBLER_BUS" XDG_DATA_DIRS="$dir/share:/usr/local/share:/usr/share" XDG_DATA_HOME="$dir/data-home" \
    XDG_CACHE_HOME="$dir/cache" XDG_CONFIG_HOME="$dir/config" PATH="$dir/bin:$PATH" \
    dbus-daemon --config-file="$dir/bus.conf" --nofork --nopidfile </dev/null >>"$dir/log" 2>&1 &
  _tumbler_pid=$!
  echo "$_tumbler_pid" >"$dir/bus.pid"
  local tries=100
  while ((tries-- > 0)); do
    if [[ -S "$dir/bus" ]]; then
      return 0
    fi
    kill -0 "$_tumbler_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "tumbler: the session bus did not start (see $dir/log)" >&2
  return 0
}

tumbler_stop() {
  if [[ -n "$_tumbler_dir" ]]; then
    _tumbler_remove "$_tumbler_dir"
    _tumbler_dir=
    _tumbler_pid=
    unset PLOTVUE_TUMBLER_BUS PLOTVUE_TUMBLER_DIR
  fi
}

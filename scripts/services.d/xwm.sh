# A window manager (openbox) on the test display, so that the viewer's
# windows are framed, placed and focused as on a desktop. Runs after
# xvfb.sh (name order) and only on a display that has no window manager
# yet: a developer's own desktop keeps its own. Waits (at most 10 s) until
# openbox announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
# Its log and settings lie in a temporary folder of its own, removed again
# by xwm_stop (not in ~/.cache, and not the user's own ~/.config/openbox).

_xwm_pid=
_xwm_dir=

_xwm_remove_dir() {
  if [[ -n "$_xwm_dir" ]]; then
    rm -rf "$_xwm_dir"
    _xwm_dir=
  fi
}

_xwm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

xwm_start() {
  [[ -n "${DISPLAY:-}" ]] || return 0
  if ! command -v openbox >/dev/null 2>&1 || ! command -v xprop >/dev/null 2>&1; then
    echo "xwm: openbox or xprop is not installed; the window-manager tests will skip (or fail under CI)" >&2
    return 0
  fi
  _xwm_running && return 0
  _xwm_dir=$(mktemp -d "${TMPDIR:-/tmp}/plotvue-xwm-XXXXXX") || return 0
  XDG_CACHE_HOME="$_xwm_dir/cache" XDG_CONFIG_HOME="$_xwm_dir/config" \
    openbox --sm-disable </dev/null >/dev/null 2>&1 &
  _xwm_pid=$!
  local tries=100
  while ((tries-- > 0)); do
    _xwm_running && return 0
    kill -0 "$_xwm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "xwm: openbox did not start on $DISPLAY" >&2
  kill "$_xwm_pid" 2>/dev/null || true
  wait "$_xwm_pid" 2>/dev/null || true
  _xwm_pid=
  _xwm_remove_dir
  return 0
}

xwm_stop() {
  if [[ -n "$_xwm_pid" ]]; then
    kill "$_xwm_pid" 2>/dev/null || true
    wait "$_xwm_pid" 2>/dev/null || true
    _xwm_pid=
  fi
  _xwm_remove_dir
}

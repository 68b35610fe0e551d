# A virtual X display for the tests that need a real one (the desktop
# clipboard, the viewer on X11). Starts Xvfb on the first free display from
# :99 up, screen 1280x1024x24, waits (at most 10 s) until xdpyinfo answers,
# and exports DISPLAY. An X display the environment already has is used as
# it is. Tests that need a display fail instead of skipping under CI=true
# when there is none.

_xvfb_pid=

# True when display :$1 is served by process $2, as its lock file says (and
# not by some other server that answers on the same number).
_xvfb_serves() {
  [[ "$(tr -d ' \n' </tmp/.X"$1"-lock 2>/dev/null)" == "$2" ]]
}

xvfb_start() {
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "xvfb: Xvfb is not installed; the tests that need a display will skip (or fail under CI)" >&2
    return 0
  fi
  local n
  for n in $(seq 99 120); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    _xvfb_pid=$!
    local tries=100
    while ((tries-- > 0)); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        _xvfb_serves "$n" "$_xvfb_pid" || break
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$_xvfb_pid" 2>/dev/null || true
    wait "$_xvfb_pid" 2>/dev/null || true
    _xvfb_pid=
  done
  echo "xvfb: no display could be started" >&2
  return 0
}

xvfb_stop() {
  if [[ -n "$_xvfb_pid" ]]; then
    kill "$_xvfb_pid" 2>/dev/null || true
    wait "$_xvfb_pid" 2>/dev/null || true
    _xvfb_pid=
  fi
}

# A Wayland compositor for the tests that run the viewer on Wayland: weston
# with its X11 backend on an Xvfb of its own, so nothing shows on a screen.
# (Debian 12's weston has a headless backend too, but it has no seat, and
# without a seat there is neither keyboard nor clipboard.) The tests type into
# weston through that Xvfb with xdotool, and read the Wayland clipboard with
# wl-paste. The animations are off, so that the keyboard comes back to a
# window at once when another one closes.
#
# Exports, for the tests only (the environment of the X11 tests is left as
# it is: no WAYLAND_DISPLAY, no XDG_RUNTIME_DIR):
#   PLOTVUE_TEST_WAYLAND_DISPLAY      the compositor's socket name
#   PLOTVUE_TEST_WAYLAND_RUNTIME_DIR  the XDG_RUNTIME_DIR it lies in
#   PLOTVUE_TEST_WAYLAND_INPUT        the X display whose keyboard weston reads
# Without weston, Xvfb or xdotool nothing is exported, and the Wayland tests
# skip (or fail under CI=true).

_weston_pid=
_weston_xvfb_pid=
_weston_dir=

# True when display :$1 is served by process $2, as its lock file says (and
# not by some other server that answers on the same number).
_weston_xvfb_serves() {
  [[ "$(tr -d ' \n' </tmp/.X"$1"-lock 2>/dev/null)" == "$2" ]]
}

_weston_stop_children() {
  local pid
  for pid in "$_weston_pid" "$_weston_xvfb_pid"; do
    if [[ -n "$pid" ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  _weston_pid=
  _weston_xvfb_pid=
  if [[ -n "$_weston_dir" ]]; then
    rm -rf "$_weston_dir"
    _weston_dir=
  fi
}

weston_start() {
  local tool
  for tool in weston Xvfb xdpyinfo xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "weston: $tool is not installed; the Wayland tests will skip (or fail under CI)" >&2
      return 0
    fi
  done
  _weston_dir=$(mktemp -d /tmp/plotvue-weston-XXXXXX)
  chmod 700 "$_weston_dir"
  cat >"$_weston_dir/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI

  # The X server for weston's backend: the first free display from :150 up.
  local n input=
  for n in $(seq 150 190); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    _weston_xvfb_pid=$!
    local tries=100
    while ((tries-- > 0)); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        _weston_xvfb_serves "$n" "$_weston_xvfb_pid" && input=":$n"
        break
      fi
      kill -0 "$_weston_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    [[ -n "$input" ]] && break
    kill "$_weston_xvfb_pid" 2>/dev/null || true
    wait "$_weston_xvfb_pid" 2>/dev/null || true
    _weston_xvfb_pid=
  done
  if [[ -z "$input" ]]; then
    echo "weston: no X display could be started for it" >&2
    _weston_stop_children
    return 0
  fi

  local socket="plotvue-wayland-$$"
  DISPLAY="$input" XDG_RUNTIME_DIR="$_weston_dir" WAYLAND_DISPLAY= \
    weston --config="$_weston_dir/weston.ini" --backend=x11-backend.so --use-pixman \
    --socket="$socket" --width=1024 --height=768 </dev/null >"$_weston_dir/weston.log" 2>&1 &
  _weston_pid=$!

  # Ready once its socket is there and its output window is mapped; that
  # window then gets the X keyboard for good (no window manager runs there).
  local window= tries=100
  while ((tries-- > 0)); do
    if [[ -S "$_weston_dir/$socket" ]]; then
      window=$(DISPLAY="$input" xdotool search --classname '^weston' 2>/dev/null | head -n 1 || true)
      [[ -n "$window" ]] && break
    fi
    kill -0 "$_weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$window" ]]; then
    echo "weston: the compositor did not start within 10 s:" >&2
    tail -n 5 "$_weston_dir/weston.log" >&2 || true
    _weston_stop_children
    return 0
  fi
  DISPLAY="$input" xdotool windowfocus "$window" 2>/dev/null || true

  export PLOTVUE_TEST_WAYLAND_DISPLAY="$socket"
  export PLOTVUE_TEST_WAYLAND_RUNTIME_DIR="$_weston_dir"
  export PLOTVUE_TEST_WAYLAND_INPUT="$input"
  return 0
}

weston_stop() {
  _weston_stop_children
  unset PLOTVUE_TEST_WAYLAND_DISPLAY PLOTVUE_TEST_WAYLAND_RUNTIME_DIR PLOTVUE_TEST_WAYLAND_INPUT
}

# Starts and stops the services that the tests talk to. Sourced by test.sh.
# Each file scripts/services.d/NAME.sh defines NAME_start and NAME_stop;
# they are started in name order and stopped in reverse.
_services_dir="$(dirname "${BASH_SOURCE[0]}")/services.d"
_services_started=()

services_start() {
  local f name
  for f in "$_services_dir"/*.sh; do
    [[ -e "$f" ]] || continue
    name=$(basename "$f" .sh)
    source "$f"
    "${name}_start"
    _services_started=("$name" "${_services_started[@]}")
  done
}

services_stop() {
  local name
  for name in "${_services_started[@]}"; do
    "${name}_stop" || true
  done
  _services_started=()
}

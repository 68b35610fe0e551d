# A CUPS scheduler of the tests' own, for the printing tests. Its
# configuration, spool, logs, cache and socket all live in one temporary
# folder made here and removed again by cups_stop; it listens on a unix
# socket in that folder only (no network port; only this user may reach
# it), and stays off the system bus. The system's scheduler, /etc/cups, its queues and the user's ~/.cups
# are never touched, and any number of runs can have one at once.
#
# Its one queue, PlotvuePDF, takes PDF: CUPS's pdftopdf, then a backend of
# our own (cups-pdf reads its settings from /etc/cups only) that writes each
# job as <title>-job_<id>.pdf into $PLOTVUE_CUPS_PDF_DIR. The paper is A4;
# the instance PlotvuePDF/letter (in the folder's lpoptions) has Letter.
#
# A second queue, PlotvueCupsPdf, is cups-pdf as Debian's
# printer-driver-cups-pdf makes its queue for its users (the package's
# backend and PPD, PostScript from pdftops with pdftocairo, A4), when the
# package is installed and we are root (cups-pdf runs only as root). The
# backend reads the system's /etc/cups/cups-pdf.conf (never written here)
# and writes each job into the folder its Out line names, the user's ~/PDF
# on Debian, logging under /var/log/cups; cups_stop removes that folder,
# cups-pdf's spool folder and its log of this queue again when they were
# not there before and are left empty (the tests remove their files).
#
# Runs as root (the scheduler then runs its filters as lp, and the backend,
# which is not world-executable, as root) or as a normal user (everything
# runs as that user). Exports, for the tests:
#   CUPS_SERVER           the scheduler's socket (set even when it could
#                         not start, so that no test reaches another one)
#   CUPS_SERVERROOT       its configuration folder, where the clients read
#                         lpoptions and client.conf
#   PLOTVUE_CUPS_DEST     the queue (PlotvuePDF unless already set)
#   PLOTVUE_CUPS_PDF_DIR  the folder the jobs are written into
#   PLOTVUE_CUPS_LOG      the scheduler's error log
#   PLOTVUE_CUPS_PDF_QUEUE      the cups-pdf queue (only when it was made)
#   PLOTVUE_CUPS_PDF_QUEUE_DIR  the folder cups-pdf writes its jobs into
# Without cupsd the printing tests skip (or fail under CI=true).

: "${PLOTVUE_CUPS_DEST:=PlotvuePDF}"
export PLOTVUE_CUPS_DEST
_cups_dir=
_cups_pid=
_cups_env_names=(CUPS_SERVER CUPS_SERVERROOT PLOTVUE_CUPS_PDF_DIR PLOTVUE_CUPS_LOG PLOTVUE_CUPS_PDF_QUEUE
  PLOTVUE_CUPS_PDF_QUEUE_DIR)
_cups_pdf_queue=PlotvueCupsPdf
_cups_pdf_backend=/usr/lib/cups/backend/cups-pdf
_cups_pdf_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
# What cups-pdf may make that was not there before the scheduler started.
_cups_pdf_new=()
_cups_saved_env=()

_cups_running() {
  [[ "$(lpstat -r 2>/dev/null)" == *"scheduler is running"* ]]
}

# Waits up to $1 tenths of a second for the command in the other arguments.
_cups_wait() {
  local tries=$1
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# True when $1 is a cupsd reading the configuration in folder $2 (and not
# some later process that got the same pid).
_cups_is_ours() {
  [[ -n "$1" && -r "/proc/$1/cmdline" ]] || return 1
  local command
  command=$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null) || return 1
  [[ "$command" == *"-c $2/etc/cupsd.conf"* ]]
}

# A process that has ended but is not yet waited for has no command line.
_cups_gone() {
  ! _cups_is_ours "$1" "$2"
}

# Stops the scheduler of folder $1 (its pid file names it) and removes the
# folder.
_cups_remove() {
  local dir=$1 pid=
  if [[ -f "$dir/cupsd.pid" ]]; then
    pid=$(cat "$dir/cupsd.pid")
  fi
  if _cups_is_ours "$pid" "$dir"; then
    kill "$pid" 2>/dev/null || true
    _cups_wait 50 _cups_gone "$pid" "$dir" || kill -KILL "$pid" 2>/dev/null || true
    if [[ "$pid" == "$_cups_pid" ]]; then
      wait "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$dir"
}

# The folders of earlier runs that were killed before they could clean up:
# those whose starting shell has gone (also inside the temporary folders
# of earlier test commands).
_cups_remove_stale() {
  local dir owner
  for dir in "${TMPDIR:-/tmp}"/plotvue-cups-?????? /tmp/pvt-??????/plotvue-cups-??????; do
    [[ -d "$dir" && -O "$dir" && -f "$dir/owner" ]] || continue
    owner=$(cat "$dir/owner")
    if [[ -n "$owner" ]] && kill -0 "$owner" 2>/dev/null; then
      continue
    fi
    _cups_remove "$dir"
  done
}

# The queue's printer description: PDF in, PDF out; A4 and Letter.
_cups_write_ppd() {
  cat >"$1" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PVTEST.PPD"
*Manufacturer: "Plotvue"
*Product: "(Plotvue test PDF)"
*ModelName: "Plotvue test PDF"
*ShortNickName: "Plotvue test PDF"
*NickName: "Plotvue test PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
PPD
}

# The backend $1: called without arguments it names its device; with them
# (job-id user title copies options [file]) it writes the job, from the
# file or standard input, into folder $2 (and nowhere else, whatever the
# device URI says).
_cups_write_backend() {
  {
    echo '#!/bin/sh'
    printf "dir='%s'\n" "$2"
    cat <<'BACKEND'
if [ $# -eq 0 ]; then
  echo 'file plotvue-pdf "Unknown" "Plotvue test PDF"'
  exit 0
fi
umask 022
title=$(printf '%s' "$3" | tr -c 'A-Za-z0-9._-' '_')
out="$dir/${title:-untitled}-job_$1.pdf"
if [ -n "$6" ]; then
  cat -- "$6" >"$out.part" || exit 1
else
  cat >"$out.part" || exit 1
fi
mv -f -- "$out.part" "$out" || exit 1
echo "INFO: written to $out" >&2
BACKEND
  } >"$1"
}

# The folder cups-pdf writes the jobs of user $1 into: the Out line of
# its configuration, with ${HOME} and ${USER} as it expands them
# (/var/spool/cups-pdf/${USER} without one).
_cups_pdf_out() {
  local user=$1 home out
  home=$(getent passwd "$user" | cut -d: -f6)
  out=$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
  out=${out:-/var/spool/cups-pdf/\$\{USER\}}
  out=${out//\$\{HOME\}/$home}
  out=${out//\$\{USER\}/$user}
  printf '%s\n' "${out%/}"
}

# The cups-pdf queue, when cups-pdf can run here.
_cups_add_cups_pdf_queue() {
  local dir=$1 path
  [[ -x "$_cups_pdf_backend" && -r "$_cups_pdf_ppd" && $(id -u) -eq 0 ]] || return 0
  ln -s "$_cups_pdf_backend" "$dir/bin/backend/cups-pdf"
  local out
  out=$(_cups_pdf_out "$(id -un)")
  _cups_pdf_new=()
  for path in "$out" /var/spool/cups-pdf/SPOOL "/var/log/cups/cups-pdf-${_cups_pdf_queue}_log"; do
    [[ -e "$path" ]] || _cups_pdf_new+=("$path")
  done
  if lpadmin -p "$_cups_pdf_queue" -E -v cups-pdf:/ -P "$_cups_pdf_ppd" -o pdftops-renderer-default=pdftocairo \
    -o printer-is-shared=no -o PageSize=A4 2>/dev/null; then
    export PLOTVUE_CUPS_PDF_QUEUE=$_cups_pdf_queue
    export PLOTVUE_CUPS_PDF_QUEUE_DIR=$out
  else
    echo "cups: could not add the cups-pdf queue $_cups_pdf_queue" >&2
  fi
}

# Removes what cups-pdf made for our jobs, if it is empty (a log only if
# it was new).
_cups_pdf_clean() {
  local path
  for path in "${_cups_pdf_new[@]}"; do
    if [[ -d "$path" ]]; then
      rmdir "$path" 2>/dev/null || true
    elif [[ -f "$path" ]]; then
      rm -f "$path"
    fi
  done
  _cups_pdf_new=()
}

cups_start() {
  [[ -z "$_cups_dir" ]] || return 0 # started already
  _cups_remove_stale
  local base=${TMPDIR:-/tmp}
  ((${#base} <= 60)) || base=/tmp # a socket's path has room for 107 bytes
  _cups_dir=$(mktemp -d "$base/plotvue-cups-XXXXXX") || {
    echo "cups: no temporary folder for the scheduler" >&2
    return 0
  }
  local dir=$_cups_dir
  echo $$ >"$dir/owner"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/bin/backend" "$dir/pdf" "$dir/run"
  chmod 755 "$dir" # the filters run as lp when we are root
  chmod 700 "$dir/run" # the socket: for this user alone

  # From here on the clients of this shell and the tests it starts talk to
  # this scheduler only; cups_stop puts the environment back.
  local name
  _cups_saved_env=()
  for name in "${_cups_env_names[@]}"; do
    if [[ -v $name ]]; then
      _cups_saved_env+=("$name=${!name}")
    fi
  done
  export CUPS_SERVER="$dir/run/cupsd.sock"
  export CUPS_SERVERROOT="$dir/etc"
  export PLOTVUE_CUPS_PDF_DIR="$dir/pdf"
  export PLOTVUE_CUPS_LOG="$dir/log/error_log"

  if ! command -v cupsd >/dev/null 2>&1 || ! command -v lpadmin >/dev/null 2>&1; then
    echo "cups: cupsd or lpadmin is not installed; the printing tests will skip (or fail under CI)" >&2
    return 0
  fi

  # The programs of /usr/lib/cups but for the backends: ours alone.
  local sub
  for sub in /usr/lib/cups/*; do
    [[ "$(basename "$sub")" == backend* ]] || ln -s "$sub" "$dir/bin/$(basename "$sub")"
  done
  _cups_write_backend "$dir/bin/backend/plotvue-pdf" "$dir/pdf"
  if [[ $(id -u) -eq 0 ]]; then
    chmod 700 "$dir/bin/backend/plotvue-pdf"
  else
    chmod 755 "$dir/bin/backend/plotvue-pdf"
  fi
  _cups_write_ppd "$dir/plotvue-pdf.ppd"

  {
    echo "ServerRoot $dir/etc"
    echo "ServerBin $dir/bin"
    echo "RequestRoot $dir/spool"
    echo "TempDir $dir/spool/tmp"
    echo "CacheDir $dir/cache"
    echo "StateDir $dir/state"
    echo "ServerKeychain $dir/etc/ssl"
    echo "AccessLog $dir/log/access_log"
    echo "ErrorLog $dir/log/error_log"
    echo "PageLog $dir/log/page_log"
    echo "Printcap $dir/printcap"
    echo "PeerCred on"
    if [[ $(id -u) -ne 0 ]]; then
      echo "User $(id -un)"
      echo "Group $(id -gn)"
      echo "LogFileGroup $(id -gn)"
      echo "SystemGroup $(id -gn)"
    fi
  } >"$dir/etc/cups-files.conf"
  # Only the socket, which this user alone can reach; whoever reaches it
  # may do anything.
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/run/cupsd.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
ErrorPolicy abort-job
PreserveJobFiles No
DefaultPolicy plotvue
<Policy plotvue>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # An instance whose default paper is Letter, for the paper-size tests,
  # where `lpoptions -p` would put it for every user of this scheduler.
  echo "Dest $PLOTVUE_CUPS_DEST/letter media=Letter" >"$dir/etc/lpoptions"

  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/no-bus" \
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  _cups_pid=$!
  echo "$_cups_pid" >"$dir/cupsd.pid"
  if ! _cups_wait 100 _cups_running; then
    echo "cups: the scheduler did not start within 10 s:" >&2
    tail -n 5 "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 0
  fi
  lpadmin -p "$PLOTVUE_CUPS_DEST" -E -v "plotvue-pdf:/" -P "$dir/plotvue-pdf.ppd" 2>/dev/null \
    || echo "cups: could not add the destination $PLOTVUE_CUPS_DEST" >&2
  _cups_add_cups_pdf_queue "$dir"
  return 0
}

cups_stop() {
  [[ -n "$_cups_dir" ]] || return 0
  # What went wrong in the scheduler, before its log goes with the folder.
  if [[ -f "$_cups_dir/log/error_log" ]] && grep -q '^E ' "$_cups_dir/log/error_log"; then
    echo "cups: the scheduler's errors:" >&2
    grep '^E ' "$_cups_dir/log/error_log" | tail -n 20 >&2
  fi
  _cups_remove "$_cups_dir"
  _cups_pdf_clean
  _cups_dir=
  _cups_pid=
  unset "${_cups_env_names[@]}"
  local entry
  for entry in "${_cups_saved_env[@]}"; do
    export "${entry%%=*}=${entry#*=}"
  done
  _cups_saved_env=()
}

# The CUPS scheduler with a cups-pdf destination for the printing tests.
# The destination PlotvuePDF writes each job as <title>-job_<id>.pdf into
# $PLOTVUE_CUPS_PDF_DIR (default /var/spool/cups-pdf/plotvue); it has its own
# cups-pdf configuration file, so other cups-pdf queues are left as they are.
# Starting is idempotent: a running scheduler is used as it is, and only a
# scheduler started here is stopped again.

: "${PLOTVUE_CUPS_DEST:=PlotvuePDF}"
: "${PLOTVUE_CUPS_PDF_DIR:=/var/spool/cups-pdf/plotvue}"
export PLOTVUE_CUPS_DEST PLOTVUE_CUPS_PDF_DIR
_cups_pidfile=/run/plotvue-cupsd.pid

_cups_running() {
  lpstat -r 2>/dev/null | grep -q 'scheduler is running'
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

cups_start() {
  if ! command -v cupsd >/dev/null 2>&1; then
    echo "cups: cupsd is not installed; the printing tests will skip (or fail under CI)" >&2
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "cups: not root, so the scheduler and its test queue are used as they are" >&2
    return 0
  fi
  if ! _cups_running; then
    mkdir -p /run/cups
    setsid cupsd -f </dev/null >/dev/null 2>&1 &
    echo $! >"$_cups_pidfile"
    if ! _cups_wait 100 _cups_running; then
      echo "cups: the scheduler did not start within 10 s" >&2
      return 0
    fi
  fi

  mkdir -p "$PLOTVUE_CUPS_PDF_DIR"
  chmod 1777 "$PLOTVUE_CUPS_PDF_DIR"
  cat >/etc/cups/cups-pdf-plotvue.conf <<CONF
Out $PLOTVUE_CUPS_PDF_DIR
AnonDirName $PLOTVUE_CUPS_PDF_DIR
Label 2
Grp lpadmin
CONF
  if ! lpstat -p "$PLOTVUE_CUPS_DEST" >/dev/null 2>&1; then
    lpadmin -p "$PLOTVUE_CUPS_DEST" -E -v cups-pdf:/plotvue \
      -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null \
      || echo "cups: could not add the destination $PLOTVUE_CUPS_DEST" >&2
  fi
  # Poppler's pdftops turns the PDF jobs into the PostScript that cups-pdf
  # takes with their fonts and text intact (the default, Ghostscript, turns
  # text into Type 3 glyphs that no longer read back as text).
  lpadmin -p "$PLOTVUE_CUPS_DEST" -o pdftops-renderer-default=pdftops 2>/dev/null || true
  # An instance whose default paper is Letter, for the paper-size tests.
  lpoptions -p "$PLOTVUE_CUPS_DEST/letter" -o media=Letter >/dev/null 2>&1 || true
  cupsenable "$PLOTVUE_CUPS_DEST" 2>/dev/null || true
  cupsaccept "$PLOTVUE_CUPS_DEST" 2>/dev/null || true
}

cups_stop() {
  [[ -f "$_cups_pidfile" ]] || return 0
  local pid
  pid=$(cat "$_cups_pidfile")
  rm -f "$_cups_pidfile"
  kill "$pid" 2>/dev/null || true
  _cups_wait 50 bash -c "! kill -0 $pid 2>/dev/null" || true
}

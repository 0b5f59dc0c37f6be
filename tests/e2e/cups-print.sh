#!/usr/bin/env bash
# End to end with CUPS: a CUPS daemon of the run's own, unprivileged, with its configuration,
# spool, logs and socket in a temporary folder, serves a queue of the CUPS-PDF driver (its PPD,
# CUPS's own filters) whose backend writes each job as a PDF into a folder of the run. The real
# backoffice prints the third report of the tiny sample (SQLite) from the print dialog to that
# printer, pages "1,3", in a scripted session; the job must complete with two pages, and those
# pages must be the report's pages 1 and 3.
#
# CUPS-PDF's own backend refuses to run without root ("CUPS-PDF cannot be called without root
# privileges!") and is readable by root alone; the queue's backend here does what it does (the
# PostScript that CUPS's filters make, turned into PDF by Ghostscript, in a folder) as the
# daemon's own user. Run as root, the daemon runs as nobody.
#
# Usage: cups-print.sh BACKOFFICE REPORT_DIR WORK_DIR
#   WORK_DIR is made afresh and kept for a look after a failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"

(($# == 3)) || fail "usage: cups-print.sh BACKOFFICE REPORT_DIR WORK_DIR"
readonly backoffice=$1 report_dir=$2 work=$3
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
readonly ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly cups=$work/cups
# The daemon's socket, in a short temporary folder of its own: a socket's path has room for 107
# bytes, which a deep build folder may pass.
run=""

as_daemon=()
daemon=""
stop_daemon() {
  if [[ -n "$daemon" ]]; then
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
  fi
  [[ -z "$run" ]] || rm -rf "$run"
}

# The daemon's folders and configuration; its programs are CUPS's own, but the backends, which
# are the queue's alone.
write_configuration() {
  mkdir -p "$cups"/{spool,cache,state,log,out,bin/backend}
  local program
  for program in /usr/lib/cups/*; do
    [[ "$(basename "$program")" == backend ]] || ln -s "$program" "$cups/bin/"
  done
  cat >"$cups/bin/backend/pdffolder" <<'BACKEND'
#!/bin/sh
# pdffolder:/FOLDER: each job as FOLDER/job-ID.pdf, its PostScript turned into PDF.
if [ $# -eq 0 ]; then echo 'file pdffolder "Unknown" "PDF folder"'; exit 0; fi
exec gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite \
  -sOutputFile="${DEVICE_URI#pdffolder:}/job-$1.pdf" "${6:--}"
BACKEND
  chmod 755 "$cups/bin/backend/pdffolder"
  cat >"$cups/cupsd.conf" <<CONF
Listen $run/cups.sock
LogLevel info
Browsing Off
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/spool
ServerBin $cups/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
Printcap $cups/printcap
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Sandboxing Relaxed
CONF
}

start_daemon() {
  if ((EUID == 0)); then
    chown -R nobody:nogroup "$cups" "$run"
    as_daemon=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${as_daemon[@]}" /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" \
    >"$cups/log/cupsd.out" 2>&1 &
  daemon=$!
  local step
  for ((step = 0; step < 300; step++)); do
    # lpstat ends with 0 either way; its words, in English, tell.
    [[ "$(LC_ALL=C lpstat -r 2>/dev/null)" == "scheduler is running" ]] && return 0
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.1
  done
  cat "$cups/log/cupsd.out" "$cups/log/error_log" >&2 2>/dev/null || true
  fail "the CUPS daemon did not start"
}

main() {
  local tool step pages
  for tool in cupsd lpadmin lpstat gs pdftoppm pdfinfo; do require_tool "$tool"; done
  [[ -f "$ppd" ]] || fail "$ppd is missing (printer-driver-cups-pdf; scripts/deps installs it)"
  rm -rf "$work"
  mkdir -p "$work"
  use_own_home "$work"
  trap stop_daemon EXIT
  run=$(mktemp -d "${TMPDIR:-/tmp}/cups.XXXXXX")
  export CUPS_SERVER=$run/cups.sock
  write_configuration
  start_daemon
  # CUPS warns that printer drivers are deprecated; the queue is made all the same.
  lpadmin -p CUPS-PDF -E -v "pdffolder:$cups/out" -P "$ppd" -o PageSize=A4 2>"$work/lpadmin.err" ||
    fail "the CUPS-PDF queue could not be made: $(cat "$work/lpadmin.err")"

  make_sample "$backoffice" "sqlite:$work/tiny.sqlite"
  {
    third_report_steps
    cat <<'SCRIPT'
answer print pdf "report.pdf"
click sbtPrint
answer print printer "CUPS-PDF" pages "1,3"
click sbtPrint
SCRIPT
  } >"$work/session.script"
  (cd "$work" && "$backoffice" -platform offscreen --db "sqlite:$work/tiny.sqlite" \
    --reports "$report_dir" --branch 0001 --user e2e --script session.script) ||
    fail "the scripted session failed (script $work/session.script)"
  [[ "$(pdfinfo "$work/report.pdf" | awk '$1 == "Pages:" { print $2 }')" == 3 ]] ||
    fail "the third report has no three pages here; the test needs them"

  # The job ends once the backend has written it; the daemon then logs it as completed.
  for ((step = 0; step < 1200; step++)); do
    [[ -n "$(lpstat -W completed -o CUPS-PDF 2>/dev/null)" ]] && break
    sleep 0.1
  done
  [[ -n "$(lpstat -W completed -o CUPS-PDF)" ]] ||
    fail "no job completed on CUPS-PDF (see $cups/log/error_log)"
  [[ -z "$(lpstat -o CUPS-PDF)" ]] || fail "a job is still pending: $(lpstat -o CUPS-PDF)"
  local printed=("$cups"/out/job-*.pdf)
  if ((${#printed[@]} != 1)) || [[ ! -f "${printed[0]}" ]]; then
    fail "the queue wrote ${#printed[@]} files, one expected"
  fi
  grep -q ' total 2 ' "$cups/log/page_log" ||
    fail "CUPS logged another page count: $(cat "$cups/log/page_log")"
  pages=$(pdfinfo "${printed[0]}" | awk '$1 == "Pages:" { print $2 }')
  [[ "$pages" == 2 ]] || fail "the printed PDF has $pages pages, 2 expected"
  # The PostScript that the driver's filters make keeps no text to read back; the pages are
  # told apart by their look.
  pages=$(/usr/bin/python3 "$here/page-match.py" "$work/report.pdf" "${printed[0]}" | paste -sd,)
  [[ "$pages" == "1,3" ]] || fail "the printed pages look like the report's pages $pages, not 1,3"
  echo "e2e: CUPS printed the third report's pages 1 and 3 through a CUPS-PDF queue"
}

main

#!/usr/bin/env bash
# The host started as from a desktop menu, with no arguments, under a virtual X server: the
# connection window appears; filled from the keyboard it starts the main window on the chosen
# SQLite file; the next start offers that connection first (Return alone connects again), without
# a password; a start-up error shows in a message box as well as on the terminal; and after the
# message of a settings file whose password file or database is wrong the connection window comes,
# filled from the settings, to mend it.
#
# Usage: start-without-arguments.sh BACKOFFICE DATABASE REPORT_DIR WORK_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"

# Inside the virtual X server the script runs itself again with --inside before its arguments.
inside=false
if [[ "${1:-}" == --inside ]]; then
  inside=true
  shift
fi
(($# == 4)) || fail "usage: start-without-arguments.sh BACKOFFICE DATABASE REPORT_DIR WORK_DIR"
readonly backoffice=$1 database=$2 report_dir=$3 work=$4
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"

# Starts the host with no arguments in the background; its terminal output goes to $1.
start_host() {
  "$backoffice" >"$1" 2>&1 &
  host=$!
}

stop_host() {
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
}

inside_display() {
  local state="$XDG_CONFIG_HOME/backoffice/state.ini"

  start_host "$work/first.txt"
  wait_focused_window '^Conexão - Backoffice$'
  # The list of kinds has the focus: the SQLite file, the report directory, the branch, Conectar.
  xdotool key Down Tab
  xdotool type --delay 20 "$database"
  xdotool key Tab Tab
  xdotool type --delay 20 "$work/reports"
  xdotool key Tab Tab
  xdotool type --delay 20 "0001"
  xdotool key Return
  wait_focused_window ' - Filial 0001 - SQLite tiny\.sqlite$'
  stop_host
  grep -qx 'kind=sqlite' "$state" || fail "the connection was not remembered ($state)"
  grep -qF "$database" "$state" || fail "the database file was not remembered ($state)"

  # The remembered connection comes first: Return alone connects.
  start_host "$work/second.txt"
  wait_focused_window '^Conexão - Backoffice$'
  xdotool key Return
  wait_focused_window ' - Filial 0001 - SQLite tiny\.sqlite$'
  stop_host

  # A start-up error: a message box, and the terminal.
  "$backoffice" --db sqlite:/nonexistent/db.sqlite --reports "$work/reports" >"$work/error.txt" 2>&1 &
  host=$!
  wait_focused_window '^Backoffice$'
  xdotool key Return
  local status=0
  wait "$host" || status=$?
  ((status == 2)) || fail "the failed start ended with $status, not 2"
  grep -q 'O arquivo de banco de dados /nonexistent/db.sqlite não existe.' "$work/error.txt" ||
    fail "the terminal did not get the start-up error: $(cat "$work/error.txt")"

  # A settings file whose password file cannot be read: the message, then the connection window
  # with the settings' database, reports and branch, which connects without that file.
  local settings="$XDG_CONFIG_HOME/backoffice/backoffice.ini"
  cp "$database" "$work/other.sqlite"
  printf 'database=sqlite:%s\nreports=%s\nbranch=0001\npasswordFile=%s\n' \
    "$work/other.sqlite" "$work/reports" "$work/no-such-password" >"$settings"
  start_host "$work/settings-password.txt"
  wait_focused_window '^Backoffice$'
  xdotool key Return
  wait_focused_window '^Conexão - Backoffice$'
  xdotool key Return
  wait_focused_window ' - Filial 0001 - SQLite other\.sqlite$'
  stop_host
  grep -qF "O arquivo de senha $work/no-such-password" "$work/settings-password.txt" ||
    fail "the terminal did not get the password file's error: $(cat "$work/settings-password.txt")"

  # A settings file whose database is not there: the person mends the file's name in the window.
  printf 'database=sqlite:%s\nreports=%s\nbranch=0001\n' "$work/moved.sqlite" "$work/reports" \
    >"$settings"
  start_host "$work/settings-database.txt"
  wait_focused_window '^Backoffice$'
  xdotool key Return
  wait_focused_window '^Conexão - Backoffice$'
  xdotool key Tab
  xdotool type --delay 20 "$work/other.sqlite"
  xdotool key Return
  wait_focused_window ' - Filial 0001 - SQLite other\.sqlite$'
  stop_host
  echo "e2e: the connection window, the remembered connection, the start-up error box and a" \
    "settings file mended in the connection window"
}

main() {
  local tool
  for tool in Xvfb xauth xdotool timeout; do require_tool "$tool"; done
  rm -rf "$work"
  mkdir -p "$work"
  cp -r "$report_dir" "$work/reports"
  use_own_home "$work"
  with_display "$0" --inside "$@"
}

if [[ "$inside" == true ]]; then
  inside_display
else
  main "$@"
fi

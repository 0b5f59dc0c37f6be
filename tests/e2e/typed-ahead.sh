#!/usr/bin/env bash
# Keys typed while a lookup starts, before its busy window shows, come after the lookup, in order.
# The real backoffice runs under a virtual X server on the tiny sample on PostgreSQL, where the
# branch 0002 takes seconds to read (its name comes through a function that sleeps). A person
# types 2 into the branch code and, at once, Tab Down Up Tab Down: the Tab leaves the field and
# starts the slow lookup, the busy window shows while it runs, and once it ends the rest takes
# effect in order: "Lista" of the stores and "Todas" again, then "Lista" of the registers, which
# has the focus, so F2 opens the registers' pick list ("Caixa"; with the stores' "Lista" it would
# ask for the stores first). Skipped (77) when the test script started no PostgreSQL.
#
# Usage: typed-ahead.sh BACKOFFICE REPORT_DIR WORK_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=engine-postgresql.sh
source "$here/engine-postgresql.sh"

# Inside the virtual X server the script runs itself again with --inside before its arguments.
inside=false
if [[ "${1:-}" == --inside ]]; then
  inside=true
  shift
fi
(($# == 3)) || fail "usage: typed-ahead.sh BACKOFFICE REPORT_DIR WORK_DIR"
readonly backoffice=$1 report_dir=$2 work=$3
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
# How long reading the branch 0002 takes: well past the busy window's half second.
readonly slow_seconds=3

# Waits for every window whose name matches to go, at most 30 seconds.
wait_window_gone() {
  local step
  for ((step = 0; step < 300; step++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null || return 0
    sleep 0.1
  done
  fail "the window named like \"$1\" did not go"
}

busy_window_shows() {
  xdotool search --onlyvisible --name '^Aguarde$' >/dev/null
}

inside_display() {
  "$backoffice" -platform xcb --db "$host_db" --reports "$work/reports" --branch 0001 \
    --user e2e >"$work/host.txt" 2>&1 &
  host=$!
  trap 'kill "$host" 2>/dev/null || true' EXIT
  wait_focused_window ' - Filial 0001 - '
  # Relatórios > Consumo por Serviço: the screen opens with the focus on the branch code.
  xdotool key alt+r Return End BackSpace BackSpace BackSpace BackSpace 2
  # All at once: the keys after the Tab wait in the queue while the lookup starts.
  xdotool key --delay 0 Tab Down Up Tab Down
  ! busy_window_shows || fail "the busy window showed before the keys were all sent"
  wait_window '^Aguarde$'
  wait_window_gone '^Aguarde$'
  # F2 goes where the keys before it left the focus, once the main window holds it again.
  wait_focused_window ' - Filial 0001 - '
  xdotool key F2
  wait_focused_window '^Caixa$'
  xdotool key Escape
  kill "$host" 2>/dev/null || true
  wait "$host" 2>/dev/null || true
  echo "e2e: the keys typed as the lookup started came after it, in order"
}

main() {
  local tool
  for tool in Xvfb xauth xdotool timeout; do require_tool "$tool"; done
  engine_require
  rm -rf "$work"
  mkdir -p "$work/reports"
  use_own_home "$work"
  cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"
  trap engine_cleanup EXIT
  engine_make_sample "$backoffice" "$work"
  pg_admin "$PG_DATABASE" <<SQL || fail "the slow branch could not be made"
ALTER TABLE filial RENAME TO filial_data;
CREATE FUNCTION slow_name(code VARCHAR, name VARCHAR) RETURNS VARCHAR LANGUAGE plpgsql AS \$\$
BEGIN
  IF code = '0002' THEN PERFORM pg_sleep($slow_seconds); END IF;
  RETURN name;
END \$\$;
CREATE VIEW filial AS SELECT cdfilial, slow_name(cdfilial, nmfilial) AS nmfilial FROM filial_data;
GRANT SELECT ON filial TO $PG_READER;
SQL
  export host_db
  with_display "$0" --inside "$@"
}

if [[ "$inside" == true ]]; then
  inside_display
else
  main "$@"
fi

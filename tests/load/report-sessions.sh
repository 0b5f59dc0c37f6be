#!/usr/bin/env bash
# Under load: SESSIONS scripted sessions of the real backoffice at once against one PostgreSQL
# server (the test script's cluster) on the demo sample, each printing the third report to a PDF
# file of its own. Every session must succeed, every PDF must print the totals of the report's
# query run by hand, and the server must hold no connection of the host's account afterwards.
# Prints the wall time of one session alone and of the sessions at once.
# With --pgbouncer the sessions go through the test script's PgBouncer in transaction pooling
# (BACKOFFICE_TEST_PGB_SOCKET, _PORT, _POOL_SIZE), whose pool is smaller than the sessions: the
# server must never hold more connections of the host's account than the pool, and PgBouncer no
# client of it afterwards.
#
# Usage: report-sessions.sh [--pgbouncer] SESSIONS BACKOFFICE REPORT_DIR WORK_DIR
#   Skipped (exit 77) when the test script started no cluster, or no PgBouncer for --pgbouncer.
#   WORK_DIR is made afresh and kept for a look after a failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
e2e="$here/../e2e"
readonly here e2e
# shellcheck source=../e2e/common.sh
source "$e2e/common.sh"
# shellcheck source=../e2e/filters.sh
source "$e2e/filters.sh"
# shellcheck source=../e2e/params.sh
source "$e2e/params.sh"
# shellcheck source=../e2e/pdf-text.sh
source "$e2e/pdf-text.sh"
# shellcheck source=../e2e/engine-postgresql.sh
source "$e2e/engine-postgresql.sh"

pooled=false
if [[ "${1:-}" == --pgbouncer ]]; then
  pooled=true
  shift
fi
readonly pooled
(($# == 4)) ||
  fail "usage: report-sessions.sh [--pgbouncer] SESSIONS BACKOFFICE REPORT_DIR WORK_DIR"
readonly sessions=$1 backoffice=$2 report_dir=$3 work=$4
[[ "$sessions" =~ ^[1-9][0-9]*$ ]] || fail "the number of sessions $sessions is not a number"
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
readonly branch="0001"

# The demo sample in a new database, read by the host through an account that may only read.
make_demo_sample() {
  local server="$BACKOFFICE_TEST_PG_SOCKET:$BACKOFFICE_TEST_PG_PORT"
  pg_admin postgres -c "CREATE DATABASE $PG_DATABASE TEMPLATE template0 ENCODING 'UTF8'" ||
    fail "the PostgreSQL cluster at $server cannot be used"
  pg_made=true
  "$backoffice" -platform offscreen --make-sample --size demo --seed 7 \
    --db "postgresql://$BACKOFFICE_TEST_PG_USER@$server/$PG_DATABASE" --reader "$PG_READER" ||
    fail "make-sample failed"
  if [[ "$pooled" == true ]]; then
    # shellcheck disable=SC2153 # PgBouncer's port comes from scripts/test, as the cluster's does
    server="$BACKOFFICE_TEST_PGB_SOCKET:$BACKOFFICE_TEST_PGB_PORT"
  fi
  host_db="postgresql://$PG_READER@$server/$PG_DATABASE"
}

# Skipped without a PgBouncer, for --pgbouncer.
require_pgbouncer() {
  if [[ -z "${BACKOFFICE_TEST_PGB_SOCKET:-}" ]]; then
    echo "skipped: no PgBouncer (scripts/test starts one)"
    exit 77
  fi
}

# Runs a command of PgBouncer's console, as the cluster's superuser, its rows as NAME|VALUE...
pgb_console() {
  psql -X -q -A -t -h "$BACKOFFICE_TEST_PGB_SOCKET" -p "$BACKOFFICE_TEST_PGB_PORT" \
    -U "$BACKOFFICE_TEST_PG_USER" -d pgbouncer -c "$1"
}

# The clients of the host's account that PgBouncer still holds.
pooled_clients() {
  pgb_console "SHOW CLIENTS" | awk -F '|' -v user="$PG_READER" '$2 == user' | wc -l
}

# The most connections of the host's account that the server held at once, sampled every 0.1 s
# into $1 while the sessions run, until $2 is made.
watch_server_connections() {
  local most=0 count
  while [[ ! -e "$2" ]]; do
    count=$(pg_admin postgres -A -t -c \
      "SELECT COUNT(*) FROM pg_stat_activity WHERE usename = '$PG_READER'") || count=0
    ((count > most)) && most=$count
    echo "$most" >"$1"
    sleep 0.1
  done
}

# Fails unless the cluster lets the reading account hold a connection for every session at once:
# the slots reserved for the superuser are not the sessions'.
require_connection_room() {
  local room
  room=$(pg_admin postgres -A -t -c "SELECT current_setting('max_connections')::int -
    current_setting('superuser_reserved_connections')::int -
    COALESCE(current_setting('reserved_connections', true)::int, 0)") ||
    fail "the PostgreSQL cluster cannot be asked how many connections it takes"
  ((sessions <= room)) ||
    fail "the PostgreSQL cluster takes $room connections besides its superuser's, fewer than the" \
      "$sessions sessions: start it with a larger max_connections"
}

# The report's every total line ("Total ..."), in order.
total_lines() {
  grep '^Total ' || true
}

# One session of a person in folder $1: the third report for the branch and the period, every
# list filter left at all, printed to $1/report.pdf. Its output goes to $1/session.log.
run_session() {
  local folder=$1
  mkdir -p "$folder/xdg"
  {
    printf 'open Pkg_Svc47100\n'
    printf 'select cbbReportNames %s\nexpect grbServico.Enabled "true"\n' "$E2E_REPORT_INDEX"
    printf 'click depDataIni\ntype "%s"\n' "${E2E_START_DATE//\//}"
    printf 'click depDataFim\ntype "%s"\n' "${E2E_END_DATE//\//}"
    printf 'answer print pdf "%s"\nclick sbtPrint\n' "$folder/report.pdf"
  } >"$folder/session.script"
  XDG_CONFIG_HOME="$folder/xdg" XDG_DATA_HOME="$folder/xdg" \
    "$backoffice" -platform offscreen --db "$host_db" --reports "$work/reports" \
    --branch "$branch" --user load --script "$folder/session.script" >"$folder/session.log" 2>&1
}

seconds_since() {
  awk -v start="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f", now - start }'
}

# The connections of the host's account that the server still holds, after waiting a little for
# the ones of sessions that just ended.
reader_connections() {
  local count attempt
  for ((attempt = 0; attempt < 50; attempt++)); do
    count=$(pg_admin postgres -A -t -c \
      "SELECT COUNT(*) FROM pg_stat_activity WHERE usename = '$PG_READER'")
    ((count == 0)) && break
    sleep 0.1
  done
  echo "$count"
}

main() {
  require_tool pdftotext
  require_tool pdfinfo
  engine_require
  if [[ "$pooled" == true ]]; then require_pgbouncer; fi
  rm -rf "$work"
  mkdir -p "$work/reports"
  cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"
  if [[ "$pooled" == false ]]; then require_connection_room; fi
  trap engine_cleanup EXIT
  make_demo_sample

  # The expected totals: the report's query by hand, with every list at all.
  local query="$work/report.sql"
  awk -v text="$ENGINE_QUERY_TEXT" -f "$e2e/report-query.awk" \
    "$work/reports/$E2E_REPORT_FILE" >"$query"
  local -A params=()
  filter_params params
  # shellcheck disable=SC2034  # read through a nameref
  params[P_CDFILIAL]=$branch
  local dimension
  for dimension in CDLOJA CDCAIXA CDCLIENTE CDSERVFILI CDTIPOCONS; do all_of params "$dimension"; done
  engine_run_query "$query" params >"$work/expected-rows.txt"
  [[ -s "$work/expected-rows.txt" ]] || fail "the query selects no rows"
  awk -f "$e2e/expected-report.awk" -v title="$E2E_REPORT_TITLE" "$work/expected-rows.txt" |
    total_lines >"$work/expected-totals.txt"

  local start alone together
  start=$(date +%s.%N)
  run_session "$work/alone" || fail "the session alone failed: $(cat "$work/alone/session.log")"
  alone=$(seconds_since "$start")

  local i pids=() failed=0 watcher=""
  if [[ "$pooled" == true ]]; then
    watch_server_connections "$work/most-connections" "$work/sessions-ended" &
    watcher=$!
  fi
  start=$(date +%s.%N)
  for ((i = 1; i <= sessions; i++)); do
    run_session "$work/session-$i" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "load: session $((i + 1)) failed: $(cat "$work/session-$((i + 1))/session.log")" >&2
      failed=$((failed + 1))
    fi
  done
  together=$(seconds_since "$start")
  if [[ -n "$watcher" ]]; then
    touch "$work/sessions-ended"
    wait "$watcher"
  fi
  ((failed == 0)) || fail "$failed of $sessions sessions failed, all ended in ${together} s"

  for folder in "$work/alone" "$work"/session-*; do
    report_body "$folder/report.pdf" | total_lines >"$folder/totals.txt"
    diff -u "$work/expected-totals.txt" "$folder/totals.txt" >&2 ||
      fail "$folder/report.pdf: the totals differ from the query's (- expected, + printed)"
  done
  local left through=""
  if [[ "$pooled" == true ]]; then
    # The pool keeps its server connections for the next clients; none of them is a session's.
    local most
    most=$(cat "$work/most-connections")
    ((most <= BACKOFFICE_TEST_PGB_POOL_SIZE)) ||
      fail "the server held $most connections of $PG_READER at once, more than the pool's" \
        "$BACKOFFICE_TEST_PGB_POOL_SIZE"
    left=$(pooled_clients)
    ((left == 0)) || fail "PgBouncer still holds $left clients of $PG_READER"
    through=" through PgBouncer (at most $most server connections)"
  else
    left=$(reader_connections)
    ((left == 0)) || fail "the server still holds $left connections of $PG_READER"
  fi

  echo "load: $sessions sessions at once$through in ${together} s, one alone in ${alone} s" \
    "($(wc -l <"$work/expected-totals.txt") total lines each, as the query's)"
}

main

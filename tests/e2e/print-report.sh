#!/usr/bin/env bash
# End to end on one engine: makes the tiny sample there, lets the real backoffice under a virtual
# X server set every filter of the screen and print the third report to a PDF file, and checks
# that the PDF's text holds the filters and exactly the rows and totals that the report's query,
# run by hand on that engine with the same filters, selects.
#
# Usage: print-report.sh ENGINE BACKOFFICE REPORT_DIR WORK_DIR [keyboard]
#   ENGINE: sqlite, postgresql, firebird or firebird-server. WORK_DIR is made afresh and kept for
#   a look after a failure. On PostgreSQL and the Firebird server the test is skipped (exit 77)
#   when the test script started no server.
#   With keyboard the session never clicks: it walks the screen with the keys a person uses.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=filters.sh
source "$here/filters.sh"
# shellcheck source=params.sh
source "$here/params.sh"
# shellcheck source=session.sh
source "$here/session.sh"
# shellcheck source=pdf-text.sh
source "$here/pdf-text.sh"
# shellcheck source=expected.sh
source "$here/expected.sh"

(($# == 4 || $# == 5)) ||
  fail "usage: print-report.sh ENGINE BACKOFFICE REPORT_DIR WORK_DIR [keyboard]"
readonly engine=$1 backoffice=$2 report_dir=$3 work=$4 input=${5:-mouse}
case "$input" in
  mouse) readonly session_writer=write_session ;;
  keyboard) readonly session_writer=write_keyboard_session ;;
  *) fail "unknown input $input (keyboard, or nothing for the mouse)" ;;
esac
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
case "$engine" in
  sqlite | postgresql | firebird | firebird-server) ;;
  *) fail "unknown engine $engine" ;;
esac
# shellcheck source=engine-sqlite.sh
source "$here/engine-$engine.sh"

host_db=""
# What the engine file adds to the host's command line.
host_options=()

# The total of the query's item counts (its seventh column).
item_total() {
  awk -F '|' '{ total += $7 } END { print total + 0 }' <<<"$1"
}

# Each list filter and the period must leave out some of the branch's sales, so that the report
# shows that the screen passed them: with one of them opened to all, the query counts more items.
# shellcheck disable=SC2034  # open is filled and read through namerefs
check_each_filter_excludes() {
  local query=$1 chosen=$2 dimension rows wider
  local -A open=()
  for dimension in CDLOJA CDCAIXA CDCLIENTE CDSERVFILI CDTIPOCONS period; do
    filter_params open
    if [[ "$dimension" == period ]]; then
      open[P_DTVENDAINI]="1900-01-01"
      open[P_DTVENDAFIN]="2999-12-31"
    else
      all_of open "$dimension"
    fi
    rows=$(engine_run_query "$query" open)
    wider=$(item_total "$rows")
    ((wider > chosen)) ||
      fail "the $dimension filter leaves no sale out ($wider items either way); choose other values"
  done
}

# The session of a person: sets the filters and prints; the host runs on the virtual X server.
print_report() {
  local pdf=$1 script="$work/session.script"
  "$session_writer" "$script" "$pdf"
  with_display "$backoffice" -platform xcb --db "$host_db" --reports "$work/reports" \
    --branch "$E2E_START_BRANCH" --user e2e "${host_options[@]}" --script "$script" ||
    fail "the scripted session failed (see above; script $script)"
  [[ -s "$pdf" ]] || fail "the session printed no PDF at $pdf"
}

main() {
  local tool
  for tool in Xvfb xauth pdftotext pdfinfo awk sed diff; do require_tool "$tool"; done
  engine_require
  rm -rf "$work"
  mkdir -p "$work/reports"
  use_own_home "$work"
  cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"
  trap engine_cleanup EXIT

  engine_make_sample "$backoffice" "$work"

  # The expected side: the report's query as its definition holds it, run by hand.
  write_expected_report "$work/reports/$E2E_REPORT_FILE" "$work"
  check_each_filter_excludes "$work/report.sql" "$(item_total "$(cat "$work/expected-rows.txt")")"

  # The product's side: the PDF that the session printed, read back.
  print_report "$work/report.pdf"
  report_body "$work/report.pdf" >"$work/printed.txt"

  if ! diff -u "$work/expected.txt" "$work/printed.txt"; then
    fail "$engine: the printed report differs from the query run by hand (- expected, + printed)"
  fi
  echo "e2e: $engine ($input): $(wc -l <"$work/expected-rows.txt") rows and their totals as printed"
}

main

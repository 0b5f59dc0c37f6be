#!/usr/bin/env bash
# End to end: filters saved with thirty customers and "mês anterior" load in one step and print
# the same report as the same filters chosen by hand. The real backoffice runs under a virtual X
# server on the demo sample (SQLite): one session picks the customers and types last month's
# dates, prints, and saves the filters; a later session, on another day of the next month, loads
# them and prints, and the next night again over the file it wrote; a session a month later loads
# them again and gets that month's period. The
# PDFs' texts are compared, and the prompts pictured (save.png, load.png in WORK_DIR).
#
# Usage: filter-set.sh BACKOFFICE REPORT_DIR WORK_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=pdf-text.sh
source "$here/pdf-text.sh"

(($# == 3)) || fail "usage: filter-set.sh BACKOFFICE REPORT_DIR WORK_DIR"
readonly backoffice=$1 report_dir=$2 work=$3
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
readonly set_name="Trinta clientes"

# run_session SCRIPT TODAY: the host on the virtual X server as of that day.
run_session() {
  with_display "$backoffice" -platform xcb --db "sqlite:$work/demo.sqlite" --reports "$work/reports" \
    --branch 0001 --user e2e --today "$2" --script "$1" ||
    fail "the scripted session failed (see above; script $1)"
}

main() {
  local tool
  for tool in Xvfb xauth pdftotext pdfinfo sqlite3 diff; do require_tool "$tool"; done
  rm -rf "$work"
  mkdir -p "$work/reports"
  use_own_home "$work"
  cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"
  "$backoffice" -platform offscreen --make-sample --size demo --seed 7 \
    --db "sqlite:$work/demo.sqlite" || fail "make-sample failed"

  # Every other customer of the branch, thirty of them.
  local customers keys=""
  customers=$(sqlite3 "$work/demo.sqlite" \
    "SELECT CDCLIENTE FROM CLIENFILIAL WHERE CDFILIAL = '0001' ORDER BY CDCLIENTE" |
    awk 'NR % 2 == 1' | head -n 30)
  (($(wc -l <<<"$customers") == 30)) || fail "the branch has fewer than 60 customers"
  for key in $customers; do keys+=" \"$key\""; done

  # By hand on 15/03/2026: last month is February.
  cat >"$work/by-hand.script" <<SCRIPT
open Pkg_Svc47100
select cbbReportNames 2
click rbtListaClie
answer pick$keys
click btpCliente
click depDataIni
type "01022026"
click depDataFim
type "28022026"
answer print pdf "$work/by-hand.pdf"
click sbtPrint
screenshot dialog "$work/save.png"
answer filters "$set_name" period "mês anterior"
menu "Filtros > Salvar filtros..."
SCRIPT
  run_session "$work/by-hand.script" 15/03/2026

  # Loaded in one step on another day of March, and again in April.
  local month file
  for month in march april; do
    file="$work/loaded-$month"
    cat >"$file.script" <<SCRIPT
open Pkg_Svc47100
screenshot dialog "$work/load.png"
answer filters "$set_name"
menu "Filtros > Carregar filtros..."
screenshot "$file.png"
answer print pdf "$file.pdf"
click sbtPrint
SCRIPT
  done
  run_session "$work/loaded-march.script" 28/03/2026
  # The next night the same script writes over the file the night before left.
  echo "the night before" >"$work/loaded-march.pdf"
  run_session "$work/loaded-march.script" 29/03/2026
  run_session "$work/loaded-april.script" 02/04/2026

  report_body "$work/by-hand.pdf" >"$work/by-hand.txt"
  report_body "$work/loaded-march.pdf" >"$work/loaded-march.txt"
  report_body "$work/loaded-april.pdf" >"$work/loaded-april.txt"
  (($(wc -l <"$work/by-hand.txt") > 40)) || fail "the report by hand holds too few lines to tell"
  grep -qF "Período: 01/02/2026 a 28/02/2026" "$work/by-hand.txt" ||
    fail "the report by hand does not show February"
  if ! diff -u "$work/by-hand.txt" "$work/loaded-march.txt"; then
    fail "the report of the loaded filters differs from the one by hand (- by hand, + loaded)"
  fi
  grep -qF "Período: 01/03/2026 a 31/03/2026" "$work/loaded-april.txt" ||
    fail "loaded in April, the filters do not give March"
  echo "e2e: filters saved with 30 customers and mês anterior print $(wc -l <"$work/by-hand.txt") lines as by hand"
}

main

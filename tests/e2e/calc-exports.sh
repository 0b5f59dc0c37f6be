#!/usr/bin/env bash
# End to end with LibreOffice Calc: the real backoffice prints the third report of the tiny
# sample (SQLite) to PDF and, through the print dialog's format choice, to XLSX and CSV; Calc,
# headless with a profile of its own, opens the XLSX and the CSV (calc-check.py), and what it
# reads and computes must hold the report as printed: numbers that are the printed numbers, sums
# equal to the printed totals, codes with their leading zeros, accented texts.
#
# Usage: calc-exports.sh BACKOFFICE REPORT_DIR WORK_DIR
#   WORK_DIR is made afresh and kept for a look after a failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=pdf-text.sh
source "$here/pdf-text.sh"

(($# == 3)) || fail "usage: calc-exports.sh BACKOFFICE REPORT_DIR WORK_DIR"
readonly backoffice=$1 report_dir=$2 work=$3
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
# The system's Python, which has LibreOffice's bridge (python3-uno).
readonly python=/usr/bin/python3

calc=""
stop_calc() {
  if [[ -n "$calc" ]]; then
    kill "$calc" 2>/dev/null || true
    wait "$calc" 2>/dev/null || true
  fi
}

main() {
  local tool totals
  for tool in soffice pdftotext pdfinfo; do require_tool "$tool"; done
  "$python" -c 'import uno' 2>/dev/null || fail "python3-uno is not installed (scripts/deps)"
  rm -rf "$work"
  mkdir -p "$work"
  use_own_home "$work"
  make_sample "$backoffice" "sqlite:$work/tiny.sqlite"
  {
    third_report_steps
    cat <<'SCRIPT'
answer print pdf "third.pdf"
click sbtPrint
answer print xlsx "third.xlsx"
click sbtPrint
answer print csv "third.csv"
click sbtPrint
SCRIPT
  } >"$work/session.script"
  (cd "$work" && LC_ALL=pt_BR.UTF-8 "$backoffice" -platform offscreen --db "sqlite:$work/tiny.sqlite" \
    --reports "$report_dir" --branch 0001 --user e2e --script session.script) ||
    fail "the scripted session failed (script $work/session.script)"

  # The report's totals as printed: "Total geral 54 linhas 114 464,192 66.400,45".
  totals=$(pdf_lines "$work/third.pdf" | awk '/^Total geral / { print $(NF-2), $(NF-1), $NF }')
  [[ "$totals" =~ ^[0-9.]+\ [0-9.,]+\ [0-9.,]+$ ]] || fail "no grand total in the PDF: '$totals'"

  # Calc under the users' locale, with a profile and a pipe of its own, so that runs beside one
  # another, or beside a person's Calc, never share them.
  local pipe="calc-exports-$$-$RANDOM"
  trap stop_calc EXIT
  LC_ALL=pt_BR.UTF-8 soffice --headless --invisible --nologo --norestore --nodefault \
    --nolockcheck "-env:UserInstallation=file://$work/calc-profile" \
    "--accept=pipe,name=$pipe;urp;" >"$work/calc.log" 2>&1 &
  calc=$!
  # shellcheck disable=SC2086  # the three totals are three arguments
  LC_ALL=pt_BR.UTF-8 "$python" "$here/calc-check.py" "$pipe" "$work/third.xlsx" \
    "$work/third.csv" $totals || fail "Calc reads the exports otherwise than the report prints"
  echo "e2e: Calc reads the third report's XLSX and CSV as printed (totals $totals)"
}

main

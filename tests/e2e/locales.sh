#!/usr/bin/env bash
# End to end on one engine, under the locales a machine may have: the real backoffice plays the
# same scripted session on the tiny sample once under each of C.UTF-8, pt_BR.UTF-8 (the users')
# and tr_TR.UTF-8 (a decimal comma as well, and letter cases of its own). Each session sets every
# filter of the screen, prints the third report to PDF, exports it to XLSX and CSV and saves the
# filters. Under every locale the PDF's text holds the rows and totals of the report's query run
# by hand, and every output is the same as under C.UTF-8: the PDF's text, the XLSX's parts byte
# for byte (but its document properties, which carry the moment it was written), the CSV byte for
# byte, the saved filters (but the moment they were saved) and the settings file.
#
# Usage: locales.sh ENGINE BACKOFFICE REPORT_DIR WORK_DIR
#   ENGINE: sqlite, postgresql, firebird or firebird-server. WORK_DIR is made afresh and kept for
#   a look after a failure, each locale's outputs in a folder of its name. On PostgreSQL and the
#   Firebird server the test is skipped (exit 77) when the test script started no server.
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

(($# == 4)) || fail "usage: locales.sh ENGINE BACKOFFICE REPORT_DIR WORK_DIR"
readonly engine=$1 backoffice=$2 report_dir=$3 work=$4
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
case "$engine" in
  sqlite | postgresql | firebird | firebird-server) ;;
  *) fail "unknown engine $engine" ;;
esac
# shellcheck source=engine-sqlite.sh
source "$here/engine-$engine.sh"

# Each locale with the decimal mark it has, which shows that the system really has it.
readonly LOCALES=("C.UTF-8 ." "pt_BR.UTF-8 ," "tr_TR.UTF-8 ,")
readonly REFERENCE=C.UTF-8
readonly SET_NAME="Quatro clientes"
# The session runs in one folder whatever the locale, so that the paths it writes into the
# settings are the same; its outputs are moved to the locale's folder afterwards.
readonly run="$work/run"

host_db=""
# What the engine file adds to the host's command line.
host_options=()

require_locale() {
  local name=$1 mark=$2 found
  found=$(LC_ALL=$name locale decimal_point 2>&1) ||
    fail "the locale $name is not installed (scripts/deps generates it)"
  [[ "$found" == "$mark" ]] ||
    fail "the locale $name is not installed (scripts/deps generates it): $found"
}

# run_session LOCALE: the session under that locale, its outputs into WORK/LOCALE.
run_session() {
  local name=$1 script="$run/session.script"
  rm -rf "$run"
  mkdir -p "$run/out"
  use_own_home "$run"
  write_session "$script" "$run/out/report.pdf"
  {
    printf 'answer preview xlsx "%s"\nclick sbtPreview\n' "$run/out/report.xlsx"
    printf 'answer preview csv "%s"\nclick sbtPreview\n' "$run/out/report.csv"
    printf 'answer filters "%s" period "datas fixas"\n' "$SET_NAME"
    printf 'menu "Filtros > Salvar filtros..."\n'
  } >>"$script"
  LC_ALL=$name LANG=$name "$backoffice" -platform offscreen --db "$host_db" \
    --reports "$work/reports" --branch "$E2E_START_BRANCH" --user e2e "${host_options[@]}" \
    --script "$script" >"$run/session.log" 2>&1 ||
    fail "$name: the scripted session failed (script $script): $(cat "$run/session.log")"
  local file
  for file in report.pdf report.xlsx report.csv; do
    [[ -s "$run/out/$file" ]] || fail "$name: the session wrote no $file"
  done
  for file in filters/Svc47100.json state.ini; do
    [[ -s "$XDG_CONFIG_HOME/backoffice/$file" ]] || fail "$name: the session wrote no $file"
  done
  rm -rf "${work:?}/$name"
  mv "$run" "$work/$name"
}

# The outputs of a session as texts to compare, in WORK/LOCALE/compared: the PDF's text with the
# time of the page footers left out, each part of the XLSX but its document properties, the CSV,
# the saved filters without the moment they were saved, the settings.
comparable_outputs() {
  local folder="$work/$1"
  local compared="$folder/compared" config="$folder/xdg/config/backoffice"
  mkdir -p "$compared"
  pdftotext -layout -enc UTF-8 "$folder/out/report.pdf" - |
    sed -E 's/(Emitido em [0-9]{2}\/[0-9]{2}\/[0-9]{4}) [0-9]{2}:[0-9]{2}:[0-9]{2}/\1/' \
      >"$compared/report.txt"
  unzip -q -d "$compared/xlsx" "$folder/out/report.xlsx" -x 'docProps/*' ||
    fail "$1: the XLSX does not unzip"
  cp "$folder/out/report.csv" "$compared/report.csv"
  grep -v '"saved":' "$config/filters/Svc47100.json" >"$compared/filters.json"
  cp "$config/state.ini" "$compared/state.ini"
}

main() {
  local tool entry name mark
  for tool in pdftotext pdfinfo unzip locale diff; do require_tool "$tool"; done
  for entry in "${LOCALES[@]}"; do
    read -r name mark <<<"$entry"
    require_locale "$name" "$mark"
  done
  engine_require
  rm -rf "$work"
  mkdir -p "$work/reports"
  cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"
  trap engine_cleanup EXIT

  engine_make_sample "$backoffice" "$work"
  write_expected_report "$work/reports/$E2E_REPORT_FILE" "$work"

  for entry in "${LOCALES[@]}"; do
    read -r name mark <<<"$entry"
    run_session "$name"
    report_body "$work/$name/out/report.pdf" >"$work/$name/printed.txt"
    if ! diff -u "$work/expected.txt" "$work/$name/printed.txt"; then
      fail "$engine, $name: the printed report differs from the query run by hand" \
        "(- expected, + printed)"
    fi
    comparable_outputs "$name"
  done

  for entry in "${LOCALES[@]}"; do
    read -r name mark <<<"$entry"
    [[ "$name" == "$REFERENCE" ]] && continue
    if ! diff -ru "$work/$REFERENCE/compared" "$work/$name/compared"; then
      fail "$engine: the outputs under $name differ from those under $REFERENCE" \
        "(- $REFERENCE, + $name)"
    fi
  done
  echo "e2e: $engine: the PDF, XLSX, CSV, saved filters and settings are the same under" \
    "${LOCALES[*]%% *}, and the report prints the query's $(wc -l <"$work/expected-rows.txt") rows"
}

main

#!/usr/bin/env bash
# End to end on one engine: the unattended export, backoffice --export FILE --filters NAME, with
# no display. A person saves filters on the tiny sample under a virtual X server (the current
# year, a branch, stores picked); the export, run with no DISPLAY on a later day (--today), writes
# each format, and a session under the virtual X server loads the same set through Carregar
# filtros... and exports it from the preview: the CSV must be byte for byte the same, the XLSX the
# same but for the time it was made, the PDF the same text but for the time it was printed; what
# the person's windows remember stays as it was. Standard error, when it is no terminal, holds
# only the summary line; on a terminal (script), the page reached as well. A set that is missing
# or does not load whole, a report that the screen refuses or whose query fails, and a folder that
# cannot take the file end with exit code 1, the message that the screen shows, and the file as it
# was. A command line that asks what --export cannot do is refused with exit code 2. A scripted
# session offscreen writes nothing on standard error. A window started with no display, or with a
# display that does not answer, says so and ends with exit code 2, never by a signal.
#
# Usage: export.sh ENGINE BACKOFFICE REPORT_DIR WORK_DIR
#   ENGINE: sqlite, postgresql or firebird. WORK_DIR is made afresh and kept for a look after a
#   failure. On PostgreSQL the test is skipped (exit 77) when the test script started no server.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"
# shellcheck source=filters.sh
source "$here/filters.sh"
# shellcheck source=session.sh
source "$here/session.sh"
# shellcheck source=pdf-text.sh
source "$here/pdf-text.sh"

(($# == 4)) || fail "usage: export.sh ENGINE BACKOFFICE REPORT_DIR WORK_DIR"
readonly engine=$1 report_dir=$3 work=$4
# Found from any folder: a start is run from a folder of its own.
backoffice=$(readlink -f "$2")
readonly backoffice
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
case "$engine" in
  sqlite | postgresql | firebird) ;;
  *) fail "unknown engine $engine" ;;
esac
# shellcheck source=engine-sqlite.sh
source "$here/engine-$engine.sh"

host_db=""
host_options=()
# The report folder the host reads.
reports="$work/reports"
readonly monthly="Este ano" no_stores="Sem lojas" other_report="Outro relatório"
readonly gone_report="Relatório retirado"
readonly today="02/04/2026"
readonly toolkit_noise='XDG_RUNTIME_DIR|This plugin does not support|^qt\.'
readonly summary_pattern='^backoffice: .+: [0-9]+ páginas? em [0-9]+,[0-9] s$'

# The host's own options on the sample.
host_args() {
  printf '%s\n' --db "$host_db" --reports "$reports" --branch "$E2E_START_BRANCH" --user e2e
  ((${#host_options[@]} == 0)) || printf '%s\n' "${host_options[@]}"
}

# session SCRIPT TODAY: a scripted session on the virtual X server as of that day.
session() {
  local args
  mapfile -t args < <(host_args)
  with_display "$backoffice" -platform xcb "${args[@]}" --today "$2" --script "$1" ||
    fail "the scripted session failed (see above; script $1)"
}

# unattended OUT ERR [OPTION...]: the host with no display at all, standard error into ERR (no
# terminal); its exit status is the function's.
unattended() {
  local out=$1 err=$2 args
  shift 2
  mapfile -t args < <(host_args)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    "$backoffice" "${args[@]}" "$@" </dev/null >"$out" 2>"$err"
}

# export_set FILE SET ERR: status of --export FILE --filters SET as of today, no display.
export_set() {
  local status=0
  unattended "$work/export.out" "$3" --today "$today" --export "$1" --filters "$2" || status=$?
  [[ ! -s "$work/export.out" ]] || fail "--export wrote on standard output: $(cat "$work/export.out")"
  return "$status"
}

# The leftovers of a write of FILE: temporary files beside it.
leftovers() {
  find "$(dirname "$1")" -maxdepth 1 -name "$(basename "$1").??????" -print
}

# The text as a quoted text of a script step.
script_text() {
  local text=${1//\\/\\\\}
  printf '"%s"' "${text//\"/\\\"}"
}

save_sets() {
  {
    printf 'open Pkg_Svc47100\n'
    printf 'select cbbReportNames %s\n' "$E2E_REPORT_INDEX"
    printf 'click edtCdFilial\nkey End\n'
    printf 'key Backspace\n%.0s' 1 2 3 4
    printf 'type "%s"\nkey Tab\n' "$E2E_BRANCH"
    pick_step rdbLojaLista btpLoja "${E2E_STORES[@]}"
    date_step depDataIni "01/01/2020"
    date_step depDataFim "31/12/2020"
    printf 'answer filters "%s" period "ano atual"\nmenu "Filtros > Salvar filtros..."\n' \
      "$monthly"
    # Lista chosen again empties the stores' list: the set keeps a list with no store.
    printf 'click rdbLojaTodos\nclick rdbLojaLista\n'
    printf 'answer filters "%s" period "ano atual"\nmenu "Filtros > Salvar filtros..."\n' \
      "$no_stores"
    printf 'click rdbLojaTodos\nselect cbbReportNames 0\n'
    printf 'answer filters "%s"\nmenu "Filtros > Salvar filtros..."\n' "$other_report"
  } >"$work/save.script"
  session "$work/save.script" 15/03/2026
  # The last set's report is taken out of the list.
  local file="$XDG_CONFIG_HOME/backoffice/filters/Svc47100.json"
  sed -i -E "/\"report\": \"$E2E_REPORT_TITLE\"/! s/(\"report\": \")[^\"]*\"/\\1$gone_report\"/" \
    "$file"
  grep -qF "\"report\": \"$gone_report\"" "$file" || fail "the saved report could not be renamed"
}

# The XLSX's parts, unpacked into DIR, with the time the workbook was made left out.
xlsx_parts() {
  rm -rf "$2"
  mkdir -p "$2"
  (cd "$2" && unzip -q "$1") || fail "$1 is no XLSX file"
  sed -i -E 's#(<dcterms:(created|modified)[^>]*>)[^<]*#\1#g' "$2/docProps/core.xml"
}

# The PDF's text without its line "Emitido em" (the time it was printed).
pdf_text() {
  pdf_lines "$1" | sed -E 's/^Emitido em [0-9/: ]+ (Página)/\1/'
}

check_formats() {
  local kind err state="$XDG_CONFIG_HOME/backoffice/state.ini" remembered
  # What the person's windows remember, which the session that saved the filters wrote.
  [[ -s "$state" ]] || fail "the session left no $state"
  remembered=$(cksum <"$state")
  for kind in csv xlsx pdf; do
    err="$work/export-$kind.err"
    echo "the file of the night before" >"$work/out/monthly.$kind"
    export_set "$work/out/monthly.$kind" "$monthly" "$err" ||
      fail "--export monthly.$kind ended with $? ($(cat "$err"))"
    if (($(wc -l <"$err") != 1)) || ! grep -qE "$summary_pattern" "$err"; then
      fail "--export monthly.$kind wrote on standard error more than its summary line: $(cat "$err")"
    fi
    grep -qF "backoffice: $work/out/monthly.$kind: " "$err" || fail "the summary names no file: $(cat "$err")"
    [[ -z "$(leftovers "$work/out/monthly.$kind")" ]] || fail "temporary files left beside monthly.$kind"
  done
  [[ "$(cksum <"$state")" == "$remembered" ]] ||
    fail "the exports changed what the person's windows remember ($state)"

  # The same set loaded on the screen and exported from its preview.
  {
    printf 'open Pkg_Svc47100\nanswer filters "%s"\nmenu "Filtros > Carregar filtros..."\n' "$monthly"
    for kind in csv xlsx pdf; do
      printf 'answer preview %s "%s"\nclick sbtPreview\n' "$kind" "$work/gui/monthly.$kind"
    done
  } >"$work/gui.script"
  session "$work/gui.script" "$today"

  cmp "$work/gui/monthly.csv" "$work/out/monthly.csv" ||
    fail "the CSV of --export differs from the preview's"
  xlsx_parts "$work/gui/monthly.xlsx" "$work/gui/xlsx"
  xlsx_parts "$work/out/monthly.xlsx" "$work/out/xlsx"
  diff -r "$work/gui/xlsx" "$work/out/xlsx" || fail "the XLSX of --export differs from the preview's"
  [[ "$(pdf_pages "$work/out/monthly.pdf")" == "$(pdf_pages "$work/gui/monthly.pdf")" ]] ||
    fail "the PDF of --export has not the preview's pages"
  pdf_text "$work/gui/monthly.pdf" >"$work/gui/monthly.txt"
  pdf_text "$work/out/monthly.pdf" >"$work/out/monthly.txt"
  diff -u "$work/gui/monthly.txt" "$work/out/monthly.txt" ||
    fail "the PDF of --export differs from the preview's (- preview, + export)"
  # Last month as of --today, the branch and the stores the set holds.
  grep -qF "Período: 01/01/2026 a 31/12/2026" "$work/out/monthly.txt" ||
    fail "the export does not give 2026, the year of $today"
  grep -qE "^Filial: $E2E_BRANCH " "$work/out/monthly.txt" || fail "the export is not of branch $E2E_BRANCH"
  grep -qF "Lojas: $(IFS=,; echo "${E2E_STORES[*]}")" "$work/out/monthly.txt" ||
    fail "the export does not hold the stores of the set"
  (($(wc -l <"$work/out/monthly.txt") > 20)) || fail "the exported report holds too few lines to tell"
  local pages
  pages=$(pdf_pages "$work/out/monthly.pdf")
  grep -qE ": $pages páginas? em " "$work/export-pdf.err" ||
    fail "the summary does not count the PDF's $pages pages: $(cat "$work/export-pdf.err")"
}

# A terminal's standard error: the page reached, then the summary.
check_terminal() {
  local args command
  mapfile -t args < <(host_args)
  printf -v command '%q ' env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$backoffice" \
    "${args[@]}" --today "$today" --export "$work/out/terminal.pdf" --filters "$monthly"
  script -qec "$command" /dev/null >"$work/terminal.txt" </dev/null ||
    fail "--export on a terminal failed: $(cat "$work/terminal.txt")"
  grep -qaE "backoffice: [^:]+: página [0-9]+" "$work/terminal.txt" ||
    fail "--export on a terminal shows no page reached: $(cat -v "$work/terminal.txt")"
  tr '\r' '\n' <"$work/terminal.txt" | sed 's/\x1b\[K//g' | grep -aqE "$summary_pattern" ||
    fail "--export on a terminal ends with no summary: $(cat -v "$work/terminal.txt")"
}

# fails_with FILE SET WHAT: exit code 1, the reason on standard error, and FILE as it was; the
# reason is left in failure.
fails_with() {
  local file=$1 set=$2 what=$3 status=0 err="$work/failed.err" before=""
  [[ -e "$file" ]] && before=$(cat "$file")
  export_set "$file" "$set" "$err" || status=$?
  ((status == 1)) || fail "$what: --export ended with $status, not 1 ($(cat "$err"))"
  # The reason is one line, but for an engine's error, which may take more.
  if [[ "$(head -n 1 "$err")" != "backoffice: "* ]] || grep -qE "$toolkit_noise" "$err"; then
    fail "$what: standard error holds more than the reason: $(cat "$err")"
  fi
  if [[ -n "$before" ]]; then
    [[ "$(cat "$file")" == "$before" ]] || fail "$what: the file was written over"
  elif [[ -e "$file" ]]; then
    fail "$what: the file was written"
  fi
  if [[ -d "$(dirname "$file")" && -n "$(leftovers "$file")" ]]; then
    fail "$what: temporary files were left behind"
  fi
  failure=$(sed 's/^backoffice: //' "$err")
}

check_failures() {
  local failure loaded refused
  echo "the file of the night before" >"$work/out/kept.csv"
  fails_with "$work/out/kept.csv" "Nenhum" "a set that is missing"
  [[ "$failure" == "Não há filtros salvos com o nome \"Nenhum\" para a tela Svc47100." ]] ||
    fail "a missing set says: $failure"
  fails_with "$work/out/kept.csv" "$other_report" "a set that does not load whole"
  loaded=$failure
  [[ "$loaded" == *"Relatório: \"$gone_report\" não está na lista"* ]] ||
    fail "a set that does not load whole says: $loaded"
  fails_with "$work/out/refused.xlsx" "$no_stores" "a report that the screen refuses"
  refused=$failure
  fails_with "$work/missing-folder/monthly.csv" "$monthly" "a folder that is missing"
  [[ "$failure" == *"$work/missing-folder/monthly.csv"* ]] || fail "the write's failure names no file: $failure"
  echo "no folder" >"$work/file-folder"
  fails_with "$work/file-folder/monthly.pdf" "$monthly" "a file in the folder's place"
  # A report whose query names a table that the database lacks, in every dialect's text.
  mkdir -p "$work/broken-reports"
  cp "$work/reports"/*.rep "$work/reports"/*.svg "$work/broken-reports/"
  sed -i 's/ITVENDA I\b/ITVENDA_RETIRADA I/' "$work/broken-reports/$E2E_REPORT_FILE"
  reports="$work/broken-reports"
  fails_with "$work/out/broken.pdf" "$monthly" "a report whose query fails"
  reports="$work/reports"
  grep -qi "ITVENDA_RETIRADA" <<<"$failure" || fail "a query that fails says: $failure"

  # The same messages as the screen shows them.
  {
    printf 'open Pkg_Svc47100\nanswer filters "%s"\nmenu "Filtros > Carregar filtros..."\n' "$other_report"
    printf 'expect message %s\n' "$(script_text "$loaded")"
    printf 'answer filters "%s"\nmenu "Filtros > Carregar filtros..."\n' "$no_stores"
    printf 'click sbtPreview\nexpect message %s\n' "$(script_text "$refused")"
  } >"$work/messages.script"
  session "$work/messages.script" "$today"
}

# Command lines that ask what --export cannot do: refused at the start, exit code 2, nothing
# written.
check_refused_options() {
  local status line options reason
  local -a cases=(
    "--export|$work/out/monthly.odt|--filters|$monthly#não termina em .pdf, .xlsx ou .csv"
    "--export|$work/out/alone.pdf#--export precisa de --filters NOME"
    "--filters|$monthly#--filters precisa de --export ARQUIVO"
    "--export|$work/out/scripted.pdf|--filters|$monthly|--script|$work/quiet.script#--export não se usa com --script"
  )
  for line in "${cases[@]}"; do
    IFS='|' read -r -a options <<<"${line%%#*}"
    reason=${line#*#}
    status=0
    unattended "$work/refused.out" "$work/refused.err" -platform offscreen "${options[@]}" ||
      status=$?
    ((status == 2)) || fail "${options[*]}: ended with $status, not 2"
    if ! grep -qF "backoffice: " "$work/refused.err" || ! grep -qF -- "$reason" "$work/refused.err"; then
      fail "${options[*]}: says $(cat "$work/refused.err")"
    fi
  done
  [[ -z "$(find "$work/out" -name 'monthly.odt*' -o -name 'alone.pdf*' -o -name 'scripted.pdf*')" ]] ||
    fail "a refused command line wrote a file"
}

# A scripted session offscreen, with no runtime folder set, writes nothing on standard error: none
# of the toolkit's noise about the folder it chose or the features that the window system lacks.
check_quiet_script() {
  {
    printf 'open Pkg_Svc47100\nanswer filters "%s"\nmenu "Filtros > Carregar filtros..."\n' "$monthly"
    printf 'answer preview pdf "%s"\nclick sbtPreview\n' "$work/out/script.pdf"
  } >"$work/quiet.script"
  unattended "$work/quiet.out" "$work/quiet.err" -platform offscreen --today "$today" \
    --script "$work/quiet.script" || fail "the offscreen session failed: $(cat "$work/quiet.err")"
  [[ -s "$work/out/script.pdf" ]] || fail "the offscreen session wrote no PDF"
  [[ ! -s "$work/quiet.err" ]] || fail "the offscreen session wrote on standard error: $(cat "$work/quiet.err")"
}

# A window started where no display answers: a message and exit code 2, not a signal. A core
# file would be left in the working folder.
check_no_display() {
  local status display="" number args
  mapfile -t args < <(host_args)
  mkdir -p "$work/cwd"
  for ((number = 900; number < 1000; number++)); do
    [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]] || {
      display=":$number"
      break
    }
  done
  [[ -n "$display" ]] || fail "no free display number to try"
  for how in unset "$display"; do
    status=0
    if [[ "$how" == unset ]]; then
      (cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "$backoffice" "${args[@]}" </dev/null >/dev/null 2>"$work/no-display.err") || status=$?
    else
      (cd "$work/cwd" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$how" \
        "$backoffice" "${args[@]}" </dev/null >/dev/null 2>"$work/no-display.err") || status=$?
    fi
    ((status == 2)) || fail "a start with DISPLAY $how ended with $status, not 2: $(cat "$work/no-display.err")"
    [[ "$(cat "$work/no-display.err")" == "backoffice: "*"Abra o backoffice numa sessão gráfica"* ]] ||
      fail "a start with DISPLAY $how says: $(cat "$work/no-display.err")"
    (($(wc -l <"$work/no-display.err") == 1)) ||
      fail "a start with DISPLAY $how says more than why: $(cat "$work/no-display.err")"
  done
  [[ -z "$(ls -A "$work/cwd")" ]] || fail "a start with no display left files: $(ls -A "$work/cwd")"
}

main() {
  local tool
  for tool in Xvfb xauth pdftotext pdfinfo unzip script cmp diff sed; do require_tool "$tool"; done
  engine_require
  rm -rf "$work"
  mkdir -p "$work/reports" "$work/out" "$work/gui"
  use_own_home "$work"
  cp "$report_dir"/*.rep "$report_dir"/*.svg "$work/reports/"
  trap engine_cleanup EXIT
  engine_make_sample "$backoffice" "$work"

  save_sets
  check_formats
  check_terminal
  check_failures
  check_quiet_script
  check_refused_options
  check_no_display
  echo "e2e: $engine: --export wrote CSV, XLSX and PDF with no display as the preview exports them"
}

main

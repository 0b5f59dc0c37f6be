#!/usr/bin/env bash
# Every file that the real backoffice writes survives a crash of the machine whole: a scripted
# session exports the third report to PDF, XLSX and CSV (printing and from the preview), saves a
# copy of it, edits and saves the copy in the designer and saves the screen's filters, and
# leaves its state file behind, all under strace; the trace must show each file's temporary file
# flushed to the disk before the rename that puts it in place and the folder flushed after it
# (replace-order.py), and no change of the process's umask. A crash itself cannot be caused
# here: the order of the calls is what decides what a crash leaves.
#
# Usage: durable-writes.sh BACKOFFICE TINY_DATABASE REPORT_DIR WORK_DIR
# WORK_DIR is made afresh.
set -euo pipefail

(($# == 4)) || {
  echo "usage: durable-writes.sh BACKOFFICE TINY_DATABASE REPORT_DIR WORK_DIR" >&2
  exit 1
}
readonly backoffice=$1 tiny=$2 report_dir=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
readonly here
[[ -n "$work" && "$work" != / ]] || exit 1

fail() {
  echo "durable-writes: $*" >&2
  exit 1
}
command -v strace >/dev/null || fail "strace is missing (scripts/deps installs it)"

rm -rf "$work"
mkdir -p "$work"
cp -r "$report_dir" "$work/reports"
cat >"$work/session.script" <<'SCRIPT'
open Pkg_Svc47100
click depDataIni
type "01012025"
click depDataFim
key Home
type "31122026"
select cbbReportNames 2
answer print pdf "out.pdf"
click sbtPrint
answer print xlsx "out.xlsx"
click sbtPrint
answer print csv "out.csv"
click sbtPrint
answer preview pdf "preview.pdf"
click sbtPreview
answer input "Cópia"
click sbtSalvarComo
answer designer stay
click sbtReportEdit
designer select lblTotalGeral
designer set Caption "Somatório"
designer save
designer close
answer filters "Noite"
menu "Filtros > Salvar filtros..."
SCRIPT

cd "$work"
# LeakSanitizer cannot run under strace's ptrace; the sanitizer suite's other sessions check leaks.
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -y -qq -o trace.txt -e trace=fsync,fdatasync,rename,renameat,renameat2,linkat,umask \
  "$backoffice" -platform offscreen --db "sqlite:$tiny" --reports reports --branch 0001 \
  --script session.script 2>stderr || fail "the scripted session failed: $(cat stderr)"
python3 "$here/replace-order.py" trace.txt "$work" out.pdf out.xlsx out.csv \
  preview.pdf reports/Svc471.copy-0001.rep config/backoffice/filters/Svc47100.json \
  config/backoffice/state.ini || fail "a file was not put in place so that a crash keeps it whole"
echo "durable-writes: every file flushed before its rename and its folder after it"

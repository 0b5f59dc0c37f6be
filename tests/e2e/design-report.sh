#!/usr/bin/env bash
# The report designer end to end, under a virtual X server: a scripted session of the real
# backoffice opens the designer on the third report, moves a field with the mouse, changes a
# caption and a font through the property grid, adds a total to a group footer, saves and prints.
# The saved definition differs from the shipped one in those lines only, and the PDF (pdftotext,
# pdffonts) shows each change. Pictures of the designer are kept in WORK_DIR.
#
# Usage: design-report.sh BACKOFFICE DATABASE REPORT_DIR WORK_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly here
# shellcheck source=common.sh
source "$here/common.sh"

(($# == 4)) || fail "usage: design-report.sh BACKOFFICE DATABASE REPORT_DIR WORK_DIR"
readonly backoffice=$1 database=$2 report_dir=$3 work=$4
[[ -n "$work" && "$work" != / ]] || fail "no work folder given"
for tool in Xvfb xauth pdftotext pdffonts; do require_tool "$tool"; done

rm -rf "$work"
mkdir -p "$work"
cp -r "$report_dir" "$work/reports"
readonly shipped=$report_dir/Svc471_03_cliente.rep saved=$work/reports/Svc471_03_cliente.rep

{
  third_report_steps
  cat <<'SCRIPT'
answer print pdf "before.pdf"
click sbtPrint
answer designer stay
click sbtReportEdit
designer screenshot "designer-page.png"
designer drag fldNmServico 20 0
expect designer fldNmServico Left "75"
designer select lblTotalGeral
designer set Caption "Somatório"
designer set Font.Name "DejaVu Serif"
designer set Font.Size "11"
designer screenshot "designer-selection.png"
designer select bndRodapeTipo
designer set Height "30"
designer add TReportTotal bndRodapeTipo
designer set FieldName "VRTOTITEM"
designer set Kind "tkSum"
designer set Decimals "2"
designer set Alignment "taRightJustify"
designer set Left "435"
designer set Top "16"
designer set Width "104"
designer screenshot "designer-grid.png"
designer save
designer close
answer print pdf "after.pdf"
click sbtPrint
SCRIPT
} >"$work/design.script"

cd "$work"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
with_display "$backoffice" --db "sqlite:$database" --reports reports --branch 0001 --user tester \
  --script design.script || fail "the scripted session failed"

# Only the lines of the edits changed.
diff "$shipped" "$saved" >changes.txt || true
cat >expected-changes.txt <<'CHANGES'
391c391
<       Left = 55
---
>       Left = 75
427c427
<     Height = 18
---
>     Height = 30
496a497,506
>     object tot1: TReportTotal
>       Left = 435
>       Top = 16
>       Width = 104
>       Height = 12
>       Kind = tkSum
>       FieldName = 'VRTOTITEM'
>       Decimals = 2
>       Alignment = taRightJustify
>     end
581c591,593
<       Caption = 'Total geral'
---
>       Caption = 'Somat'#243'rio'
>       Font.Name = 'DejaVu Serif'
>       Font.Size = 11
CHANGES
diff expected-changes.txt changes.txt || fail "the saved definition changed other lines"

# The service names start 20 points further right.
first_word_x() {
  pdftotext -bbox "$1" - | awk -v word="$2" '$0 ~ ">" word "<" && x == "" {
    x = $0; sub(/.*xMin="/, "", x); sub(/".*/, "", x) } END { print x }'
}
before_x=$(first_word_x before.pdf Instalação)
after_x=$(first_word_x after.pdf Instalação)
[[ -n "$before_x" && -n "$after_x" ]] || fail "no service name in the PDFs"
awk -v a="$before_x" -v b="$after_x" 'BEGIN { d = b - a - 20; exit !(d < 0.5 && d > -0.5) }' ||
  fail "the service names moved from x=$before_x to x=$after_x, not 20 points"

pdftotext -layout after.pdf after.txt
grep -q "Somatório " after.txt || fail "the new caption is not printed"
grep -q "Total geral" after.txt && fail "the old caption is still printed"
pdffonts after.pdf | grep -q "DejaVuSerif-Bold" || fail "the caption's font is not in the PDF"
# The new total prints below each type's footer the value that the footer's own total prints.
awk '/Total do tipo/ { value = $NF; footers++; next }
     value != "" { if ($1 == value && NF == 1) matched++; value = "" }
     END { exit !(footers > 0 && matched == footers) }' after.txt ||
  fail "the new total does not repeat each type's value below its footer"
echo "design-report: the designer's edits print ($work)"

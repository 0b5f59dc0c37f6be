# The text of a report PDF as lines: pdftotext keeps each printed row on one line; runs of blanks
# become one blank, empty lines go.
# shellcheck shell=bash

readonly COLUMN_HEADER="Serviço Descrição Itens Quantidade Valor total"
readonly PAGE_FOOTER='^Emitido em [0-9]{2}/[0-9]{2}/[0-9]{4} Página [0-9]+$'

pdf_lines() {
  pdftotext -layout -enc UTF-8 "$1" - | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | grep -v '^$'
}

pdf_pages() {
  pdfinfo "$1" | awk '$1 == "Pages:" { print $2 }'
}

# The lines without the column headers and the page footers, after checking that every page has
# one of each.
report_body() {
  local lines pages headers footers
  lines=$(pdf_lines "$1") || fail "$1 holds no text"
  pages=$(pdf_pages "$1")
  headers=$(grep -cxF "$COLUMN_HEADER" <<<"$lines" || true)
  footers=$(grep -cE "$PAGE_FOOTER" <<<"$lines" || true)
  if [[ "$headers" != "$pages" || "$footers" != "$pages" ]]; then
    fail "$1: $pages pages with $headers column headers and $footers page footers"
  fi
  grep -vxF "$COLUMN_HEADER" <<<"$lines" | grep -vE "$PAGE_FOOTER" || true
}

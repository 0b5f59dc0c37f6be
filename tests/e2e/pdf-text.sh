# The text of a report PDF as lines: pdftotext keeps each printed row on one line; runs of blanks
# become one blank, empty lines go.
# shellcheck shell=bash

readonly COLUMN_HEADER="Serviço Descrição Itens Quantidade Valor total"
readonly PAGE_FOOTER='^Emitido em [0-9]{2}/[0-9]{2}/[0-9]{4}( [0-9]{2}:[0-9]{2}:[0-9]{2})? Página [0-9]+ de [0-9]+$'
readonly CONTINUED=' (continuação)'

pdf_lines() {
  pdftotext -layout -enc UTF-8 "$1" - | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | grep -v '^$'
}

pdf_pages() {
  pdfinfo "$1" | awk '$1 == "Pages:" { print $2 }'
}

# The lines without the lines that a group header repeated on a new page prints, marked
# "(continuação)": each must repeat the last header of its kind (its first word) above it.
without_repeated_headers() {
  awk -v mark="$CONTINUED" '
    function kind(line) { return substr(line, 1, index(line " ", " ") - 1) }
    length($0) > length(mark) && substr($0, length($0) - length(mark) + 1) == mark {
      header = substr($0, 1, length($0) - length(mark))
      if (last[kind(header)] != header) {
        print "repeats no group header above it: " $0 > "/dev/stderr"
        exit 3
      }
      next
    }
    { last[kind($0)] = $0; print }'
}

# The lines without the column headers, the page footers and the repeated group headers, after
# checking that every page has one column header and one footer, which says "Página N de M".
report_body() {
  local lines pages headers footers counted
  lines=$(pdf_lines "$1") || fail "$1 holds no text"
  pages=$(pdf_pages "$1")
  headers=$(grep -cxF "$COLUMN_HEADER" <<<"$lines" || true)
  footers=$(grep -cE "$PAGE_FOOTER" <<<"$lines" || true)
  if [[ "$headers" != "$pages" || "$footers" != "$pages" ]]; then
    fail "$1: $pages pages with $headers column headers and $footers page footers"
  fi
  counted=$(grep -E "$PAGE_FOOTER" <<<"$lines" | sed -E 's/.* Página ([0-9]+ de [0-9]+)$/\1/')
  [[ "$counted" == "$(seq 1 "$pages" | sed "s/\$/ de $pages/")" ]] ||
    fail "$1: the page footers do not count the pages 1 to $pages of $pages"
  # The summary's chart below the grand total ("Valor total por ...") draws what the footers
  # printed; the report tests check it.
  { grep -vxF "$COLUMN_HEADER" <<<"$lines" | grep -vE "$PAGE_FOOTER" || true; } |
    sed '/^Valor total por /,$d' |
    without_repeated_headers || fail "$1: a repeated group header repeats no header above it"
}

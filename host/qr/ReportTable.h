#pragma once
// A report run as a table, laid out with its pages: what a spreadsheet holds of it. The title
// band's lines stand above the table; the columns are those of the column headers; a row for each
// group header, detail, group footer and the summary as they come down the pages, each element in
// the column below which it stands.
#include <vector>

#include "qr/ReportValue.h"

struct TTableLine {
  AnsiString text;
  bool bold = false;
  int fontSize = 9;  // points
};

struct TTableColumn {
  AnsiString caption;
  double width = 0;  // points
};

enum class TTableRowKind { trGroupHeader, trDetail, trGroupFooter, trSummary };

struct TTableRow {
  TTableRowKind kind = TTableRowKind::trDetail;
  int page = 1;                     // where it printed, counted from 1
  std::vector<TReportValue> cells;  // one for each column
};

struct TReportTable {
  std::vector<TTableLine> title;
  std::vector<TTableColumn> columns;
  std::vector<TTableRow> rows;
};

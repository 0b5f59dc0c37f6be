#pragma once
// A report run as a table, laid out with its pages: what a spreadsheet holds of it. The title
// band's lines stand above the table; the columns are those of the column headers; a row for each
// group header, detail, group footer and the summary as they come down the pages, each element in
// the column below which it stands. A group header row also names its group on its own: the
// texts of its fields ("000001 Padaria Central"), under the caption of its labels ("Cliente").
#include <functional>
#include <vector>

#include "qr/PackedValues.h"
#include "qr/PageChart.h"
#include "qr/PagePicture.h"
#include "qr/ReportElements.h"
#include "qr/ReportValue.h"
#include "qr/TextPool.h"

struct TTableLine {
  AnsiString text;
  bool bold = false;
  int fontSize = 9;  // points
};

struct TTableColumn {
  AnsiString caption;
  double width = 0;  // points
  TTextAlignment alignment = TTextAlignment::taLeftJustify;
};

enum class TTableRowKind { trGroupHeader, trDetail, trGroupFooter, trSummary };

struct TTableRow {
  TTableRowKind kind = TTableRowKind::trDetail;
  int page = 1;                     // where it printed, counted from 1
  std::vector<TReportValue> cells;  // one for each column
  int level = -1;                   // a group header's or footer's group, the outermost 0
  AnsiString group;                 // a group header's fields
};

// The rows of a table, in the order they were added, held as packed values (PackedValues.h): a
// report's table of a million rows takes tens of bytes a row.
class TTableRows {
 public:
  void push_back(const TTableRow& row);
  std::size_t size() const { return count_; }
  // Calls each with every row in order while it returns true.
  void ForEach(const std::function<bool(const TTableRow&)>& each) const;
  // Once the last row is in: frees what only adding rows needed.
  void Finish();

 private:
  TTextPool texts_;
  TBytes bytes_;
  std::size_t count_ = 0;
  int lastPage_ = 0;
};

// A cell of the table: its row, counted from 0 in the order the rows came, and its column.
struct TTableCell {
  std::size_t row = 0;
  std::size_t column = 0;
};

// A chart, below the row of its band, its box counted from the band's top left corner. Each
// point's value is the sum of its cells, which hold the
// numbers it was made of; a point without cells was made of numbers that no cell holds alone.
struct TTableChart {
  std::size_t row = 0;  // of its band
  int page = 1;
  TPageChart chart;
  std::vector<std::vector<TTableCell>> cells;  // for each point
};

// A picture, in the row of its band (the title's above the table: no row), its box counted from
// the band's top left corner.
struct TTablePicture {
  std::size_t row = 0;
  bool title = false;
  int page = 1;
  TPagePicture picture;
};

struct TReportTable {
  std::vector<TTableLine> title;
  std::vector<TTableColumn> columns;
  std::vector<AnsiString> groupCaptions;  // of each group level, the outermost first
  TTableRows rows;
  std::vector<TTableChart> charts;
  std::vector<TTablePicture> pictures;
};

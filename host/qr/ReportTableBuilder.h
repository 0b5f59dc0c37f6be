#pragma once
// Builds the table of a report run while its bands are laid out. Which column each element of a
// band goes to is worked out once from the definition: the column whose span holds the element's
// anchor (its left edge, right edge or centre, as it is aligned), else the nearest; of columns
// that overlap there, the one whose own anchor is nearest. Elements that share a column join their
// texts, left to right.
#include <unordered_map>
#include <vector>

#include "qr/ReportTable.h"

class TReportBand;
class TReportDefinition;
class TReportElement;

class TTableBuilder {
 public:
  explicit TTableBuilder(const TReportDefinition& definition);

  // What an element of the title band printed: it joins the line of the element's top.
  void AddTitle(const TReportElement& element, const TReportValue& value);
  // What an element of the column headers printed: the caption of its column.
  void AddCaption(const TReportElement& element, const TReportValue& value);

  // A row for a group header, detail, group footer or summary band printed on that page; then
  // what the element at each position of the band printed, and the row is done.
  void StartRow(const TReportBand& band, int page);
  void AddCell(std::size_t index, TReportValue value);
  // A chart of the row started, with the cells of each of its points.
  void AddChart(TPageChart chart, std::vector<std::vector<TTableCell>> cells);
  // A picture of the row started, or of the title band.
  void AddPicture(TPagePicture picture, bool title, int page);
  void FinishRow();
  // The row the next StartRow starts.
  std::size_t NextRow() const { return table_.rows.size(); }
  // The column of the element at that position of the band.
  std::size_t ColumnOf(const TReportBand& band, std::size_t index) {
    return ColumnsOf(band).columnOf.at(index);
  }

  TReportTable Finish();

 private:
  struct TTitlePiece {
    const TReportElement* element;
    AnsiString text;
  };
  // For each element of a band, by its position: its column and whether it is a field; the
  // positions in the order they fill their columns; the band's group level, -1 for none.
  struct TBandColumns {
    std::vector<std::size_t> columnOf;
    std::vector<bool> field;
    std::vector<std::size_t> order;
    int level = -1;
  };

  AnsiString reportTitle_;
  std::vector<const TReportElement*> columns_;
  std::vector<const TReportBand*> groupHeaders_;
  std::vector<const TReportBand*> groupFooters_;
  std::unordered_map<const TReportBand*, TBandColumns> bands_;
  std::vector<TTitlePiece> title_;
  TReportTable table_;
  const TBandColumns* row_ = nullptr;
  TTableRow current_;
  std::vector<TReportValue> pending_;

  const TBandColumns& ColumnsOf(const TReportBand& band);
};

#pragma once
// A report's charts and pictures in its spreadsheet. A picture stands at its band's row (the
// title's at the top), as an image: an SVG drawing as the PNG image of it. A chart is a native
// chart below the row of its band, over blank
// rows that it takes, drawing from a sheet of its own ("Dados dos gráficos") whose values are
// formulas of the report's cells that make them, so that the chart follows an edit of a value.
// A value that no cell holds as a number alone is written as the number.
#include <xlsxwriter.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "qr/PageSelection.h"
#include "qr/ReportTable.h"

class TXlsxDrawings {
 public:
  // The charts and pictures of the pages chosen; the data sheet is added to the workbook
  // when there is one. check fails the export for an error of the library.
  TXlsxDrawings(lxw_workbook* book, const TReportTable& table, const TPageSelection& chosen,
                std::string sheetName, std::function<void(lxw_error)> check);

  // After the table's row at that index is written at row of the sheet: the blank rows its charts
  // take below it.
  lxw_row_t AfterRow(std::size_t index, const TTableRow& cells, lxw_row_t row);
  // Once every row is written: the data and the charts.
  void Finish(lxw_workbook* book, lxw_worksheet* sheet);

 private:
  std::vector<const TTableChart*> charts_;
  std::size_t next_ = 0;  // the first chart not yet below its row
  std::string sheetName_;
  std::function<void(lxw_error)> check_;
  lxw_worksheet* data_ = nullptr;
  std::unordered_set<std::size_t> wanted_;                 // the rows that charts' points come from
  std::map<std::size_t, lxw_row_t> rows_;                  // where each of them went
  std::set<std::pair<std::size_t, std::size_t>> numbers_;  // their cells that hold a number
  std::vector<lxw_row_t> anchors_;                         // the row of each chart
  std::vector<const TTablePicture*> pictures_;
  std::map<std::size_t, lxw_row_t> pictureRows_;  // where the rows of pictures went
  std::deque<std::string> images_;                // the bytes the library reads at the close

  void InsertPictures(lxw_worksheet* sheet);

  std::string Formula(const std::vector<TTableCell>& cells) const;
};

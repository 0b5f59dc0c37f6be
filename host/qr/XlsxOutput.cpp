#include "qr/XlsxOutput.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "qr/ExportedRows.h"
#include "qr/XlsxDrawings.h"
#include "qr/XlsxWriterLibrary.h"
#include "rtl/BrazilianFormat.h"
#include "rtl/ReplacedFile.h"
#include "rtl/ThreadCLocale.h"
#include "rtl/Win1252.h"

namespace {
using TKind = TReportValue::TKind;

struct TWorkbookFree {
  void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

// A column's width in the sheet's unit, the width of a digit of its default font (7 pixels of
// 1/96 inch).
double CharactersOf(double points) {
  return points * 96.0 / 72.0 / 7.0;
}

// The widest a column gets for its values; a longer text overflows or is cut, as on paper.
constexpr double kWidestColumn = 60;
// Room beside a text: the cell's margins, and a caption's filter button.
constexpr double kCellMargin = 2;
constexpr double kFilterButton = 3;

// The number of characters of a text of the code page's bytes: one each.
double TextWidth(const TReportValue& value) {
  switch (value.kind) {
    case TKind::vkEmpty:
      return 0;
    case TKind::vkText:
      return static_cast<double>(value.text.bytes().size());
    case TKind::vkNumber:
      return static_cast<double>(FormatNumber(value.number, value.decimals).bytes().size());
    case TKind::vkDate:
      return value.date.HasTime() ? 19 : 10;
  }
  return 0;
}

// The widths the columns need: the report's, and wide enough for their captions and the values
// written in them.
class TColumnWidths {
 public:
  explicit TColumnWidths(const TReportTable& table) {
    for (const TTableColumn& column : table.columns) {
      widths_.push_back(std::max(
          CharactersOf(column.width),
          static_cast<double>(column.caption.bytes().size()) + kCellMargin + kFilterButton));
    }
  }
  void Add(std::size_t column, const TReportValue& value) {
    double& width = widths_.at(column);
    width = std::max(width, std::min(TextWidth(value) + kCellMargin, kWidestColumn));
  }
  const std::vector<double>& Widths() const { return widths_; }

 private:
  std::vector<double> widths_;
};

std::string NumberFormat(int decimals) {
  return decimals <= 0 ? std::string("#,##0") : "#,##0." + std::string(decimals, '0');
}

// The cell formats of the workbook, each made once.
class TFormats {
 public:
  explicit TFormats(lxw_workbook* book) : book_(book) {}

  // Null for text in a plain row.
  lxw_format* Of(const TReportValue& value, bool bold) {
    const bool time = value.kind == TKind::vkDate && value.date.HasTime();
    const int decimals = value.kind == TKind::vkNumber ? value.decimals : 0;
    const auto key = std::make_tuple(value.kind, decimals, time, bold);
    auto known = cells_.find(key);
    if (known != cells_.end()) return known->second;
    lxw_format* format = nullptr;
    if (value.kind == TKind::vkDate) {
      format = workbook_add_format(book_);
      format_set_num_format(format, time ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
    } else if (value.kind == TKind::vkNumber && decimals >= 0) {
      format = workbook_add_format(book_);
      format_set_num_format(format, NumberFormat(decimals).c_str());
    }
    if (bold) {
      if (!format) format = workbook_add_format(book_);
      format_set_bold(format);
    }
    return cells_.emplace(key, format).first->second;
  }

  lxw_format* Line(const TTableLine& line) {
    lxw_format* format = workbook_add_format(book_);
    if (line.bold) format_set_bold(format);
    format_set_font_size(format, line.fontSize > 9 ? line.fontSize : 11);
    return format;
  }

  lxw_format* Caption(const TTableColumn& column) {
    lxw_format* format = workbook_add_format(book_);
    format_set_bold(format);
    format_set_bottom(format, LXW_BORDER_THIN);
    if (column.alignment == TTextAlignment::taRightJustify)
      format_set_align(format, LXW_ALIGN_RIGHT);
    if (column.alignment == TTextAlignment::taCenter) format_set_align(format, LXW_ALIGN_CENTER);
    return format;
  }

 private:
  lxw_workbook* book_;
  std::map<std::tuple<TKind, int, bool, bool>, lxw_format*> cells_;
};

lxw_datetime DateTimeOf(TDateTime when) {
  lxw_datetime out{};
  when.DecodeDate(out.year, out.month, out.day);
  int second = 0;
  when.DecodeTime(out.hour, out.min, second);
  out.sec = second;
  return out;
}

class TSheetWriter {
 public:
  TSheetWriter(const TReplacedFile& file, lxw_worksheet* sheet, TFormats& formats,
               TColumnWidths& widths)
      : file_(file), sheet_(sheet), formats_(formats), widths_(widths) {}

  void Cell(lxw_row_t row, lxw_col_t column, const TReportValue& value, lxw_format* format) {
    switch (value.kind) {
      case TKind::vkEmpty:
        return;
      case TKind::vkText:
        text_.clear();
        Win1252::AppendUtf8(text_, value.text.bytes());
        Check(worksheet_write_string(sheet_, row, column, text_.c_str(), format));
        return;
      case TKind::vkNumber:
        Check(worksheet_write_number(sheet_, row, column,
                                     RoundedAsPrinted(value.number, value.decimals), format));
        return;
      case TKind::vkDate: {
        lxw_datetime when = DateTimeOf(value.date);
        Check(worksheet_write_datetime(sheet_, row, column, &when, format));
        return;
      }
    }
  }

  void Row(lxw_row_t row, const TTableRow& cells) {
    const bool bold = cells.kind != TTableRowKind::trDetail;
    for (std::size_t c = 0; c < cells.cells.size(); ++c) {
      const TReportValue& value = cells.cells[c];
      if (value.IsEmpty()) continue;
      Cell(row, static_cast<lxw_col_t>(c), value, formats_.Of(value, bold));
      widths_.Add(c, value);
    }
  }

  void Check(lxw_error error) const {
    if (error != LXW_NO_ERROR) file_.Fail(lxw_strerror(error));
  }

 private:
  const TReplacedFile& file_;
  lxw_worksheet* sheet_;
  TFormats& formats_;
  TColumnWidths& widths_;
  std::string text_;  // a text cell's UTF-8, kept for the next
};
// A text of the code page's bytes for a page header, where "&" starts a code: as much of it as
// the header's 255 bytes leave room for beside its codes.
std::string HeaderText(const AnsiString& text) {
  constexpr std::size_t kRoom = 230;
  std::string out;
  for (const char c : text.bytes()) {
    std::string next;
    Win1252::AppendUtf8(next, std::string_view(&c, 1));
    if (c == '&') next += '&';
    if (out.size() + next.size() > kRoom) break;
    out += next;
  }
  return out;
}

// The sheet printed as the report: on A4, turned as the report's pages, as wide as one page,
// the column headers on each page, the report's title above and the page number below.
void SetUpPages(TSheetWriter& writer, lxw_worksheet* sheet, const TReportPages& pages,
                lxw_row_t captions) {
  worksheet_set_paper(sheet, 9);  // A4
  if (pages.width > pages.height) worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);
  writer.Check(worksheet_repeat_rows(sheet, captions, captions));
  writer.Check(worksheet_set_header(sheet, ("&C&\"-,Bold\"" + HeaderText(pages.title)).c_str()));
  writer.Check(worksheet_set_footer(sheet, "&CPágina &P de &N"));
}
}  // namespace

void WriteXlsx(const TReportPages& pages, const std::string& path, const TPageSelection& chosen) {
  // The library writes its numbers as it goes (a row as it is written, the rest at the close).
  const TThreadCLocale numbersWithAPoint(LC_NUMERIC_MASK);
  TReplacedFile file(path, "XLSX");
  if (const std::string failure = XlsxWriterLibrary().Load(); !failure.empty()) file.Fail(failure);
  const std::string written = file.TemporaryPath();
  lxw_workbook_options options{};
  // Rows go to disk as they are written, so a long report takes no more memory than a short one.
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, TWorkbookFree> book(workbook_new_opt(written.c_str(), &options));
  if (!book) file.Fail("a planilha não pôde ser iniciada");
  const std::string title = pages.title.ToUtf8();
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.c_str());
  properties.author = const_cast<char*>("backoffice");
  workbook_set_properties(book.get(), &properties);
  const char* const sheetName = "Relatório";
  lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName);
  if (!sheet) file.Fail("a folha não pôde ser criada");

  const TReportTable& table = pages.table;
  TFormats formats(book.get());
  TColumnWidths widths(table);
  TSheetWriter writer(file, sheet, formats, widths);
  TXlsxDrawings drawings(book.get(), table, chosen, sheetName,
                         [&writer](lxw_error error) { writer.Check(error); });
  lxw_row_t row = 0;
  for (const TTableLine& line : table.title) {
    writer.Cell(row++, 0, TReportValue::Text(line.text), formats.Line(line));
  }
  ++row;  // a blank row between the title and the table
  const lxw_row_t captions = row++;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    writer.Cell(captions, static_cast<lxw_col_t>(c), TReportValue::Text(table.columns[c].caption),
                formats.Caption(table.columns[c]));
  }
  // Every row up to the last page chosen is written or passed, so they count the table's rows.
  std::size_t index = 0;
  lxw_row_t lastRow = captions;
  ForEachExportedRow(
      pages, chosen, AnsiString::FromUtf8("Gerando a planilha"),
      [&](const TTableRow& cells) {
        writer.Row(row, cells);
        lastRow = row;
        row += 1 + drawings.AfterRow(index++, cells, row);
      },
      [&](const TTableRow&) { ++index; });
  for (std::size_t c = 0; c < widths.Widths().size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    writer.Check(worksheet_set_column(sheet, column, column, widths.Widths()[c], nullptr));
  }
  SetUpPages(writer, sheet, pages, captions);
  worksheet_freeze_panes(sheet, captions + 1, 0);
  // The filter takes the table's rows, not the blank rows below a chart.
  if (!table.columns.empty()) {
    writer.Check(worksheet_autofilter(sheet, captions, 0, lastRow,
                                      static_cast<lxw_col_t>(table.columns.size() - 1)));
  }
  drawings.Finish(book.get(), sheet);
  // The close frees the workbook, whatever its result.
  const lxw_error closed = workbook_close(book.release());
  if (closed != LXW_NO_ERROR) file.Fail(lxw_strerror(closed));
  file.Commit();
}

void WriteXlsx(const TReportPages& pages, const std::string& path) {
  WriteXlsx(pages, path, TPageSelection::All(pages.Count()));
}

#include "qr/XlsxOutput.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <tuple>

#include "qr/ExportedRows.h"
#include "qr/XlsxDrawings.h"
#include "rtl/ReplacedFile.h"
#include "rtl/ThreadCLocale.h"
#include "rtl/Win1252.h"

namespace {
using TKind = TReportValue::TKind;

struct TWorkbookFree {
  void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

// Excel's pixels are 1/96 inch.
double PixelsOf(double points) {
  return points * 96.0 / 72.0;
}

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
  TSheetWriter(const TReplacedFile& file, lxw_worksheet* sheet, TFormats& formats)
      : file_(file), sheet_(sheet), formats_(formats) {}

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
        Check(worksheet_write_number(sheet_, row, column, value.number, format));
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
      if (!value.IsEmpty()) Cell(row, static_cast<lxw_col_t>(c), value, formats_.Of(value, bold));
    }
  }

  void Check(lxw_error error) const {
    if (error != LXW_NO_ERROR) file_.Fail(lxw_strerror(error));
  }

 private:
  const TReplacedFile& file_;
  lxw_worksheet* sheet_;
  TFormats& formats_;
  std::string text_;  // a text cell's UTF-8, kept for the next
};
}  // namespace

void WriteXlsx(const TReportPages& pages, const std::string& path, int first, int last) {
  // The library writes its numbers as it goes (a row as it is written, the rest at the close).
  const TThreadCLocale numbersWithAPoint(LC_NUMERIC_MASK);
  TReplacedFile file(path, "XLSX");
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
  TSheetWriter writer(file, sheet, formats);
  TXlsxDrawings drawings(book.get(), table, first, last, sheetName,
                         [&writer](lxw_error error) { writer.Check(error); });
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    writer.Check(worksheet_set_column_pixels(
        sheet, column, column, static_cast<uint32_t>(PixelsOf(table.columns[c].width)), nullptr));
  }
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
  lxw_row_t lastRow = captions;
  ForEachExportedRow(pages, first, last, AnsiString::FromUtf8("Gerando a planilha"),
                     [&](const TTableRow& cells, std::size_t index) {
                       writer.Row(row, cells);
                       lastRow = row;
                       row += 1 + drawings.AfterRow(index, cells, row);
                     });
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
  WriteXlsx(pages, path, 1, pages.Count());
}

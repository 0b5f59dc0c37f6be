#include "qr/CsvOutput.h"

#include <string_view>

#include "qr/ExportedRows.h"
#include "rtl/BrazilianFormat.h"
#include "rtl/ReplacedFile.h"
#include "rtl/Win1252.h"

namespace {
constexpr std::size_t kChunk = 1 << 16;

// A text that a spreadsheet would take for a number or a date ("00001", "1,5", "01/02"): made of
// digits and the marks of numbers and dates alone.
bool ReadsAsNumber(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos &&
         text.find_first_not_of("0123456789.,+-/: ") == std::string_view::npos;
}

// A text of the code page's bytes as a field in UTF-8, quoted when it holds a mark of the format
// or reads as a number, so that a spreadsheet that takes quoted fields as texts keeps it as it is
// (a code's leading zeros). The marks that make a field quoted are the same bytes in both.
void AddField(std::string& out, std::string_view text) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos && !ReadsAsNumber(text)) {
    Win1252::AppendUtf8(out, text);
    return;
  }
  out += '"';
  for (std::size_t from = 0;;) {
    const std::size_t quote = text.find('"', from);
    Win1252::AppendUtf8(
        out, text.substr(from, quote == std::string_view::npos ? quote : quote + 1 - from));
    if (quote == std::string_view::npos) break;
    out += '"';
    from = quote + 1;
  }
  out += '"';
}

void AddValue(std::string& out, const TReportValue& value) {
  switch (value.kind) {
    case TReportValue::TKind::vkEmpty:
      return;
    case TReportValue::TKind::vkText:
      AddField(out, value.text.bytes());
      return;
    case TReportValue::TKind::vkNumber:
      out += FormatPlainNumber(value.number, value.decimals).bytes();
      return;
    case TReportValue::TKind::vkDate:
      out += value.date.DateTimeString().bytes();
      return;
  }
}

// A line of the groups' fields, as written, then the cells.
void AddLine(std::string& out, const std::vector<std::string>& groups,
             const std::vector<TReportValue>& cells) {
  bool first = true;
  for (const std::string& group : groups) {
    if (!first) out += ';';
    first = false;
    out += group;
  }
  for (const TReportValue& cell : cells) {
    if (!first) out += ';';
    first = false;
    AddValue(out, cell);
  }
  out += "\r\n";
}

std::string FieldOf(const AnsiString& text) {
  std::string field;
  AddField(field, text.bytes());
  return field;
}

class TCsvFile {
 public:
  explicit TCsvFile(const std::string& path) : file_(path, "CSV") {}
  std::string& Buffer() { return buffer_; }
  // Writes the buffer once it holds a chunk, or whatever it holds when last.
  void Flush(bool last) {
    if (buffer_.size() < kChunk && !last) return;
    file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  void Commit() {
    Flush(true);
    file_.Commit();
  }

 private:
  TReplacedFile file_;
  std::string buffer_;
};
}  // namespace

void WriteCsv(const TReportPages& pages, const std::string& path, const TPageSelection& chosen) {
  TCsvFile file(path);
  std::string& out = file.Buffer();
  out = "\xEF\xBB\xBF";
  const TReportTable& table = pages.table;
  std::vector<std::string> captions;
  for (const AnsiString& caption : table.groupCaptions) captions.push_back(FieldOf(caption));
  std::vector<TReportValue> columns;
  for (const TTableColumn& column : table.columns) {
    columns.push_back(TReportValue::Text(column.caption));
  }
  AddLine(out, captions, columns);
  // Each detail line starts with the groups it stands in.
  std::vector<std::string> groups(table.groupCaptions.size());
  const auto follow = [&](const TTableRow& row) {
    if (row.kind == TTableRowKind::trGroupHeader) {
      groups[static_cast<std::size_t>(row.level)] = FieldOf(row.group);
    }
  };
  ForEachExportedRow(
      pages, chosen, AnsiString::FromUtf8("Gerando o CSV"),
      [&](const TTableRow& row) {
        follow(row);
        if (row.kind == TTableRowKind::trDetail) {
          AddLine(out, groups, row.cells);
          file.Flush(false);
        }
      },
      follow);
  file.Commit();
}

void WriteCsv(const TReportPages& pages, const std::string& path) {
  WriteCsv(pages, path, TPageSelection::All(pages.Count()));
}

#include "qr/CsvOutput.h"

#include <QSaveFile>

#include "qr/BrazilianFormat.h"
#include "qr/ExportedRows.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
constexpr std::size_t kChunk = 1 << 16;

[[noreturn]] void CannotWrite(const std::string& path, const QString& reason) {
  throw Exception(AnsiString::FromUtf8("Cannot write the CSV file " + path + ": ") +
                  FromQString(reason));
}

void AddField(std::string& out, const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string FieldText(const TReportValue& value) {
  switch (value.kind) {
    case TReportValue::TKind::vkEmpty:
      return {};
    case TReportValue::TKind::vkText:
      return value.text.ToUtf8();
    case TReportValue::TKind::vkNumber:
      return FormatPlainNumber(value.number, value.decimals).bytes();
    case TReportValue::TKind::vkDate:
      return value.date.DateTimeString().bytes();
  }
  return {};
}

// A line of the groups' texts, then the cells.
void AddLine(std::string& out, const std::vector<AnsiString>& groups,
             const std::vector<TReportValue>& cells) {
  bool first = true;
  for (const AnsiString& group : groups) {
    if (!first) out += ';';
    first = false;
    AddField(out, group.ToUtf8());
  }
  for (const TReportValue& cell : cells) {
    if (!first) out += ';';
    first = false;
    AddField(out, FieldText(cell));
  }
  out += "\r\n";
}

class TCsvFile {
 public:
  explicit TCsvFile(const std::string& path) : path_(path), file_(QString::fromStdString(path)) {
    if (!file_.open(QIODevice::WriteOnly)) CannotWrite(path_, file_.errorString());
  }
  std::string& Buffer() { return buffer_; }
  // Writes the buffer once it holds a chunk, or whatever it holds when last.
  void Flush(bool last) {
    if (buffer_.size() < kChunk && !last) return;
    if (file_.write(buffer_.data(), static_cast<qint64>(buffer_.size())) !=
        static_cast<qint64>(buffer_.size())) {
      CannotWrite(path_, file_.errorString());
    }
    buffer_.clear();
  }
  void Commit() {
    Flush(true);
    if (!file_.commit()) CannotWrite(path_, file_.errorString());
  }

 private:
  std::string path_;
  QSaveFile file_;
  std::string buffer_;
};
}  // namespace

void WriteCsv(const TReportPages& pages, const std::string& path, int first, int last) {
  TCsvFile file(path);
  std::string& out = file.Buffer();
  out = "\xEF\xBB\xBF";
  const TReportTable& table = pages.table;
  std::vector<TReportValue> captions;
  for (const TTableColumn& column : table.columns) {
    captions.push_back(TReportValue::Text(column.caption));
  }
  AddLine(out, table.groupCaptions, captions);
  // Each detail line starts with the groups it stands in.
  std::vector<AnsiString> groups(table.groupCaptions.size());
  ForEachExportedRow(pages, first, last, AnsiString::FromUtf8("Gerando o CSV"),
                     [&](const TTableRow& row) {
                       if (row.kind == TTableRowKind::trGroupHeader) {
                         groups[static_cast<std::size_t>(row.level)] = row.group;
                       } else if (row.kind == TTableRowKind::trDetail) {
                         AddLine(out, groups, row.cells);
                         file.Flush(false);
                       }
                     });
  file.Commit();
}

void WriteCsv(const TReportPages& pages, const std::string& path) {
  WriteCsv(pages, path, 1, pages.Count());
}

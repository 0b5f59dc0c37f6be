// The third sample report on the large sample (SQLite), laid out once and exported to XLSX and to
// CSV as the preview's exports do, against the same output written directly: libxlsxwriter
// writing the same cells with the same formats, and a plain loop writing the same CSV text. Each
// pair runs interleaved (A B A B) in the same run; prints both sides' medians with their spread
// and the ratio (goal: at most 1.2 for each).
#include <xlsxwriter.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

#include "Interleaved.h"
#include "LargeSample.h"
#include "ReportFilters.h"
#include "lib/DataModule.h"
#include "qr/CsvOutput.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"
#include "qr/XlsxOutput.h"
#include "rtl/BrazilianFormat.h"

namespace {
// Counted rounds of each pair. Compare asks for no warming round, as main has already written each
// output once by then.
constexpr int kRepetitions = 7;
using TKind = TReportValue::TKind;

// The table's cells as a program that writes them itself holds them: UTF-8 texts, numbers, dates,
// and the index of each cell's format.
struct TRawCell {
  TKind kind = TKind::vkEmpty;
  std::string text;
  double number = 0;
  int decimals = 0;
  // Filled for vkDate cells and left at zeros for the other kinds.
  lxw_datetime when{};
  // Index into TRawTable::formats. -1 stands for no format, and WriteRawCell then passes a null
  // one.
  int format = -1;
};

struct TRawFormat {
  std::string numberFormat;  // empty for none
  bool bold = false;
  int fontSize = 0;  // 0 for the sheet's own
  bool caption = false;
  lxw_format_alignments align = LXW_ALIGN_NONE;
};

// Built once by RawTableOf before the timing starts and only read afterwards, so the direct side's
// times hold the writing and not the conversion of the report's values.
struct TRawTable {
  std::string title;
  std::vector<TRawFormat> formats;
  std::vector<double> widths;              // pixels
  std::vector<std::vector<TRawCell>> top;  // the title's lines, a blank row and the column headers
  std::vector<std::vector<TRawCell>> rows;
  // For the CSV: the header line, and each detail row with the groups it stands in.
  std::vector<std::string> csvHeader;
  std::vector<std::vector<TRawCell>> csvRows;
};

// Returns the index of an equal format already in raw.formats, or appends this one. The map must
// stay with the same table from its first format on, since its values are positions in that
// table's list.
int FormatIndex(TRawTable& raw, std::map<std::tuple<std::string, bool, int, bool, int>, int>& known,
                const TRawFormat& format) {
  const auto key = std::make_tuple(format.numberFormat, format.bold, format.fontSize,
                                   format.caption, static_cast<int>(format.align));
  auto at = known.find(key);
  if (at != known.end()) return at->second;
  raw.formats.push_back(format);
  return known[key] = static_cast<int>(raw.formats.size() - 1);
}

// Copies the value but leaves the format at -1, because the format depends on the cell's row and
// column, which the caller knows.
TRawCell RawCell(const TReportValue& value) {
  TRawCell cell;
  cell.kind = value.kind;
  cell.number = value.number;
  cell.decimals = value.decimals;
  if (value.kind == TKind::vkText) cell.text = value.text.ToUtf8();
  if (value.kind == TKind::vkDate) {
    // libxlsxwriter keeps seconds as a double, so they are decoded into an int first.
    int second = 0;
    value.date.DecodeDate(cell.when.year, cell.when.month, cell.when.day);
    value.date.DecodeTime(cell.when.hour, cell.when.min, second);
    cell.when.sec = second;
  }
  return cell;
}

TRawTable RawTableOf(const TReportPages& pages) {
  const TReportTable& table = pages.table;
  TRawTable raw;
  raw.title = pages.title.ToUtf8();
  std::map<std::tuple<std::string, bool, int, bool, int>, int> known;
  for (const TTableLine& line : table.title) {
    TRawCell cell = RawCell(TReportValue::Text(line.text));
    // A title line larger than 9 keeps its size and the others get 11: 14 stays 14, while 8
    // becomes 11.
    cell.format = FormatIndex(raw, known, {"", line.bold, line.fontSize > 9 ? line.fontSize : 11});
    raw.top.push_back({cell});
  }
  // A row without cells: WriteRawXlsx writes nothing for it but still counts it.
  raw.top.emplace_back();
  // The group captions come before the column captions, in the order in which the detail rows
  // below put their fields.
  for (const AnsiString& caption : table.groupCaptions) raw.csvHeader.push_back(caption.ToUtf8());
  std::vector<TRawCell> captions;
  for (const TTableColumn& column : table.columns) {
    // From points, 72 to the inch, to pixels, 96 to the inch: a width of 54 becomes 72.
    raw.widths.push_back(column.width * 96.0 / 72.0);
    TRawCell cell = RawCell(TReportValue::Text(column.caption));
    const lxw_format_alignments align =
        column.alignment == TTextAlignment::taRightJustify ? LXW_ALIGN_RIGHT
        : column.alignment == TTextAlignment::taCenter     ? LXW_ALIGN_CENTER
                                                           : LXW_ALIGN_NONE;
    cell.format = FormatIndex(raw, known, {"", true, 0, true, align});
    captions.push_back(cell);
    raw.csvHeader.push_back(column.caption.ToUtf8());
  }
  // The captions must stay the last row of top, where WriteRawXlsx looks for the row to freeze and
  // filter.
  raw.top.push_back(captions);
  // The text of the current group at each level, carried from row to row. A group header replaces
  // its own level's text and leaves the others.
  std::vector<std::string> groups(table.groupCaptions.size());
  table.rows.ForEach([&](const TTableRow& row) {
    const bool bold = row.kind != TTableRowKind::trDetail;
    std::vector<TRawCell> cells;
    for (const TReportValue& value : row.cells) {
      TRawCell cell = RawCell(value);
      std::string number;
      if (value.kind == TKind::vkNumber && value.decimals >= 0) {
        // Two decimals give "#,##0.00" and none gives "#,##0". A negative count leaves the number
        // without a format of its own.
        number = value.decimals == 0 ? "#,##0" : "#,##0." + std::string(value.decimals, '0');
      }
      if (value.kind == TKind::vkDate) {
        number = value.date.HasTime() ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy";
      }
      // A detail cell that is neither a date nor a number with a decimal count keeps -1. Outside
      // detail rows even a text gets a format, for its bold.
      if (!number.empty() || bold) cell.format = FormatIndex(raw, known, {number, bold});
      cells.push_back(cell);
    }
    if (row.kind == TTableRowKind::trGroupHeader) {
      // The level indexes groups directly, so it must be below the number of group captions.
      groups[static_cast<std::size_t>(row.level)] = row.group.ToUtf8();
    } else if (row.kind == TTableRowKind::trDetail) {
      // Only detail rows reach the CSV, each repeating its groups: with two levels and three cells
      // the line has five fields. Headers and the other kinds of row go to the spreadsheet alone.
      std::vector<TRawCell> line;
      for (const std::string& group : groups) {
        TRawCell cell;
        cell.kind = group.empty() ? TKind::vkEmpty : TKind::vkText;
        cell.text = group;
        line.push_back(cell);
      }
      line.insert(line.end(), cells.begin(), cells.end());
      raw.csvRows.push_back(line);
    }
    // The cells are moved out here, so the CSV line above has to take its copy first.
    raw.rows.push_back(std::move(cells));
    return true;
  });
  return raw;
}

// Turns libxlsxwriter's error codes into exceptions. Nothing here catches them, so a failed write
// ends the benchmark instead of giving a time for an incomplete file.
void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

void WriteRawCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const TRawCell& cell,
                  const std::vector<lxw_format*>& formats) {
  lxw_format* format = cell.format < 0 ? nullptr : formats[static_cast<std::size_t>(cell.format)];
  switch (cell.kind) {
    case TKind::vkEmpty:
      // Nothing is written, so an empty cell in a bold row loses its format too.
      return;
    case TKind::vkText:
      Check(worksheet_write_string(sheet, row, column, cell.text.c_str(), format));
      return;
    case TKind::vkNumber:
      // Rounded at the moment of writing, so this work counts in the direct side's time.
      Check(worksheet_write_number(sheet, row, column, RoundedAsPrinted(cell.number, cell.decimals),
                                   format));
      return;
    case TKind::vkDate: {
      // The library takes a pointer to a non-const date, and the cell is const.
      lxw_datetime when = cell.when;
      Check(worksheet_write_datetime(sheet, row, column, &when, format));
      return;
    }
  }
}

// The same spreadsheet written straight through libxlsxwriter into a file renamed at the end.
void WriteRawXlsx(const TRawTable& raw, const std::string& path) {
  const std::string temporary = path + ".raw";
  lxw_workbook_options options{};
  // In this mode the library keeps only the current row in memory and flushes it when a later one
  // starts, so the cells must be written in row order, as the loops below do.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(temporary.c_str(), &options);
  lxw_doc_properties properties{};
  // The structure's fields are plain char pointers, hence the casts.
  properties.title = const_cast<char*>(raw.title.c_str());
  properties.author = const_cast<char*>("backoffice");
  workbook_set_properties(book, &properties);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatório");
  std::vector<lxw_format*> formats;
  // Created in the order of raw.formats, so that a cell's index finds its format here.
  for (const TRawFormat& f : raw.formats) {
    lxw_format* format = workbook_add_format(book);
    if (!f.numberFormat.empty()) format_set_num_format(format, f.numberFormat.c_str());
    if (f.bold) format_set_bold(format);
    if (f.fontSize) format_set_font_size(format, f.fontSize);
    if (f.caption) format_set_bottom(format, LXW_BORDER_THIN);
    if (f.align != LXW_ALIGN_NONE) format_set_align(format, f.align);
    formats.push_back(format);
  }
  for (std::size_t c = 0; c < raw.widths.size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    // The cast drops the fraction: 50 points are 66.67 pixels and become 66.
    Check(worksheet_set_column_pixels(sheet, column, column, static_cast<uint32_t>(raw.widths[c]),
                                      nullptr));
  }
  // Runs on through both blocks. With two title lines, top fills rows 0 to 3 and the table's rows
  // start at 4.
  lxw_row_t row = 0;
  for (const auto* block : {&raw.top, &raw.rows}) {
    for (const std::vector<TRawCell>& cells : *block) {
      for (std::size_t c = 0; c < cells.size(); ++c) {
        WriteRawCell(sheet, row, static_cast<lxw_col_t>(c), cells[c], formats);
      }
      ++row;
    }
  }
  // The last row of top, 3 in that example. The panes freeze just below it, so the captions stay
  // in view.
  const auto captions = static_cast<lxw_row_t>(raw.top.size() - 1);
  worksheet_freeze_panes(sheet, captions + 1, 0);
  // The filter runs from the captions to the last row written, as row is already one past it.
  // Without table rows it covers the captions alone.
  Check(worksheet_autofilter(sheet, captions, 0, row - 1,
                             static_cast<lxw_col_t>(raw.widths.size() - 1)));
  // Closing writes the file and frees the workbook with its sheet and formats, so it comes after
  // their last use and before the rename.
  Check(workbook_close(book));
  std::rename(temporary.c_str(), path.c_str());
}

void AddRawField(std::string& out, const TRawCell& cell) {
  switch (cell.kind) {
    case TKind::vkEmpty:
      return;
    case TKind::vkText:
      // Quoted when the text holds a separator, a quote or a line break, or when it has a digit
      // and nothing but digits, spaces and number or date signs. So 0001 and 12/05 are quoted,
      // while Loja 12 and a lone hyphen are not.
      if (cell.text.find_first_of(";\"\r\n") == std::string::npos &&
          !(cell.text.find_first_of("0123456789") != std::string::npos &&
            cell.text.find_first_not_of("0123456789.,+-/: ") == std::string::npos)) {
        out += cell.text;
      } else {
        out += '"';
        for (char c : cell.text) {
          out += c;
          // A quote inside the field is doubled.
          if (c == '"') out += '"';
        }
        out += '"';
      }
      return;
    case TKind::vkNumber: {
      char buffer[64];
      // Always uses a point, whatever the locale, and adds no terminator, so end marks the text's
      // length. 1234.5 with two decimals becomes 1234.50, then 1234,50.
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, cell.number,
                                     std::chars_format::fixed, cell.decimals)
                           .ptr;
      std::replace(buffer, end, '.', ',');
      // A value that rounds to zero has no sign.
      if (buffer[0] == '-' &&
          std::all_of(buffer + 1, end, [](char c) { return c == '0' || c == ','; })) {
        // -0.004 with two decimals gives -0,00 and is written as 0,00.
        out.append(buffer + 1, end);
      } else {
        out.append(buffer, end);
      }
      return;
    }
    case TKind::vkDate: {
      char buffer[32];
      // Only the day is written. A time of day, which the spreadsheet's format shows, is left out.
      std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", cell.when.day, cell.when.month,
                    cell.when.year);
      out += buffer;
      return;
    }
  }
}

// The same CSV text written by a plain loop into a file renamed at the end.
void WriteRawCsv(const TRawTable& raw, const std::string& path) {
  const std::string temporary = path + ".raw";
  // Binary mode, so that the line ends stay as written on every platform.
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + temporary);
  // The UTF-8 byte order mark.
  std::string out = "\xEF\xBB\xBF";
  for (std::size_t c = 0; c < raw.csvHeader.size(); ++c) {
    if (c > 0) out += ';';
    out += raw.csvHeader[c];
  }
  out += "\r\n";
  for (const std::vector<TRawCell>& cells : raw.csvRows) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += ';';
      AddRawField(out, cells[c]);
    }
    out += "\r\n";
    // Tested after whole rows, so a block may pass 64 KiB by part of a row. Clearing the string
    // lets its buffer be used again.
    if (out.size() >= (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), file);
      out.clear();
    }
  }
  // The rest below a full block, which is the whole file for a small table.
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
  std::rename(temporary.c_str(), path.c_str());
}

// Runs a and b in turn, kRepetitions times each, and prints their medians, spreads and ratio.
void Compare(const char* what, const std::function<void()>& a, const std::function<void()>& b) {
  TimeCallsInTurn("export", a, "direct", b, kRepetitions, 0)
      .Print(std::string(what) + " export against writing it directly", "ratio at most 1.2");
}

// Gives 0 for a file that cannot be opened.
std::size_t FileSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return static_cast<std::size_t>(size);
}
}  // namespace

int main(int argc, char** argv) {
  // Set before the QApplication is constructed, which is when Qt chooses its platform.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string sample = LargeSample();
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + sample), "");
  auto definition = TReportDefinition::Load(REPORT_FILE);
  std::vector<TTakenParam> taken;
  const TReportPages pages = RunReport(*definition, WriteFilters, taken);
  const TRawTable raw = RawTableOf(pages);
  const QTemporaryDir folder;
  const std::string dir = folder.path().toStdString();
  std::printf(
      "third report, branch 0001, whole period: %d pages, %zu table rows, %zu CSV rows; "
      "%d runs each, interleaved\n",
      pages.Count(), pages.table.rows.size(), raw.csvRows.size(), kRepetitions);

  // The two sides write the same text: the CSV files are the same bytes.
  WriteCsv(pages, dir + "/ours.csv");
  WriteRawCsv(raw, dir + "/direct.csv");
  std::FILE* a = std::fopen((dir + "/ours.csv").c_str(), "rb");
  std::FILE* b = std::fopen((dir + "/direct.csv").c_str(), "rb");
  bool same = a && b;
  // Both start at 0 to enter the loop, which ends when both files do. If one is shorter, its EOF
  // meets a byte of the other and they count as different. A file that did not open skips the
  // loop.
  for (int ca = 0, cb = 0; same && (ca != EOF || cb != EOF);) {
    ca = std::fgetc(a);
    cb = std::fgetc(b);
    same = ca == cb;
  }
  if (a) std::fclose(a);
  if (b) std::fclose(b);
  // Stops before any timing, since a ratio between different outputs would mean nothing.
  if (!same) {
    std::fprintf(stderr, "the two CSV files differ\n");
    return 1;
  }
  WriteXlsx(pages, dir + "/ours.xlsx");
  WriteRawXlsx(raw, dir + "/direct.xlsx");
  // The spreadsheets are not compared byte by byte; their sizes are printed for a look.
  std::printf("XLSX files: export %zu bytes, direct %zu bytes\n", FileSize(dir + "/ours.xlsx"),
              FileSize(dir + "/direct.xlsx"));

  // Each call writes the same path again, so the folder keeps one file for each side.
  Compare(
      "XLSX", [&] { WriteXlsx(pages, dir + "/ours.xlsx"); },
      [&] { WriteRawXlsx(raw, dir + "/direct.xlsx"); });
  Compare(
      "CSV", [&] { WriteCsv(pages, dir + "/ours.csv"); },
      [&] { WriteRawCsv(raw, dir + "/direct.csv"); });
  return 0;
}

// The third sample report (consumption by customer and consumer type) on the large sample
// (SQLite), each figure against the plain path doing the same work in the same run, interleaved
// (A B A B), with medians and spreads:
//  - the run (query and layout) against its report query alone through SQLite's C interface,
//    stepping through the rows and keeping the texts it would draw (goal: at most 1.2 times), and
//    the query component alone and the layout alone against the same, for the record; both sides
//    search the lists with the host's INSTR, and a line of its own times the query with the host's
//    INSTR against the engine's;
//  - its pages written to PDF as the preview's export writes them, against a plain QPdfWriter loop
//    drawing the same texts, in the same fonts and boxes, and the same rules (goal: at most 0.5);
//  - the memory of a run, on the large sample and on one five times as large: the peak while the
//    query and the layout run, and what the laid-out pages hold afterwards, per page (goals: at
//    most 4 KB a page; a peak under 200 MB at five times the large size), beside the peak of the
//    query through SQLite's C interface keeping only the texts it would draw.
//
// Usage: report_benchmark [RUNS [PDF_RUNS]] (7 and 3 by default); PDF_RUNS 0 measures the run
// alone.
#include <malloc.h>

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "Interleaved.h"
#include "LargeSample.h"
#include "RawSqlite.h"
#include "ReportFilters.h"
#include "db/Params.h"
#include "db/SqliteTextSearch.h"
#include "lib/DataModule.h"
#include "qr/PdfOutput.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportLayout.h"
#include "qr/ReportRun.h"
#include "qsl/ADOIBQuery.h"
#include "qsl/SqlParameters.h"
#include "rtl/QtText.h"

namespace {
// The report query's statement and the texts the component binds to its places, dates as SQLite
// writes them.
struct TRawQuery {
  std::string sql;
  std::vector<std::string> texts;
};

TRawQuery RawQueryOf(TADOIBQuery& query) {
  TRawQuery raw{query.Query()->Statement().bytes(), {}};
  std::string text;
  for (const AnsiString& line : query.TextFor(TSqlDialect::Default)) text += line.bytes() + "\n";
  for (const TParameterPlace& place : FindParameterPlaces(text)) {
    const TParam* param = query.ParamByName(place.name);
    if (param->DataType() == TFieldType::ftDateTime) {
      int year = 0, month = 0, day = 0;
      param->Value().AsDateTime().DecodeDate(year, month, day);
      char iso[16];
      std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
      raw.texts.push_back(iso);
    } else {
      raw.texts.push_back(param->AsString().bytes());
    }
  }
  return raw;
}

// The pages' texts and rules as a program that draws them itself holds them, ready to draw.
struct TPlainText {
  QRectF box;
  int flags;
  int font;  // in TPlainPages::fonts
  QString text;
};

struct TPlainPage {
  std::vector<QLineF> rules;
  std::vector<TPlainText> texts;
};

struct TPlainPages {
  std::vector<QFont> fonts;
  std::vector<TPlainPage> pages;
};

int FontIndex(TPlainPages& plain, const TPageText& text) {
  QFont font(ToQString(text.fontName));
  font.setPointSizeF(text.fontSize);
  font.setBold(text.bold);
  font.setItalic(text.italic);
  for (std::size_t i = 0; i < plain.fonts.size(); ++i) {
    if (plain.fonts[i] == font) return static_cast<int>(i);
  }
  plain.fonts.push_back(font);
  return static_cast<int>(plain.fonts.size()) - 1;
}

TPlainPages PlainPagesOf(const TReportPages& pages) {
  TPlainPages plain;
  for (int p = 0; p < pages.Count(); ++p) {
    const TReportPage page = pages.Page(p);
    TPlainPage out;
    for (const TPageRule& rule : page.rules)
      out.rules.emplace_back(rule.left, rule.top, rule.right, rule.top);
    for (const TPageText& text : page.texts) {
      const int align = text.alignment == TTextAlignment::taRightJustify ? Qt::AlignRight
                        : text.alignment == TTextAlignment::taCenter     ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
      out.texts.push_back({QRectF(text.left, text.top, text.width, text.height),
                           align | Qt::AlignVCenter | Qt::TextSingleLine, FontIndex(plain, text),
                           ToQString(text.text)});
    }
    plain.pages.push_back(std::move(out));
  }
  return plain;
}

// What a plain Qt program does to write the same pages: each text drawn in its box, Qt aligning it.
void WritePlainPdf(const TPlainPages& plain, const QPageLayout& layout, const QString& path) {
  QPdfWriter writer(path);
  writer.setCreator("plain");
  writer.setResolution(72);
  writer.setPageLayout(layout);
  QPainter painter(&writer);
  for (std::size_t p = 0; p < plain.pages.size(); ++p) {
    if (p > 0) writer.newPage();
    painter.setPen(QPen(Qt::black, 0.5));
    for (const QLineF& rule : plain.pages[p].rules) painter.drawLine(rule);
    int font = -1;
    for (const TPlainText& text : plain.pages[p].texts) {
      if (text.font != font)
        painter.setFont(plain.fonts[static_cast<std::size_t>(font = text.font)]);
      painter.drawText(text.box, text.flags, text.text);
    }
  }
}

// Runs a and b in turn (A B A B), runs rounds of one run each, after a first run of each, and
// prints them.
void PrintPaired(const char* what, const char* aName, const char* bName, int runs,
                 const std::function<void()>& a, const std::function<void()>& b, const char* goal) {
  TimeCallsInTurn(aName, a, bName, b, runs, 1).Print(what, goal);
}

// Memory, from the kernel's account of the process and from the allocator's.
// A figure of /proc/self/status given in kB, in MB.
double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) {
      return static_cast<double>(std::atol(line.c_str() + std::string(key).size())) / 1024.0;
    }
  }
  return 0;
}

// The peak resident size from now on starts again at the present size.
void RestartPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

double HeapMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The run's peak and what its pages hold, on a sample of so many times the large size.
void MeasureMemory(const char* what, const std::string& file, TReportDefinition& definition) {
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + file), "");
  std::vector<TTakenParam> taken;
  TADOIBQuery& query = *definition.Query();

  query.Close();
  RunReport(definition, WriteFilters, taken);  // binds the filters; its pages go at once
  malloc_trim(0);
  double before = StatusMb("VmRSS:");
  RestartPeak();
  query.Open();
  const double rowsPeak = StatusMb("VmHWM:") - before;
  query.Close();

  const TRawQuery raw = RawQueryOf(query);
  double sqlitePeak = 0;
  {
    const TRawSqlite sqlite(file);
    AddSqliteTextSearch(sqlite.Handle());
    malloc_trim(0);
    before = StatusMb("VmRSS:");
    RestartPeak();
    std::vector<std::string> drawn;
    sqlite.Draw(raw.sql, raw.texts, drawn);
    sqlitePeak = StatusMb("VmHWM:") - before;
  }

  malloc_trim(0);
  before = StatusMb("VmRSS:");
  const double heapBefore = HeapMb();
  RestartPeak();
  const TReportPages pages = RunReport(definition, WriteFilters, taken);
  const double runPeak = StatusMb("VmHWM:") - before;
  const double held = HeapMb() - heapBefore;

  const QTemporaryDir folder;
  malloc_trim(0);
  before = StatusMb("VmRSS:");
  RestartPeak();
  WritePdf(pages, folder.path().toStdString() + "/report.pdf");
  const double pdfPeak = StatusMb("VmHWM:") - before;

  std::printf(
      "memory, %s (%d pages):\n"
      "  peak of the query through sqlite3, keeping what it draws %5.1f MB\n"
      "  peak of the query alone (its rows read)   %8.1f MB\n"
      "  peak of the run (query and layout)        %8.1f MB\n"
      "  held by the laid-out pages                %8.1f MB, %.2f KB a page (goal <= 4 KB)\n"
      "  peak of writing them to PDF, above that   %8.1f MB\n",
      what, pages.Count(), sqlitePeak, rowsPeak, runPeak, held, held * 1024.0 / pages.Count(),
      pdfPeak);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as soon as it is measured
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  const int pdfRuns = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string large = LargeSample();
  auto definition = TReportDefinition::Load(REPORT_FILE);
  {
    TdtmDBGeral data(nullptr);
    data.Connect(TDbLocation::Parse("sqlite:" + large), "");
    // The host's INSTR on both sides; the engine's own only where the function itself is timed.
    const TRawSqlite sqlite(large), engineInstr(large);
    AddSqliteTextSearch(sqlite.Handle());
    std::vector<TTakenParam> taken;
    TReportPages pages = RunReport(*definition, WriteFilters, taken);
    const TRawQuery raw = RawQueryOf(*definition->Query());
    const auto rawQuery = [&] {
      std::vector<std::string> drawn;
      sqlite.Draw(raw.sql, raw.texts, drawn);
    };
    std::printf("third report, branch 0001, whole period, large sample: %d pages\n\n",
                pages.Count());
    PrintPaired(
        "the run (query and layout) against its query through sqlite3", "run and layout",
        "sqlite3 query", runs, [&] { pages = RunReport(*definition, WriteFilters, taken); },
        rawQuery, "ratio at most 1.2");
    TADOIBQuery& query = *definition->Query();
    PrintPaired(
        "the query component alone against the same", "query component", "sqlite3 query", runs,
        [&] {
          query.Close();
          query.Open();
        },
        rawQuery, "");
    PrintPaired(
        "the layout alone, over the open result, against the same", "layout", "sqlite3 query", runs,
        [&] {
          pages =
              LayOutReport(*definition, *query.Query(), *query.GetIBParams(), TDateTime(), nullptr);
        },
        rawQuery, "");
    query.Close();
    PrintPaired(
        "the query through sqlite3, with the host's INSTR against the engine's own", "host's INSTR",
        "engine's INSTR", runs, [&] { sqlite.Step(raw.sql, raw.texts); },
        [&] { engineInstr.Step(raw.sql, raw.texts); }, "");

    if (pdfRuns == 0) return 0;
    const QTemporaryDir folder;
    const std::string ours = folder.path().toStdString() + "/report.pdf";
    const QString plainFile = folder.path() + "/plain.pdf";
    const TPlainPages plain = PlainPagesOf(pages);
    const QPageLayout layout = PdfPageLayout(pages);
    PrintPaired(
        "its pages to PDF against a plain QPdfWriter loop", "report PDF", "plain loop", pdfRuns,
        [&] { WritePdf(pages, ours); }, [&] { WritePlainPdf(plain, layout, plainFile); },
        "ratio at most 0.5");
    std::printf("  PDF files: report %.1f KB a page, plain loop %.1f KB a page\n\n",
                static_cast<double>(QFileInfo(QString::fromStdString(ours)).size()) / 1024.0 /
                    pages.Count(),
                static_cast<double>(QFileInfo(plainFile).size()) / 1024.0 / pages.Count());
  }
  MeasureMemory("large sample", large, *definition);
  MeasureMemory("five times the large sample", LargeSample(5), *definition);
  return 0;
}

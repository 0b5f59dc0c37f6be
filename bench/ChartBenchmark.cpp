// The third sample report with its summary's chart on the large sample (SQLite), against the same
// report without the chart, interleaved (A B A B) in one run: the run (query and layout) and its
// pages written to PDF, each side's median with its quartiles, and the ratio (goal: the chart
// adds at most 5%, a ratio of at most 1.05).
//
// Usage: chart_benchmark [RUNS] (7 by default, after one uncounted round).
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Interleaved.h"
#include "LargeSample.h"
#include "ReportFilters.h"
#include "lib/DataModule.h"
#include "qr/PdfOutput.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"

namespace {
// The definition's text without the chart element of that name.
std::string WithoutElement(std::string text, const std::string& name) {
  const std::size_t begin = text.find("    object " + name + ":");
  const std::size_t end = text.find("\n    end\n", begin);
  if (begin == std::string::npos || end == std::string::npos) {
    std::fprintf(stderr, "the report has no element %s\n", name.c_str());
    std::exit(1);
  }
  return text.erase(begin, end + 9 - begin);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::string large = LargeSample();
  const std::string text = ReadDefinitionText(REPORT_FILE);
  auto charted = TReportDefinition::Read(text, REPORT_FILE);
  auto plain = TReportDefinition::Read(WithoutElement(text, "chtValorTipos"), REPORT_FILE);
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + large), "");
  const QTemporaryDir folder;
  const std::string pdf = folder.path().toStdString() + "/report.pdf";
  std::vector<TTakenParam> taken;
  int pages[2] = {0, 0};
  auto run = [&](TReportDefinition& definition, int side) {
    const TReportPages laid = RunReport(definition, WriteFilters, taken);
    WritePdf(laid, pdf);
    pages[side] = laid.Count();
  };
  const TPairedTimes times = TimeCallsInTurn(
      "with its chart", [&] { run(*charted, 0); }, "without the chart", [&] { run(*plain, 1); },
      runs, 1);
  times.Print("third report, branch 0001, whole period, large sample, run and PDF (" +
                  std::to_string(pages[0]) + " and " + std::to_string(pages[1]) + " pages)",
              "ratio at most 1.05");
  return 0;
}

// The third sample report (consumption by customer and consumer type) on the large sample
// (SQLite), run and written to PDF as the preview's export does, against its report query alone
// through SQLite's C interface, in the same run. Prints the whole run's time over the query's own
// (goal: within 1.3 times the query's time, plus the drawing of the pages), the run without the
// drawing over the query, and the pages written per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "LargeSample.h"
#include "RawSqlite.h"
#include "ReportFilters.h"
#include "db/Params.h"
#include "lib/DataModule.h"
#include "qr/PdfOutput.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"
#include "qsl/ADOIBQuery.h"
#include "qsl/SqlParameters.h"

namespace {
constexpr int kRepetitions = 3;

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

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds_[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }
  // Each ratio needs its two benchmarks, which a filter may have left out.
  void PrintRatios(int pages) const {
    std::printf("\nthird report, branch 0001, whole period, %d pages, medians\n", pages);
    Ratio("query component / sqlite3 query", "Component/ReportQuery", "Sqlite3/ReportQuery", "");
    Ratio("run and layout / sqlite3 query", "Report/RunAndLayOut", "Sqlite3/ReportQuery",
          " (goal <= 1.3)");
    Ratio("whole run to PDF / sqlite3 query", "Report/ToPdf", "Sqlite3/ReportQuery",
          " (the rest is drawing the pages)");
    const auto whole = seconds_.find("Report/ToPdf");
    if (whole != seconds_.end()) {
      std::printf("  %-34s %.0f\n", "pages per second, whole run", pages / whole->second);
    }
  }

 private:
  std::map<std::string, double> seconds_;

  void Ratio(const char* what, const char* over, const char* under, const char* note) const {
    const auto a = seconds_.find(over);
    const auto b = seconds_.find(under);
    if (a != seconds_.end() && b != seconds_.end()) {
      std::printf("  %-34s %.2f%s\n", what, a->second / b->second, note);
    }
  }
};
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::string file = LargeSample();
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + file), "");
  auto definition = TReportDefinition::Load(REPORT_FILE);
  const TRawSqlite sqlite(file);
  const QTemporaryDir folder;
  const std::string pdf = folder.path().toStdString() + "/report.pdf";
  std::vector<TTakenParam> taken;
  const int pages = RunReport(*definition, WriteFilters, taken).Count();
  const TRawQuery raw = RawQueryOf(*definition->Query());

  benchmark::RegisterBenchmark("Sqlite3/ReportQuery",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   std::vector<TRawSqlite::TValue> values;
                                   benchmark::DoNotOptimize(sqlite.Run(raw.sql, raw.texts, values));
                                 }
                               })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("Component/ReportQuery",
                               [&](benchmark::State& state) {
                                 TADOIBQuery& query = *definition->Query();
                                 for (auto _ : state) {
                                   query.Close();
                                   query.Open();
                                   benchmark::DoNotOptimize(query.Query()->RecordCount());
                                 }
                                 query.Close();
                               })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(
      "Report/RunAndLayOut",
      [&](benchmark::State& state) {
        for (auto _ : state)
          benchmark::DoNotOptimize(RunReport(*definition, WriteFilters, taken).Count());
      })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("Report/ToPdf",
                               [&](benchmark::State& state) {
                                 for (auto _ : state)
                                   WritePdf(RunReport(*definition, WriteFilters, taken), pdf);
                                 state.counters["pages"] = pages;
                               })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);

  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(pages);
  benchmark::Shutdown();
  return 0;
}

// Each lookup query of the screen on the large sample (SQLite): opened through the query
// component, and the same statement run through SQLite's C interface reading every row, in the
// same run. Prints, per query, the component's time over SQLite's own (goal: at most 1.3).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <iostream>
#include <map>

#include "LargeSample.h"
#include "RawSqlite.h"
#include "ScreenQueries.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "qsl/SqlParameters.h"
#include "sample/SampleDatabase.h"

namespace {
constexpr int kRepetitions = 7;

struct TLookup {
  const char* query;
  std::vector<std::pair<const char*, std::string>> params;
};

// A selection of customers as the pick list writes it: the first codes of the branch.
std::string CustomerSelection(const TRawSqlite& raw, int count) {
  std::vector<TRawSqlite::TValue> codes;
  raw.Run("SELECT CDCLIENTE FROM CLIENFILIAL WHERE CDFILIAL = '0001' ORDER BY CDCLIENTE LIMIT " +
              std::to_string(count),
          {}, codes);
  std::string selection;
  for (const auto& code : codes) {
    if (!selection.empty()) selection += ",";
    selection += std::get<std::string>(code);
  }
  return selection;
}

class TLookupBench {
 public:
  TLookupBench(TADOIBQuery& query, const TLookup& lookup, const TRawSqlite& raw)
      : query_(query), lookup_(lookup), raw_(raw) {
    Open();
    sql_ = query_.Query()->Statement().bytes();
    std::string text;
    for (const AnsiString& line : query_.TextFor(TSqlDialect::Default)) text += line.bytes() + "\n";
    for (const TParameterPlace& place : FindParameterPlaces(text)) {
      texts_.push_back(query_.ParamByName(place.name)->AsString().bytes());
    }
  }
  void Open() {
    query_.Close();
    for (const auto& [name, value] : lookup_.params) query_.ParamByName(name)->SetAsString(value);
    query_.Open();
  }
  std::size_t RunRaw() const {
    std::vector<TRawSqlite::TValue> values;
    return raw_.Run(sql_, texts_, values);
  }

 private:
  TADOIBQuery& query_;
  const TLookup& lookup_;
  const TRawSqlite& raw_;
  std::string sql_;
  std::vector<std::string> texts_;
};

// Collects each benchmark's time beside the console's report and prints the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  void PrintRatios(const std::vector<TLookup>& lookups) const {
    std::cout << "\nquery            component/sqlite3, medians (goal <= 1.3)\n";
    for (const TLookup& lookup : lookups) {
      const std::string name = lookup.query;
      const auto component = times_.find("Component/" + name);
      const auto raw = times_.find("Sqlite3/" + name);
      if (component == times_.end() || raw == times_.end()) continue;
      std::printf("%-16s %.2f\n", name.c_str(), component->second / raw->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  const std::string file = LargeSample();
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + file), "");
  const std::unique_ptr<TComponent> screen = ReadScreenQueries(SCREEN_DEFINITION_FILE);
  const TRawSqlite raw(file);
  const std::string customers = CustomerSelection(raw, 50);

  const std::vector<TLookup> lookups = {
      {"qryFilial", {{"P_CDFILIAL", ""}, {"P_TCDFILIAL", "T"}}},
      {"qryLoja", {{"P_CDFILIAL", "0001"}, {"P_TCDFILIAL", ""}}},
      {"qryCaixa", {{"P_CDFILIAL", "0001"}, {"P_CDLOJA", ""}, {"P_TCDLOJA", "T"}}},
      {"qryCliente", {{"P_CDFILIAL", "0001"}}},
      {"qryServico", {{"P_CDFILIAL", "0001"}}},
      {"qryQtdeCliente", {{"P_CDCLIENTE", customers}}},
      {"qryTipoCons", {}},
      {"qryTipoConsCli", {{"P_CDCLIENTE", customers}}},
      {"qryTipoConsFili", {{"P_CDFILIAL", "0001"}}},
  };
  std::vector<std::unique_ptr<TLookupBench>> benches;
  for (const TLookup& lookup : lookups) {
    auto* query = dynamic_cast<TADOIBQuery*>(screen->FindComponent(lookup.query));
    if (!query) throw std::runtime_error(std::string("the definition has no ") + lookup.query);
    benches.push_back(std::make_unique<TLookupBench>(*query, lookup, raw));
    TLookupBench* bench = benches.back().get();
    benchmark::RegisterBenchmark((std::string("Component/") + lookup.query).c_str(),
                                 [bench, query](benchmark::State& state) {
                                   for (auto _ : state) {
                                     bench->Open();
                                     benchmark::DoNotOptimize(query->Query()->RecordCount());
                                   }
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("Sqlite3/") + lookup.query).c_str(),
                                 [bench](benchmark::State& state) {
                                   for (auto _ : state) benchmark::DoNotOptimize(bench->RunRaw());
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
  }
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(lookups);
  benchmark::Shutdown();
  return 0;
}

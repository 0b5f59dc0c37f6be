// The third sample report on PostgreSQL (the large sample's tables on the test script's cluster),
// branch 0001 over the whole period: the run (query and layout) with a list of the branch's first
// 24,000 customers, as the pick list writes it, against the same run with every customer, in
// turns (A B A B), medians with their spread and the ratio (goal: at most 1.5).
//
//   scripts/test --run build/bin/list_report_benchmark [RUNS [dialect]]
// RUNS pairs (default 5); a dialect (default, oracle, ...) runs that text in place of the
// PostgreSQL one, for comparison.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Interleaved.h"
#include "LargeSample.h"
#include "RawSqlite.h"
#include "ReportFilters.h"
#include "ServerSamples.h"
#include "db/Params.h"
#include "lib/DataModule.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportRun.h"

namespace {
constexpr int kListed = 24000;

std::string FirstCustomers(const std::string& sqliteFile, int count) {
  const TRawSqlite raw(sqliteFile);
  std::vector<TRawSqlite::TValue> codes;
  raw.Run("SELECT RTRIM(CDCLIENTE) FROM CLIENFILIAL WHERE CDFILIAL = '0001' ORDER BY 1 LIMIT " +
              std::to_string(count),
          {}, codes);
  std::string list;
  for (const TRawSqlite::TValue& code : codes)
    list += (list.empty() ? "" : ",") + std::get<std::string>(code);
  return list;
}

TSqlDialect DialectNamed(const char* name) {
  if (std::strcmp(name, "oracle") == 0) return TSqlDialect::Oracle;
  if (std::strcmp(name, "mssql") == 0) return TSqlDialect::MSSQL;
  return TSqlDialect::Default;
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (!PostgreSqlStarted()) {
    std::fprintf(stderr, "No PostgreSQL: run it under scripts/test --run.\n");
    return 1;
  }
  const std::string large = LargeSample();
  const std::string customers = FirstCustomers(large, kListed);
  const TSampleAddress sample = PostgreSqlSample(large, true);
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse(sample.url), sample.password);
  if (argc > 2) data.ForceDialect(DialectNamed(argv[2]));
  auto definition = TReportDefinition::Load(REPORT_FILE);
  std::vector<TTakenParam> taken;
  int listedPages = 0, allPages = 0;
  const auto run = [&](bool listed) {
    return MillisOf([&] {
      const int pages =
          RunReport(
              *definition,
              [&](TParams* params, bool& proceed) {
                WriteFilters(params, proceed);
                if (!listed) return;
                params->ParamByName("P_CDCLIENTE")->SetAsString(AnsiString(customers));
                params->ParamByName("P_TCDCLIENTE")->SetAsString("");
              },
              taken)
              .Count();
      (listed ? listedPages : allPages) = pages;
    });
  };
  const TPairedTimes times = TimeInTurn(
      "24,000 customers listed", [&] { return run(true); }, "every customer",
      [&] { return run(false); }, runs, 1);
  std::printf(
      "third report on PostgreSQL, branch 0001, whole period: %zu characters listed; "
      "%d pages listed, %d with every customer; %s text\n",
      customers.size(), listedPages, allPages, argc > 2 ? argv[2] : "its own");
  times.Print("The run (query and layout) with a list of customers and with every customer",
              "ratio at most 1.5");
  return 0;
}

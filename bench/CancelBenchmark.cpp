// The database thread: on each engine given, the time from Cancelar to the window thread being
// free again, for a query that would run for minutes (goal: under 0.2 s); and, on the large
// sample (SQLite), the cost of the thread hop: a small lookup through the query component against
// the same lookup through SQLite's C interface on the window thread, and an empty round trip to the
// connection's thread against a direct call, interleaved A B A B, medians with spread.
//
//   cancel_benchmark [URL ...]   each URL an address as --db takes it (password from
//                                BACKOFFICE_DB_PASSWORD); none: the large sample only
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "LargeSample.h"
#include "RawSqlite.h"
#include "Spread.h"
#include "db/BusyWait.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"

namespace {
constexpr int kCancelRounds = 5;
constexpr int kHopRounds = 15;
constexpr int kLookupsPerRound = 500;
constexpr const char* kLookup = "SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = ?";

using TClock = std::chrono::steady_clock;

double MillisSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

void Print(const char* what, const TSpread& s, const char* unit) {
  std::printf("  %-44s %s\n", what, Shown(s, unit).c_str());
}

// A count over a join of three recursive tables of a thousand rows: minutes on every engine.
std::vector<AnsiString> SlowCount(TDbEngine engine) {
  const char* one = engine == TDbEngine::Firebird ? " FROM RDB$DATABASE" : "";
  return {AnsiString("WITH RECURSIVE r(n) AS (SELECT 1") + one +
              " UNION ALL SELECT n + 1 FROM r WHERE n < 1000)",
          "SELECT COUNT(*) AS N FROM r a, r b, r c"};
}

QWidget* BusyWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "busyWindow" && widget->isVisible()) return widget;
  }
  return nullptr;
}

// Starts the slow count, presses Cancelar once it has run a second, and returns the time from the
// press to Open returning.
double CancelToFree(TdtmDBGeral& data) {
  TADOIBQuery query(nullptr);
  query.SetName("qrySlow");
  query.SetADOConnection(data.adcGeral);
  query.SetDataBase(data.dtbGeral);
  query.SetSQL(SlowCount(data.ActiveConnection()->Engine()));
  TClock::time_point pressed{};
  QTimer::singleShot(1000, [&pressed] {
    QWidget* window = BusyWindow();
    if (!window) return;
    pressed = TClock::now();
    window->findChild<QPushButton*>("btnCancelar")->click();
  });
  const TClock::time_point started = TClock::now();
  try {
    query.Open();
  } catch (const EAbort&) {
    return MillisSince(pressed);
  }
  std::cerr << "the count ended on its own after " << MillisSince(started) << " ms\n";
  std::exit(1);
}

void BenchCancel(const std::string& url) {
  TdtmDBGeral data(nullptr);
  const char* password = std::getenv("BACKOFFICE_DB_PASSWORD");
  data.Connect(TDbLocation::Parse(url), password ? password : "");
  std::vector<double> times;
  times.reserve(kCancelRounds);
  for (int i = 0; i < kCancelRounds; ++i) times.push_back(CancelToFree(data));
  std::printf("%s (%s)\n", EngineName(data.ActiveConnection()->Engine()), url.c_str());
  Print("Cancelar to the window thread free", SpreadOf(times), "ms");
  // The connection serves the next statement.
  TADOIBQuery next(nullptr);
  next.SetADOConnection(data.adcGeral);
  next.SetDataBase(data.dtbGeral);
  next.SetSQL({data.ActiveConnection()->Engine() == TDbEngine::Firebird
                   ? "SELECT 1 AS N FROM RDB$DATABASE"
                   : "SELECT 1 AS N"});
  next.Open();
}

void BenchHop(const std::string& file) {
  TRawSqlite raw(file);
  TdtmDBGeral data(nullptr);
  data.Connect(TDbLocation::Parse("sqlite:" + file), "");
  TADOIBQuery query(nullptr);
  query.SetName("qryFilial");
  query.SetADOConnection(data.adcGeral);
  query.SetSQL({"SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = :CDFILIAL"});
  query.ParamByName("CDFILIAL")->SetAsString("0001");
  TCustomConnection& connection = *data.ActiveConnection();
  std::function<void()> nothing = [] {};
  std::vector<double> component, direct, hop, call;
  volatile std::size_t rows = 0;
  for (int round = 0; round < kHopRounds; ++round) {
    TClock::time_point start = TClock::now();
    for (int i = 0; i < kLookupsPerRound; ++i) {
      query.Close();
      query.Open();
      rows = rows + static_cast<std::size_t>(query.Query()->RecordCount());
    }
    component.push_back(MillisSince(start) * 1000 / kLookupsPerRound);
    start = TClock::now();
    for (int i = 0; i < kLookupsPerRound; ++i) {
      std::vector<TRawSqlite::TValue> values;
      rows = rows + raw.Run(kLookup, {"0001"}, values);
    }
    direct.push_back(MillisSince(start) * 1000 / kLookupsPerRound);
    start = TClock::now();
    for (int i = 0; i < kLookupsPerRound; ++i) connection.Run({}, [](const std::string&) {});
    hop.push_back(MillisSince(start) * 1000 / kLookupsPerRound);
    start = TClock::now();
    for (int i = 0; i < kLookupsPerRound; ++i) nothing();
    call.push_back(MillisSince(start) * 1000 / kLookupsPerRound);
  }
  std::printf("Thread hop on the large sample (SQLite), %d rounds of %d, per query\n", kHopRounds,
              kLookupsPerRound);
  const TSpread a = SpreadOf(component), b = SpreadOf(direct);
  Print("branch lookup, query component (thread hop)", a, "us");
  Print("branch lookup, SQLite C interface (direct)", b, "us");
  std::printf("  %-44s %9.4f us  (ratio %.2f)\n", "difference of the medians", a.median - b.median,
              a.median / b.median);
  const TSpread h = SpreadOf(hop), c = SpreadOf(call);
  Print("empty work on the connection's thread", h, "us");
  Print("empty work called directly", c, "us");
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string sample = LargeSample();
  BenchHop(sample);
  BenchCancel("sqlite:" + sample);
  for (int i = 1; i < argc; ++i) BenchCancel(argv[i]);
  return 0;
}

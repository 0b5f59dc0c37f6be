// Each lookup query of the screen on the large sample, on every engine: opened through the query
// component, and the same statement with the same values run through the engine's own client
// library stepping through every column (sqlite3, libpq, fbclient), in turns in the same run.
// Prints, per engine and query, both medians with their quartiles and the ratio (goals: 1.3 for
// the small lookups, 1.2 for qryCliente on PostgreSQL). For one small lookup it also times the
// engine's client called through the connection's thread against the same call made directly, the
// share of the thread that owns the connection, and empty work handed to that thread and waited
// for: the hand-off alone. The server engines are the test script's:
// run it as scripts/test --run build/bin/lookup_benchmark. Arguments, when given, name the engines
// (SQLite, PostgreSQL, Firebird, FirebirdServer) and the queries to measure.
#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "Interleaved.h"
#include "LargeSample.h"
#include "RawEngines.h"
#include "RawSqlite.h"
#include "ScreenQueries.h"
#include "ServerSamples.h"
#include "db/SqliteTextSearch.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "qsl/SqlParameters.h"
#include "rtl/Win1252.h"

namespace {
constexpr int kRounds = 9;
constexpr double kRoundMs = 150;

struct TLookup {
  const char* query;
  std::vector<std::pair<const char*, std::string>> params;
};

// The engine's own way of running a statement with texts at its places.
struct TRawEngine {
  TDbEngine engine;
  std::function<std::function<std::size_t()>(const std::string& sql,
                                             const std::vector<std::string>& texts)>
      prepare;
};

// The place of a text value as the component writes it for the engine.
std::string TextPlace(TDbEngine engine, int place) {
  switch (engine) {
    case TDbEngine::PostgreSQL:
      return "CAST($" + std::to_string(place) + " AS VARCHAR)";
    case TDbEngine::Firebird:
      return "CAST(? AS VARCHAR(8191))";
    default:
      return "?";
  }
}

// The query's text for the dialect in use, each ':NAME' a place, and the texts of its values.
std::pair<std::string, std::vector<std::string>> RawStatement(TADOIBQuery& query, TDbEngine engine,
                                                              TSqlDialect dialect) {
  std::string text;
  for (const AnsiString& line : query.TextFor(dialect)) text += line.bytes() + "\n";
  std::string sql;
  std::vector<std::string> texts;
  std::size_t done = 0;
  for (const TParameterPlace& place : FindParameterPlaces(AnsiString(text))) {
    sql += text.substr(done, place.start - done) +
           TextPlace(engine, static_cast<int>(texts.size()) + 1);
    texts.push_back(Win1252::ToUtf8(query.ParamByName(place.name)->AsString().bytes()));
    done = place.start + place.length;
  }
  sql += text.substr(done);
  return {Win1252::ToUtf8(sql), texts};
}

void Open(TADOIBQuery& query, const TLookup& lookup) {
  query.Close();
  for (const auto& [name, value] : lookup.params) query.ParamByName(name)->SetAsString(value);
  query.Open();
}

// Whether the arguments ask for the name: all do when none names one of its kind.
bool Asked(const std::vector<std::string>& arguments, const std::vector<std::string>& kind,
           const std::string& name) {
  bool anyOfKind = false;
  for (const std::string& argument : arguments) {
    for (const std::string& known : kind) anyOfKind = anyOfKind || argument == known;
    if (argument == name) return true;
  }
  return !anyOfKind;
}

struct TRow {
  std::string engine, query;
  int rows = 0;
  TPairedTimes times;
  bool hopTimed = false;
  TPairedTimes hop;  // the engine's client through the connection's thread, and called directly
  TPairedTimes emptyHop;  // empty work through the connection's thread, and called directly
};

// The lookup whose engine call is also timed through the connection's thread.
constexpr const char* kHopLookup = "qryTipoCons";

void Measure(const std::string& engineName, const TDbLocation& location,
             const std::string& password, const TRawEngine& raw,
             const std::vector<TLookup>& lookups, std::vector<TRow>& table) {
  if (lookups.empty()) return;
  TdtmDBGeral data(nullptr);
  data.Connect(location, password);
  const std::unique_ptr<TComponent> screen = ReadScreenQueries(SCREEN_DEFINITION_FILE);
  for (const TLookup& lookup : lookups) {
    auto* query = dynamic_cast<TADOIBQuery*>(screen->FindComponent(lookup.query));
    if (!query) throw std::runtime_error(std::string("the definition has no ") + lookup.query);
    Open(*query, lookup);
    const auto [sql, texts] = RawStatement(*query, location.engine, data.Dialect());
    const std::function<std::size_t()> run = raw.prepare(sql, texts);
    const int rows = query->Query()->RecordCount();
    if (run() != static_cast<std::size_t>(rows)) {
      throw std::runtime_error(engineName + " " + lookup.query + ": the component read " +
                               std::to_string(rows) + " rows, the engine " + std::to_string(run()));
    }
    const TPairedTimes times = TimeInterleaved(
        "component", [&] { Open(*query, lookup); }, "engine's client", [&] { run(); }, kRounds,
        kRoundMs);
    table.push_back({engineName, lookup.query, rows, times, false, {}, {}});
    if (std::string(lookup.query) == kHopLookup) {
      TCustomConnection& connection = *data.ActiveConnection();
      TRow& row = table.back();
      row.hopTimed = true;
      row.hop = TimeInterleaved(
          "through the thread", [&] { connection.Run({}, [&](const std::string&) { run(); }); },
          "directly", [&] { run(); }, kRounds, kRoundMs);
      const std::function<void()> nothing = [] {};
      row.emptyHop = TimeInterleaved(
          "through the thread", [&] { connection.Run({}, [](const std::string&) {}); }, "directly",
          nothing, kRounds, kRoundMs);
    }
    std::fprintf(stderr, "%s %s done\n", engineName.c_str(), lookup.query);
  }
}

void Print(const std::vector<TRow>& table) {
  for (const TRow& row : table) {
    std::printf("\n");
    row.times.Print(row.engine + " " + row.query + ", " + std::to_string(row.rows) + " rows");
    if (!row.hopTimed) continue;
    row.hop.Print(row.engine + " " + row.query + ": the engine's client through the db thread");
    row.emptyHop.Print(row.engine + ": empty work through the db thread");
  }
  std::printf(
      "\nGoals: small lookups (qryFilial, qryLoja, qryServico, qryTipoCons, qryTipoConsFili) "
      "<= 1.3; qryCliente on PostgreSQL <= 1.2.\n");
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string sqliteFile = LargeSample();
  // The engine's client with the host's INSTR, as the host's SQLite connections have it: the
  // function alone is timed against the engine's own by list_search_benchmark.
  const TRawSqlite sqliteRaw(sqliteFile);
  AddSqliteTextSearch(sqliteRaw.Handle());
  std::string customers;
  {
    // The first fifty customers of branch 0001, as the pick list writes a selection.
    TdtmDBGeral data(nullptr);
    data.Connect(TDbLocation::Parse("sqlite:" + sqliteFile), "");
    TComponent root(nullptr);
    auto* codes = new TADOIBQuery(&root);
    codes->SetADOConnection(data.adcGeral);
    codes->SetSQL({"SELECT CDCLIENTE FROM CLIENFILIAL WHERE CDFILIAL = '0001'",
                   "ORDER BY CDCLIENTE LIMIT 50"});
    codes->Open();
    for (TDataSet* rows = codes->Query(); !rows->Eof(); rows->Next()) {
      if (!customers.empty()) customers += ",";
      customers += rows->FieldByName("CDCLIENTE")->AsString().bytes();
    }
  }
  const std::vector<TLookup> all = {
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
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> queryNames;
  queryNames.reserve(all.size());
  for (const TLookup& lookup : all) queryNames.push_back(lookup.query);
  std::vector<TLookup> lookups;
  for (const TLookup& lookup : all) {
    if (Asked(arguments, queryNames, lookup.query)) lookups.push_back(lookup);
  }
  const std::vector<std::string> engines = {"SQLite", "PostgreSQL", "Firebird", "FirebirdServer"};
  const auto wanted = [&](const char* engine) {
    return Asked(arguments, engines, engine) ? lookups : std::vector<TLookup>();
  };
  std::vector<TRow> table;

  const TRawEngine sqlite{
      TDbEngine::SQLite, [&](const std::string& sql, const auto& texts) {
        return std::function<std::size_t()>([&, sql, texts] { return sqliteRaw.Step(sql, texts); });
      }};
  Measure("SQLite", TDbLocation::Parse("sqlite:" + sqliteFile), "", sqlite, wanted("SQLite"),
          table);

  if (PostgreSqlStarted() && !wanted("PostgreSQL").empty()) {
    const TSampleAddress sample = PostgreSqlSample(sqliteFile);
    const TDbLocation location = TDbLocation::Parse(sample.url);
    auto raw = std::make_shared<TRawPostgreSql>(
        "host=" + location.host + " port=" + std::to_string(location.port) +
        " user=" + location.user + " dbname=" + location.path);
    const TRawEngine postgres{
        TDbEngine::PostgreSQL, [raw](const std::string& sql, const auto& texts) {
          return std::function<std::size_t()>([raw, sql, texts] { return raw->Run(sql, texts); });
        }};
    Measure("PostgreSQL", location, sample.password, postgres, wanted("PostgreSQL"), table);
  } else {
    std::fprintf(stderr, "No PostgreSQL: run under scripts/test --run to measure it.\n");
  }

  const std::string firebirdFile = FirebirdSampleFile(sqliteFile);
  const auto firebird = [](const std::string& database, const std::string& user,
                           const std::string& password) {
    auto raw = std::make_shared<TRawFirebird>(database, user, password);
    return TRawEngine{TDbEngine::Firebird, [raw](const std::string& sql, const auto& texts) {
                        const int statement = raw->Prepare(sql);
                        return std::function<std::size_t()>(
                            [raw, statement, texts] { return raw->Run(statement, texts); });
                      }};
  };
  if (!wanted("Firebird").empty()) {
    Measure("Firebird",
            TDbLocation::Parse("firebird:" + std::string(kSampleReader) + "@" + firebirdFile), "",
            firebird(firebirdFile, kSampleReader, ""), wanted("Firebird"), table);
  }
  if (FirebirdServerStarted() && !wanted("FirebirdServer").empty()) {
    const TSampleAddress sample = FirebirdServerSample(firebirdFile);
    const TDbLocation location = TDbLocation::Parse(sample.url);
    Measure("FirebirdServer", location, sample.password,
            firebird(location.EngineHost() + ":" + location.path, location.user, sample.password),
            wanted("FirebirdServer"), table);
  } else {
    std::fprintf(stderr, "No Firebird server: run under scripts/test --run to measure it.\n");
  }
  Print(table);
  return 0;
}

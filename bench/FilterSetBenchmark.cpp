// Saved filters holding every customer of a branch (0001 of the large sample), on the real screen
// through the host, as a scripted session plays them: loading the set against saving it, and
// picking the branch's first 24,000 customers by their keys against "Marcar todos", each pair in
// turns (A B A B) in the same run, medians with their spread and the ratio (goal: at most 2 for
// each). Each side is timed until the application is idle again. Loading opens the customer pick
// list, whose query reads the branch's customers: loading is also timed against that query alone
// through SQLite's C interface, the floor of any load that asks the database what it offers.
//
//   filter_set_benchmark [RUNS]   RUNS pairs of each (default 5)
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "LargeSample.h"
#include "PlainWindow.h"
#include "RawSqlite.h"
#include "TinyHost.h"
#include "app/Host.h"
#include "app/ScriptRunner.h"

namespace {
constexpr int kPickedKeys = 24000;

double TimedPlay(THost& host, const std::string& script) {
  return MillisOf([&] {
    Play(host, script);
    Settle();
  });
}

// qryCliente's text with its parameter in SQLite's form.
constexpr const char* kBranchCustomers =
    "SELECT CF.CDFILIAL, CL.CDCLIENTE, CL.NRINSJURCLIE, CL.NMFANTCLIE, CL.IDTPIJURCLIE "
    "FROM CLIENTE CL, CLIENFILIAL CF, FILIAL F WHERE (CF.CDFILIAL = ?) AND "
    "(CF.CDFILIAL = F.CDFILIAL) AND (CL.CDCLIENTE = CF.CDCLIENTE) ORDER BY CL.CDCLIENTE";

std::vector<std::string> BranchCustomers(const TRawSqlite& raw) {
  std::vector<TRawSqlite::TValue> values;
  raw.Run("SELECT RTRIM(CDCLIENTE) FROM CLIENFILIAL WHERE CDFILIAL = '0001' ORDER BY CDCLIENTE", {},
          values);
  std::vector<std::string> codes;
  codes.reserve(values.size());
  for (const TRawSqlite::TValue& value : values) codes.push_back(std::get<std::string>(value));
  return codes;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string sample = LargeSample();
  const TRawSqlite raw(sample);
  const std::vector<std::string> customers = BranchCustomers(raw);

  THost host(HostOptionsOn("sqlite:" + sample, dir),
             QCoreApplication::applicationDirPath().toStdString());
  host.Window().show();
  Settle();

  const std::string setsFile =
      dir.path().toStdString() + "/config/backoffice/filters/Svc47100.json";
  const std::string save = "answer filters \"Todos\"\nmenu \"Filtros > Salvar filtros...\"\n";
  const std::string load = "answer filters \"Todos\"\nmenu \"Filtros > Carregar filtros...\"\n";
  Play(host, "open Pkg_Svc47100\nclick rbtListaClie\nanswer pick all\nclick btpCliente\n" + save);
  std::printf("branch 0001 of the large sample: %zu customers\n", customers.size());
  const auto saveAgain = [&] {
    QFile::remove(QString::fromStdString(setsFile));
    return TimedPlay(host, save);
  };
  TimeInTurn(
      "loading the set", [&] { return TimedPlay(host, load); }, "saving it", saveAgain, runs, 1)
      .Print("Saved filters of every customer of the branch", "ratio at most 2");
  const auto branchCustomers = [&] {
    return MillisOf([&] { raw.Step(kBranchCustomers, {"0001"}); });
  };
  TimeInTurn(
      "loading the set", [&] { return TimedPlay(host, load); }, "the customers' query in sqlite3",
      branchCustomers, runs, 1)
      .Print("Loading them against the pick list's query alone");
  TimeInTurn("the customers' query in sqlite3", branchCustomers, "saving the set", saveAgain, runs,
             1)
      .Print("The floor of a load that runs the pick list's query, against saving");

  std::string keys;
  for (std::size_t i = 0; i < customers.size() && i < kPickedKeys; ++i)
    keys += " \"" + customers[i] + "\"";
  const std::string byKeys = "answer pick" + keys + "\nclick btpCliente\n";
  const std::string all = "answer pick all\nclick btpCliente\n";
  TimeInTurn(
      "answer pick by 24,000 keys", [&] { return TimedPlay(host, byKeys); }, "answer pick all",
      [&] { return TimedPlay(host, all); }, runs, 1)
      .Print("The customer pick list answered by a script", "ratio at most 2");
  return 0;
}

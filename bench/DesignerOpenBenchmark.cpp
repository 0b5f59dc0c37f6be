// The report designer opened from the screen, on the third report with a period of ten years over
// the large sample, against the screen opened through the host's menu, in the same run and
// interleaved (A B A B). The designer's side times the click on the edit button until the designer
// has shown, filled its field list and closed; the screen's side times the menu entry until the
// screen has shown and painted. Filling the filters before the click and closing the screen after
// the open are left out. Prints both sides' medians with their spread and the ratio (goal: at most
// 1.5).
//
//   designer_open_benchmark [RUNS]   times RUNS pairs (default 30)
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "Interleaved.h"
#include "LargeSample.h"
#include "PlainWindow.h"
#include "TinyHost.h"
#include "app/Host.h"
#include "app/ScriptRunner.h"

namespace {
constexpr const char* kTenYears =
    "click depDataIni\nkey Home\ntype \"01012017\"\n"
    "click depDataFim\nkey Home\ntype \"31122026\"\n"
    "select cbbReportNames 2\n";
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

  QTemporaryDir dir;
  THostOptions options = TinyHostOptions(dir);
  options.db = "sqlite:" + LargeSample();
  THost host(options, QCoreApplication::applicationDirPath().toStdString());
  ShowHostWindows(host);

  const TPairedTimes times = TimeInTurn(
      "designer opened (third report, ten years)",
      [&] {
        Play(host, std::string("open Pkg_Svc47100\n") + kTenYears);
        Settle();
        const double ms = MillisOf([&] {
          Play(host, "answer designer close\nclick sbtReportEdit\n");
          Settle();
        });
        Play(host, "close frmConsumoServ\n");
        Settle();
        return ms;
      },
      "screen opened through the menu",
      [&] {
        const double ms = MillisOf([&] {
          Play(host, "open Pkg_Svc47100\n");
          Settle();
        });
        Play(host, "close frmConsumoServ\n");
        Settle();
        return ms;
      },
      runs, 2);
  times.Print("The designer opened against the screen opened, large sample", "ratio at most 1.5");
  return 0;
}

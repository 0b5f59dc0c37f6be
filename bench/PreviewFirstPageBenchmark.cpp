// The preview of the third report over the whole period, branch 0001, on the large sample: from
// the click on Visualizar, the time until the preview has painted its first page, against the time
// until it has painted the whole report (its page count whole), both from the same run, run after
// run. Prints both sides' medians with their spread and the ratio (goal: at most 0.2).
//
//   preview_first_page_benchmark [RUNS] [--customers N] [--shot FILE]
//       RUNS runs (default 10); N customers (a multiple of the large sample's 200,000); FILE: a
//       picture (PNG) of the preview as it painted its first page, the run still going on
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "Interleaved.h"
#include "LargeSample.h"
#include "PlainWindow.h"
#include "TinyHost.h"
#include "app/Host.h"
#include "app/ScriptRunner.h"

namespace {
// Times, from start, the preview's first painted page and its first page painted once whole.
class TPaintWatch : public QObject {
 public:
  TPaintWatch() { qApp->installEventFilter(this); }
  ~TPaintWatch() override { qApp->removeEventFilter(this); }
  QElapsedTimer clock;
  QString shot;  // where the first page painted is pictured, when not empty
  double first = -1, whole = -1;
  int pages = 0;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || watched->objectName() != "qrPageView") return false;
    QWidget* preview = static_cast<QWidget*>(watched)->window();
    if (preview->objectName() != "qrPreview" || whole >= 0) return false;
    const QString label = preview->findChild<QLabel*>("lblPage")->text();
    // What the label says is what the page painted shows: the time is taken after the paint.
    QTimer::singleShot(0, preview, [this, preview, label] {
      if (whole >= 0) return;
      const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      if (first < 0) {
        first = now;
        if (!shot.isEmpty()) preview->grab().save(shot, "PNG");
      }
      if (!label.endsWith("...")) {
        whole = now;
        pages = label.section(' ', -1).toInt();
      }
    });
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 10, customers = 200000;
  QString shot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--customers") == 0 && i + 1 < argc) {
      customers = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) {
      shot = QString::fromLocal8Bit(argv[++i]);
    } else {
      runs = std::max(1, std::atoi(argv[i]));
    }
  }
  const int multiple = std::max(1, customers / 200000);

  QTemporaryDir dir;
  THostOptions options = TinyHostOptions(dir);
  options.db = "sqlite:" + LargeSample(multiple);
  THost host(options, QCoreApplication::applicationDirPath().toStdString());
  ShowHostWindows(host);
  Play(host,
       "open Pkg_Svc47100\nclick depDataIni\nkey Home\ntype \"01012017\"\n"
       "click depDataFim\nkey Home\ntype \"31122026\"\nselect cbbReportNames 2\n");

  TPairedTimes times;
  times.unit = "ms";
  times.a.name = "first page shown";
  times.b.name = "whole report shown";
  for (int run = 0; run < runs + 1; ++run) {
    TPaintWatch watch;
    if (run == 0) watch.shot = shot;
    watch.clock.start();
    // The answer acts once the report is whole, and closes the preview.
    Play(host, "answer preview screenshot \"" + dir.path().toStdString() +
                   "/preview.png\"\nclick sbtPreview\n");
    Settle();
    if (watch.first < 0 || watch.whole < 0) {
      std::cerr << "the preview painted no page\n";
      return 1;
    }
    if (run == 0) {
      std::printf("third report, branch 0001, ten years, %d customers: %d pages\n", customers,
                  watch.pages);
      continue;  // the first run warms the caches up
    }
    times.a.times.push_back(watch.first);
    times.b.times.push_back(watch.whole);
  }
  times.Print("The preview's first page against the whole report", "ratio at most 0.2");
  return 0;
}

// The screen built from its two definition texts, the base report screen's and its own, as the
// host builds it before showing it: every component read and its properties set, events bound,
// references resolved, then its creation event (the report list read). Against it, in the same
// run and interleaved (A B A B), QUiLoader builds ScreenBuild.ui, a Qt Designer form of the same
// widgets: the same classes and counts in the same nesting, with the same geometry, texts, fonts,
// colours and icons (bitmap files in screen-glyphs/). The benchmark first checks that both build
// the same census of widgets and icons. Prints both sides' medians with their spread and the ratio
// (goal: at most 1.0).
//
//   screen_build_benchmark [RUNS]        times RUNS pairs (default 300)
//   screen_build_benchmark --write-ui    writes ScreenBuild.ui and screen-glyphs/ anew from the
//                                        screen as the host builds it
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUiLoader>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Cli_Svc47100.h"
#include "Interleaved.h"
#include "TinyHost.h"
#include "UiWriter.h"
#include "app/Host.h"
#include "vcl/Reader.h"
#include "vcl/Resources.h"

namespace {
const QString kUiFile = QStringLiteral(BENCH_DIR "/ScreenBuild.ui");
const QString kGlyphFolder = QStringLiteral(BENCH_DIR "/screen-glyphs");

void DropDeleted() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What creating the screen does before it is shown. Both definition texts are parsed afresh each
// time, as QUiLoader reads its .ui each time (the host parses a definition once a process).
TfrmConsumoServ* BuildScreen() {
  auto* form = new TfrmConsumoServ(Application);
  TReader reader(*form, "");
  bool first = true;
  for (const char* resource : {"TFRMDADOSGERREL", "TFRMCONSUMOSERV"}) {
    reader.SetSource(resource);
    reader.Read(ParseDefinition(*FindResource(resource), resource), !first);
    first = false;
  }
  reader.Finish();
  form->OnCreate(form);
  return form;
}

void NameWidgetsAfterControls(TComponent& root) {
  for (int i = 0; i < root.ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(root.Components(i));
    if (control && control->Widget()->objectName().isEmpty()) {
      control->Widget()->setObjectName(QString::fromStdString(control->Name().bytes()));
    }
  }
  dynamic_cast<TControl&>(root).Widget()->setObjectName(
      QString::fromStdString(root.Name().bytes()));
}

void PrintCensus(const char* side, const std::map<std::string, int>& census) {
  std::printf("%-8s", side);
  for (const auto& [kind, count] : census) std::printf(" %d %s", count, kind.c_str());
  std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const THostOptions options = TinyHostOptions(dir);
  THost host(options, QCoreApplication::applicationDirPath().toStdString());

  if (argc > 1 && std::strcmp(argv[1], "--write-ui") == 0) {
    TfrmConsumoServ* form = BuildScreen();
    NameWidgetsAfterControls(*form);
    WriteUi(*form->Widget(), kUiFile, kGlyphFolder);
    delete form;
    std::printf("wrote %s\n", qPrintable(kUiFile));
    return 0;
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;

  QFile uiFile(kUiFile);
  if (!uiFile.open(QIODevice::ReadOnly)) {
    std::cerr << "cannot read " << kUiFile.toStdString() << "\n";
    return 1;
  }
  const QByteArray ui = uiFile.readAll();
  QUiLoader loader;
  loader.setWorkingDirectory(QFileInfo(kUiFile).absoluteDir());
  auto load = [&] {
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    QWidget* widget = loader.load(&buffer);
    if (!widget) {
      std::cerr << "QUiLoader: " << loader.errorString().toStdString() << "\n";
      std::exit(1);
    }
    return widget;
  };

  // Both sides build the same widgets, or the figures compare nothing.
  {
    TfrmConsumoServ* form = BuildScreen();
    QWidget* loaded = load();
    const auto screenCensus = WidgetCensus(*form->Widget());
    const auto uiCensus = WidgetCensus(*loaded);
    PrintCensus("screen", screenCensus);
    PrintCensus("ui", uiCensus);
    delete loaded;
    delete form;
    DropDeleted();
    if (screenCensus != uiCensus) {
      std::cerr << "the .ui does not hold the screen's widgets: run with --write-ui\n";
      return 1;
    }
  }

  TfrmConsumoServ* form = nullptr;
  QWidget* loaded = nullptr;
  const TPairedTimes times = TimeInTurn(
      "screen from its definitions",
      [&] {
        const double ms = MillisOf([&] { form = BuildScreen(); });
        delete form;
        DropDeleted();
        return ms;
      },
      "QUiLoader from the .ui",
      [&] {
        const double ms = MillisOf([&] { loaded = load(); });
        delete loaded;
        DropDeleted();
        return ms;
      },
      runs, 20);
  times.Print("Building the screen (platform " + QGuiApplication::platformName().toStdString() +
              "), goal: ratio at most 1.0");
  return 0;
}

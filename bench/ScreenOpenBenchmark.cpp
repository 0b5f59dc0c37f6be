// The screen opened through the host's menu, as a person opens it when no screen is open: the
// package's entry runs, the screen is built, shown, activated and painted. Against it, in the same
// run and interleaved (A B A B), plain Qt opens a child window of as many widgets of each kind in
// the same MDI area, each at a fixed place as the screen places its controls, in the screen's font
// and about the screen's size, and paints it. Each side is timed until the application is idle
// again; the window is then closed, untimed. Prints both sides' medians with their spread and the
// ratio (goal: at most 1.2).
//
//   screen_open_benchmark [RUNS]   times RUNS pairs (default 200) in one process
//   screen_open_benchmark --plain  a plain Qt program: a main window with a menu, an MDI area and
//                                  that child window opened from the menu and painted, then it
//                                  ends; beside the host started with a script that opens the
//                                  screen, it gives the same comparison for whole processes
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Interleaved.h"
#include "PlainWindow.h"
#include "TinyHost.h"
#include "app/Host.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"

namespace {
constexpr const char* kPackage = "Pkg_Svc47100";

// The widgets of the screen's window, kind by kind; the benchmark checks them against the screen.
const std::map<std::string, int> kScreenKinds = {{"button", 12}, {"combo", 1}, {"edit", 4},
                                                 {"group", 8},   {"label", 6}, {"radio", 10}};

TPlainWindow ScreenLikeWindow(const QWidget& area) {
  // The face that stands for the screen's font here, at its size.
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  return {kScreenKinds, QIcon(QStringLiteral(BENCH_DIR "/screen-glyphs/glyph00.bmp")),
          area.style()->standardIcon(QStyle::SP_TitleBarMenuButton),
          QString::fromUtf8("Consumo por Serviço"), font};
}

TForm* OpenScreen() {
  for (TForm* form : Screen->Forms()) {
    if (form->ClassName() == AnsiString("TfrmConsumoServ")) return form;
  }
  return nullptr;
}

void PrintKinds(const char* side, const std::map<std::string, int>& kinds) {
  std::printf("%-8s", side);
  for (const auto& [kind, count] : kinds) std::printf(" %d %s", count, kind.c_str());
  std::printf("\n");
}

int PlainProgram() {
  QMainWindow window;
  auto* area = new QMdiArea;
  window.setCentralWidget(area);
  QAction* open = window.menuBar()->addMenu(QString::fromUtf8("&Relatórios"))->addAction("Abrir");
  window.statusBar()->showMessage("pronto");
  const TPlainWindow plain = ScreenLikeWindow(*area);
  QObject::connect(open, &QAction::triggered, [&] { OpenPlainWindow(*area, plain); });
  window.resize(1024, 720);
  window.show();
  Settle();
  open->trigger();
  Settle();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--plain") == 0) return PlainProgram();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  QTemporaryDir dir;
  const THostOptions options = TinyHostOptions(dir);
  THost host(options, QCoreApplication::applicationDirPath().toStdString());
  ShowHostWindows(host);
  QAction* menuEntry = host.Window().PackageAction(kPackage);
  auto& area = *host.Window().findChild<QMdiArea*>();
  const TPlainWindow plain = ScreenLikeWindow(area);

  // The plain window holds the screen's widgets, or the figures compare nothing.
  menuEntry->trigger();
  Settle();
  TForm* form = OpenScreen();
  if (!form) {
    std::cerr << "the menu entry opened no screen\n";
    return 1;
  }
  PrintKinds("screen", KindCounts(form->SubWindow()));
  PrintKinds("plain", kScreenKinds);
  if (KindCounts(form->SubWindow()) != kScreenKinds) {
    std::cerr << "the plain window does not hold the screen's widgets\n";
    return 1;
  }
  Dispatch([form] { form->Close(); });
  Settle();

  QMdiSubWindow* window = nullptr;
  const TPairedTimes times = TimeInTurn(
      "screen through the menu",
      [&] {
        const double ms = MillisOf([&] {
          menuEntry->trigger();
          Settle();
        });
        TForm* opened = OpenScreen();
        if (!opened) {
          std::cerr << "the menu entry opened no screen\n";
          std::exit(1);
        }
        Dispatch([opened] { opened->Close(); });
        Settle();
        return ms;
      },
      "plain Qt child window",
      [&] {
        const double ms = MillisOf([&] {
          window = OpenPlainWindow(area, plain);
          Settle();
        });
        window->close();
        Settle();
        return ms;
      },
      runs, 5);
  times.Print("Opening the screen (platform " + QGuiApplication::platformName().toStdString() +
              "), goal: ratio at most 1.2");
  return 0;
}

// Opens and closes the screen 2,000 times in one process, through the real host window and the
// loaded package, and prints the resident memory after 100 and after 2,000 cycles and the growth
// between, with the heap's growth a cycle. Beside it, in the same run and interleaved block by
// block, plain Qt opens and closes a child window with as many widgets of each kind, so the growth
// the toolkit itself shows stands beside the screen's. A first argument gives another count.
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "PlainWindow.h"
#include "TinyHost.h"
#include "app/Host.h"
#include "app/ScriptRunner.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"

namespace {
int kCycles = 2000;  // a multiple of the block
constexpr int kBlock = 100;
constexpr const char* kPackage = "Pkg_Svc47100";

// Resident memory in bytes, as the kernel counts it.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Bytes the heap has handed out and not had back: what a leak adds to, free of the allocator's
// own keeping of freed pages.
long HeapInUse() {
  return static_cast<long>(mallinfo2().uordblks);
}

// The plain Qt side: the window opened, shown, activated and closed.
void PlainCycle(QMdiArea& area, const TPlainWindow& plain) {
  QMdiSubWindow* window = OpenPlainWindow(area, plain);
  Settle();
  window->close();
  Settle();
}

struct TSide {
  const char* name;
  std::function<void()> cycle;
  std::vector<long> blockGrowth;  // resident bytes added per block
  std::vector<long> blockHeap;    // heap bytes added per block
  long residentAt100 = 0;
  long residentAtEnd = 0;
};

void RunBlock(TSide& side) {
  const long resident = ResidentBytes();
  const long heap = HeapInUse();
  for (int i = 0; i < kBlock; ++i) side.cycle();
  side.blockGrowth.push_back(ResidentBytes() - resident);
  side.blockHeap.push_back(HeapInUse() - heap);
  if (side.blockGrowth.size() == 1) side.residentAt100 = ResidentBytes();
  side.residentAtEnd = ResidentBytes();
}

long Median(std::vector<long> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mega(long bytes) {
  return static_cast<double>(bytes) / 1048576.0;
}
double Kilo(long bytes) {
  return static_cast<double>(bytes) / 1024.0;
}
double PerCycle(long bytes, int cycles) {
  return static_cast<double>(bytes) / cycles;
}

void Print(const TSide& side) {
  // The first block is warm-up; growth is counted over the blocks after it.
  const std::vector<long> after(side.blockGrowth.begin() + 1, side.blockGrowth.end());
  const std::vector<long> heapAfter(side.blockHeap.begin() + 1, side.blockHeap.end());
  long growth = 0;
  long heap = 0;
  for (long g : after) growth += g;
  for (long h : heapAfter) heap += h;
  const int cycles = kCycles - kBlock;
  const auto [low, high] = std::minmax_element(after.begin(), after.end());
  std::printf(
      "%-6s RSS after %d cycles %8.1f MB, after %d cycles %8.1f MB; growth %8.3f MB (%7.0f B a "
      "cycle); heap %7.0f B a cycle; per block of %d: median %7.1f KB, min %7.1f KB, max %7.1f "
      "KB\n",
      side.name, kBlock, Mega(side.residentAt100), kCycles, Mega(side.residentAtEnd), Mega(growth),
      PerCycle(growth, cycles), PerCycle(heap, cycles), kBlock, Kilo(Median(after)), Kilo(*low),
      Kilo(*high));
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc > 1) kCycles = std::max(2, std::atoi(argv[1]) / kBlock) * kBlock;
  QTemporaryDir dir;
  THostOptions options = TinyHostOptions(dir);
  options.user = "soak";
  THost host(options, QCoreApplication::applicationDirPath().toStdString());
  ShowHostWindows(host);

  TScriptRunner runner(host.Window());
  std::ostringstream report;
  const std::string script = std::string("open ") + kPackage + "\nclose frmConsumoServ\n";
  auto screenCycle = [&] {
    if (runner.RunText(script, "soak", report) != 0) {
      std::cerr << report.str();
      std::exit(1);
    }
    Settle();
  };

  // The widgets and the glyph of the screen, counted once from the real window.
  if (runner.RunText(std::string("open ") + kPackage + "\n", "soak", report) != 0) {
    std::cerr << report.str();
    return 1;
  }
  Settle();
  TForm* form = nullptr;
  for (TForm* f : Screen->Forms()) {
    if (f->ClassName() == AnsiString("TfrmConsumoServ")) form = f;
  }
  TPlainWindow census{KindCounts(form->SubWindow()),
                      {},
                      {},
                      form->SubWindow()->windowTitle(),
                      form->Widget()->font()};
  // The plain side's buttons show the bitmap of the screen's first search button.
  const auto* search = dynamic_cast<TSpeedButton*>(form->FindComponent("btpFilial"));
  QPixmap glyph;
  glyph.loadFromData(QByteArray::fromStdString(search->Glyph().Bytes()), "BMP");
  census.glyph = QIcon(glyph);
  form->SubWindow()->close();
  Settle();
  QMdiArea& area = *host.Window().findChild<QMdiArea*>();
  census.titleIcon = area.style()->standardIcon(QStyle::SP_TitleBarMenuButton);

  std::printf("platform %s; the screen's window holds",
              qPrintable(QGuiApplication::platformName()));
  for (const auto& [kind, count] : census.counts) std::printf(" %d %s", count, kind.c_str());
  std::printf("\n");

  TSide screen{"screen", screenCycle, {}, {}};
  TSide plain{"qt", [&] { PlainCycle(area, census); }, {}, {}};
  for (int block = 0; block < kCycles / kBlock; ++block) {
    RunBlock(screen);
    RunBlock(plain);
  }
  Print(screen);
  Print(plain);
  return 0;
}

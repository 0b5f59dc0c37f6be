// A minimal Qt Widgets program: a window shown and painted, then the program ends. The yardstick
// for the host's start to its main window shown, both timed as whole processes started in turn:
// the host with an empty script (--script FILE), which ends it once its main window shows.
// --menu shows a main window with a menu bar and a status line, as the host's main window has.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <cstring>

#include "PlainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  if (argc > 1 && std::strcmp(argv[1], "--menu") == 0) {
    window.menuBar()->addMenu(QString::fromUtf8("&Relatórios"))->addAction("Abrir");
    window.statusBar()->showMessage("pronto");
  }
  window.resize(1024, 720);
  window.show();
  Settle();
  return 0;
}

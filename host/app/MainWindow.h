#pragma once
// The host's main window: the menu of screens and the area where their child windows live.
#include <QMainWindow>
#include <memory>

#include "app/PackageLoader.h"
#include "vcl/MdiArea.h"

class QAction;
class TfrmSessao;

class TMainWindow : public QMainWindow {
 public:
  explicit TMainWindow(TPackageLoader& loader);
  ~TMainWindow() override;

  // Enters a package through its menu entry: loads it if needed and calls its IniProc.
  void OpenPackage(const std::string& package);
  // Enters the report screen whose saved filters an unattended export loads (--export).
  void OpenReportScreen();
  // The menu entry that opens the package, or null.
  QAction* PackageAction(const std::string& package) const;
  void ShowSession();
  TMdiArea& MdiArea() { return area_; }
  TPackageLoader& Loader() { return loader_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TPackageLoader& loader_;
  TMdiArea area_;
  TfrmSessao* sessionForm_ = nullptr;
  std::map<std::string, QAction*> packageActions_;
  void AddPackageEntry(QMenu* menu, const QString& caption, const std::string& package);
  // The title and the status bar say who works, in which branch, on which database.
  void ShowSessionState();
  // Ajuda > Guia do usuário, and F1 for the guide at the section of the window in use.
  void AddGuideEntries(QMenu* help);
  // The Janela menu: the session, the arrangements, and the child windows that are open.
  void AddWindowMenu();
  void ListOpenWindows(QMenu* menu);
};

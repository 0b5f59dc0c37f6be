#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

#include "app/KeysWindow.h"
#include "app/SessionForm.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"

TMainWindow::TMainWindow(TPackageLoader& loader) : loader_(loader) {
  setObjectName("mainWindow");
  setWindowTitle("Backoffice");
  setCentralWidget(area_.Widget());
  Application->SetMdiArea(&area_);
  QMenu* reports = menuBar()->addMenu(QString::fromUtf8("&Relatórios"));
  AddPackageEntry(reports, QString::fromUtf8("Consumo por Serviço"), "Pkg_Svc47100");
  QMenu* windows = menuBar()->addMenu(QString::fromUtf8("&Janela"));
  QAction* session = windows->addAction(QString::fromUtf8("Sessão"));
  connect(session, &QAction::triggered, this, [this] { Dispatch([this] { ShowSession(); }); });
  QMenu* help = menuBar()->addMenu(QString::fromUtf8("&Ajuda"));
  QAction* keys = help->addAction(QString::fromUtf8("&Atalhos do teclado"));
  keys->setObjectName("appKeys");
  connect(keys, &QAction::triggered, this, [this] { ShowKeys(this); });
  resize(1024, 720);
}

TMainWindow::~TMainWindow() {
  loader_.UnloadAll();
  for (TForm* form : area_.Forms()) delete form;
  Application->SetMdiArea(nullptr);
  // The area frees its widget itself.
  takeCentralWidget();
}

void TMainWindow::AddPackageEntry(QMenu* menu, const QString& caption, const std::string& package) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromStdString(package));
  packageActions_[package] = action;
  connect(action, &QAction::triggered, this,
          [this, package] { Dispatch([this, package] { OpenPackage(package); }); });
}

QAction* TMainWindow::PackageAction(const std::string& package) const {
  auto it = packageActions_.find(package);
  return it == packageActions_.end() ? nullptr : it->second;
}

void TMainWindow::OpenPackage(const std::string& package) {
  loader_.Load(package);
  loader_.Entry(package, "IniProc")();
}

void TMainWindow::ShowSession() {
  if (!sessionForm_) sessionForm_ = TForm::Create<TfrmSessao>(Application);
  sessionForm_->Show();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  for (TForm* form : area_.Forms()) Dispatch([form] { form->Close(); });
  loader_.UnloadAll();
  event->accept();
}

/*
 * Builds the main window's menus and status bar and opens packages and child windows inside its
 * area. Menu actions that open a package, the guide or the session, or activate a child window,
 * run through Dispatch, while the arrangements and the key list are called directly. The area is
 * shared with Application from the constructor until the destructor withdraws it. Closing is done
 * in steps: while an action is running the close is refused and tried again later, and then the
 * forms are closed and the packages unloaded.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "app/GuideWindow.h"
#include "app/KeysWindow.h"
#include "app/SessionForm.h"
#include "db/BusyRun.h"
#include "frm/FilterSetMenu.h"
#include "ger/Session.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"
#include "vcl/UserSettings.h"

namespace {
// The destructor writes the geometry under this key and the constructor reads it back, so changing
// the text loses the position people have saved.
const char* const kGeometryKey = "mainWindow/geometry";
// How often a close asked while actions end looks again.
constexpr int kCloseRetryMs = 50;
// The package of the report screen "Consumo por Serviço".
const char* const kReportScreenPackage = "Pkg_Svc47100";
}  // namespace

TMainWindow::TMainWindow(TPackageLoader& loader) : loader_(loader) {
  setObjectName("mainWindow");
  setCentralWidget(area_.Widget());
  Application->SetMdiArea(&area_);
  QMenu* reports = menuBar()->addMenu(QString::fromUtf8("&Relatórios"));
  reports->setObjectName("mnuRelatorios");
  AddPackageEntry(reports, QString::fromUtf8("Consumo por Serviço"), kReportScreenPackage);
  AddFilterSetMenu(*menuBar(), area_);
  AddWindowMenu();
  QMenu* help = menuBar()->addMenu(QString::fromUtf8("&Ajuda"));
  help->setObjectName("mnuAjuda");
  QAction* keys = help->addAction(QString::fromUtf8("&Atalhos do teclado"));
  keys->setObjectName("appKeys");
  connect(keys, &QAction::triggered, this, [this] { ShowKeys(this); });
  AddGuideEntries(help);
  resize(1024, 720);
  // With nothing saved, the value is an empty byte array; restoreGeometry then changes nothing and
  // the 1024 by 720 set just above stands.
  restoreGeometry(UserSettings()->value(kGeometryKey).toByteArray());
  ShowSessionState();
}

void TMainWindow::AddGuideEntries(QMenu* help) {
  QAction* guide = help->addAction(QString::fromUtf8("&Guia do usuário"));
  guide->setObjectName("appGuide");
  connect(guide, &QAction::triggered, this, [this] { Dispatch([this] { ShowGuide(this, ""); }); });
  // F1 opens the guide at the section of the child window in use, named after its form.
  auto* here = new QAction(this);
  here->setObjectName("appGuideHere");
  here->setShortcut(QKeySequence(Qt::Key_F1));
  // The action is in no menu, so it must be added to the window itself for its shortcut to work.
  addAction(here);
  AddGuideKeyToWindows(this);
  connect(here, &QAction::triggered, this, [this] {
    Dispatch([this] {
      TForm* form = area_.ActiveForm();
      // With no active form the name is empty, the same argument the menu entry passes.
      ShowGuide(this, form ? form->Name().c_str() : "");
    });
  });
}

void TMainWindow::AddWindowMenu() {
  QMenu* windows = menuBar()->addMenu(QString::fromUtf8("&Janela"));
  windows->setObjectName("mnuJanela");
  QAction* session = windows->addAction(QString::fromUtf8("Sessão"));
  connect(session, &QAction::triggered, this, [this] { Dispatch([this] { ShowSession(); }); });
  windows->addSeparator();
  QAction* cascade = windows->addAction(QString::fromUtf8("Em &cascata"));
  cascade->setObjectName("actCascata");
  connect(cascade, &QAction::triggered, this, [this] { area_.Cascade(); });
  QAction* tile = windows->addAction(QString::fromUtf8("&Lado a lado"));
  tile->setObjectName("actLadoALado");
  connect(tile, &QAction::triggered, this, [this] { area_.Tile(); });
  // The list of windows is rebuilt each time the menu is about to open, so nothing needs to tell
  // the menu when a form opens, closes or changes its caption.
  connect(windows, &QMenu::aboutToShow, this, [this, windows] { ListOpenWindows(windows); });
}

// Entries made here carry the property openWindow, which is how the next call tells them from the
// fixed ones and removes only its own. The loop walks the list that actions() returned by value,
// so deleting an action, which also takes it out of the menu, does not disturb it.
void TMainWindow::ListOpenWindows(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (action->property("openWindow").isValid()) delete action;
  }
  int number = 0;
  for (TForm* form : area_.Forms()) {
    if (!form->Showing()) continue;
    // The separator is added with the first form that is showing, so with none open the menu does
    // not end in a bare line. It carries the mark too, or one more would pile up at each opening.
    if (number == 0) menu->addSeparator()->setProperty("openWindow", true);
    ++number;
    // The number is put in first and the caption last, so a caption that itself contains %1 is
    // shown as it is. The first window open gets "&1", which makes the digit its access key.
    QAction* action =
        menu->addAction(QString("&%1 %2").arg(number).arg(ToQString(form->Caption())));
    action->setProperty("openWindow", true);
    action->setCheckable(true);
    action->setChecked(form == area_.ActiveForm());
    // The form may have gone since the list was made.
    QPointer<QWidget> alive(form->Widget());
    connect(action, &QAction::triggered, this, [this, form, alive] {
      if (alive) Dispatch([this, form] { area_.Activate(form); });
    });
  }
}

// The labels are added, not updated, so this is meant for one call per window: a second would put
// another three beside the first.
void TMainWindow::ShowSessionState() {
  const THostSession& session = Session();
  const QString database = ToQString(session.engine + " " + session.databaseName);
  setWindowTitle(QString("Backoffice - %1 - Filial %2 - %3")
                     .arg(ToQString(session.user), ToQString(session.branch), database));
  const struct {
    const char* name;
    QString text;
    int stretch;
  } parts[] = {
      {"lblUsuario", QString::fromUtf8("Usuário: ") + ToQString(session.user), 0},
      {"lblFilial", "Filial: " + ToQString(SessionBranchText()), 0},
      {"lblBanco", "Banco: " + ToQString(session.database), 1},
  };
  for (const auto& part : parts) {
    auto* label = new QLabel(part.text, statusBar());
    label->setObjectName(part.name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    statusBar()->addPermanentWidget(label, part.stretch);
  }
}

TMainWindow::~TMainWindow() {
  UserSettings()->setValue(kGeometryKey, saveGeometry());
  loader_.UnloadAll();
  for (TForm* form : area_.Forms()) delete form;
  // Application holds a plain pointer to area_, a member about to be destroyed, so it has to be
  // cleared here.
  Application->SetMdiArea(nullptr);
  // The area frees its widget itself.
  takeCentralWidget();
}

// The package name serves as the action's object name, as the key for PackageAction and as the
// argument of OpenPackage. The lambdas capture it by value because they run long after this call
// has returned.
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

// Load comes first so that the entry point is looked up in a loaded package. Only the menu entry
// wraps this in Dispatch; a direct caller, such as OpenReportScreen, runs it bare.
void TMainWindow::OpenPackage(const std::string& package) {
  loader_.Load(package);
  loader_.Entry(package, "IniProc")();
}

void TMainWindow::OpenReportScreen() {
  OpenPackage(kReportScreenPackage);
}

void TMainWindow::ShowSession() {
  if (!sessionForm_) sessionForm_ = TForm::Create<TfrmSessao>(Application);
  sessionForm_->Show();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  // The screens are not destroyed under code that waits: the actions that wait are cancelled,
  // and the window closes once they have ended.
  if (TBusyRun::AnyRunning()) {
    TBusyRun::CancelAll();
    event->ignore();
    // The later close() brings control back to this method, which checks again, so the cycle
    // repeats every 50 ms until nothing runs. Having this as the timer's context drops the call if
    // the window is destroyed first.
    QTimer::singleShot(kCloseRetryMs, this, [this] { close(); });
    return;
  }
  // Each form is closed in a Dispatch of its own, not all of them in a single one.
  for (TForm* form : area_.Forms()) Dispatch([form] { form->Close(); });
  loader_.UnloadAll();
  event->accept();
}

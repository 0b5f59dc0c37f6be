// While a screen waits on a statement, its own window is held and the main window answers: keys
// and clicks given before the busy window shows come after the statement, in order, and those
// given while it shows are refused; the menus open and arrange the windows; a second
// statement on the same connection waits its turn behind the first, in a busy window of its own,
// and a cancel of either stops only that one; the screen that waits is activated only once it is
// free, also when its menu entry brings it forward; the menu Filtros does not act on it; closing
// the main window cancels the wait first.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "HostFixture.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "vcl/Controls.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"
#include "vcl/MdiArea.h"
#include "vcl/StdCtrls.h"

namespace {
// A count over a join of three recursive tables of a thousand rows: minutes of work.
const char* const kLong =
    "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1000) "
    "SELECT COUNT(*) AS N FROM r a, r b, r c";
const char* const kBranches = "SELECT COUNT(*) AS N FROM FILIAL";
// A count of a recursive table of three million rows: a second or so.
const char* const kMedium =
    "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3000000) "
    "SELECT COUNT(*) AS N FROM r";

// The busy windows that show, by what they say runs.
std::set<std::string> ShownBusyWindows() {
  std::set<std::string> captions;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "busyWindow" && widget->isVisible()) {
      captions.insert(widget->findChild<QLabel*>("lblOperacao")->text().toStdString());
    }
  }
  return captions;
}

// Presses Cancelar on the busy window that says caption; false when none shows.
bool CancelBusyWindow(const std::string& caption) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "busyWindow" && widget->isVisible() &&
        widget->findChild<QLabel*>("lblOperacao")->text().toStdString() == caption) {
      widget->findChild<QPushButton*>("btnCancelar")->click();
      return true;
    }
  }
  return false;
}

// Clicks an entry of a menu of the main window's menu bar, as a person does: the bar's title
// opens the menu, and the entry's place in it is clicked. Returns whether the menu opened.
bool ClickMenuEntry(QMainWindow& window, const char* menuName, const QString& entry) {
  auto* menu = window.findChild<QMenu*>(menuName);
  QMenuBar* bar = window.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  if (!menu->isVisible()) return false;
  for (QAction* action : menu->actions()) {
    if (action->text() == entry) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
  }
  menu->close();
  return true;
}

// Clicks a radio button on its round box as the window system gives a click: to the window, which
// hands it on to the widget under the mouse.
void ClickThroughTheWindow(QWidget* radio) {
  QWidget* top = radio->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                    radio->mapTo(top, QPoint(7, radio->height() / 2)));
}

class WaitingScreen : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartHost();
    ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
    branches_ = Count("qryFilial", kBranches);
    ASSERT_EQ(branches_.rfind("read ", 0), 0u) << branches_;
  }

  // Runs the statement as a handler runs it, and says how it ended.
  static std::string Count(const char* name, const char* sql) {
    std::string outcome = "running";
    Dispatch([&] {
      TADOIBQuery query(nullptr);
      query.SetName(name);
      query.SetADOConnection(dtmDBGeral->adcGeral);
      query.SetSQL({AnsiString(sql)});
      try {
        query.Open();
        outcome = "read " + query.Query()->FieldByName("N")->AsString().ToUtf8();
      } catch (const EAbort&) {
        outcome = "cancelled";
        throw;
      }
    });
    return outcome;
  }
  std::string ActiveChild() {
    TForm* form = Application->MdiArea()->ActiveForm();
    return form ? form->Name().ToUtf8() : "none";
  }
  void ActivateChild(const char* name) {
    for (TForm* form : Application->MdiArea()->Forms()) {
      if (form->Name() == AnsiString(name)) Application->MdiArea()->Activate(form);
    }
  }
  QWidget* ScreenWidget(const char* name) {
    return static_cast<TControl*>(ScreenComponent(name))->Widget();
  }

  std::string branches_;
};

TEST_F(WaitingScreen, RefusesKeysAndClicksWhileTheMainWindowsMenusAnswer) {
  auto* branch = static_cast<QLineEdit*>(ScreenWidget("edtCdFilial"));
  auto* customerList = static_cast<QAbstractButton*>(ScreenWidget("rbtListaClie"));
  const QString branchBefore = branch->text();
  QList<QMdiSubWindow*> windows = Window().findChild<QMdiArea*>("mdiArea")->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  windows[0]->move(300, 300);
  windows[1]->move(300, 300);
  bool menuOpened = false;
  QTimer::singleShot(800, [&] {
    QTest::keyClick(branch, Qt::Key_End);
    QTest::keyClick(branch, Qt::Key_Backspace);
    QTest::mouseClick(customerList, Qt::LeftButton);
    menuOpened = ClickMenuEntry(Window(), "mnuJanela", QString::fromUtf8("Em &cascata"));
    CancelBusyWindow("Consultando contagem...");
  });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_EQ(branch->text().toStdString(), branchBefore.toStdString());
  EXPECT_FALSE(customerList->isChecked());
  EXPECT_TRUE(menuOpened);
  // Cascaded while the screen waited: each window a step below and to the right of the one before.
  EXPECT_LT(windows[0]->y(), windows[1]->y());
  // Free again, the screen takes clicks.
  QTest::mouseClick(customerList, Qt::LeftButton);
  EXPECT_TRUE(customerList->isChecked());
}

TEST_F(WaitingScreen, InputGivenBeforeTheBusyWindowShowsComesAfterTheStatementInOrder) {
  auto* branch = static_cast<QLineEdit*>(ScreenWidget("edtCdFilial"));
  auto* customerList = static_cast<QAbstractButton*>(ScreenWidget("rbtListaClie"));
  auto* storeList = static_cast<QAbstractButton*>(ScreenWidget("rdbLojaLista"));
  ASSERT_EQ(QApplication::focusWidget(), branch);
  bool beforeTheWindow = false;
  bool whileTheWindow = false;
  QTimer watch;
  // The first events that the wait serves, long before its busy window may show: a new branch
  // code, then a click that leaves the field (which looks the code up), in this order.
  QTimer::singleShot(0, [&] {
    beforeTheWindow = ShownBusyWindows().empty();
    QTest::keyClick(branch, Qt::Key_End);
    for (int i = 0; i < 4; ++i) QTest::keyClick(branch, Qt::Key_Backspace);
    QTest::keyClick(branch, Qt::Key_2);
    ClickThroughTheWindow(customerList);
    watch.start(20);
  });
  // Once it shows, a click is refused, and Cancelar ends the statement.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (ShownBusyWindows().empty()) return;
    watch.stop();
    whileTheWindow = true;
    ClickThroughTheWindow(storeList);
    CancelBusyWindow("Consultando contagem...");
  });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  ASSERT_TRUE(beforeTheWindow);
  ASSERT_TRUE(whileTheWindow);
  // Nothing of it reached the screen while it waited.
  EXPECT_EQ(branch->text().toStdString(), "0001");
  EXPECT_FALSE(customerList->isChecked());
  EXPECT_TRUE(QTest::qWaitFor([&] { return customerList->isChecked(); }, 5000));
  Settle();
  // The keys went into the field before the click left it: the code was completed and looked up.
  EXPECT_EQ(branch->text().toStdString(), "0002");
  EXPECT_EQ(static_cast<TCustomEdit*>(ScreenComponent("edtNmFilial"))->Text().ToUtf8(),
            "Filial Vit\xC3\xB3ria");
  EXPECT_EQ(QApplication::focusWidget(), customerList);
  EXPECT_FALSE(storeList->isChecked());
}

TEST_F(WaitingScreen, TheKeysListOpenedMeanwhileLeavesCancelarToTheMouse) {
  bool keysShown = false;
  QTimer::singleShot(800, [&] {
    keysShown = ClickMenuEntry(Window(), "mnuAjuda", QString::fromUtf8("&Atalhos do teclado")) &&
                Window().findChild<QDialog*>("appKeys") != nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "busyWindow" && widget->isVisible()) {
        QTest::mouseClick(widget->findChild<QPushButton*>("btnCancelar"), Qt::LeftButton);
      }
    }
  });
  // Were the keys' window modal, the click would not reach Cancelar, and the statement would run
  // on until this ends it.
  bool endedByTheTest = false;
  QTimer fallback;  // stopped with the test, which usually ends long before it fires
  fallback.setSingleShot(true);
  QObject::connect(&fallback, &QTimer::timeout, [&] {
    endedByTheTest = CancelBusyWindow("Consultando contagem...");
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  fallback.start(5000);
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_FALSE(endedByTheTest);
  EXPECT_TRUE(keysShown);
  auto* keys = Window().findChild<QDialog*>("appKeys");
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(keys->isVisible());
  keys->close();
}

TEST_F(WaitingScreen, EscOrAltCInTheBusyWindowIsCancelar) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Case& c :
       {Case{"Esc", Qt::Key_Escape, Qt::NoModifier}, Case{"Alt+C", Qt::Key_C, Qt::AltModifier}}) {
    SCOPED_TRACE(c.name);
    // The key goes to the busy window's focus as soon as the window shows and has it.
    bool pressed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "busyWindow" && widget->isVisible() && widget->focusWidget()) {
          watch.stop();
          pressed = true;
          QTest::keyClick(widget->focusWidget(), c.key, c.modifiers);
        }
      }
    });
    watch.start(50);
    bool endedByTheTest = false;
    QTimer fallback;  // stopped with the case, which usually ends long before it fires
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout,
                     [&] { endedByTheTest = CancelBusyWindow("Consultando contagem..."); });
    fallback.start(20000);
    EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(endedByTheTest);
  }
}

TEST_F(WaitingScreen, ASecondStatementWaitsItsTurnInABusyWindowOfItsOwn) {
  std::string second = "not run";
  std::set<std::string> shown;
  QElapsedTimer clock;
  qint64 firstCancelledAt = -1;
  qint64 secondEndedAt = -1;
  QTimer::singleShot(600, [&] {
    QTimer::singleShot(1000, [&] {
      shown = ShownBusyWindows();
      firstCancelledAt = clock.elapsed();
      CancelBusyWindow("Consultando contagem...");
    });
    second = Count("qryFilial", kBranches);
    secondEndedAt = clock.elapsed();
  });
  clock.start();
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_EQ(shown, (std::set<std::string>{"Consultando contagem...", "Consultando filial..."}));
  EXPECT_EQ(second, branches_);
  // The second ran only once the first had stopped.
  EXPECT_GE(secondEndedAt, firstCancelledAt);
  EXPECT_TRUE(ShownBusyWindows().empty());
}

TEST_F(WaitingScreen, ABusyWindowShownOverAnotherOutlivesIt) {
  // The second statement starts while the first's busy window is the active window, so its own
  // shows over that one; the first's goes once Cancelar stops it, while the second still runs.
  std::string second = "not run";
  bool firstActive = false;
  QTimer::singleShot(600, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "busyWindow" && widget->isVisible()) {
        widget->activateWindow();
        firstActive = QTest::qWaitForWindowActive(widget);
      }
    }
    QTimer::singleShot(1000, [] { CancelBusyWindow("Consultando contagem..."); });
    second = Count("qryMedio", kMedium);
  });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_TRUE(firstActive);
  EXPECT_EQ(second, "read 3000000");
  EXPECT_TRUE(ShownBusyWindows().empty());
}

TEST_F(WaitingScreen, CancellingAStatementThatWaitsItsTurnEndsItAtOnceAndLeavesTheFirstRunning) {
  std::string second = "not run";
  std::set<std::string> shownAfterSecond;
  QElapsedTimer clock;
  qint64 secondCancelledAt = -1;
  qint64 secondEndedAt = -1;
  QTimer::singleShot(600, [&] {
    QTimer::singleShot(800, [&] {
      secondCancelledAt = clock.elapsed();
      CancelBusyWindow("Consultando filial...");
    });
    second = Count("qryFilial", kBranches);
    secondEndedAt = clock.elapsed();
    shownAfterSecond = ShownBusyWindows();
    QTimer::singleShot(200, [] { CancelBusyWindow("Consultando contagem..."); });
  });
  clock.start();
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_EQ(second, "cancelled");
  // It never ran: it did not wait for the statement before it.
  EXPECT_LT(secondEndedAt - secondCancelledAt, 500);
  EXPECT_EQ(shownAfterSecond, std::set<std::string>{"Consultando contagem..."});
  EXPECT_EQ(Count("qryFilial", kBranches), branches_);
}

TEST_F(WaitingScreen, IsActivatedOnlyOnceItIsFree) {
  std::string activeInBetween;
  QTimer::singleShot(700, [&] {
    ActivateChild("frmSessao");
    Settle();
    ActivateChild("frmConsumoServ");
    Settle();
    activeInBetween = ActiveChild();
    CancelBusyWindow("Consultando contagem...");
  });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  // The screen's activation ran no code of it while it waited.
  EXPECT_EQ(activeInBetween, "frmSessao");
  Settle();
  EXPECT_EQ(ActiveChild(), "frmConsumoServ");
}

TEST_F(WaitingScreen, ItsMenuEntryBringsItForwardAndItsActivationWaits) {
  std::string activeInBetween;
  QMdiSubWindow* frontInBetween = nullptr;
  bool menuOpened = false;
  QTimer::singleShot(700, [&] {
    ActivateChild("frmSessao");
    Settle();
    menuOpened =
        ClickMenuEntry(Window(), "mnuRelatorios", QString::fromUtf8("Consumo por Serviço"));
    Settle();
    activeInBetween = ActiveChild();
    frontInBetween = Window().findChild<QMdiArea*>("mdiArea")->activeSubWindow();
    CancelBusyWindow("Consultando contagem...");
  });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_TRUE(menuOpened);
  EXPECT_EQ(frontInBetween, ScreenForm()->SubWindow());
  EXPECT_EQ(activeInBetween, "frmSessao");
  Settle();
  EXPECT_EQ(ActiveChild(), "frmConsumoServ");
}

// The entries of the main window's menu Filtros that are enabled as the menu opens.
std::vector<std::string> EnabledFilterEntries(QMainWindow& window) {
  auto* menu = window.findChild<QMenu*>("mnuFiltros");
  QMenuBar* bar = window.menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  std::vector<std::string> enabled;
  for (QAction* action : menu->actions()) {
    if (action->isEnabled()) enabled.push_back(action->objectName().toStdString());
  }
  if (!menu->isVisible()) enabled.push_back("(the menu did not open)");
  menu->close();
  return enabled;
}

TEST_F(WaitingScreen, TheFilterMenuDoesNotActOnIt) {
  const std::vector<std::string> all{"actSalvarFiltros", "actCarregarFiltros"};
  ASSERT_EQ(EnabledFilterEntries(Window()), all);
  std::vector<std::string> whileWaiting{"not looked at"};
  QTimer::singleShot(700, [&] {
    whileWaiting = EnabledFilterEntries(Window());
    CancelBusyWindow("Consultando contagem...");
  });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_TRUE(whileWaiting.empty()) << whileWaiting.front();
  EXPECT_EQ(EnabledFilterEntries(Window()), all);
}

TEST_F(WaitingScreen, ClosingTheMainWindowCancelsTheWaitAndThenCloses) {
  bool closedAtOnce = true;
  QTimer::singleShot(700, [&] { closedAtOnce = Window().close(); });
  EXPECT_EQ(Count("qryContagem", kLong), "cancelled");
  EXPECT_FALSE(closedAtOnce);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Window().isVisible(); }, 2000));
}
}  // namespace

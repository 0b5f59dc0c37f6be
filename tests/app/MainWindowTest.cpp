// The main window around the screens: its title and status bar say who works, in which branch and
// on which database; the Janela menu lists the open child windows and arranges them; the Ajuda
// menu lists the keys and opens the user guide, which F1 opens at the section of the window in use.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include "HostFixture.h"
#include "app/GuideWindow.h"
#include "frm/ReportKeys.h"
#include "qr/WindowKeys.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/PersonInput.h"
#include "vcl/UserSettings.h"

namespace {
class MainWindow : public HostFixture {
 protected:
  QString StatusText(const char* name) {
    auto* label = Window().statusBar()->findChild<QLabel*>(name);
    return label ? label->text() : QString("(no %1)").arg(name);
  }
  QMenu* WindowMenu() { return Window().findChild<QMenu*>("mnuJanela"); }
  // The open windows that the Janela menu lists, as it shows them; the checked one marked "*".
  std::vector<std::string> ListedWindows() {
    QMenu* menu = WindowMenu();
    emit menu->aboutToShow();
    std::vector<std::string> listed;
    for (QAction* action : menu->actions()) {
      if (!action->property("openWindow").isValid() || action->isSeparator()) continue;
      listed.push_back((action->isChecked() ? "*" : "") + action->text().toStdString());
    }
    return listed;
  }
  QAction* ListedWindow(int index) {
    QMenu* menu = WindowMenu();
    emit menu->aboutToShow();
    int n = 0;
    for (QAction* action : menu->actions()) {
      if (!action->property("openWindow").isValid() || action->isSeparator()) continue;
      if (n++ == index) return action;
    }
    return nullptr;
  }
  QList<QMdiSubWindow*> SubWindows() {
    return Window().findChild<QMdiArea*>("mdiArea")->subWindowList();
  }
};

TEST_F(MainWindow, TheTitleAndTheStatusBarSayWhoWorksInWhichBranchOnWhichDatabase) {
  StartHost();
  EXPECT_EQ(Window().windowTitle(), "Backoffice - tester - Filial 0001 - SQLite tiny.sqlite");
  EXPECT_EQ(StatusText("lblUsuario"), QString::fromUtf8("Usuário: tester"));
  EXPECT_EQ(StatusText("lblFilial"), "Filial: 0001 Filial Natal");
  EXPECT_EQ(StatusText("lblBanco"), "Banco: " + QString::fromStdString(options_.db));
}

TEST_F(MainWindow, WithoutAUserTheTitleAndTheStatusBarNameTheSystemAccount) {
  const std::string account = getpwuid(geteuid())->pw_name;
  const char* user = std::getenv("USER");
  const std::string saved = user ? user : "";
  options_.user.clear();
  // $USER unset, or naming someone else, does not decide who works.
  for (const char* value : {static_cast<const char*>(nullptr), "impostor"}) {
    SCOPED_TRACE(value ? value : "(unset)");
    if (value) {
      setenv("USER", value, 1);
    } else {
      unsetenv("USER");
    }
    host_.reset();
    StartHost();
    EXPECT_EQ(Window().windowTitle().toStdString(),
              "Backoffice - " + account + " - Filial 0001 - SQLite tiny.sqlite");
    EXPECT_EQ(StatusText("lblUsuario").toStdString(), "Usuário: " + account);
  }
  if (user) setenv("USER", saved.c_str(), 1);
}

// A fixed branch that the database lacks stops the start (StartTest.cpp).
TEST_F(MainWindow, ABranchThatNoBranchHasShowsItsCodeOnlyAndAFixedOneIsMarked) {
  options_.branch = "0099";
  StartHost();
  EXPECT_EQ(Window().windowTitle(), "Backoffice - tester - Filial 0099 - SQLite tiny.sqlite");
  EXPECT_EQ(StatusText("lblFilial"), "Filial: 0099");
  host_.reset();
  options_.branch = "0002";
  options_.fixedBranch = true;
  StartHost();
  EXPECT_EQ(StatusText("lblFilial"), QString::fromUtf8("Filial: 0002 Filial Vitória (fixa)"));
}

// The Sessão window says what the status bar says, each text whole, a long database path too.
TEST_F(MainWindow, TheSessionWindowSaysWhatTheStatusBarSaysEachTextWhole) {
  const QString folder = dir_.path() + QString::fromUtf8("/cópia de segurança das filiais");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString db = folder + "/vendas-das-filiais-do-nordeste-dezembro.sqlite";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(options_.db.substr(strlen("sqlite:"))), db));
  options_.db = "sqlite:" + db.toStdString();
  StartHost();
  QWidget* client = nullptr;
  for (QMdiSubWindow* window : SubWindows()) {
    if (window->windowTitle() == QString::fromUtf8("Sessão")) client = window->widget();
  }
  ASSERT_NE(client, nullptr);
  QStringList shown;
  for (const QLabel* label : client->findChildren<QLabel*>()) {
    shown << label->text();
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
    EXPECT_TRUE(client->rect().contains(label->geometry())) << label->text().toStdString();
  }
  shown.sort();
  QStringList status{StatusText("lblBanco"), StatusText("lblFilial"), StatusText("lblUsuario")};
  EXPECT_EQ(shown, status);
  EXPECT_EQ(StatusText("lblFilial"), "Filial: 0001 Filial Natal");
}

TEST_F(MainWindow, JanelaListsTheOpenChildWindowsAndBringsTheChosenOneForward) {
  StartHost();
  EXPECT_EQ(ListedWindows(), (std::vector<std::string>{"*&1 Sessão"}));
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  EXPECT_EQ(ListedWindows(), (std::vector<std::string>{"&1 Sessão", "*&2 Consumo por Serviço"}));
  ListedWindow(0)->trigger();
  Settle();
  ASSERT_NE(Screen->ActiveForm(), nullptr);
  EXPECT_EQ(Screen->ActiveForm()->Name(), AnsiString("frmSessao"));
  ASSERT_TRUE(Play("close frmConsumoServ\n"));
  EXPECT_EQ(ListedWindows(), (std::vector<std::string>{"*&1 Sessão"}));
}

TEST_F(MainWindow, CascadeStepsTheWindowsAndTileLaysThemSideBySide) {
  StartHost();
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  Window().findChild<QAction*>("actCascata")->trigger();
  Settle();
  QList<QMdiSubWindow*> windows = SubWindows();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_LT(windows[0]->x(), windows[1]->x());
  EXPECT_LT(windows[0]->y(), windows[1]->y());
  EXPECT_TRUE(windows[0]->geometry().intersects(windows[1]->geometry()));
  Window().findChild<QAction*>("actLadoALado")->trigger();
  Settle();
  EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
  // Inside the area; where the screen's controls keep it wider than its share, the area scrolls
  // to the rest.
  auto* mdi = Window().findChild<QMdiArea*>("mdiArea");
  const QRect area = mdi->viewport()->rect();
  for (QMdiSubWindow* window : windows) {
    EXPECT_TRUE(area.contains(window->pos())) << window->windowTitle().toStdString();
    if (!area.contains(window->geometry())) {
      EXPECT_TRUE(mdi->horizontalScrollBar()->isVisible() || mdi->verticalScrollBar()->isVisible())
          << window->windowTitle().toStdString();
    }
  }
}

TEST_F(MainWindow, TheWindowsOpenWhereThePersonLeftThemInTheRunBefore) {
  StartHost();
  const QRect defined = Window().geometry();
  Window().setGeometry(40, 50, 700, 600);
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  ScreenForm()->SubWindow()->move(123, 45);
  const int definedLeft = ScreenForm()->Left();
  host_.reset();
  Settle();

  StartHost();
  EXPECT_EQ(Window().geometry(), QRect(40, 50, 700, 600));
  EXPECT_NE(Window().geometry(), defined);
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  EXPECT_EQ(ScreenForm()->SubWindow()->pos(), QPoint(123, 45));
  // The screen itself opens as it is defined: its properties and its filters.
  EXPECT_EQ(ScreenForm()->Left(), definedLeft);
  EXPECT_TRUE(
      Play("expect rdbLojaTodos.Checked \"true\"\nexpect cbbReportNames.ItemIndex \"0\"\n"));
}

TEST_F(MainWindow, AScreenClosedWhereItWasLeavesTheSettingsFileAsItWas) {
  StartHost();
  ASSERT_TRUE(Play("open Pkg_Svc47100\nclose frmConsumoServ\n"));
  Settle();
  // The settings file is replaced whole when it is written: a write gives it another inode.
  const auto inode = [] {
    struct stat info {};
    return stat(UserSettings()->fileName().toLocal8Bit().constData(), &info) == 0 ? info.st_ino
                                                                                  : ino_t{0};
  };
  const ino_t before = inode();
  ASSERT_NE(before, ino_t{0});
  ASSERT_TRUE(Play("open Pkg_Svc47100\nclose frmConsumoServ\n"));
  Settle();
  EXPECT_EQ(inode(), before);
  // A window moved is written.
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  ScreenForm()->SubWindow()->move(31, 17);
  ASSERT_TRUE(Play("close frmConsumoServ\n"));
  Settle();
  EXPECT_NE(inode(), before);
}

// The keys that Ajuda > Atalhos do teclado lists.
QStringList ListedKeys(TMainWindow& window) {
  QStringList keys;
  window.findChild<QAction*>("appKeys")->trigger();
  auto* dialog = window.findChild<QDialog*>("appKeys");
  if (!dialog) return keys;
  if (auto* table = dialog->findChild<QTableWidget*>("keys")) {
    for (int row = 0; row < table->rowCount(); ++row) keys << table->item(row, 0)->text();
  }
  dialog->close();
  return keys;
}

TEST_F(MainWindow, AjudaListsEveryKeyOfTheReportButtonsAndTheSearchKey) {
  StartHost();
  const QStringList keys = ListedKeys(Window());
  for (const TReportKey& key : kReportKeys) EXPECT_TRUE(keys.contains(key.keys)) << key.keys;
  EXPECT_TRUE(keys.contains("F2"));
}

TEST_F(MainWindow, AjudaListsThePreviewsKeys) {
  StartHost();
  const QStringList keys = ListedKeys(Window());
  for (const char* shown : {"Ctrl+P", "Ctrl++", "Ctrl+=", "Ctrl+-", "Home", "End", "Page Up",
                            "Page Down", "Ctrl+F", "F3", "Shift+F3"}) {
    EXPECT_TRUE(keys.contains(shown)) << shown;
  }
}

// Keys are named as the Brazilian keyboard shows them, never by the toolkit's English names.
TEST_F(MainWindow, AjudaNamesTheKeysAsTheBrazilianKeyboardDoes) {
  StartHost();
  const QStringList keys = ListedKeys(Window());
  for (const char* shown :
       {"Enter", "Esc", "Delete", "Espaço", "Tab", "Shift+Tab", "Seta para cima, Seta para baixo",
        "Seta para a esquerda", "Shift+Seta para a esquerda", "Ctrl+Shift+P", "F2"}) {
    EXPECT_TRUE(keys.contains(QString::fromUtf8(shown))) << shown;
  }
  for (const QString& listed : keys) {
    for (const QString& part : listed.split(QRegularExpression(", |\\+"), Qt::SkipEmptyParts)) {
      EXPECT_FALSE(QStringList({"Return", "Escape", "Del", "PgUp", "PgDown", "Ins", "Space", "Up",
                                "Down", "Left", "Right", "Backtab"})
                       .contains(part))
          << listed.toStdString();
    }
  }
}

TEST_F(MainWindow, AScriptOpensTheKeysListAndGoesOnWithItOpen) {
  StartHost();
  ASSERT_TRUE(Play("menu \"Ajuda > Atalhos do teclado\"\nopen Pkg_Svc47100\n"));
  auto* keys = Window().findChild<QDialog*>("appKeys");
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(keys->isVisible());
  // Asked again, the same window comes forward.
  ASSERT_TRUE(Play("menu \"Ajuda > Atalhos do teclado\"\n"));
  EXPECT_EQ(Window().findChildren<QDialog*>("appKeys").size(), 1);
  keys->close();
}
// The guide's window, and where its text stands: the top of the block that the view begins with,
// and the block that holds the anchor named after a form.
struct TGuideView {
  QDialog* window = nullptr;
  QTextBrowser* browser = nullptr;
  int ShownTop() const { return browser->verticalScrollBar()->value(); }
  int AnchorTop(const QString& anchor) const {
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
      for (auto part = block.begin(); !part.atEnd(); ++part) {
        if (part.fragment().charFormat().anchorNames().contains(anchor)) {
          return static_cast<int>(
              browser->document()->documentLayout()->blockBoundingRect(block).top());
        }
      }
    }
    return -1;
  }
};

TGuideView GuideView(QWidget& window) {
  Settle();
  TGuideView view;
  view.window = window.findChild<QDialog*>("appGuide", Qt::FindDirectChildrenOnly);
  if (view.window) view.browser = view.window->findChild<QTextBrowser*>("guide");
  return view;
}

TEST_F(MainWindow, AjudaGuiaDoUsuarioOpensTheUserGuideAtItsStartBesideTheOtherWindows) {
  StartHost();
  // Run from the build tree, the program reads the source's guide.
  EXPECT_TRUE(QString::fromStdString(GuideFile()).endsWith("/docs/guia-do-usuario.md"));
  ASSERT_TRUE(Play(R"(open Pkg_Svc47100
menu "Ajuda > Guia do usuário"
)"));
  TGuideView guide = GuideView(Window());
  ASSERT_NE(guide.browser, nullptr);
  EXPECT_TRUE(guide.window->isVisible());
  EXPECT_FALSE(guide.window->isModal());
  EXPECT_EQ(guide.window->windowTitle(), QString::fromUtf8("Guia do usuário"));
  // The guide rendered from its Markdown: its title is a heading, the first block shown.
  const QTextBlock title = guide.browser->document()->begin();
  EXPECT_EQ(title.text(), QString::fromUtf8("Guia do usuário"));
  EXPECT_EQ(title.blockFormat().headingLevel(), 1);
  EXPECT_EQ(guide.ShownTop(), 0);
  // The screen goes on working beside it.
  ASSERT_TRUE(Play(R"(activate frmConsumoServ
click rdbLojaLista
expect rdbLojaLista.Checked "true"
)"));
  guide.window->close();
}

TEST_F(MainWindow, F1OpensTheGuideAtTheSectionOfTheWindowInUse) {
  StartHost();
  ASSERT_TRUE(Play(R"(open Pkg_Svc47100
click edtCdFilial
shortcut "F1"
)"));
  TGuideView guide = GuideView(Window());
  ASSERT_NE(guide.browser, nullptr);
  const int section = guide.AnchorTop("frmConsumoServ");
  ASSERT_GT(section, 0) << "the guide has no section for the screen";
  EXPECT_EQ(guide.ShownTop(), section);
  // Asked again from a window the guide has no section for, the open guide shows its start. The
  // guide, which comes forward when asked, gives the activation back to the main window first.
  Window().activateWindow();
  Settle();
  ASSERT_TRUE(Play(R"(activate frmSessao
shortcut "F1"
)"));
  EXPECT_EQ(Window().findChildren<QDialog*>("appGuide").size(), 1);
  EXPECT_EQ(guide.ShownTop(), 0);
  Window().activateWindow();
  Settle();
  ASSERT_TRUE(Play(R"(activate frmConsumoServ
shortcut "F1"
)"));
  EXPECT_EQ(guide.ShownTop(), section);
  guide.window->close();
}

// The preview and the designer are modal: F1 in them opens the guide over them, at their section,
// while they stay open.
TEST_F(MainWindow, F1InThePreviewAndTheDesignerOpensTheGuideAtTheirSections) {
  StartHost();
  const std::string screen =
      "open Pkg_Svc47100\nclick depDataIni\ntype \"01022025\"\nclick depDataFim\n"
      "type \"28022025\"\n";
  ASSERT_TRUE(Play(screen));
  for (const auto& [name, button] :
       {std::pair{"qrPreview", "sbtPreview"}, std::pair{"qrDesigner", "sbtReportEdit"}}) {
    int shownTop = -1, section = -1;
    bool stayedOpen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&, name = QString(name)] {
      QWidget* window = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible()) window = top;
      }
      const auto* page = window ? window->findChild<QLabel*>("lblPage") : nullptr;
      if (!window || (page && page->text().endsWith("..."))) return;
      poll.stop();
      // A window's own keys work once it is the active window, as a person's keys reach it.
      WaitUntilActive(window);
      KeyClickOn(window, Qt::Key_F1);
      const TGuideView guide = GuideView(*window);
      if (guide.browser) {
        shownTop = guide.ShownTop();
        section = guide.AnchorTop(name);
        guide.window->close();
      }
      stayedOpen = window->isVisible();
      window->close();
    });
    poll.start(20);
    TForm* form = Application->MdiArea()->ActiveForm();
    auto* opener = form ? dynamic_cast<TControl*>(form->FindComponent(button)) : nullptr;
    ASSERT_NE(opener, nullptr) << button;
    ASSERT_TRUE(ClickControl(opener)) << button;
    ASSERT_NE(shownTop, -1) << "F1 opened no guide over " << name;
    EXPECT_GT(section, 0) << "the guide has no section for " << name;
    EXPECT_EQ(shownTop, section) << name;
    EXPECT_TRUE(stayedOpen) << name;
  }
}

TEST_F(MainWindow, AjudaListsTheGuidesKey) {
  StartHost();
  EXPECT_TRUE(ListedKeys(Window()).contains("F1"));
}
}  // namespace

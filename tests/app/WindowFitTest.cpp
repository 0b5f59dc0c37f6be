// Every window of the program fits the screen of a small laptop (1366x768, and the same at twice
// the scale, where it is 683x384): its frame lies within the screen's available area, and no
// control is cut by its window or squeezed below the size it needs; what does not fit scrolls.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <map>
#include <set>

#include "HostFixture.h"
#include "app/ConnectionWindow.h"
#include "app/ScriptRunner.h"
#include "db/BusyWindow.h"

namespace {
QString Describe(const QWidget& widget) {
  return QString("%1 (%2)").arg(widget.objectName(), widget.metaObject()->className());
}

// Scrolled content is cut by its viewport on purpose.
bool InScrolledContent(const QWidget& widget, const QWidget& window) {
  for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
    const auto* area =
        w->parentWidget()
            ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()->parentWidget())
            : nullptr;
    if (area && area->viewport() == w->parentWidget()) return true;
  }
  return false;
}

// What a control lacks to show whole: the room its layout needs, or the width of its text.
QString Squeezed(const QWidget& widget) {
  // A control placed by its form's definition has the size the definition gives it.
  const QWidget* parent = widget.parentWidget();
  const bool laidOut = widget.isWindow() || (parent && parent->layout());
  if (const QLayout* layout = laidOut ? widget.layout() : nullptr) {
    const QSize needs = layout->minimumSize();
    if (widget.width() < needs.width() || widget.height() < needs.height()) {
      return QString("its layout needs %1x%2").arg(needs.width()).arg(needs.height());
    }
  }
  QString text;
  int room = 0;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->wordWrap() || label->textFormat() == Qt::RichText) return {};
    text = label->text();
    room = label->contentsRect().width() - 2 * label->margin() - label->indent();
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    text = button->text();
    room = button->width();
  }
  text.remove('&');
  const int needs = widget.fontMetrics().size(0, text).width();
  if (!text.isEmpty() && room < needs) {
    return QString("its text \"%1\" needs %2 px").arg(text).arg(needs);
  }
  return {};
}

// What is wrong with the controls inside top (a window, or a child window's client).
void ControlProblems(const QWidget& top, std::vector<std::string>& problems) {
  for (const QWidget* child : top.findChildren<QWidget*>()) {
    if (!child->isVisible() || child->isWindow() || InScrolledContent(*child, top)) continue;
    const QWidget* parent = child->parentWidget();
    // A widget of no size (an empty table's headers) shows nothing that its parent could cut.
    if (!child->geometry().isEmpty() && !parent->rect().contains(child->geometry())) {
      problems.push_back(QString("%1 at %2,%3 %4x%5 is outside %6 (%7x%8)")
                             .arg(Describe(*child))
                             .arg(child->x())
                             .arg(child->y())
                             .arg(child->width())
                             .arg(child->height())
                             .arg(Describe(*parent))
                             .arg(parent->width())
                             .arg(parent->height())
                             .toStdString());
    }
    const QString squeezed = Squeezed(*child);
    if (!squeezed.isEmpty()) {
      problems.push_back(QString("%1 is %2x%3: %4")
                             .arg(Describe(*child))
                             .arg(child->width())
                             .arg(child->height())
                             .arg(squeezed)
                             .toStdString());
    }
  }
}

std::vector<std::string> FitProblems(const QWidget& window) {
  std::vector<std::string> problems;
  const QRect area = window.screen()->availableGeometry();
  if (!area.contains(window.frameGeometry())) {
    const QRect f = window.frameGeometry();
    problems.push_back(QString("the frame %1,%2 %3x%4 is outside the screen's %5x%6")
                           .arg(f.x())
                           .arg(f.y())
                           .arg(f.width())
                           .arg(f.height())
                           .arg(area.width())
                           .arg(area.height())
                           .toStdString());
  }
  ControlProblems(window, problems);
  return problems;
}

// Looks at each window as it shows, before a scripted answer closes it.
class WindowWatch : public QObject {
 public:
  WindowWatch() { qApp->installEventFilter(this); }
  ~WindowWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget && widget->isWindow() &&
        widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip) {
      QTimer::singleShot(0, widget, [this, widget] { Look(*widget); });
    }
    return false;
  }
  void Look(QWidget& window) {
    if (onShow) onShow(window);
    const std::string name = window.objectName().toStdString();
    seen.insert(name);
    for (const std::string& problem : FitProblems(window)) problems[name].push_back(problem);
    if (name == "vclInputQuery") LookAtPrompt(window);
  }
  // A text prompt shows its title whole in the title bar and a title of 60 characters in full.
  void LookAtPrompt(const QWidget& window) {
    const QString title = window.windowTitle();
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int titleNeeds = window.fontMetrics().horizontalAdvance(title) + 3 * titleBar;
    if (window.width() < titleNeeds) {
      problems["vclInputQuery"].push_back(QString("%1 px wide for the title \"%2\", which needs %3")
                                              .arg(window.width())
                                              .arg(title)
                                              .arg(titleNeeds)
                                              .toStdString());
    }
    const auto* edit = window.findChild<QLineEdit*>();
    const QString text =
        QString::fromUtf8("Consumo por Serviço das Filiais do Nordeste - 1º semestre/26");
    const int needs = edit->fontMetrics().horizontalAdvance(text);
    if (edit->contentsRect().width() < needs) {
      problems["vclInputQuery"].push_back(
          QString("its field of %1 px cuts the title \"%2\" (%3 px)")
              .arg(edit->contentsRect().width())
              .arg(text)
              .arg(needs)
              .toStdString());
    }
  }
  // What else is done with each window as it is looked at.
  std::function<void(QWidget&)> onShow;
  std::set<std::string> seen;
  std::map<std::string, std::vector<std::string>> problems;
};

class WindowFit : public HostFixture {
 protected:
  // Plays the steps with every window that opens looked at, and given to onShow first.
  void PlayWatched(const std::string& script,
                   const std::function<void(QWidget&)>& onShow = nullptr) {
    TScriptRunner runner(Window());
    WindowWatch watch;  // after the runner: it looks before the runner's answer acts
    watch.onShow = onShow;
    std::ostringstream report;
    EXPECT_EQ(runner.RunText(script, "script", report), 0) << report.str();
    Settle();
    for (const std::string& name : watch.seen) seen_.insert(name);
    for (const auto& [name, found] : watch.problems) {
      for (const std::string& problem : found) ADD_FAILURE() << name << ": " << problem;
    }
  }
  void ExpectFits(const QWidget& window) {
    for (const std::string& problem : FitProblems(window)) {
      ADD_FAILURE() << window.objectName().toStdString() << ": " << problem;
    }
  }
  // A child window of the main window, by its title: its controls lie inside it at any size it
  // takes.
  void ExpectChildFits(const char* title) {
    const QString name = QString::fromUtf8(title);
    for (QMdiSubWindow* window : Window().findChild<QMdiArea*>("mdiArea")->subWindowList()) {
      if (window->windowTitle() != name) continue;
      std::vector<std::string> problems;
      // Inside the area where it fits; where it does not, its title bar is, and the area scrolls.
      auto* area = Window().findChild<QMdiArea*>("mdiArea");
      const QRect room = area->viewport()->rect();
      const bool fits = window->width() <= room.width() && window->height() <= room.height();
      if (fits ? !room.contains(window->geometry()) : !room.contains(window->pos())) {
        problems.push_back(QString("its window at %1,%2 %3x%4 is outside the area's %5x%6")
                               .arg(window->x())
                               .arg(window->y())
                               .arg(window->width())
                               .arg(window->height())
                               .arg(room.width())
                               .arg(room.height())
                               .toStdString());
      }
      if (!fits && !area->horizontalScrollBar()->isVisible() &&
          !area->verticalScrollBar()->isVisible()) {
        problems.push_back("the area does not scroll to the rest of its window");
      }
      ControlProblems(*window->widget(), problems);
      window->resize(120, 80);
      Settle();
      ControlProblems(*window->widget(), problems);
      for (const std::string& problem : problems) ADD_FAILURE() << title << ": " << problem;
      return;
    }
    ADD_FAILURE() << title << " is not open";
  }
  std::set<std::string> seen_;
};

TEST_F(WindowFit, EveryWindowOpensWithinTheScreenWithItsControlsWhole) {
  StartHost();
  ExpectFits(Window());
  ExpectChildFits("Sessão");
  const QString pdf = dir_.path() + "/fit.pdf";
  PlayWatched(
      "open Pkg_Svc47100\n"
      "click depDataIni\ntype \"01022025\"\nclick depDataFim\ntype \"28022025\"\n"
      "menu \"Ajuda > Atalhos do teclado\"\n"
      "menu \"Ajuda > Guia do usuário\"\n"
      "click rdbLojaLista\nanswer pick cancel\nclick btpLoja\nclick rdbLojaTodos\n"
      "answer search cancel\nclick btpFilial\n"
      "answer input cancel\nclick sbtSalvarComo\n"
      "answer preview screenshot \"" +
      dir_.path().toStdString() +
      "/fit.png\"\nclick sbtPreview\n"
      "answer print pdf \"" +
      pdf.toStdString() +
      "\"\nclick sbtPrint\n"
      "answer designer close\nclick sbtReportEdit\n");
  ExpectChildFits("Consumo por Serviço");
  for (const char* name : {"appKeys", "appGuide", "vclSearchList", "vclPickList", "vclInputQuery",
                           "qrPreview", "qrPrintDialog", "qrDesigner"}) {
    EXPECT_TRUE(seen_.count(name)) << name << " did not open; seen: " << [this] {
      std::string all;
      for (const std::string& s : seen_) all += s + " ";
      return all;
    }();
  }
}

// Each tab of the designer, the ones made as they first show included, fits the window that
// opened without them.
TEST_F(WindowFit, EveryTabOfTheDesignerFitsAsItShows) {
  StartHost();
  std::vector<std::string> shown;
  const auto eachTab = [&shown](QWidget& window) {
    auto* pages = window.objectName() == "qrDesigner"
                      ? window.findChild<QTabWidget*>("tabsDesigner")
                      : nullptr;
    for (int i = 0; pages && i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      // Laid out, and nothing else: the script's answer that closes the window waits.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      shown.push_back(pages->tabText(i).toStdString());
      for (const std::string& problem : FitProblems(window)) {
        ADD_FAILURE() << shown.back() << ": " << problem;
      }
    }
  };
  PlayWatched("open Pkg_Svc47100\nanswer designer close\nclick sbtReportEdit\n", eachTab);
  EXPECT_EQ(shown, (std::vector<std::string>{"Página", "Consulta", "Faixas", "Páginas"}));
}

TEST_F(WindowFit, TheConnectionBusyAndMessageWindowsFit) {
  StartHost();
  WindowWatch watch;
  {
    TConnectionWindow connection;
    connection.show();
    Settle();
  }
  {
    TBusyWindow busy(
        QString::fromUtf8("Backoffice"), QString::fromUtf8("Executando a consulta"),
        [] { return qint64(0); }, &Window(), [] {});
    Settle();
  }
  PlayWatched(
      "open Pkg_Svc47100\nclick sbtPrint\n"
      "expect message \"Data inicial deve ser informada.\"\n");
  for (const auto& [name, found] : watch.problems) {
    for (const std::string& problem : found) ADD_FAILURE() << name << ": " << problem;
  }
  for (const char* name : {"appConnection", "busyWindow"}) {
    EXPECT_TRUE(watch.seen.count(name)) << name;
  }
  EXPECT_TRUE(seen_.count("vclMessageBox"));
}
}  // namespace

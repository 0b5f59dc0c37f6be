#include "PlainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

std::map<std::string, int> KindCounts(QWidget* window) {
  std::map<std::string, int> counts;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (qobject_cast<QToolButton*>(w))
      ++counts["button"];
    else if (qobject_cast<QRadioButton*>(w))
      ++counts["radio"];
    else if (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()))
      ++counts["edit"];
    else if (qobject_cast<QGroupBox*>(w))
      ++counts["group"];
    else if (qobject_cast<QLabel*>(w))
      ++counts["label"];
    else if (qobject_cast<QComboBox*>(w))
      ++counts["combo"];
  }
  return counts;
}

namespace {
// Groups in a row before the next row starts, and the room around and between widgets.
constexpr int kGroupsInARow = 4;
constexpr int kMargin = 4;
constexpr int kSpacing = 2;

QWidget* MakeWidget(const std::string& kind, const QString& text, const QIcon& glyph) {
  if (kind == "button") {
    auto* button = new QToolButton;
    button->setIcon(glyph);
    return button;
  }
  if (kind == "radio") return new QRadioButton(text);
  if (kind == "edit") return new QLineEdit(text);
  if (kind == "label") return new QLabel(text);
  auto* combo = new QComboBox;
  combo->addItems({"one", "two", "three"});
  return combo;
}
}  // namespace

QMdiSubWindow* OpenPlainWindow(QMdiArea& area, const TPlainWindow& plain) {
  auto* client = new QWidget;
  client->setFont(plain.font);
  auto* grid = new QGridLayout(client);
  grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  grid->setSpacing(kSpacing);
  // The groups in rows, and the other widgets dealt among them in turn, so that each widget
  // shows at its natural size and is painted, as the screen's own are.
  std::vector<QVBoxLayout*> groups;
  const auto groupCount = plain.counts.find("group");
  const int groupsWanted = groupCount == plain.counts.end() ? 0 : groupCount->second;
  for (int i = 0; i < groupsWanted; ++i) {
    auto* group = new QGroupBox("group" + QString::number(i));
    grid->addWidget(group, i / kGroupsInARow, i % kGroupsInARow);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    inGroup->setSpacing(kSpacing);
    groups.push_back(inGroup);
  }
  std::size_t dealt = 0;
  for (const auto& [kind, count] : plain.counts) {
    if (kind == "group") continue;
    for (int i = 0; i < count; ++i) {
      QWidget* widget =
          MakeWidget(kind, QString::fromStdString(kind) + QString::number(i), plain.glyph);
      if (groups.empty()) {
        grid->addWidget(widget, static_cast<int>(dealt++), 0);
      } else {
        groups[dealt++ % groups.size()]->addWidget(widget);
      }
    }
  }
  QMdiSubWindow* window = area.addSubWindow(client);
  window->setWindowIcon(plain.titleIcon);
  window->setWindowTitle(plain.title);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->adjustSize();
  window->show();
  area.setActiveSubWindow(window);
  return window;
}

void Settle() {
  QEventLoop loop;
  for (int i = 0; i < 50; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!loop.processEvents(QEventLoop::AllEvents) && i > 2) break;
  }
}

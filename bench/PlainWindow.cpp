#include "PlainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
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
// Groups in a row before the next row starts, each of a fixed width; the room around the groups
// and around and between the widgets in them; a widget's height. The screen places its controls
// at the places its definition gives, with no layout, and so does this window: with these sizes
// it comes out about the screen's size, every widget at a height that shows it.
constexpr int kGroupsInARow = 4;
constexpr int kGroupWidth = 110;
constexpr int kMargin = 4;
constexpr int kGroupTop = 16;
constexpr int kRowHeight = 24;
constexpr int kWidgetHeight = 21;

QWidget* MakeWidget(const std::string& kind, const QString& text, const QIcon& glyph,
                    QWidget* parent) {
  if (kind == "button") {
    auto* button = new QToolButton(parent);
    button->setIcon(glyph);
    return button;
  }
  if (kind == "radio") return new QRadioButton(text, parent);
  if (kind == "edit") return new QLineEdit(text, parent);
  if (kind == "label") return new QLabel(text, parent);
  auto* combo = new QComboBox(parent);
  combo->addItems({"one", "two", "three"});
  return combo;
}
}  // namespace

QMdiSubWindow* OpenPlainWindow(QMdiArea& area, const TPlainWindow& plain) {
  auto* client = new QWidget;
  client->setFont(plain.font);
  // The groups in rows, and the other widgets dealt among them in turn, one under the other.
  const auto groupCount = plain.counts.find("group");
  const int groups = std::max(1, groupCount == plain.counts.end() ? 0 : groupCount->second);
  int widgets = 0;
  for (const auto& [kind, count] : plain.counts) widgets += kind == "group" ? 0 : count;
  const int inEachGroup = (widgets + groups - 1) / groups;
  const int groupHeight = kGroupTop + inEachGroup * kRowHeight + kMargin;
  std::vector<QGroupBox*> boxes;
  for (int i = 0; i < groups; ++i) {
    auto* group = new QGroupBox("group" + QString::number(i), client);
    group->setGeometry(kMargin + (i % kGroupsInARow) * (kGroupWidth + kMargin),
                       kMargin + (i / kGroupsInARow) * (groupHeight + kMargin), kGroupWidth,
                       groupHeight);
    boxes.push_back(group);
  }
  int dealt = 0;
  for (const auto& [kind, count] : plain.counts) {
    if (kind == "group") continue;
    for (int i = 0; i < count; ++i, ++dealt) {
      QGroupBox* group = boxes[static_cast<std::size_t>(dealt % groups)];
      QWidget* widget =
          MakeWidget(kind, QString::fromStdString(kind) + QString::number(i), plain.glyph, group);
      widget->setGeometry(kMargin, kGroupTop + (dealt / groups) * kRowHeight,
                          kGroupWidth - 2 * kMargin, kWidgetHeight);
    }
  }
  const int rows = (groups + kGroupsInARow - 1) / kGroupsInARow;
  client->setMinimumSize(kMargin + std::min(groups, kGroupsInARow) * (kGroupWidth + kMargin),
                         kMargin + rows * (groupHeight + kMargin));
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

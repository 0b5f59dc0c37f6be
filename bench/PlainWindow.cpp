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
#include <QVBoxLayout>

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

QMdiSubWindow* OpenPlainWindow(QMdiArea& area, const TPlainWindow& plain) {
  auto* client = new QWidget;
  auto* layout = new QVBoxLayout;
  client->setLayout(layout);
  QVBoxLayout* groupLayout = nullptr;  // the last group's; later widgets go into it
  for (const auto& [kind, count] : plain.counts) {
    for (int i = 0; i < count; ++i) {
      const QString text = QString::fromStdString(kind) + QString::number(i);
      if (kind == "group") {
        auto* group = new QGroupBox(text);
        layout->addWidget(group);
        groupLayout = new QVBoxLayout;
        group->setLayout(groupLayout);
        continue;
      }
      QWidget* widget = nullptr;
      if (kind == "button") {
        auto* button = new QToolButton;
        button->setIcon(plain.glyph);
        widget = button;
      } else if (kind == "radio") {
        widget = new QRadioButton(text);
      } else if (kind == "edit") {
        widget = new QLineEdit(text);
      } else if (kind == "label") {
        widget = new QLabel(text);
      } else {
        auto* combo = new QComboBox;
        combo->addItems({"one", "two", "three"});
        widget = combo;
      }
      (groupLayout ? groupLayout : layout)->addWidget(widget);
    }
  }
  QMdiSubWindow* window = area.addSubWindow(client);
  window->setWindowIcon(plain.titleIcon);
  window->setWindowTitle(plain.title);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(640, 480);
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

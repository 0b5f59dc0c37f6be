#include "DialogHook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

DialogHook::DialogHook() {
  qApp->installEventFilter(this);
}

DialogHook::~DialogHook() {
  qApp->removeEventFilter(this);
}

void DialogHook::Await(const std::string& name, std::function<void(QWidget*)> act) {
  dialogs_.push_back({name, {}, std::move(act)});
}

void DialogHook::AwaitWindow(const std::string& name, const std::string& title,
                             std::function<void(QWidget*)> act) {
  windows_.push_back({name, title, std::move(act)});
}

bool DialogHook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!widget->isWindow() || qobject_cast<QMessageBox*>(widget)) return false;
  const std::string name = widget->objectName().toStdString();
  if (auto* dialog = qobject_cast<QDialog*>(widget)) {
    for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
      if (it->name != name) continue;
      auto act = std::move(it->act);
      dialogs_.erase(it);
      QTimer::singleShot(0, dialog, [act, dialog] { act(dialog); });
      return false;
    }
    unexpected.push_back(dialog->windowTitle().toStdString());
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    return false;
  }
  if (!name.empty()) windows.push_back(name + ": " + widget->windowTitle().toStdString());
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->name != name || it->title != widget->windowTitle().toStdString()) continue;
    auto act = std::move(it->act);
    windows_.erase(it);
    act(widget);
    return false;
  }
  return false;
}

void ClickButton(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  if (!button) {
    ADD_FAILURE() << window->objectName().toStdString() << " has no button " << name;
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton);
}

void ClickAccept(QWidget* dialog) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  if (box) {
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
  }
  ADD_FAILURE() << dialog->objectName().toStdString() << " has no accepting button";
}

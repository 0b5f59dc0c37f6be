/*
 * Answers test windows from an event filter on the application, in place from construction to
 * destruction. A Show event of a top-level window is matched by object name against the queued
 * expectations; a match leaves its queue and its action runs. Dialogs are answered from a timer,
 * once their own event loop turns, while plain windows are answered inside the Show event itself.
 * An unmatched dialog has its title recorded and is rejected. The click helpers press real widgets
 * and can serve in such actions.
 */
#include "DialogHook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
// Runs act on the dialog once it shows a whole report: a preview whose page count reads as known
// so far ("Página 1 de 37...") waits for its run to end.
void WhenWhole(QDialog* dialog, const std::function<void(QWidget*)>& act) {
  const auto* label = dialog->findChild<QLabel*>("lblPage");
  if (dialog->objectName() != "qrPreview" || !label || !label->text().endsWith("...")) {
    return act(dialog);
  }
  // Polls every 10 ms without blocking, so the run can go on between looks. With dialog as the
  // timer's context, a preview destroyed meanwhile drops the pending call.
  QTimer::singleShot(10, dialog, [dialog, act] { WhenWhole(dialog, act); });
}
}  // namespace

DialogHook::DialogHook() {
  qApp->installEventFilter(this);
}

DialogHook::~DialogHook() {
  qApp->removeEventFilter(this);
}

void DialogHook::Await(const std::string& name, std::function<void(QWidget*)> act) {
  dialogs_.push_back({name, {}, std::move(act)});
}

void DialogHook::AwaitShown(const std::string& name, std::function<void(QWidget*)> act) {
  dialogs_.push_back({name, {}, std::move(act), true});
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
      // Moved out before the erase, which invalidates it. Entries are tried in the order queued,
      // so two with one name answer two dialogs in turn.
      auto act = std::move(it->act);
      const bool atOnce = it->atOnce;
      dialogs_.erase(it);
      // A preview that opens while its run goes on is answered once the report is whole.
      QTimer::singleShot(0, dialog, [act, dialog, atOnce] {
        if (atOnce) {
          act(dialog);
        } else {
          WhenWhole(dialog, act);
        }
      });
      return false;
    }
    unexpected.push_back(dialog->windowTitle().toStdString());
    // The filter runs while show() is still at work, before exec() has entered its loop; rejecting
    // from a timer lets that loop start and then end.
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    return false;
  }
  if (!name.empty()) windows.push_back(name + ": " + widget->windowTitle().toStdString());
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->name != name || it->title != widget->windowTitle().toStdString()) continue;
    auto act = std::move(it->act);
    // Erased before act runs, since act may open windows that come back through this filter and
    // walk the same queue.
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

void ClickTab(QWidget* window, const char* caption) {
  for (auto* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) != QString::fromUtf8(caption)) continue;
      QTabBar* bar = tabs->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
      // A click on a disabled tab changes nothing, so the result is checked too.
      EXPECT_EQ(tabs->currentIndex(), i) << caption;
      return;
    }
  }
  ADD_FAILURE() << window->objectName().toStdString() << " has no tab " << caption;
}

void ClickAccept(QWidget* dialog) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  if (box) {
    for (QAbstractButton* button : box->buttons()) {
      // The role decides, not the caption; a standard Yes button has a role of its own and is
      // passed over.
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
  }
  ADD_FAILURE() << dialog->objectName().toStdString() << " has no accepting button";
}

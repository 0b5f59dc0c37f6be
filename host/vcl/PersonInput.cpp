#include "vcl/PersonInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QTest>

#include "vcl/Controls.h"

namespace {
Qt::Key KeyOf(QChar c) {
  if (c.isLetter() && c.unicode() < 128) return static_cast<Qt::Key>(c.toUpper().unicode());
  if (c.isDigit() && c.unicode() < 128) return static_cast<Qt::Key>(c.unicode());
  if (c == ' ') return Qt::Key_Space;
  return static_cast<Qt::Key>(c.toUpper().unicode());
}

// A person's click on a window that is not the active one makes it active, as every window
// manager does; offscreen, or on an X server without a window manager, nothing else would, and
// once another window has come and gone (a busy window, a popup) none may be active. A modal
// window or a popup that stands over it keeps the activation.
void ActivateClickedWindow(QWidget* widget) {
  QWidget* window = widget->window();
  if (window->isActiveWindow() || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget()) {
    return;
  }
  window->activateWindow();
  // Should it not become active, the click still goes to it, as the toolkit gives it.
  static_cast<void>(QTest::qWaitForWindowActive(window));
}
}  // namespace

void SettleEvents() {
  QEventLoop loop;
  for (int round = 0; round < 200; ++round) {
    QCoreApplication::sendPostedEvents();
    if (!loop.processEvents(QEventLoop::AllEvents) && round > 2) break;
  }
}

QWidget* KeyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    QWidget* inside = popup->focusWidget();
    return inside && popup->isAncestorOf(inside) ? inside : popup;
  }
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

bool ClickControl(TControl* control) {
  QWidget* widget = control->Widget();
  if (auto* win = dynamic_cast<TWinControl*>(control)) widget = win->FocusWidget();
  if (!widget->isVisible()) return false;
  ActivateClickedWindow(widget);
  QPoint at = widget->rect().center();
  if (qobject_cast<QRadioButton*>(widget)) at = QPoint(7, widget->height() / 2);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

bool PressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QWidget* target = KeyTarget();
  if (!target) return false;
  QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
  return true;
}

namespace {
void SendCharacter(QWidget* target, QChar c) {
  const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::KeyboardModifiers(Qt::ShiftModifier)
                                                      : Qt::KeyboardModifiers(Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, target, KeyOf(c), QString(c), modifiers);
}
}  // namespace

bool TypeCharacter(QChar c) {
  QWidget* target = KeyTarget();
  if (!target) return false;
  SendCharacter(target, c);
  return true;
}

void TypeInto(QWidget* widget, const QString& text) {
  for (QChar c : text) SendCharacter(widget, c);
}

bool ChooseItem(QComboBox* combo, int index) {
  ActivateClickedWindow(combo);
  QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
  SettleEvents();
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) return false;
  QTest::keyClick(view, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  return true;
}

void GiveAgain(QObject* receiver, QEvent& event) {
  // As the toolkit marks what comes from the window system: the widgets' own handling (a click's
  // focus, the key filters) takes only such events.
  QSpontaneKeyEvent::setSpontaneous(&event);
  QWidget* modal = QApplication::activeModalWidget();
  const bool popup = QApplication::activePopupWidget() != nullptr;
  const auto blocked = [modal](const QWidget* widget) {
    return modal && widget->window() != modal;
  };
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) {
    QWidget* target = KeyTarget();
    if (target && !popup && blocked(target)) {
      target = modal->focusWidget() ? modal->focusWidget() : modal;
    }
    // With no window active, the toolkit gives a key to the focus widget of its window.
    if (!target && widget) target = widget->window()->focusWidget();
    if (!target) return;
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.type() == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(target, key.timestamp(), key.key(), key.modifiers(),
                                     key.text(), key.isAutoRepeat(),
                                     static_cast<ushort>(key.count()))) {
      return;
    }
    QCoreApplication::instance()->notify(target, &event);
    return;
  }
  // A click that came to a window goes there again: the window hands it on to the widget under
  // the mouse, or to none while a modal window or a popup stands over it.
  if (receiver && receiver->isWindowType()) {
    QCoreApplication::instance()->notify(receiver, &event);
    return;
  }
  if (!widget || !widget->isVisible() || popup || blocked(widget)) return;
  QCoreApplication::instance()->notify(widget, &event);
}

#include "vcl/PersonInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTimer>

#include "vcl/Controls.h"

// The one class the toolkit lets mark an event as coming from the window system, as a person's
// input does: the widgets' own handling (a click's focus, the key filters) takes only such events.
class QSpontaneKeyEvent {
 public:
  static inline void setSpontaneous(QEvent* ev) { ev->setSpontaneous(); }
};

// The toolkit's own entry for a key's shortcut, which a key from the window system goes through
// before it reaches any widget; true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace {
// The buttons held and the time of the synthetic mouse events, which the widgets read to tell a
// drag and a double click.
Qt::MouseButtons heldButtons;
ulong mouseTime = 0;

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
  if (type == QEvent::MouseButtonRelease) {
    heldButtons &= ~Qt::LeftButton;
  } else {
    heldButtons |= Qt::LeftButton;
  }
  mouseTime += 1;
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, heldButtons, Qt::NoModifier);
  event.setTimestamp(mouseTime);
  // A release ends a click: the next press is a click of its own.
  if (type == QEvent::MouseButtonRelease) {
    mouseTime += static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  }
  QSpontaneKeyEvent::setSpontaneous(&event);
  QCoreApplication::instance()->notify(widget, &event);
}

// One key event; a press goes to the shortcuts first.
void SendKey(QWidget* widget, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
  QSpontaneKeyEvent::setSpontaneous(&event);
  if (press && qt_sendShortcutOverrideEvent(widget, event.timestamp(), key, modifiers, text)) {
    return;
  }
  QCoreApplication::instance()->notify(widget, &event);
}

QString TextOfKey(Qt::Key key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QStringLiteral("\r");
    case Qt::Key_Escape:
      return QStringLiteral("\x1b");
    case Qt::Key_Tab:
      return QStringLiteral("\t");
    case Qt::Key_Backspace:
      return QStringLiteral("\b");
    case Qt::Key_Space:
      return QStringLiteral(" ");
    default:
      return {};
  }
}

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
  static_cast<void>(WaitUntilActive(window));
}
}  // namespace

void MouseClickAt(QWidget* widget, QPoint at) {
  QPointer<QWidget> alive(widget);
  SendMouse(widget, QEvent::MouseButtonPress, at);
  // The press may close the window it was given to.
  if (alive) SendMouse(widget, QEvent::MouseButtonRelease, at);
}

void MouseDoubleClickAt(QWidget* widget, QPoint at) {
  SendMouse(widget, QEvent::MouseButtonDblClick, at);
}

void MousePressAt(QWidget* widget, QPoint at) {
  SendMouse(widget, QEvent::MouseButtonPress, at);
}

void MouseReleaseAt(QWidget* widget, QPoint at) {
  SendMouse(widget, QEvent::MouseButtonRelease, at);
}

void MouseClick(QWidget* widget) {
  MouseClickAt(widget, widget->rect().center());
}

void KeyClickOn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  KeyClickOn(widget, key, TextOfKey(key), modifiers);
}

void KeyClickOn(QWidget* widget, Qt::Key key, const QString& text,
                Qt::KeyboardModifiers modifiers) {
  static const std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
      {Qt::ShiftModifier, Qt::Key_Shift},
      {Qt::ControlModifier, Qt::Key_Control},
      {Qt::AltModifier, Qt::Key_Alt},
      {Qt::MetaModifier, Qt::Key_Meta}};
  QPointer<QWidget> alive(widget);
  // Each modifier's key goes down with those before it held, and up in the reverse order.
  Qt::KeyboardModifiers held;
  for (const auto& [modifier, modifierKey] : kModifierKeys) {
    if (!(modifiers & modifier)) continue;
    SendKey(widget, true, modifierKey, held, {});
    held |= modifier;
  }
  SendKey(widget, true, key, modifiers, text);
  // A key that closes its window (Return in a dialog) leaves nothing to release it on.
  if (!alive) return;
  SendKey(widget, false, key, modifiers, text);
  for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
    if (!(modifiers & it->first) || !alive) continue;
    held &= ~it->first;
    SendKey(widget, false, it->second, held | it->first, {});
  }
}

void CloseMessageBoxLater(QMessageBox* box) {
  QTimer::singleShot(0, box, [box] {
    if (QPushButton* button = box->defaultButton()) {
      button->click();
    } else {
      box->accept();
    }
  });
}

bool WaitUntilActive(QWidget* window) {
  QDeadlineTimer deadline(5000);
  while (!window->isActiveWindow() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return window->isActiveWindow();
}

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
  MouseClickAt(widget, at);
  return true;
}

bool PressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QWidget* target = KeyTarget();
  if (!target) return false;
  KeyClickOn(target, key, text, modifiers);
  return true;
}

namespace {
void SendCharacter(QWidget* target, QChar c) {
  const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::KeyboardModifiers(Qt::ShiftModifier)
                                                      : Qt::KeyboardModifiers(Qt::NoModifier);
  KeyClickOn(target, KeyOf(c), QString(c), modifiers);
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
  MouseClick(combo);
  SettleEvents();
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) return false;
  KeyClickOn(view, Qt::Key_Home);
  for (int i = 0; i < index; ++i) KeyClickOn(view, Qt::Key_Down);
  KeyClickOn(view, Qt::Key_Return);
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

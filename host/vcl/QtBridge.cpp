#include "vcl/QtBridge.h"

#include <QApplication>
#include <QKeyEvent>

#include "rtl/QtText.h"
#include "rtl/Win1252.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"

namespace {
TWinControl* WinControlOf(QWidget* widget) {
  for (TControl* c = TControl::FromWidget(widget); c; c = c->Parent()) {
    if (auto* win = dynamic_cast<TWinControl*>(c)) return win;
  }
  return nullptr;
}

// The character a key press types, in the code page, or -1 when it types none.
int TypedCode(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    default:
      break;
  }
  const QString text = key.text();
  if (text.isEmpty()) return -1;
  const char32_t cp = text.toUcs4().value(0);
  if (cp < 32 || cp == 127) return -1;
  return static_cast<unsigned char>(Win1252::FromUnicode(cp));
}
}  // namespace

TEventBridge::TEventBridge() {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TEventBridge::FocusChanged(QWidget* now) {
  TWinControl* control = now ? WinControlOf(now) : nullptr;
  TForm* form = control ? control->ParentForm() : nullptr;
  if (!form || control == form) return;
  bool accepted = true;
  Dispatch([&] { accepted = form->FocusMovedTo(control); });
  if (accepted) {
    refused_ = nullptr;
    return;
  }
  refused_ = now;
  TWinControl* keeper = form->ActiveControl();
  if (keeper && QApplication::focusWidget() == now) keeper->FocusWidget()->setFocus();
}

bool TEventBridge::InRefused(QObject* receiver) const {
  auto* widget = qobject_cast<QWidget*>(receiver);
  return refused_ && widget && (widget == refused_ || refused_->isAncestorOf(widget));
}

bool TEventBridge::KeyPress(QWidget* receiver, QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  if (receiver != QApplication::focusWidget()) return false;
  TWinControl* control = WinControlOf(receiver);
  if (!control || control->FocusWidget() != receiver) return false;
  const int code = TypedCode(*key);
  if (code < 0) return false;
  char typed = static_cast<char>(code);
  Dispatch([&] { control->KeyPress(typed); });
  if (typed == 0) return true;
  if (typed == static_cast<char>(code)) return false;
  // The handler typed another character in place of this one.
  const QString text(
      QChar(static_cast<char16_t>(Win1252::ToUnicode(static_cast<unsigned char>(typed)))));
  QKeyEvent replacement(QEvent::KeyPress, 0, key->modifiers(), text);
  QApplication::sendEvent(receiver, &replacement);
  return true;
}

bool TEventBridge::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (event->spontaneous()) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) return KeyPress(widget, event);
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (InRefused(watched)) {
        swallowingClick_ = true;
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
      if (swallowingClick_ && InRefused(watched)) {
        swallowingClick_ = false;
        refused_ = nullptr;
        return true;
      }
      return false;
    default:
      return false;
  }
}

#include "vcl/QtBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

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

// The code-page character that a character types, or -1 for one that no key types (a control
// character, as a line break).
int CodeOf(char32_t character) {
  if (character < 32 || character == 127) return -1;
  return static_cast<unsigned char>(Win1252::FromUnicode(character));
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
  return CodeOf(text.toUcs4().value(0));
}

// The character that the control's key handler leaves of a typed one: the same, another one, or
// 0 for none.
char Typed(TWinControl* control, char code) {
  char typed = code;
  Dispatch([&] { control->KeyPress(typed); });
  return typed;
}

// The character of a code-page byte.
QString CharacterOf(char code) {
  return QChar(static_cast<char16_t>(Win1252::ToUnicode(static_cast<unsigned char>(code))));
}

// The edit line of a control, where a paste is typed; null for any other widget, and for a line
// that takes no input (read-only or disabled).
QLineEdit* PasteTarget(QObject* receiver) {
  auto* edit = qobject_cast<QLineEdit*>(receiver);
  if (!edit || edit->isReadOnly() || !edit->isEnabled()) return nullptr;
  TWinControl* control = WinControlOf(edit);
  return control && control->FocusWidget() == edit ? edit : nullptr;
}

// Text pasted into a control's edit line is typed: each character goes through the control's key
// handler, as a typed key does, and the line takes what it leaves as it takes a typed character
// (up to its maximum length, in its code page).
void TypePasted(QLineEdit* edit, QClipboard::Mode mode) {
  const QString text = QGuiApplication::clipboard()->text(mode);
  QPointer<QLineEdit> line(edit);
  for (const char32_t character : text.toUcs4()) {
    TWinControl* control = line ? WinControlOf(line) : nullptr;
    if (!control) return;
    const int code = CodeOf(character);
    if (code < 0) continue;
    const char typed = Typed(control, static_cast<char>(code));
    if (typed == 0 || !line) continue;
    line->insert(typed == static_cast<char>(code) ? QString::fromUcs4(&character, 1)
                                                  : CharacterOf(typed));
  }
}

// The keys that paste (Ctrl+V, Shift+Insert), and on X11 Ctrl+Shift+Insert, which pastes the
// selection, as the edit line itself takes them.
bool PasteKeys(QLineEdit* edit, const QKeyEvent& key) {
  if (!key.matches(QKeySequence::Paste)) return false;
  const bool selection = key.key() == Qt::Key_Insert &&
                         key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                         QGuiApplication::clipboard()->supportsSelection();
  TypePasted(edit, selection ? QClipboard::Selection : QClipboard::Clipboard);
  return true;
}

// The edit line's own context menu, its paste typed.
void ShowContextMenu(QLineEdit* edit, const QPoint& at) {
  QMenu* menu = edit->createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (!action->text().startsWith(QLineEdit::tr("&Paste"))) continue;
    QObject::disconnect(action, &QAction::triggered, edit, nullptr);
    QObject::connect(action, &QAction::triggered, edit,
                     [edit] { TypePasted(edit, QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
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
  if (QLineEdit* edit = PasteTarget(receiver); edit && PasteKeys(edit, *key)) return true;
  const int code = TypedCode(*key);
  if (code < 0) return false;
  const char typed = Typed(control, static_cast<char>(code));
  if (typed == 0) return true;
  if (typed == static_cast<char>(code)) return false;
  // The handler typed another character in place of this one.
  QKeyEvent replacement(QEvent::KeyPress, 0, key->modifiers(), CharacterOf(typed));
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
      // On X11 the middle button pastes the selection where its press put the cursor.
      if (QLineEdit* edit = PasteTarget(watched);
          edit && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
          QGuiApplication::clipboard()->supportsSelection()) {
        edit->deselect();
        TypePasted(edit, QClipboard::Selection);
        return true;
      }
      return false;
    case QEvent::ContextMenu:
      if (QLineEdit* edit = PasteTarget(watched)) {
        ShowContextMenu(edit, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      return false;
    default:
      return false;
  }
}

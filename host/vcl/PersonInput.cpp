#include "vcl/PersonInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QRadioButton>
#include <QTest>

#include "vcl/Controls.h"

namespace {
Qt::Key KeyOf(QChar c) {
  if (c.isLetter() && c.unicode() < 128) return static_cast<Qt::Key>(c.toUpper().unicode());
  if (c.isDigit() && c.unicode() < 128) return static_cast<Qt::Key>(c.unicode());
  if (c == ' ') return Qt::Key_Space;
  return static_cast<Qt::Key>(c.toUpper().unicode());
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
  QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
  SettleEvents();
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) return false;
  QTest::keyClick(view, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  return true;
}

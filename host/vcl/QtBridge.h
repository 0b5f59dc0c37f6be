#pragma once
// Watches the toolkit's input and focus for the whole application and turns them into the
// platform's events: key presses with their code-page characters, focus moves between controls,
// and the swallowing of a click whose focus move a handler refused.
#include <QObject>
#include <QPointer>
#include <QWidget>

class TEventBridge : public QObject {
 public:
  TEventBridge();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> refused_;
  bool swallowingClick_ = false;

  void FocusChanged(QWidget* now);
  bool KeyPress(QWidget* receiver, QEvent* event);
  bool InRefused(QObject* receiver) const;
};

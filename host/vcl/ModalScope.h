#pragma once
// Around a modal dialog: the window that was active before it is active again after it, as the
// desktop gives the focus back to the window a dialog was opened over.
#include <QApplication>
#include <QPointer>
#include <QWidget>

class TModalScope {
 public:
  TModalScope() : previous_(QApplication::activeWindow()) {}
  ~TModalScope() {
    if (previous_ && QApplication::activeWindow() != previous_) previous_->activateWindow();
  }
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;
  QWidget* Parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return previous_;
  }

 private:
  QPointer<QWidget> previous_;
};

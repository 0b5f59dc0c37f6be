#pragma once
// The busy window of a statement that takes long: what runs, the time elapsed and Cancelar. Not a
// dialog: scripted sessions answer dialogs, and a long run goes on without an answer.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

#include "vcl/ModalScope.h"

class TBusyWindow {
 public:
  TBusyWindow(const QString& caption, const std::function<void()>& cancel);
  ~TBusyWindow();
  TBusyWindow(const TBusyWindow&) = delete;
  TBusyWindow& operator=(const TBusyWindow&) = delete;
  // The time the statement has taken, in milliseconds.
  void ShowElapsed(qint64 ms);
  // After Cancelar: the window says it stops.
  void ShowCancelling();

 private:
  class TWidget;
  TModalScope scope_;  // declared first: gives the focus back after the widget has gone
  std::unique_ptr<TWidget> widget_;
  QLabel* elapsed_ = nullptr;
  QLabel* caption_ = nullptr;
};

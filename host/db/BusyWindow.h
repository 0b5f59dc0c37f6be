#pragma once
// The busy window of an action that takes long: what runs, the time elapsed, the pages done when
// there are pages, and Cancelar. Not a dialog, and modal to nothing: scripted sessions answer
// dialogs, a long run goes on without an answer, and the main window keeps answering while the
// window of the code that waits is held (InputHold.h).
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "vcl/ModalScope.h"

class TBusyWindow {
 public:
  // Shows the window over the window `over` (when it shows); elapsed gives the milliseconds the
  // action has taken. cancel runs on Cancelar (Esc, Alt+C) and when the window is asked to close.
  TBusyWindow(const QString& title, const QString& caption, std::function<qint64()> elapsed,
              QWidget* over, const std::function<void()>& cancel);
  ~TBusyWindow();
  TBusyWindow(const TBusyWindow&) = delete;
  TBusyWindow& operator=(const TBusyWindow&) = delete;
  void ShowCaption(const QString& caption);
  // The pages done, of total (0 while the total is not known).
  void ShowPages(int done, int total);
  // After Cancelar: the window says it stops.
  void ShowCancelling();

 private:
  class TWidget;
  TModalScope scope_;  // declared first: gives the focus back after the widget has gone
  std::unique_ptr<TWidget> widget_;
  QLabel* caption_ = nullptr;
  QLabel* elapsed_ = nullptr;
  QLabel* pages_ = nullptr;
  QProgressBar* bar_ = nullptr;
  std::function<qint64()> elapsedMs_;
  QTimer clock_;
  bool cancelling_ = false;

  void ShowElapsed();
  // The window a busy window belongs to: never another busy window, which may go while one shown
  // over it still runs, and would take it along.
  static QWidget* OwnerOf(QWidget* parent);
};

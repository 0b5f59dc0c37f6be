#pragma once
// One action of the window thread that takes long: it waits on statements of a connection's
// thread (BusyWait.h) and may go on with work of its own that serves events now and then (a
// report's layout and writing). All through it, input to the window of the code that started it
// is held (InputHold.h) while the rest of the application answers, and one busy window, shown
// when the action asks (after half a second of a statement, or once there are many pages), says
// what runs, the time elapsed and the pages done, with one Cancelar that stops whichever part
// runs.
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>
#include <memory>

#include "rtl/AnsiString.h"
#include "vcl/InputHold.h"

class TBusyWindow;

class TBusyRun {
 public:
  // title: the busy window's title. elapsedMs: how long the action has already run.
  explicit TBusyRun(const AnsiString& title, qint64 elapsedMs = 0);
  ~TBusyRun();
  TBusyRun(const TBusyRun&) = delete;
  TBusyRun& operator=(const TBusyRun&) = delete;

  // The run whose code runs now on the window thread, or null. What the events that a run
  // serves start is no part of it: it makes a run of its own.
  static TBusyRun* Current();
  // Whether some action waits or works behind a busy run.
  static bool AnyRunning();
  // Cancels every run, as its Cancelar would.
  static void CancelAll();

  qint64 Elapsed() const { return clock_.elapsed() + elapsedBefore_; }
  bool Cancelled() const { return cancelled_; }
  bool WindowShown() const { return window_ != nullptr; }
  // Shows the busy window, if it does not show yet, saying what runs.
  void ShowWindow(const AnsiString& caption);
  void HideWindow();
  void ShowCaption(const AnsiString& caption);
  void ShowPages(int done, int total);
  // What Cancelar does besides marking the run cancelled, as stopping the statement that runs;
  // an empty action does nothing more.
  void SetCancelAction(std::function<void()> action);
  // Marks the run cancelled and runs the cancel action; once only.
  void Cancel();
  // Serves the window thread's events once, input to the held window refused.
  void ServeEvents(QEventLoop::ProcessEventsFlags flags);

 private:
  AnsiString title_;
  QElapsedTimer clock_;
  qint64 elapsedBefore_;
  TInputHold hold_;
  bool cancelled_ = false;
  std::function<void()> cancelAction_;
  std::unique_ptr<TBusyWindow> window_;
};

constexpr int kBusyWindowDelayMs = 500;

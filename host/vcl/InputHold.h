#pragma once
// Holds the person's input to one window while its code waits for work that runs elsewhere, while
// the rest of the application answers. The code of the held window is so never entered again
// before it has finished waiting. Until Refuse() (when the busy window shows), input to the window
// waits: it comes once the hold ends, in the order it was given, as if the code had not waited.
// From Refuse() on, clicks, keys, wheel turns, shortcuts and close requests to that window and to
// everything inside it are refused, as a modal window refuses them.
#include <QPointer>
#include <QWidget>
#include <functional>

class TInputHold {
 public:
  // Holds the window; a null window holds nothing.
  explicit TInputHold(QWidget* window);
  // The window answers again: the input that waited comes, and what waited for it (WhenReleased)
  // runs, from the event loop.
  ~TInputHold();
  TInputHold(const TInputHold&) = delete;
  QWidget* Window() const { return window_; }
  TInputHold& operator=(const TInputHold&) = delete;

  // From now on input to the window is refused; what waited comes once the hold ends.
  void Refuse() { refuses_ = true; }
  bool Refuses() const { return refuses_; }

  // Whether the object is a held window or lies inside one (its own top-level windows, as the
  // busy window over it, are not held).
  static bool Holds(const QObject* object);
  // Runs then once a hold has ended, from the event loop, for as long as context lives.
  static void WhenReleased(QObject* context, std::function<void()> then);
  // The window that the code running now belongs to: the modal dialog when one is open, else
  // the active child window of the main window, else the active window.
  static QWidget* WindowOfRunningCode();

 private:
  QPointer<QWidget> window_;
  bool holds_;
  bool refuses_ = false;
};

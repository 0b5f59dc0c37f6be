/*
 * Passes each page step to the observer first, then to the busy window or, once the pages show
 * elsewhere, to the event loop alone; a cancel seen at the end of a step raises EAbort.
 */
#include "qr/ReportProgress.h"

#include "rtl/Exceptions.h"

namespace {
// How often a run lets the windows repaint and Cancelar be pressed.
constexpr int kEventIntervalMs = 30;

TReportProgress::TObserver& Observer() {
  static TReportProgress::TObserver observer;
  return observer;
}
}  // namespace

void TReportProgress::Observe(TObserver observer) {
  Observer() = std::move(observer);
}

TReportProgress::TReportProgress(const AnsiString& title)
    : title_(title), run_(TBusyRun::Current()) {
  // Joins the action already running; own_ is filled only when there is none, and run_ then points
  // into it, which a copy of the object would break.
  if (!run_) run_ = &own_.emplace(title);
}

TReportProgress::~TReportProgress() = default;

void TReportProgress::ShowElsewhere() {
  elsewhere_ = true;
  run_->HideWindow();
  // A cleared timer makes the next Step serve events at once.
  sinceEvents_.invalidate();
}

void TReportProgress::Step(int done, int total) {
  if (Observer()) Observer()(title_, done, total);
  if (elsewhere_) {
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventIntervalMs) {
      run_->ServeEvents(QEventLoop::AllEvents);
      sinceEvents_.start();
    }
  } else if (!run_->WindowShown()) {
    if (done > kManyPages || total > kManyPages) run_->ShowWindow(title_);
  } else if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs) {
    return;
  }
  if (!elsewhere_ && run_->WindowShown()) {
    run_->ShowCaption(title_);
    run_->ShowPages(done, total);
    run_->ServeEvents(QEventLoop::AllEvents);
    sinceEvents_.start();
  }
  if (run_->Cancelled()) Abort();
}

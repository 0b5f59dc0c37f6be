#include "db/BusyRun.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "db/BusyWindow.h"
#include "rtl/QtText.h"

namespace {
// The runs whose code runs, innermost last; a null entry stands for the events a run serves.
std::vector<TBusyRun*>& RunningCode() {
  static std::vector<TBusyRun*> runs;
  return runs;
}

std::vector<TBusyRun*>& AllRuns() {
  static std::vector<TBusyRun*> runs;
  return runs;
}

void Forget(std::vector<TBusyRun*>& runs, const TBusyRun* run) {
  const auto it = std::find(runs.rbegin(), runs.rend(), run);
  if (it != runs.rend()) runs.erase(std::next(it).base());
}
}  // namespace

TBusyRun::TBusyRun(const AnsiString& title, qint64 elapsedMs)
    : title_(title), elapsedBefore_(elapsedMs), hold_(TInputHold::WindowOfRunningCode()) {
  clock_.start();
  RunningCode().push_back(this);
  AllRuns().push_back(this);
}

TBusyRun::~TBusyRun() {
  window_.reset();
  Forget(RunningCode(), this);
  Forget(AllRuns(), this);
}

TBusyRun* TBusyRun::Current() {
  return RunningCode().empty() ? nullptr : RunningCode().back();
}

bool TBusyRun::AnyRunning() {
  return !AllRuns().empty();
}

void TBusyRun::CancelAll() {
  // A cancel action may end a run: the list is copied first.
  const std::vector<TBusyRun*> runs = AllRuns();
  for (TBusyRun* run : runs) run->Cancel();
}

void TBusyRun::ShowWindow(const AnsiString& caption) {
  if (window_) return;
  // What the person did before the window shows comes after the action: the input still in the
  // queue is taken in now, and the hold keeps it; from here on input is refused. The wake-up has
  // the window system's queue read even when nothing came since it was last served, as the input
  // that it kept back while events were served without input.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
  ServeEvents(QEventLoop::AllEvents);
  hold_.Refuse();
  window_ = std::make_unique<TBusyWindow>(
      ToQString(title_), ToQString(caption), [this] { return Elapsed(); }, hold_.Window(),
      [this] { Cancel(); });
  if (cancelled_) window_->ShowCancelling();
}

void TBusyRun::HideWindow() {
  window_.reset();
}

void TBusyRun::ShowCaption(const AnsiString& caption) {
  if (window_) window_->ShowCaption(ToQString(caption));
}

void TBusyRun::ShowPages(int done, int total) {
  if (window_) window_->ShowPages(done, total);
}

void TBusyRun::SetCancelAction(std::function<void()> action) {
  cancelAction_ = std::move(action);
}

void TBusyRun::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (window_) window_->ShowCancelling();
  if (cancelAction_) cancelAction_();
}

void TBusyRun::ServeEvents(QEventLoop::ProcessEventsFlags flags) {
  RunningCode().push_back(nullptr);
  QCoreApplication::processEvents(flags);
  Forget(RunningCode(), nullptr);
}

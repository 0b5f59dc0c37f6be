#include "db/BusyWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "rtl/Exceptions.h"

namespace {
// How often the wait looks at the clock while the call runs.
constexpr int kTickMs = 50;
// How long the window thread waits for a statement before it serves its events.
constexpr int kQuietWaitMs = 50;
}  // namespace

void WaitForCall(const std::shared_ptr<TDbCall>& call, const TBusyWaitSettings& settings,
                 const std::function<bool()>& ready) {
  QElapsedTimer clock;
  clock.start();
  // Counted into the call's waits on every way out.
  struct TWaited {
    TDbCall& call;
    const QElapsedTimer& clock;
    ~TWaited() { call.waitedMs += clock.elapsed(); }
  } waited{*call, clock};
  // A short statement, as most lookups are, ends before any event is served: the screen's code
  // then runs in the order it would with no thread between, and focus and activation events that
  // are on their way arrive after it, as they did.
  if (call->WaitQuietly(kQuietWaitMs, ready)) return;
  std::optional<TBusyRun> own;
  TBusyRun* run = TBusyRun::Current();
  if (!run) run = &own.emplace(AnsiString::FromUtf8("Aguarde"), clock.elapsed());
  const bool withWindow =
      !settings.caption.IsEmpty() && qobject_cast<QApplication*>(QCoreApplication::instance());
  if (run->WindowShown() && withWindow && settings.showCaption) run->ShowCaption(settings.caption);
  bool leave = false;
  qint64 giveUpAt = -1;
  const auto cancel = [&] {
    // The work reads the flag after it armed its statement: one of the two sides sees the other,
    // so a call seen unarmed here never runs.
    call->cancelled = true;
    const std::uint64_t statement = call->statement;
    if (statement == 0) leave = true;
    SendApart(settings.engine, &TEngineCancel::Request, statement);
    if (giveUpAt < 0) giveUpAt = clock.elapsed() + kCancelGraceMs;
  };
  run->SetCancelAction(cancel);
  // The action was cancelled before this statement of it ran.
  if (run->Cancelled()) cancel();
  // Served by whichever event loop runs, an inner wait's included.
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (giveUpAt >= 0 && now >= giveUpAt && !leave && !call->done) {
      // A call still waiting its turn is never run.
      call->cancelled = true;
      SendApart(settings.engine, &TEngineCancel::Cut, call->statement);
      leave = true;
    }
    if (settings.timeLimitMs > 0 && call->waitedMs + now >= settings.timeLimitMs &&
        !call->timedOut) {
      call->timedOut = true;
      SendApart(settings.engine, &TEngineCancel::Request, call->statement);
      giveUpAt = now + kCancelGraceMs;
    }
    if (call->done || leave) {
      // This wait is over though an inner one still runs: its own window goes at once.
      if (own) own->HideWindow();
    } else if (withWindow && !run->WindowShown() && run->Elapsed() >= kBusyWindowDelayMs) {
      run->ShowWindow(settings.caption);
    }
  });
  ticks.start(kTickMs);
  while (!call->done && !leave && !(ready && ready())) {
    // Input waits in its queue until the busy window shows; then input to the held window is
    // refused and the rest of the application answers.
    run->ServeEvents(
        (run->WindowShown() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
        QEventLoop::WaitForMoreEvents);
  }
  ticks.stop();
  run->SetCancelAction({});
  // Past the time limit the caller says so; a cancel by the person ends the action silently.
  if (call->cancelled && !call->timedOut) Abort();
}

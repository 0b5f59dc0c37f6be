#include "db/BusyWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <thread>

#include "db/BusyWindow.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"

namespace {
// How often the waiting thread looks at the clock while the call runs.
constexpr int kTickMs = 50;
// How long the window thread waits for a statement before it serves its events.
constexpr int kQuietWaitMs = 50;

void SendCancel(const TBusyWaitSettings& settings, std::uint64_t statement) {
  if (statement == 0 || !settings.cancel) return;
  std::thread([cancel = settings.cancel, statement] { cancel(statement); }).detach();
}
}  // namespace

void WaitForCall(const std::shared_ptr<TDbCall>& call, const TBusyWaitSettings& settings) {
  // A short statement, as most lookups are, ends before any event is served: the screen's code
  // then runs in the order it would with no thread between, and focus and activation events that
  // are on their way arrive after it, as they did.
  if (call->WaitQuietly(kQuietWaitMs)) return;
  const bool withWindow =
      !settings.caption.IsEmpty() && qobject_cast<QApplication*>(QCoreApplication::instance());
  QElapsedTimer clock;
  clock.start();
  QTimer ticks;
  ticks.start(kTickMs);
  std::unique_ptr<TBusyWindow> window;
  bool cancelAsked = false;
  qint64 giveUpAt = -1;
  while (!call->done) {
    const qint64 now = clock.elapsed();
    if (cancelAsked && giveUpAt < 0) {
      if (window) window->ShowCancelling();
      // The work reads the flag after it armed its statement: one of the two sides sees the other.
      call->cancelled = true;
      SendCancel(settings, call->statement);
      giveUpAt = now + kCancelGraceMs;
    }
    if (giveUpAt >= 0 && now >= giveUpAt) break;
    if (settings.timeLimitMs > 0 && now >= settings.timeLimitMs && !call->timedOut) {
      call->timedOut = true;
      SendCancel(settings, call->statement);
    }
    if (withWindow && !window && now >= kBusyWindowDelayMs) {
      window = std::make_unique<TBusyWindow>(ToQString(settings.caption),
                                             [&cancelAsked] { cancelAsked = true; });
    }
    if (window) window->ShowElapsed(now);
    // Input waits until the busy window shows; then the window, modal, holds it from the screen.
    QCoreApplication::processEvents(
        (window ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
        QEventLoop::WaitForMoreEvents);
  }
  window.reset();
  if (call->cancelled) Abort();
}

/*
 * Adds two scripted steps around one application-wide event filter that watches for the busy
 * window. The filter notes the step count at which the window shows and, when a cancel was asked
 * for beforehand, clicks its cancel button once. The runner owns the filter as its QObject parent,
 * so it must be destroyed while the application object still exists.
 */
#include "app/ScriptBusySteps.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include "app/ScriptRunner.h"

namespace {
// Sees each busy window show, and cancels it when an answer waits.
class TBusyWatch : public QObject {
 public:
  explicit TBusyWatch(TScriptRunner& runner) : QObject(&runner), runner_(runner) {
    qApp->installEventFilter(this);
  }
  ~TBusyWatch() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || watched->objectName() != "busyWindow") return false;
    shownAtStep_ = runner_.StepsPlayed();
    // One answer serves one window: the flag is cleared at once, so a second busy window runs on.
    if (cancelNext_) {
      cancelNext_ = false;
      auto* window = static_cast<QWidget*>(watched);
      // The click waits for the event loop, after the show event has been handled. With the window
      // as context, the timer does nothing if the window is gone by then.
      QTimer::singleShot(0, window, [window] {
        if (auto* cancel = window->findChild<QPushButton*>("btnCancelar")) cancel->click();
      });
    }
    return false;
  }

  void CancelNext() { cancelNext_ = true; }
  // A window shown at count 4 satisfies this only while the count is 5; one step later it no
  // longer does.
  bool ShownInStepBefore() const { return shownAtStep_ == runner_.StepsPlayed() - 1; }

 private:
  TScriptRunner& runner_;
  bool cancelNext_ = false;
  int shownAtStep_ = -1;
};

void Words(const TScriptTokens& tokens, std::size_t count) {
  if (tokens.size() != count) {
    StepFailed("a step of " + std::to_string(count) + " words", std::to_string(tokens.size()));
  }
}
}  // namespace

void AddBusySteps(TScriptRunner& runner) {
  auto* watch = new TBusyWatch(runner);
  runner.AddStep("answer busy",
                 {{"`answer busy cancel`",
                   "the next busy window (a query that runs longer than half a second, or a "
                   "report run past 20 pages) is cancelled with **Cancelar** as soon as it shows"}},
                 [watch](const TScriptTokens& t) {
                   Words(t, 3);
                   if (t[2].quoted || t[2].text != "cancel")
                     StepFailed("answer busy cancel", t[2].text);
                   watch->CancelNext();
                 });
  runner.AddStep("expect busy",
                 {{"`expect busy`", "the step before this one showed the busy window"}},
                 [watch](const TScriptTokens& t) {
                   Words(t, 2);
                   if (!watch->ShownInStepBefore())
                     StepFailed("the busy window in the step before", "none");
                 });
}

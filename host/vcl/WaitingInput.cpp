#include "vcl/WaitingInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

#include "vcl/InputHold.h"
#include "vcl/PersonInput.h"

namespace {
// Makes an event again, as it was when it came.
using TMaker = std::function<std::unique_ptr<QEvent>()>;

struct TWaitingEvent {
  QPointer<QWidget> window;    // the held window
  QPointer<QObject> receiver;  // what the event reached
  QEvent::Type type;
  int keyOrButton;  // the key or the mouse button; 0 for a wheel turn
  TMaker make;
};

std::deque<TWaitingEvent>& Waiting() {
  static std::deque<TWaitingEvent> waiting;
  return waiting;
}

bool& Delivering() {
  static bool delivering = false;
  return delivering;
}

// How long a key waits for a window to be activated once the windows are free.
constexpr int kActivationWaitMs = 250;

QElapsedTimer& SinceFree() {
  static QElapsedTimer clock;
  return clock;
}

bool IsKey(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool IsRelease(QEvent::Type type) {
  return type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease;
}

int KeyOrButton(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return static_cast<const QKeyEvent&>(event).key();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return static_cast<int>(static_cast<const QMouseEvent&>(event).button());
    default:
      return 0;
  }
}

// What makes the event again. A key event is copied; a mouse event's points are the pointing
// device's own, which the next mouse events move, so its values are kept and a new event is made
// of them when it comes.
TMaker MakerOf(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto& m = static_cast<const QMouseEvent&>(event);
      return [type = m.type(), at = m.position(), scene = m.scenePosition(),
              global = m.globalPosition(), button = m.button(), buttons = m.buttons(),
              modifiers = m.modifiers(), device = m.pointingDevice(), time = m.timestamp()] {
        auto made = std::make_unique<QMouseEvent>(type, at, scene, global, button, buttons,
                                                  modifiers, device);
        made->setTimestamp(time);
        return std::unique_ptr<QEvent>(std::move(made));
      };
    }
    case QEvent::Wheel: {
      const auto& w = static_cast<const QWheelEvent&>(event);
      return [at = w.position(), global = w.globalPosition(), pixels = w.pixelDelta(),
              angle = w.angleDelta(), buttons = w.buttons(), modifiers = w.modifiers(),
              phase = w.phase(), inverted = w.inverted(), source = w.source(),
              device = w.pointingDevice(), time = w.timestamp()] {
        auto made = std::make_unique<QWheelEvent>(at, global, pixels, angle, buttons, modifiers,
                                                  phase, inverted, source, device);
        made->setTimestamp(time);
        return std::unique_ptr<QEvent>(std::move(made));
      };
    }
    default: {
      std::shared_ptr<const QEvent> copy(event.clone());
      return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
    }
  }
}

bool Inside(const QWidget* window, const QWidget* widget) {
  return window && widget && (window == widget || window->isAncestorOf(widget));
}

void Deliver();

void ScheduleDelivery() {
  static bool scheduled = false;
  if (scheduled) return;
  scheduled = true;
  QTimer::singleShot(0, qApp, [] {
    scheduled = false;
    Deliver();
  });
}

// A key waits a moment while no window is active, as between a busy window's close and the
// activation of the window below it, so that it comes where it would come then.
bool WaitsForActivation(const TWaitingEvent& next) {
  const qint64 leftMs = kActivationWaitMs - SinceFree().elapsed();
  if (!IsKey(next.type) || KeyTarget() || leftMs <= 0) return false;
  QObject::connect(
      qApp, &QGuiApplication::focusWindowChanged, qApp, [] { ScheduleDelivery(); },
      Qt::SingleShotConnection);
  QTimer::singleShot(leftMs, qApp, [] { ScheduleDelivery(); });
  return true;
}

void Deliver() {
  auto& waiting = Waiting();
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                               [](const TWaitingEvent& input) { return !input.window; }),
                waiting.end());
  const auto next = std::find_if(waiting.begin(), waiting.end(), [](const TWaitingEvent& input) {
    return !TInputHold::Holds(input.window);
  });
  if (next == waiting.end() || WaitsForActivation(*next)) return;
  const QPointer<QObject> receiver = next->receiver;
  const std::unique_ptr<QEvent> event = next->make();
  waiting.erase(next);
  const bool outer = Delivering();
  Delivering() = true;
  GiveAgain(receiver, *event);
  Delivering() = outer;
  if (!waiting.empty()) ScheduleDelivery();
}
}  // namespace

void KeepWaiting(QWidget* window, QObject* receiver, const QEvent& event) {
  Waiting().push_back({window, receiver, event.type(), KeyOrButton(event), MakerOf(event)});
}

QWidget* WindowWithWaitingInput(const QWidget* widget) {
  for (const TWaitingEvent& input : Waiting()) {
    if (Inside(input.window, widget)) return input.window;
  }
  return nullptr;
}

bool PressWaits(const QWidget* window, const QEvent& release) {
  const auto& waiting = Waiting();
  const bool key = IsKey(release.type());
  const int which = KeyOrButton(release);
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    if (it->window == window && IsKey(it->type) == key && it->keyOrButton == which) {
      return !IsRelease(it->type);
    }
  }
  return false;
}

void DeliverWaitingInput() {
  if (Waiting().empty()) return;
  SinceFree().start();
  ScheduleDelivery();
}

bool DeliveringWaitingInput() {
  return Delivering();
}

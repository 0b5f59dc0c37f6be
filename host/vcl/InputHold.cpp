#include "vcl/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/MdiArea.h"
#include "vcl/WaitingInput.h"

namespace {
std::vector<const TInputHold*>& ActiveHolds() {
  static std::vector<const TInputHold*> holds;
  return holds;
}

std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& ReleaseListeners() {
  static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listeners;
  return listeners;
}

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// The widget an object belongs to: itself, or for an action or a shortcut the widget above it.
const QWidget* WidgetOf(const QObject* object) {
  for (; object; object = object->parent()) {
    if (object->isWidgetType()) return static_cast<const QWidget*>(object);
  }
  return nullptr;
}

const TInputHold* HoldOf(const QWidget* widget) {
  for (const TInputHold* hold : ActiveHolds()) {
    const QWidget* window = hold->Window();
    if (window && widget && (window == widget || window->isAncestorOf(widget))) return hold;
  }
  return nullptr;
}

QWidget* TopLevelOf(const QObject* window) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() == window) return widget;
  }
  return nullptr;
}

// A press held where it came to its window: its release is held there too.
struct THeldPress {
  Qt::MouseButtons buttons;
  QPointer<QWidget> widget;
};

THeldPress& HeldPress() {
  static THeldPress press;
  return press;
}

// The widget that a click or a wheel turn coming to a top-level window goes to: the one under the
// mouse; for a release, the one its press went to when the press was held. Null for other input,
// which the window hands to its widgets as it comes.
QWidget* WidgetUnderTheMouse(const QObject* window, const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
      QWidget* top = TopLevelOf(window);
      if (!top) return nullptr;
      QWidget* under =
          top->childAt(static_cast<const QSinglePointEvent&>(event).position().toPoint());
      return under ? under : top;
    }
    case QEvent::MouseButtonRelease: {
      const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
      return HeldPress().buttons & button ? HeldPress().widget.data() : nullptr;
    }
    default:
      return nullptr;
  }
}

// Whether the input that came to receiver for the widget is held: it waits while the window's
// busy window does not show (and while earlier input to the window waits), and is refused once it
// shows; the release of a press that waits waits with it. A key's shortcut is looked up when the
// key comes (the focus may have moved by then): its override is accepted, so that the key itself
// comes and waits. A key let go whose press came before has nothing to wait for. What cannot wait,
// as a close request, is refused while the window is held.
bool Hold(QObject* receiver, const QWidget* widget, QEvent* event) {
  const TInputHold* hold = HoldOf(widget);
  QWidget* window = hold ? hold->Window() : nullptr;
  if (!hold) {
    if (DeliveringWaitingInput()) return false;
    window = WindowWithWaitingInput(widget);
    if (!window) return false;
  }
  const bool release =
      event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease;
  if (hold && hold->Refuses() && !(release && PressWaits(window, *event))) return true;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      event->accept();
      return true;
    case QEvent::KeyRelease:
      if (PressWaits(window, *event)) KeepWaiting(window, receiver, *event);
      return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      KeepWaiting(window, receiver, *event);
      return true;
    default:
      return hold != nullptr;
  }
}

// Installed on the application from the first hold on, in front of every other filter. The toolkit
// gives a click's focus to the widget under the mouse before that widget sees the click: a click
// or a wheel turn is held where it comes to its window, and comes there again.
class THoldFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsInput(event->type())) return false;
    if (!watched->isWindowType()) return Hold(watched, WidgetOf(watched), event);
    QWidget* widget = WidgetUnderTheMouse(watched, *event);
    if (!widget) return false;
    const bool held = Hold(watched, widget, event);
    if (event->type() == QEvent::MouseButtonRelease) {
      HeldPress().buttons &= ~static_cast<const QMouseEvent*>(event)->button();
    } else if (held && event->type() != QEvent::Wheel) {
      HeldPress().buttons |= static_cast<const QMouseEvent*>(event)->button();
      HeldPress().widget = widget;
    }
    return held;
  }
};

QPointer<THoldFilter>& Filter() {
  static QPointer<THoldFilter> filter;
  return filter;
}
}  // namespace

TInputHold::TInputHold(QWidget* window) : window_(window), holds_(window && qApp) {
  if (!holds_) return;
  if (!Filter()) Filter() = new THoldFilter(qApp);
  qApp->installEventFilter(Filter());
  ActiveHolds().push_back(this);
}

TInputHold::~TInputHold() {
  if (!holds_) return;
  auto& holds = ActiveHolds();
  holds.erase(std::find(holds.begin(), holds.end(), this));
  auto& listeners = ReleaseListeners();
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                 [](const auto& listener) { return !listener.first; }),
                  listeners.end());
  for (const auto& [context, then] : listeners) QTimer::singleShot(0, context.data(), then);
  DeliverWaitingInput();
}

bool TInputHold::Holds(const QObject* object) {
  return HoldOf(WidgetOf(object)) != nullptr;
}

void TInputHold::WhenReleased(QObject* context, std::function<void()> then) {
  ReleaseListeners().emplace_back(context, std::move(then));
}

QWidget* TInputHold::WindowOfRunningCode() {
  // A program without widgets has no window to hold.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (Application && Application->MdiArea()) {
    if (TForm* form = Application->MdiArea()->ActiveForm()) return form->Frame();
  }
  return QApplication::activeWindow();
}

#include "vcl/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/MdiArea.h"

namespace {
std::vector<QPointer<QWidget>>& HeldWindows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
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

// Refuses input to the held windows; installed on the application while any hold lasts.
class THoldFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return IsInput(event->type()) && TInputHold::Holds(watched);
  }
};

THoldFilter*& Filter() {
  static THoldFilter* filter = nullptr;
  return filter;
}

// The widget an object belongs to: itself, or for an action or a shortcut the widget above it.
const QWidget* WidgetOf(const QObject* object) {
  for (; object; object = object->parent()) {
    if (object->isWidgetType()) return static_cast<const QWidget*>(object);
  }
  return nullptr;
}
}  // namespace

TInputHold::TInputHold(QWidget* window) : window_(window), holds_(window && qApp) {
  if (!holds_) return;
  if (HeldWindows().empty()) {
    Filter() = new THoldFilter;
    qApp->installEventFilter(Filter());
  }
  HeldWindows().push_back(window_);
}

TInputHold::~TInputHold() {
  if (!holds_) return;
  auto& held = HeldWindows();
  // A window that went meanwhile is a null entry: any one of them is this hold's.
  const auto it = std::find(held.begin(), held.end(), window_);
  if (it != held.end()) held.erase(it);
  if (held.empty()) {
    delete Filter();
    Filter() = nullptr;
  }
  auto& listeners = ReleaseListeners();
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                 [](const auto& listener) { return !listener.first; }),
                  listeners.end());
  for (const auto& [context, then] : listeners) QTimer::singleShot(0, context.data(), then);
}

bool TInputHold::Holds(const QObject* object) {
  const QWidget* widget = WidgetOf(object);
  if (!widget) return false;
  for (const QPointer<QWidget>& window : HeldWindows()) {
    if (window && (window == widget || window->isAncestorOf(widget))) return true;
  }
  return false;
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

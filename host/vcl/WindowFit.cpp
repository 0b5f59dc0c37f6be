/*
 * An application-wide event filter catches the Show event of top-level windows and dialogs and
 * passes each one to FitIntoScreen. That function settles the size first and the position second,
 * because the range of allowed positions depends on the size of the frame.
 */
#include "vcl/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {
// The frame the window manager puts around a window. Before a window was first shown nobody
// knows it: a title bar and thin borders stand in for it.
QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  if (window.testAttribute(Qt::WA_WState_Created) && frame != client) {
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }
  const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return {border, title + border, border, border};
}
}  // namespace

void FitIntoScreen(QWidget& window) {
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins margins = FrameMargins(window);
  const QSize room = area.marginsRemoved(margins).size();
  // The minimum size is applied last and so wins: a window whose minimum is larger than the room
  // stays larger.
  const QSize size = window.size().boundedTo(room).expandedTo(window.minimumSize());
  if (size != window.size()) window.resize(size);
  // The frame's corner, as move() takes it.
  const QSize frame = size.grownBy(margins);
  // right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a frame 800 wide may
  // start between 0 and 1120. The inner max keeps the upper bound from falling below the lower
  // one, which std::clamp does not allow, when the frame is larger than the area.
  const QPoint at(
      std::clamp(window.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
      std::clamp(window.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
  if (at != window.pos()) window.move(at);
}

TWindowFit::TWindowFit() {
  // qApp is null until the application object exists, so the filter must be constructed after it.
  qApp->installEventFilter(this);
}

bool TWindowFit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Window || type == Qt::Dialog) FitIntoScreen(*widget);
  }
  // False lets the event go on to its receiver.
  return false;
}

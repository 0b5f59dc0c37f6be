#include "vcl/FocusMarkStyle.h"

#include <QApplication>
#include <QStyleOption>

namespace {
// While it lives, the option of the control that has the focus says that the focus came from the
// keyboard, which is what the styles wait for to draw their focus mark. The options are the
// callers' own copies, made for this one drawing.
class TMarkedFocus {
 public:
  TMarkedFocus(const QStyleOption* option, bool always) {
    if (!option || (option->state & QStyle::State_KeyboardFocusChange)) return;
    if (!always && !(option->state & QStyle::State_HasFocus)) return;
    option_ = const_cast<QStyleOption*>(option);
    option_->state |= QStyle::State_KeyboardFocusChange;
  }
  ~TMarkedFocus() {
    if (option_) option_->state &= ~QStyle::State_KeyboardFocusChange;
  }
  TMarkedFocus(const TMarkedFocus&) = delete;
  TMarkedFocus& operator=(const TMarkedFocus&) = delete;

 private:
  QStyleOption* option_ = nullptr;
};
}  // namespace

TFocusMarkStyle::TFocusMarkStyle() : QProxyStyle(QApplication::style()->name()) {}

void TFocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
  // A focus frame is drawn only for the control that has the focus.
  TMarkedFocus marked(option, element == PE_FrameFocusRect);
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TFocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  TMarkedFocus marked(option, false);
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TFocusMarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  TMarkedFocus marked(option, false);
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void TFocusMarkStyle::Install() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (dynamic_cast<TFocusMarkStyle*>(QApplication::style())) return;
  // The application owns its style and frees it with itself or with the next one.
  auto* style = new TFocusMarkStyle;
  style->setParent(QCoreApplication::instance());
  QApplication::setStyle(style);
}

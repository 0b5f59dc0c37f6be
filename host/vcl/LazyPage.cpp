#include "vcl/LazyPage.h"

#include <QVBoxLayout>
#include <vector>

#include "vcl/AccessibleNames.h"

TLazyPage::TLazyPage(TMaker make, QWidget* parent) : QWidget(parent), make_(std::move(make)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* TLazyPage::Contents() {
  if (contents_) return contents_;
  contents_ = make_(this);
  layout()->addWidget(contents_);
  PlaceInTabOrder();
  if (window()->isVisible()) TAccessibleNames::Refill(*window());
  return contents_;
}

namespace {
// A control that Tab stops at: one that takes the focus by Tab and hands it to no other.
bool TabStop(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}
}  // namespace

void TLazyPage::PlaceInTabOrder() {
  // The last control before the page that Tab stops at.
  QWidget* before = previousInFocusChain();
  while (before != this && !TabStop(before)) before = before->previousInFocusChain();
  if (before == this) return;
  // The contents' controls that Tab stops at, in their order, each after the one before.
  std::vector<QWidget*> controls;
  QWidget* widget = contents_;
  do {
    if ((widget == contents_ || contents_->isAncestorOf(widget)) && TabStop(widget)) {
      controls.push_back(widget);
    }
    widget = widget->nextInFocusChain();
  } while (widget != contents_);
  for (QWidget* control : controls) {
    QWidget::setTabOrder(before, control);
    before = control;
  }
}

void TLazyPage::setVisible(bool visible) {
  // Made before the page shows, the contents show with it.
  if (visible) Contents();
  QWidget::setVisible(visible);
}

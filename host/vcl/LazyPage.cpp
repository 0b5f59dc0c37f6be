#include "vcl/LazyPage.h"

#include <QVBoxLayout>

#include "vcl/AccessibleNames.h"

TLazyPage::TLazyPage(TMaker make, QWidget* parent) : QWidget(parent), make_(std::move(make)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* TLazyPage::Contents() {
  if (contents_) return contents_;
  contents_ = make_(this);
  layout()->addWidget(contents_);
  if (window()->isVisible()) TAccessibleNames::Refill(*window());
  return contents_;
}

void TLazyPage::setVisible(bool visible) {
  // Made before the page shows, the contents show with it.
  if (visible) Contents();
  QWidget::setVisible(visible);
}

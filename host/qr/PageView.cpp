/*
 * Paints one page of a laid-out report on a dark ground, scaled by the zoom, with a yellow mark
 * beneath its text where one is set. SetPages starts over at the first page without a mark; the
 * other setters change their part of the state and ask for a repaint. PixelsPerPoint is the one
 * scale behind sizeHint, WidgetPoint and paintEvent, so a point given by WidgetPoint lies where
 * the page shows it.
 */
#include "qr/PageView.h"

#include <QPainter>
#include <algorithm>

#include "qr/PageRenderer.h"
#include "qr/ReportPages.h"

namespace {
constexpr int kBorder = 8;
}  // namespace

TPageView::TPageView(QWidget* parent) : QWidget(parent) {
  setObjectName("qrPageView");
}

void TPageView::SetPages(const TReportPages* pages, int shown) {
  pages_ = pages;
  shown_ = shown;
  index_ = 0;
  markIndex_ = -1;
  updateGeometry();
  adjustSize();
  update();
}

void TPageView::SetShown(int shown) {
  shown_ = shown;
  update();
}

// A negative shown_ stands for all pages; otherwise the smaller count holds, so shown 10 of 4
// pages gives 4.
int TPageView::PageCount() const {
  if (!pages_) return 0;
  return shown_ < 0 ? pages_->Count() : std::min(shown_, pages_->Count());
}

void TPageView::SetPageIndex(int index) {
  // Without pages the upper bound is 0, not -1, because clamp needs a low bound no greater than
  // the high one.
  index_ = std::clamp(index, 0, std::max(0, PageCount() - 1));
  update();
}

void TPageView::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  updateGeometry();
  adjustSize();
  update();
}

void TPageView::SetMark(int index, const QRectF& box) {
  // index_ is never negative, so -1 matches no page.
  markIndex_ = box.isEmpty() ? -1 : index;
  mark_ = box;
  update();
}

double TPageView::PixelsPerPoint() const {
  // A point is 1/72 inch: at 96 dots an inch and zoom 1.5 it takes 2 pixels.
  return zoom_ * logicalDpiX() / 72.0;
}

QPointF TPageView::WidgetPoint(const QPointF& pagePoint) const {
  return QPointF(kBorder, kBorder) + pagePoint * PixelsPerPoint();
}

double TPageView::ZoomToFit(const QSize& room) const {
  if (!pages_ || pages_->height <= 0) return zoom_;
  const double perPoint = logicalDpiY() / 72.0;
  const double down = (room.height() - 2 * kBorder) / (pages_->height * perPoint);
  return std::clamp(std::min(ZoomToWidth(room), down), kMinZoom, kMaxZoom);
}

double TPageView::ZoomToWidth(const QSize& room) const {
  if (!pages_ || pages_->width <= 0) return zoom_;
  const double perPoint = logicalDpiX() / 72.0;
  return std::clamp((room.width() - 2 * kBorder) / (pages_->width * perPoint), kMinZoom, kMaxZoom);
}

QSize TPageView::sizeHint() const {
  if (!pages_) return QSize(2 * kBorder, 2 * kBorder);
  const double scale = PixelsPerPoint();
  return QSize(static_cast<int>(pages_->width * scale) + 2 * kBorder,
               static_cast<int>(pages_->height * scale) + 2 * kBorder);
}

void TPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().dark());
  if (!pages_ || PageCount() == 0) return;
  const double scale = PixelsPerPoint();
  painter.translate(kBorder, kBorder);
  painter.fillRect(QRectF(0, 0, pages_->width * scale, pages_->height * scale), Qt::white);
  painter.scale(scale, scale);
  // Painted before the page so that the text stays on top; the painter is already scaled, so the
  // margin of 1 is a point.
  if (markIndex_ == index_) painter.fillRect(mark_.adjusted(-1, -1, 1, 1), QColor(255, 214, 0));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintPage(painter, pages_->Page(index_));
}

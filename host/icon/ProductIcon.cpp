/*
 * Paints the icon from vector shapes, so one set of coordinates serves each size. The shapes go
 * from back to front, each over the last: tile, page, fold, bars, trend line. The icon is then
 * assembled from separately painted images.
 */
#include "icon/ProductIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kBlue(0x1f, 0x5a, 0x9e);
const QColor kDarkBlue(0x12, 0x3a, 0x6b);
const QColor kOrange(0xf2, 0x8c, 0x28);
}  // namespace

QImage ProductIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 64 by 64 grid.
  painter.scale(size / 64.0, size / 64.0);
  QLinearGradient tile(0, 0, 0, 64);
  tile.setColorAt(0, kBlue);
  tile.setColorAt(1, kDarkBlue);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tile);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  // The page, its corner folded.
  QPainterPath page;
  page.moveTo(15, 9);
  page.lineTo(41, 9);
  page.lineTo(50, 18);
  page.lineTo(50, 55);
  page.lineTo(15, 55);
  page.closeSubpath();
  painter.setBrush(QColor(0xfa, 0xfa, 0xfa));
  painter.drawPath(page);
  painter.setBrush(QColor(0xc8, 0xd4, 0xe3));
  // Its long side, from (41, 9) to (50, 18), is the page's cut corner; move both together.
  painter.drawPolygon(QPolygonF({QPointF(41, 9), QPointF(41, 18), QPointF(50, 18)}));

  // The bars of a sales report, rising.
  painter.setBrush(kBlue);
  const double heights[] = {9, 16, 24};
  for (int i = 0; i < 3; ++i) {
    // Y grows downward, so each bar starts at 49 minus its height to stand on y = 49: the last
    // spans x 39 to 45.5, y 25 to 49.
    painter.drawRect(QRectF(20 + i * 9.5, 49 - heights[i], 6.5, heights[i]));
  }
  // The width is in grid units too: 3.2 becomes 6.4 pixels at size 128.
  QPen trend(kOrange, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(trend);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(
      QPolygonF({QPointF(21, 35), QPointF(29.5, 29), QPointF(38, 25), QPointF(45, 21)}));
  return image;
}

QIcon ProductIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(QPixmap::fromImage(ProductIconImage(size)));
  }
  return icon;
}

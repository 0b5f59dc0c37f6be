/*
 * Draws a page's rules, texts, charts and pictures in that order, so a later kind lies over an
 * earlier one. TPagePainter keeps its TPageFonts between pages, while PaintPage makes a new one at
 * each call. PrintedBox places a text by the same TPlacedText without drawing it, so its box falls
 * on the painted characters.
 */
#include "qr/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <limits>

#include "qr/ChartPainter.h"
#include "qr/PicturePainter.h"
#include "qr/ReportPages.h"

// dpi_ is read from fonts_, so fonts_ must stay declared before it.
TPagePainter::TPagePainter(QPainter& painter)
    : painter_(painter), fonts_(painter.device()), dpi_(fonts_.Dpi()) {}

void TPagePainter::Paint(const TReportPage& page) {
  painter_.save();
  painter_.setPen(QPen(Qt::black, 0.5));
  for (const TPageRule& rule : page.rules) {
    painter_.drawLine(QPointF(rule.left, rule.top), QPointF(rule.right, rule.top));
  }
  // The restore that ends a page also brings back the painter's earlier font, so each page has to
  // set its first one again.
  std::size_t current = std::numeric_limits<std::size_t>::max();  // none yet on this page
  for (const TPageText& text : page.texts) {
    const std::size_t index = fonts_.FontOf(text);
    if (index != current) painter_.setFont(fonts_.Font(index));
    current = index;
    const TPlacedText placed = fonts_.Place(index, text);
    painter_.drawText(QPointF(placed.left, placed.baseline), placed.shown);
  }
  for (const TPageChart& chart : page.charts) PaintChart(painter_, chart, dpi_);
  for (const TPagePicture& picture : page.pictures) PaintPicture(painter_, picture);
  painter_.restore();
}

void PaintPage(QPainter& painter, const TReportPage& page) {
  TPagePainter(painter).Paint(page);
}

QRectF PrintedBox(const TPageText& text, int from, int length, QPaintDevice* device) {
  const QFontMetricsF metrics(FontFor(text, device->logicalDpiY()), device);
  const TPlacedText placed(text, metrics,
                           [&](const QString& shown) { return metrics.horizontalAdvance(shown); });
  const int shown = static_cast<int>(placed.shown.size());
  // With 10 characters shown, from 8 and length 5 give 8 to 10; a range wholly past the end gives
  // a box of no width.
  const int start = std::clamp(from, 0, shown);
  const int end = std::clamp(from + length, start, shown);
  const double left = placed.left + metrics.horizontalAdvance(placed.shown.left(start));
  const double right = placed.left + metrics.horizontalAdvance(placed.shown.left(end));
  return QRectF(left, placed.baseline - metrics.ascent(), right - left, metrics.height());
}

#include "qr/PageRenderer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "qr/ReportPages.h"
#include "rtl/QtText.h"

namespace {
// The font of a text, sized so that its points are points of the page before the painter's
// transformation, and its metrics; consecutive texts mostly share one.
class TFontCache {
 public:
  explicit TFontCache(QPaintDevice* device) : device_(device), dpi_(device->logicalDpiY()) {}

  // True when the font changed.
  bool Use(const TPageText& text) {
    if (metrics_ && text.fontName == name_ && text.fontSize == size_ && text.bold == bold_ &&
        text.italic == italic_) {
      return false;
    }
    name_ = text.fontName;
    size_ = text.fontSize;
    bold_ = text.bold;
    italic_ = text.italic;
    font_ = QFont(ToQString(name_));
    font_.setPointSizeF(size_ * 72.0 / dpi_);
    font_.setBold(bold_);
    font_.setItalic(italic_);
    metrics_.emplace(font_, device_);
    return true;
  }
  const QFont& Font() const { return font_; }
  const QFontMetricsF& Metrics() const { return *metrics_; }

 private:
  QPaintDevice* device_;
  double dpi_;
  AnsiString name_;
  int size_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  QFont font_;
  std::optional<QFontMetricsF> metrics_;
};

// A text as it prints in its box: elided to the box's width, aligned, on one line whose height is
// centred in the box.
struct TPlacedText {
  QString shown;
  double left = 0;
  double baseline = 0;

  TPlacedText(const TPageText& text, const QFontMetricsF& metrics) : shown(ToQString(text.text)) {
    double width = metrics.horizontalAdvance(shown);
    if (width > text.width) {
      shown = metrics.elidedText(shown, Qt::ElideRight, text.width);
      width = metrics.horizontalAdvance(shown);
    }
    switch (text.alignment) {
      case TTextAlignment::taLeftJustify:
        left = text.left;
        break;
      case TTextAlignment::taRightJustify:
        left = text.left + text.width - width;
        break;
      case TTextAlignment::taCenter:
        left = text.left + (text.width - width) / 2;
        break;
    }
    baseline = text.top + (text.height - metrics.height()) / 2 + metrics.ascent();
  }
};
}  // namespace

void PaintPage(QPainter& painter, const TReportPage& page) {
  painter.save();
  painter.setPen(QPen(Qt::black, 0.5));
  for (const TPageRule& rule : page.rules) {
    painter.drawLine(QPointF(rule.left, rule.top), QPointF(rule.right, rule.top));
  }
  TFontCache fonts(painter.device());
  for (const TPageText& text : page.texts) {
    if (fonts.Use(text)) painter.setFont(fonts.Font());
    const TPlacedText placed(text, fonts.Metrics());
    painter.drawText(QPointF(placed.left, placed.baseline), placed.shown);
  }
  painter.restore();
}

QRectF PrintedBox(const TPageText& text, int from, int length, QPaintDevice* device) {
  TFontCache fonts(device);
  fonts.Use(text);
  const QFontMetricsF& metrics = fonts.Metrics();
  const TPlacedText placed(text, metrics);
  const int shown = static_cast<int>(placed.shown.size());
  const int start = std::clamp(from, 0, shown);
  const int end = std::clamp(from + length, start, shown);
  const double left = placed.left + metrics.horizontalAdvance(placed.shown.left(start));
  const double right = placed.left + metrics.horizontalAdvance(placed.shown.left(end));
  return QRectF(left, placed.baseline - metrics.ascent(), right - left, metrics.height());
}

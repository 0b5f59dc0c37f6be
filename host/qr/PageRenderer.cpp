#include "qr/PageRenderer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <optional>

#include "qr/ReportPages.h"
#include "rtl/QtText.h"

namespace {
// Where a text of that width starts in its box.
double LeftOf(const TPageText& text, double width) {
  switch (text.alignment) {
    case TTextAlignment::taLeftJustify:
      return text.left;
    case TTextAlignment::taRightJustify:
      return text.left + text.width - width;
    case TTextAlignment::taCenter:
      return text.left + (text.width - width) / 2;
  }
  return text.left;
}

// The font of a text, sized so that its points are points of the page before the painter's
// transformation, and its metrics; consecutive texts mostly share one.
class TFontCache {
 public:
  explicit TFontCache(QPaintDevice* device) : device_(device), dpi_(device->logicalDpiY()) {}

  const QFontMetricsF& Use(QPainter& painter, const TPageText& text) {
    if (!metrics_ || text.fontName != name_ || text.fontSize != size_ || text.bold != bold_ ||
        text.italic != italic_) {
      name_ = text.fontName;
      size_ = text.fontSize;
      bold_ = text.bold;
      italic_ = text.italic;
      font_ = QFont(ToQString(name_));
      font_.setPointSizeF(size_ * 72.0 / dpi_);
      font_.setBold(bold_);
      font_.setItalic(italic_);
      metrics_.emplace(font_, device_);
      painter.setFont(font_);
    }
    return *metrics_;
  }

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
}  // namespace

void PaintPage(QPainter& painter, const TReportPage& page) {
  painter.save();
  painter.setPen(QPen(Qt::black, 0.5));
  for (const TPageRule& rule : page.rules) {
    painter.drawLine(QPointF(rule.left, rule.top), QPointF(rule.right, rule.top));
  }
  TFontCache fonts(painter.device());
  for (const TPageText& text : page.texts) {
    const QFontMetricsF& metrics = fonts.Use(painter, text);
    QString shown = ToQString(text.text);
    double width = metrics.horizontalAdvance(shown);
    if (width > text.width) {
      shown = metrics.elidedText(shown, Qt::ElideRight, text.width);
      width = metrics.horizontalAdvance(shown);
    }
    // One line, its height centred in the box.
    const double baseline = text.top + (text.height - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(LeftOf(text, width), baseline), shown);
  }
  painter.restore();
}

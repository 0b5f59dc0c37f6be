#include "qr/PageRenderer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <optional>

#include "qr/ReportPages.h"
#include "rtl/QtText.h"

namespace {
Qt::Alignment AlignmentOf(TTextAlignment alignment) {
  switch (alignment) {
    case TTextAlignment::taLeftJustify:
      return Qt::AlignLeft;
    case TTextAlignment::taRightJustify:
      return Qt::AlignRight;
    case TTextAlignment::taCenter:
      return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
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
    const QRectF box(text.left, text.top, text.width, text.height);
    QString shown = ToQString(text.text);
    if (metrics.horizontalAdvance(shown) > box.width()) {
      shown = metrics.elidedText(shown, Qt::ElideRight, box.width());
    }
    painter.drawText(box, AlignmentOf(text.alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
  }
  painter.restore();
}

#include "qr/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>

#include "qr/ChartPainter.h"
#include "qr/PicturePainter.h"
#include "qr/ReportPages.h"
#include "rtl/QtText.h"

namespace {
// So many widths kept at most; past it they are forgotten and measured again as they come.
constexpr std::size_t kMostWidths = 50000;

// What a number prints with, in the Brazilian form.
constexpr const char* kNumberCharacters = "0123456789.,-";

// The font of a text, sized so that its points are points of the page before the painter's
// transformation.
QFont FontFor(const TPageText& text, double dpi) {
  QFont font(ToQString(text.fontName));
  font.setPointSizeF(text.fontSize * 72.0 / dpi);
  font.setBold(text.bold);
  font.setItalic(text.italic);
  return font;
}

// A text as it prints in its box: elided to the box's width, aligned, on one line whose height is
// centred in the box. width gives the width of a text as the font shapes it.
struct TPlacedText {
  QString shown;
  double left = 0;
  double baseline = 0;

  TPlacedText(const TPageText& text, const QFontMetricsF& metrics,
              const std::function<double(const QString&)>& widthOf)
      : shown(ToQString(text.text)) {
    double width = widthOf(shown);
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

TPagePainter::TPagePainter(QPainter& painter)
    : painter_(painter), dpi_(painter.device()->logicalDpiY()) {}

std::size_t TPagePainter::FontOf(const TPageText& text) {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const TFont& font = fonts_[i];
    if (font.size == text.fontSize && font.bold == text.bold && font.italic == text.italic &&
        font.name == text.fontName) {
      return i;
    }
  }
  const QFont font = FontFor(text, dpi_);
  fonts_.push_back({text.fontName,
                    text.fontSize,
                    text.bold,
                    text.italic,
                    font,
                    QFontMetricsF(font, painter_.device()),
                    {},
                    {},
                    false});
  return fonts_.size() - 1;
}

bool TPagePainter::SumNumberWidth(TFont& font, const std::string& text, double& width) {
  const std::string_view characters = kNumberCharacters;
  if (text.empty() || text.find_first_not_of(characters) != std::string::npos) return false;
  if (!font.numbersChecked) {
    font.numbersChecked = true;
    std::vector<double> widths;
    for (char c : characters) widths.push_back(font.metrics.horizontalAdvance(QString(QChar(c))));
    for (std::size_t a = 0; a < characters.size(); ++a) {
      for (std::size_t b = 0; b < characters.size(); ++b) {
        const QString pair = QString(QChar(characters[a])) + QChar(characters[b]);
        if (font.metrics.horizontalAdvance(pair) != widths[a] + widths[b]) return false;
      }
    }
    font.numberCharacters = std::move(widths);
  }
  if (font.numberCharacters.empty()) return false;
  width = 0;
  for (char c : text) width += font.numberCharacters[characters.find(c)];
  return true;
}

double TPagePainter::WidthOf(TFont& font, const TPageText& text, const QString& shown) {
  const auto known = font.widths.find(text.text.bytes());
  if (known != font.widths.end()) return known->second;
  double summed = 0;
  if (SumNumberWidth(font, text.text.bytes(), summed)) return summed;
  if (measured_ >= kMostWidths) {
    for (TFont& each : fonts_) each.widths.clear();
    measured_ = 0;
  }
  const double width = font.metrics.horizontalAdvance(shown);
  font.widths.emplace(text.text.bytes(), width);
  ++measured_;
  return width;
}

void TPagePainter::Paint(const TReportPage& page) {
  painter_.save();
  painter_.setPen(QPen(Qt::black, 0.5));
  for (const TPageRule& rule : page.rules) {
    painter_.drawLine(QPointF(rule.left, rule.top), QPointF(rule.right, rule.top));
  }
  std::size_t current = std::numeric_limits<std::size_t>::max();  // none yet on this page
  for (const TPageText& text : page.texts) {
    const std::size_t index = FontOf(text);
    TFont& font = fonts_[index];
    if (index != current) painter_.setFont(font.font);
    current = index;
    const TPlacedText placed(text, font.metrics,
                             [&](const QString& shown) { return WidthOf(font, text, shown); });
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
  const int start = std::clamp(from, 0, shown);
  const int end = std::clamp(from + length, start, shown);
  const double left = placed.left + metrics.horizontalAdvance(placed.shown.left(start));
  const double right = placed.left + metrics.horizontalAdvance(placed.shown.left(end));
  return QRectF(left, placed.baseline - metrics.ascent(), right - left, metrics.height());
}

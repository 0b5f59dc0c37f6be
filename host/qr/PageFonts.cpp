/*
 * Finds where a text stands in its box and keeps, font by font, the widths that this takes. FontOf
 * gives the index of a text's font, and Place takes that index and asks WidthOf, which tries the
 * kept widths, then a sum of number characters, and shapes the text last. Only shaped widths are
 * kept, under one limit for all the fonts.
 */
#include "qr/PageFonts.h"

#include <QPaintDevice>
#include <string_view>

#include "qr/ReportPages.h"
#include "rtl/QtText.h"

namespace {
// So many widths kept at most; past it they are forgotten and measured again as they come.
constexpr std::size_t kMostWidths = 50000;

// What a number prints with, in the Brazilian form.
constexpr const char* kNumberCharacters = "0123456789.,-";
}  // namespace

QFont FontFor(const TPageText& text, double dpi) {
  QFont font(ToQString(text.fontName));
  // A device turns a point size into size * dpi / 72 units, which this factor cancels: size 10 at
  // 96 dpi is set as 7.5 and comes out as 10 units.
  font.setPointSizeF(text.fontSize * 72.0 / dpi);
  font.setBold(text.bold);
  font.setItalic(text.italic);
  return font;
}

TPlacedText::TPlacedText(const TPageText& text, const QFontMetricsF& metrics,
                         const std::function<double(const QString&)>& widthOf)
    : shown(ToQString(text.text)) {
  double width = widthOf(shown);
  if (width > text.width) {
    shown = metrics.elidedText(shown, Qt::ElideRight, text.width);
    // Measured by the metrics and not by widthOf, which in TPageFonts goes by the full text and
    // would return its uncut width.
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
  // Text is drawn from its baseline: in a box 20 high at top 100, a font 12 high with an ascent of
  // 9 gets 100 + 4 + 9 = 113.
  baseline = text.top + (text.height - metrics.height()) / 2 + metrics.ascent();
}

TPageFonts::TPageFonts(QPaintDevice* device) : device_(device), dpi_(device->logicalDpiY()) {}

std::size_t TPageFonts::FontOf(const TPageText& text) {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const TFont& font = fonts_[i];
    if (font.size == text.fontSize && font.bold == text.bold && font.italic == text.italic &&
        font.name == text.fontName) {
      return i;
    }
  }
  const QFont font = FontFor(text, dpi_);
  // Appending can move the fonts in memory, so an index stays good but a reference from Font must
  // not be held across another FontOf.
  fonts_.push_back({text.fontName,
                    text.fontSize,
                    text.bold,
                    text.italic,
                    font,
                    QFontMetricsF(font, device_),
                    {},
                    {},
                    false});
  return fonts_.size() - 1;
}

TPlacedText TPageFonts::Place(std::size_t index, const TPageText& text) {
  TFont& font = fonts_[index];
  return TPlacedText(text, font.metrics,
                     [&](const QString& shown) { return WidthOf(font, text, shown); });
}

bool TPageFonts::SumNumberWidth(TFont& font, const std::string& text, double& width) {
  const std::string_view characters = kNumberCharacters;
  if (text.empty() || text.find_first_not_of(characters) != std::string::npos) return false;
  if (!font.numbersChecked) {
    // Set before the pairs are tried, so a font that fails is not tried again: its
    // numberCharacters stays empty and later numbers are refused below.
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
  // The find cannot miss, as the text was checked above to hold only these characters.
  for (char c : text) width += font.numberCharacters[characters.find(c)];
  return true;
}

double TPageFonts::WidthOf(TFont& font, const TPageText& text, const QString& shown) {
  const auto known = font.widths.find(text.text.bytes());
  if (known != font.widths.end()) return known->second;
  double summed = 0;
  if (SumNumberWidth(font, text.text.bytes(), summed)) return summed;
  // The count covers every font, so all their widths go together before it restarts at zero.
  if (measured_ >= kMostWidths) {
    for (TFont& each : fonts_) each.widths.clear();
    measured_ = 0;
  }
  const double width = font.metrics.horizontalAdvance(shown);
  font.widths.emplace(text.text.bytes(), width);
  ++measured_;
  return width;
}

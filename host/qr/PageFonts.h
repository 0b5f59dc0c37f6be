#pragma once
// The fonts page texts print in and where each text prints in its box, for whatever draws pages:
// the painter of the preview and the printer, and the PDF writer place texts alike.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/AnsiString.h"

class QPaintDevice;
struct TPageText;

// The font of a text, sized so that its points are points of the page on a device of that dpi.
QFont FontFor(const TPageText& text, double dpi);

// A text as it prints in its box: elided to the box's width, aligned, on one line whose height is
// centred in the box. widthOf gives the width of a text as the font shapes it.
struct TPlacedText {
  QString shown;
  double left = 0;
  double baseline = 0;

  TPlacedText(const TPageText& text, const QFontMetricsF& metrics,
              const std::function<double(const QString&)>& widthOf);
};

// The fonts of the texts drawn on one device, each with the width of each text measured to align
// or elide it, kept from page to page: a text that prints again in the same font is not shaped
// again to measure it.
class TPageFonts {
 public:
  explicit TPageFonts(QPaintDevice* device);

  // The font the text prints in, as an index that stays the font's.
  std::size_t FontOf(const TPageText& text);
  const QFont& Font(std::size_t index) const { return fonts_[index].font; }
  // Where the text prints in that font (FontOf's).
  TPlacedText Place(std::size_t font, const TPageText& text);
  double Dpi() const { return dpi_; }

 private:
  struct TFont {
    AnsiString name;
    int size;
    bool bold, italic;
    QFont font;
    QFontMetricsF metrics;
    std::unordered_map<std::string, double> widths;
    // The widths of the characters numbers print with, when the font shapes every pair of them
    // as wide as its two characters (no kerning between them): a number's width is then the sum
    // of its characters'. Empty when it does not, or before the first number.
    std::vector<double> numberCharacters;
    bool numbersChecked = false;
  };
  QPaintDevice* device_;
  double dpi_;
  std::vector<TFont> fonts_;
  std::size_t measured_ = 0;  // widths kept, over every font

  double WidthOf(TFont& font, const TPageText& text, const QString& shown);
  // The width of a text of number characters summed from theirs; false when it cannot be.
  static bool SumNumberWidth(TFont& font, const std::string& text, double& width);
};

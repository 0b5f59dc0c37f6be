#pragma once
// Draws laid-out pages with a painter whose coordinates are the page's points: the painter's
// transformation takes points to the device, whatever its resolution.
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/AnsiString.h"

class QPainter;
class QPaintDevice;
struct TPageText;
struct TReportPage;

// Draws page after page with one painter. The fonts, and the width of each text that is measured
// to align or elide it, are kept from page to page: a text that prints again in the same font is
// not shaped again to measure it.
class TPagePainter {
 public:
  explicit TPagePainter(QPainter& painter);
  void Paint(const TReportPage& page);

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
  QPainter& painter_;
  double dpi_;
  std::vector<TFont> fonts_;
  std::size_t measured_ = 0;  // widths kept, over every font

  std::size_t FontOf(const TPageText& text);
  double WidthOf(TFont& font, const TPageText& text, const QString& shown);
  // The width of a text of number characters summed from theirs; false when it cannot be.
  static bool SumNumberWidth(TFont& font, const std::string& text, double& width);
};

void PaintPage(QPainter& painter, const TReportPage& page);

// Where the characters from..from+length of a text print, in the page's points, as PaintPage
// draws it on that device; the part that an elided text does not show is left out.
QRectF PrintedBox(const TPageText& text, int from, int length, QPaintDevice* device);

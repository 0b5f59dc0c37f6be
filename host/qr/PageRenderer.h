#pragma once
// Draws laid-out pages with a painter whose coordinates are the page's points: the painter's
// transformation takes points to the device, whatever its resolution.
#include <QRectF>

#include "qr/PageFonts.h"

class QPainter;
class QPaintDevice;
struct TPageText;
struct TReportPage;

// Draws page after page with one painter, its fonts and the widths of its texts kept from page to
// page.
class TPagePainter {
 public:
  explicit TPagePainter(QPainter& painter);
  void Paint(const TReportPage& page);

 private:
  QPainter& painter_;
  TPageFonts fonts_;
  double dpi_;
};

void PaintPage(QPainter& painter, const TReportPage& page);

// Where the characters from..from+length of a text print, in the page's points, as PaintPage
// draws it on that device; the part that an elided text does not show is left out.
QRectF PrintedBox(const TPageText& text, int from, int length, QPaintDevice* device);

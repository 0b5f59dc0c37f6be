#pragma once
// Draws a laid-out page with a painter whose coordinates are the page's points: the painter's
// transformation takes points to the device, whatever its resolution.
#include <QRectF>

class QPainter;
class QPaintDevice;
struct TPageText;
struct TReportPage;

void PaintPage(QPainter& painter, const TReportPage& page);

// Where the characters from..from+length of a text print, in the page's points, as PaintPage
// draws it on that device; the part that an elided text does not show is left out.
QRectF PrintedBox(const TPageText& text, int from, int length, QPaintDevice* device);

#pragma once
// Draws a laid-out page with a painter whose coordinates are the page's points: the painter's
// transformation takes points to the device, whatever its resolution.
class QPainter;
struct TReportPage;

void PaintPage(QPainter& painter, const TReportPage& page);

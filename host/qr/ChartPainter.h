#pragma once
// Draws a chart with a painter whose coordinates are the page's points, as shapes and texts: a
// PDF holds it as paths and text, and it prints sharp at any resolution.
class QPainter;
struct TPageChart;

// dpi is the device's, which the painter's transformation takes points to.
void PaintChart(QPainter& painter, const TPageChart& chart, double dpi);

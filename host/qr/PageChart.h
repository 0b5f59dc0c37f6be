#pragma once
// A chart as a page draws it: its kind, its box in the page's points, its look and its points.
// The layout fills it with what its source added up; the designer with the last try-out's.
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

enum class TChartKind { ckBar, ckColumn, ckLine, ckPie };

struct TChartPoint {
  AnsiString category;
  double value = 0;
};

struct TPageChart {
  AnsiString element;  // the name of the chart element that drew it
  double left = 0, top = 0, width = 0, height = 0;
  TChartKind kind = TChartKind::ckColumn;
  AnsiString title;
  bool legend = true;
  bool values = true;  // each point's value printed beside it
  int decimals = 2;    // of the values printed, in the Brazilian form
  std::vector<std::uint32_t>
      colors;  // 0xRRGGBB, taken in turn by the points (a line takes the first)
  AnsiString fontName;
  int fontSize = 8;  // points
  std::vector<TChartPoint> points;
};

#pragma once
// The spread of a benchmark's times: the median to quote, the quartiles around it, and the
// smallest and largest, so that a wide range shows the machine was noisy.
#include <string>
#include <vector>

struct TSpread {
  double median = 0;
  double q1 = 0;  // first quartile
  double q3 = 0;  // third quartile
  double min = 0;
  double max = 0;
};

// Quartiles by linear interpolation between the sorted values; all zero for no values.
TSpread SpreadOf(std::vector<double> values);

// "12.345 ms (q1 12.001, q3 13.100; min 11.900, max 14.020)"
std::string Shown(const TSpread& spread, const char* unit);

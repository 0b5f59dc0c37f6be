/*
 * Sorts a copy of the times once, then reads the median, the quartiles and the extremes from it by
 * position.
 */
#include "Spread.h"

#include <algorithm>
#include <cstdio>

namespace {
// The value at that fraction of the sorted values, between the two nearest.
double At(const std::vector<double>& sorted, double fraction) {
  // Needs at least one value, which SpreadOf ensures. For four values, fraction 0.25 gives 0.75:
  // three quarters of the way from the first to the second.
  const double at = fraction * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  // Stays on the last value at fraction 1 or with a single value.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}
}  // namespace

TSpread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {At(values, 0.5), At(values, 0.25), At(values, 0.75), values.front(), values.back()};
}

std::string Shown(const TSpread& spread, const char* unit) {
  char text[160];
  std::snprintf(text, sizeof text, "%10.3f %s (q1 %.3f, q3 %.3f; min %.3f, max %.3f)",
                spread.median, unit, spread.q1, spread.q3, spread.min, spread.max);
  return text;
}

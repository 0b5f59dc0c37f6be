/*
 * Times two callables alternately on a steady clock and reduces each side to its median, lowest
 * and highest time, which PrintPaired then shows with their ratio.
 */
#include "PairedRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
double Millis(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

TSpread SpreadOf(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  // Needs at least one time. With an even count the median is the upper middle value: of four, the
  // third smallest.
  return {times[times.size() / 2], times.front(), times.back()};
}
}  // namespace

TPairedTimes RunPaired(int repetitions, const std::function<void()>& a,
                       const std::function<void()>& b) {
  std::vector<double> as, bs;
  for (int i = 0; i < repetitions; ++i) {
    as.push_back(Millis(a));
    bs.push_back(Millis(b));
  }
  return {SpreadOf(as), SpreadOf(bs)};
}

void PrintPaired(const char* what, const char* aName, const char* bName, const TPairedTimes& times,
                 const char* goal) {
  // The goal follows the ratio directly, so it brings its own leading space.
  std::printf(
      "%s:\n  %-22s %9.1f ms (%.1f to %.1f)\n  %-22s %9.1f ms (%.1f to %.1f)\n"
      "  ratio %.2f%s\n",
      what, aName, times.a.median, times.a.low, times.a.high, bName, times.b.median, times.b.low,
      times.b.high, times.Ratio(), goal);
}

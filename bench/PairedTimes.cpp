/*
 * Collects the times of two alternating sides and summarises them by rank. TimeInTurn keeps every
 * counted run in order, so equal indexes in the two lists belong to the same round; the pair
 * ratios rely on that. Each side reports its own milliseconds, usually by wrapping the measured
 * part in MillisOf.
 */
#include "PairedTimes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
// The value at that fraction of the sorted values, the nearer rank.
double At(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto last = static_cast<double>(values.size() - 1);
  // Picks a measured value, without interpolating: of five values, 0.25 gives index 1; of four,
  // 0.5 gives 1.5, rounded up to index 2. The list must not be empty.
  return values[static_cast<std::size_t>(std::lround(fraction * last))];
}

double Median(const std::vector<double>& values) {
  return At(values, 0.5);
}

void PrintSide(const TSideTimes& side) {
  std::printf("  %-28s median %9.3f ms   min %9.3f  q1 %9.3f  q3 %9.3f  max %9.3f  (%zu runs)\n",
              side.name.c_str(), Median(side.millis), At(side.millis, 0), At(side.millis, 0.25),
              At(side.millis, 0.75), At(side.millis, 1), side.millis.size());
}
}  // namespace

// Can differ from MedianRatio: with a = 10, 20, 30 and b = 10, 5, 20 the pairs give 1, 4 and 1.5,
// so 1.5, while the medians give 20 / 10 = 2.
double TPairedTimes::PairRatio() const {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.millis.size() && i < b.millis.size(); ++i) {
    ratios.push_back(a.millis[i] / b.millis[i]);
  }
  return Median(ratios);
}

double TPairedTimes::MedianRatio() const {
  return Median(a.millis) / Median(b.millis);
}

void TPairedTimes::Print(const std::string& title) const {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.millis.size() && i < b.millis.size(); ++i) {
    ratios.push_back(a.millis[i] / b.millis[i]);
  }
  std::printf("%s\n", title.c_str());
  PrintSide(a);
  PrintSide(b);
  std::printf(
      "  ratio %s / %s: %.3f (median of the pairs' ratios; q1 %.3f, q3 %.3f), %.3f of "
      "the medians\n",
      a.name.c_str(), b.name.c_str(), PairRatio(), At(ratios, 0.25), At(ratios, 0.75),
      MedianRatio());
  // Shows this result at once, even when stdout is buffered into a file or pipe.
  std::fflush(stdout);
}

TPairedTimes TimeInTurn(const std::string& nameA, const std::function<double()>& a,
                        const std::string& nameB, const std::function<double()>& b, int runs,
                        int warmup) {
  TPairedTimes times{{nameA, {}}, {nameB, {}}};
  // The returned times are dropped, so first-call costs stay out of the medians.
  for (int i = 0; i < warmup; ++i) {
    a();
    b();
  }
  for (int i = 0; i < runs; ++i) {
    times.a.millis.push_back(a());
    times.b.millis.push_back(b());
  }
  return times;
}

double MillisOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

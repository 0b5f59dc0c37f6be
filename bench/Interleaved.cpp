#include "Interleaved.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
using TClock = std::chrono::steady_clock;

double MicrosecondsOf(const std::function<void()>& work, int runs) {
  const TClock::time_point start = TClock::now();
  for (int i = 0; i < runs; ++i) work();
  return std::chrono::duration<double, std::micro>(TClock::now() - start).count() / runs;
}

// Runs that fill about roundMs, from one timed run.
int RunsPerRound(const std::function<void()>& work, double roundMs) {
  const double once = MicrosecondsOf(work, 1);
  return std::max(1, static_cast<int>(roundMs * 1000 / std::max(once, 1.0)));
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

TSpread SpreadOf(const std::vector<double>& values) {
  return {Quantile(values, 0.5), Quantile(values, 0.25), Quantile(values, 0.75)};
}
}  // namespace

TPairTimes TimeInterleaved(const std::function<void()>& a, const std::function<void()>& b,
                           int rounds, double roundMs) {
  // A first run of each warms what both read.
  const int runsA = RunsPerRound(a, roundMs);
  const int runsB = RunsPerRound(b, roundMs);
  std::vector<double> timesA, timesB;
  for (int round = 0; round < rounds; ++round) {
    timesA.push_back(MicrosecondsOf(a, runsA));
    timesB.push_back(MicrosecondsOf(b, runsB));
  }
  return {SpreadOf(timesA), SpreadOf(timesB)};
}

std::string Shown(const TSpread& spread) {
  char text[96];
  std::snprintf(text, sizeof text, "%9.1f us [%.1f-%.1f]", spread.median, spread.low, spread.high);
  return text;
}

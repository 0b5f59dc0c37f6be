#pragma once
// Two ways of doing the same work timed in turns, A then B, round after round, so that what the
// machine does meanwhile falls on both; each side's time per run is the median of its rounds,
// with the quartiles as its spread.
#include <functional>
#include <string>
#include <vector>

struct TSpread {
  double median = 0;
  double low = 0;   // first quartile
  double high = 0;  // third quartile
};

struct TPairTimes {
  TSpread a, b;  // microseconds per run
  double Ratio() const { return a.median / b.median; }
};

// Each round runs each side for about roundMs milliseconds (at least once).
TPairTimes TimeInterleaved(const std::function<void()>& a, const std::function<void()>& b,
                           int rounds, double roundMs);

// "1234.5 us [1200.1-1250.3]"
std::string Shown(const TSpread& spread);

#pragma once
// Two sides of a benchmark timed in turn (A B A B ...), so that a drift of the machine's speed
// reaches both alike; prints each side's median with its spread and the ratio A/B.
#include <functional>
#include <string>
#include <vector>

struct TSideTimes {
  std::string name;
  std::vector<double> millis;  // one a run, in the order run
};

struct TPairedTimes {
  TSideTimes a;
  TSideTimes b;
  // Median of the pairs' own ratios, and the ratio of the two medians.
  double PairRatio() const;
  double MedianRatio() const;
  // Both sides' median, minimum, quartiles and maximum, and the two ratios, under the title.
  void Print(const std::string& title) const;
};

// Runs `warmup` uncounted pairs, then `runs` counted ones. Each side returns the milliseconds of
// the work it measures, so that what it sets up and tears down around it is left out.
TPairedTimes TimeInTurn(const std::string& nameA, const std::function<double()>& a,
                        const std::string& nameB, const std::function<double()>& b, int runs,
                        int warmup);

// Milliseconds the work takes.
double MillisOf(const std::function<void()>& work);

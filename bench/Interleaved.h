#pragma once
// Two ways of doing the same work timed in turn, A then B, round after round, so that what the
// machine does meanwhile falls on both alike. Each side's figure is the median of its rounds with
// their spread; the ratio A/B is the median of the rounds' own ratios, with theirs.
#include <functional>
#include <string>
#include <vector>

#include "Spread.h"

struct TSideTimes {
  std::string name;
  std::vector<double> times;  // one a round, in the order run
};

struct TPairedTimes {
  TSideTimes a;
  TSideTimes b;
  std::string unit;  // of the times: "ms", or "us" a run

  TSpread A() const { return SpreadOf(a.times); }
  TSpread B() const { return SpreadOf(b.times); }
  // The rounds' ratios A/B.
  TSpread Ratios() const;
  // The median of the rounds' ratios.
  double Ratio() const { return Ratios().median; }
  // The title, each side's median and spread, the ratio with its spread and the ratio of the
  // medians, and the goal when one is given ("ratio at most 1.2").
  void Print(const std::string& title, const std::string& goal = "") const;
};

// Runs `warmup` uncounted rounds, then `runs` counted ones. Each side returns the milliseconds of
// the work it measures, so that what it sets up and tears down around it is left out.
TPairedTimes TimeInTurn(const std::string& nameA, const std::function<double()>& a,
                        const std::string& nameB, const std::function<double()>& b, int runs,
                        int warmup);

// The same, each side's whole call timed.
TPairedTimes TimeCallsInTurn(const std::string& nameA, const std::function<void()>& a,
                             const std::string& nameB, const std::function<void()>& b, int runs,
                             int warmup);

// For work too short to time once: each round runs each side as many times as fill about roundMs
// (at least once, 0 for once) after one warming run of each; the times are microseconds a run.
TPairedTimes TimeInterleaved(const std::string& nameA, const std::function<void()>& a,
                             const std::string& nameB, const std::function<void()>& b, int rounds,
                             double roundMs);

// Milliseconds the work takes.
double MillisOf(const std::function<void()>& work);

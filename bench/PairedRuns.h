#pragma once
// Two ways of doing the same work, run in turn (A B A B ...) so that a busy machine slows both
// alike, and their medians with the spread of the runs.
#include <functional>
#include <vector>

struct TSpread {
  double median, low, high;  // milliseconds
};

struct TPairedTimes {
  TSpread a, b;
  double Ratio() const { return a.median / b.median; }
};

TPairedTimes RunPaired(int repetitions, const std::function<void()>& a,
                       const std::function<void()>& b);
// "what: A 12.3 ms (12.0 to 13.1)   B 10.2 ms (10.0 to 10.9)   ratio 1.21 (goal <= 1.2)"
void PrintPaired(const char* what, const char* aName, const char* bName, const TPairedTimes& times,
                 const char* goal);

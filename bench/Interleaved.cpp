/*
 * Times two pieces of work alternately and reports how they compare. The timing functions all end
 * in TimeInTurn, which collects one figure a side each round: TimeCallsInTurn wraps whole calls in
 * MillisOf, and TimeInterleaved first repeats short work enough to measure it. Results at the same
 * index belong to the same round, and the ratios rely on that.
 */
#include "Interleaved.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
// Runs that fill about roundMs, from the one timed run given.
int RunsPerRound(double onceMs, double roundMs) {
  // Work of 0.5 ms in a round of 20 ms runs 40 times. The floor of 0.001 ms keeps a time of zero
  // from dividing.
  return std::max(1, static_cast<int>(roundMs / std::max(onceMs, 0.001)));
}

void PrintSide(const TSideTimes& side, const char* unit) {
  std::printf("  %-34s %s  (%zu rounds)\n", side.name.c_str(),
              Shown(SpreadOf(side.times), unit).c_str(), side.times.size());
}
}  // namespace

TSpread TPairedTimes::Ratios() const {
  std::vector<double> ratios;
  // Divides within each round, so a slow spell that hits both sides of it largely cancels out.
  for (std::size_t i = 0; i < a.times.size() && i < b.times.size(); ++i) {
    ratios.push_back(a.times[i] / b.times[i]);
  }
  return SpreadOf(ratios);
}

void TPairedTimes::Print(const std::string& title, const std::string& goal) const {
  std::printf("%s\n", title.c_str());
  PrintSide(a, unit.c_str());
  PrintSide(b, unit.c_str());
  const TSpread ratios = Ratios();
  // The two ratios can differ: rounds of 10, 20, 30 against 10, 10, 30 have a median ratio of 1,
  // but their medians give 2.
  std::printf(
      "  ratio %s / %s: %.3f (q1 %.3f, q3 %.3f; min %.3f, max %.3f), %.3f of the medians%s%s\n",
      a.name.c_str(), b.name.c_str(), ratios.median, ratios.q1, ratios.q3, ratios.min, ratios.max,
      A().median / B().median, goal.empty() ? "" : "; goal: ", goal.c_str());
  std::fflush(stdout);
}

TPairedTimes TimeInTurn(const std::string& nameA, const std::function<double()>& a,
                        const std::string& nameB, const std::function<double()>& b, int runs,
                        int warmup) {
  TPairedTimes times{{nameA, {}}, {nameB, {}}, "ms"};
  for (int i = 0; i < warmup; ++i) {
    // The returned times are dropped.
    a();
    b();
  }
  for (int i = 0; i < runs; ++i) {
    times.a.times.push_back(a());
    times.b.times.push_back(b());
  }
  return times;
}

TPairedTimes TimeCallsInTurn(const std::string& nameA, const std::function<void()>& a,
                             const std::string& nameB, const std::function<void()>& b, int runs,
                             int warmup) {
  return TimeInTurn(
      nameA, [&a] { return MillisOf(a); }, nameB, [&b] { return MillisOf(b); }, runs, warmup);
}

TPairedTimes TimeInterleaved(const std::string& nameA, const std::function<void()>& a,
                             const std::string& nameB, const std::function<void()>& b, int rounds,
                             double roundMs) {
  // This run also warms the side up, so the rounds below ask for no warmup.
  const int runsA = RunsPerRound(MillisOf(a), roundMs);
  const int runsB = RunsPerRound(MillisOf(b), roundMs);
  const auto perRun = [](const std::function<void()>& work, int runs) {
    // Holds the caller's function by reference, which outlives the timing.
    return [&work, runs] {
      // 40 runs in 20 ms make 500 microseconds a run.
      return MillisOf([&] {
               for (int i = 0; i < runs; ++i) work();
             }) *
             1000 / runs;
    };
  };
  TPairedTimes times = TimeInTurn(nameA, perRun(a, runsA), nameB, perRun(b, runsB), rounds, 0);
  times.unit = "us";
  return times;
}

double MillisOf(const std::function<void()>& work) {
  // A steady clock, which changes to the system time do not move.
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

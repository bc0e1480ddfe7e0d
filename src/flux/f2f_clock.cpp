#include "flux/f2f_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace flux {

namespace {

// Locking: this many consecutive intervals within this share of their mean.
constexpr size_t kLockIntervals = 6;
constexpr double kLockTolerance = 0.22;
// Shares of the clock period: below kHalf an interval is half a cell; two
// halves make a 1 if they sum to kOneFrom..kOneTo; an interval up to kZeroTo
// is a 0; beyond kGap the lock is lost (a drop-out or the swipe's end).
constexpr double kHalf = 0.75;
constexpr double kOneFrom = 0.7;
constexpr double kOneTo = 1.3;
constexpr double kZeroTo = 1.45;
constexpr double kGap = 4.0;
// The clock moves this share of the way to each cell's length, by at most
// kStep of itself: fast enough for a hand's acceleration, slow enough that one
// misplaced peak does not drag it away.
constexpr double kFollow = 0.25;
constexpr double kStep = 0.25;
// Each error costs kErrorCost, each good cell pays one back; at kUnlockAt the
// clock has lost the signal.
constexpr int kErrorCost = 4;
constexpr int kUnlockAt = 12;
// Shorter locked stretches are noise that happened to look regular.
constexpr size_t kShortestRun = 24;
// Stretches further apart than this many cells are separate events, not
// one swipe with a drop-out.
constexpr double kLongestDropOut = 64;

struct Run {
  std::vector<uint8_t> cells;
  double start = 0;  // the first cell's leading flux change
  double end = 0;    // the flux change that closes the last cell
  double period = 0;
  double periodSum = 0;
  double jitterSum = 0;
  int errors = 0;
};

double LockPeriod(const std::vector<double>& d, size_t i) {
  double sum = 0;
  for (size_t k = i; k < i + kLockIntervals; ++k) sum += d[k];
  const double mean = sum / kLockIntervals;
  for (size_t k = i; k < i + kLockIntervals; ++k) {
    if (std::abs(d[k] - mean) > kLockTolerance * mean) return 0;
  }
  return mean;
}

// Follows the clock from interval i (already locked at `period`) until the
// lock is lost; i ends on the interval that ended it.
Run FollowClock(const std::vector<double>& times, const std::vector<double>& d, size_t& i, double period) {
  Run run;
  run.start = times[i];
  run.period = period;
  int trouble = 0;
  double carry = 0;  // an interval cut by a stray peak, added to the next
  for (; i < d.size(); ++i) {
    const double p = run.period;
    const double len = d[i] + carry;
    carry = 0;
    if (len > kGap * p) break;
    double cellLength = len;
    int cells = 1;
    bool error = false;
    if (len < kHalf * p) {
      const bool hasNext = i + 1 < d.size();
      const double pair = hasNext ? len + d[i + 1] : 0;
      if (hasNext && d[i + 1] < kHalf * p && pair >= kOneFrom * p && pair <= kOneTo * p) {
        run.cells.push_back(1);
        cellLength = pair;
        ++i;
      } else {
        carry = len;
        ++run.errors;
        trouble += kErrorCost;
        if (trouble >= kUnlockAt) break;
        continue;
      }
    } else if (len <= kZeroTo * p) {
      run.cells.push_back(0);
    } else {
      cells = std::max(1, static_cast<int>(std::lround(len / p)));
      run.cells.insert(run.cells.end(), static_cast<size_t>(cells), 0);
      cellLength = len / cells;
      error = true;
    }
    const double deviation = (cellLength - p) / p;
    run.jitterSum += deviation * deviation * cells;
    run.period += kFollow * std::clamp(cellLength - p, -kStep * p, kStep * p);
    run.periodSum += cellLength * cells;
    run.end = times[i + 1];
    if (error) {
      ++run.errors;
      trouble += kErrorCost;
      if (trouble >= kUnlockAt) break;
    } else {
      trouble = std::max(0, trouble - 1);
    }
  }
  return run;
}

}  // namespace

ClockRecovery RecoverClock(const std::vector<double>& times) {
  std::vector<double> d;
  for (size_t k = 1; k < times.size(); ++k) d.push_back(times[k] - times[k - 1]);

  std::vector<Run> runs;
  double lastPeriod = 0;
  size_t i = 0;
  while (i + kLockIntervals <= d.size()) {
    double period = LockPeriod(d, i);
    if (period == 0) {
      ++i;
      continue;
    }
    // After a drop-out a run of ones may be what looks regular first.
    if (lastPeriod > 0 && period < 0.7 * lastPeriod) period *= 2;
    Run run = FollowClock(times, d, i, period);
    ++i;
    if (run.cells.size() < kShortestRun) continue;
    lastPeriod = run.period;
    runs.push_back(std::move(run));
  }

  // Runs close together are one swipe with drop-outs: joined, the missing
  // cells filled with zeros. Of several such groups the longest is the swipe.
  ClockRecovery best;
  ClockRecovery group;
  double groupPeriodSum = 0;
  double groupJitterSum = 0;
  const Run* last = nullptr;
  auto finish = [&] {
    if (group.cells.empty()) return;
    group.meanPeriod = groupPeriodSum / static_cast<double>(group.cells.size());
    group.jitter = groupJitterSum / static_cast<double>(group.cells.size());
    if (group.cells.size() > best.cells.size()) best = group;
    group = {};
    groupPeriodSum = groupJitterSum = 0;
  };
  for (const Run& run : runs) {
    if (last) {
      const double period = (last->period + run.period) / 2;
      const double missing = std::round((run.start - last->end) / period);
      if (missing > kLongestDropOut) {
        finish();
      } else {
        group.cells.insert(group.cells.end(), static_cast<size_t>(std::max(0.0, missing)), 0);
        groupPeriodSum += std::max(0.0, missing) * period;
        ++group.errors;
      }
    }
    group.cells.insert(group.cells.end(), run.cells.begin(), run.cells.end());
    groupPeriodSum += run.periodSum;
    groupJitterSum += run.jitterSum;
    group.errors += run.errors;
    ++group.runs;
    last = &run;
  }
  finish();
  return best;
}

std::vector<uint8_t> CellsFromFlux(const std::vector<double>& times) { return RecoverClock(times).cells; }

}  // namespace flux

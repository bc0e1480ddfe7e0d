#include "flux/f2f_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace flux {

namespace {

// Locking: this many consecutive intervals within this share of their mean.
constexpr size_t kLockIntervals = 6;
constexpr double kLockTolerance = 0.22;
// Where the next flux change falls, in clock periods from the cell's start:
// from kMiddleFrom to kHalf it is the middle of a 1 (closed by a change at
// kOneFrom to kZeroTo), before that a stray; up to kZeroTo it closes a 0;
// beyond kGap the lock is lost (a drop-out or the swipe's end).
constexpr double kMiddleFrom = 0.25;
constexpr double kHalf = 0.75;
constexpr double kOneFrom = 0.7;
constexpr double kZeroTo = 1.45;
constexpr double kGap = 4.0;
// How far a cell's closing change moves the clock's phase and its period,
// each cell's lateness counted up to kStep of a period: fast enough for a
// hand's acceleration, slow enough that one misplaced peak does not drag the
// clock away.
constexpr double kPhase = 0.5;
constexpr double kFollow = 0.15;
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

// Follows the clock from flux change i (already locked at `period`) until the
// lock is lost; i ends on the last flux change used. Each cell is judged
// against where the clock expects it, not against the last flux change, so
// a change pushed about by its neighbours does not move the next decision.
Run FollowClock(const std::vector<double>& times, size_t& i, double period) {
  Run run;
  run.start = run.end = times[i];
  run.period = period;
  double edge = times[i];  // the clock's idea of the current cell's start
  int trouble = 0;
  size_t j = i + 1;
  auto fail = [&] {
    ++run.errors;
    trouble += kErrorCost;
    return trouble >= kUnlockAt;
  };
  while (j < times.size()) {
    const double p = run.period;
    const double x = (times[j] - edge) / p;
    if (x > kGap) break;
    int cells = 1;
    double closing = times[j];
    bool error = false;
    if (x < kHalf) {
      const double y = j + 1 < times.size() ? (times[j + 1] - edge) / p : 0;
      if (x >= kMiddleFrom && y >= kOneFrom && y <= kZeroTo) {
        run.cells.push_back(1);
        closing = times[j + 1];
        j += 2;
      } else {
        // A stray change: dropped.
        ++j;
        if (fail()) break;
        continue;
      }
    } else if (x <= kZeroTo) {
      run.cells.push_back(0);
      ++j;
    } else {
      cells = std::max(1, static_cast<int>(std::lround(x)));
      run.cells.insert(run.cells.end(), static_cast<size_t>(cells), 0);
      ++j;
      error = true;
    }
    const double expected = edge + cells * p;
    const double late = std::clamp((closing - expected) / cells, -kStep * p, kStep * p);
    edge = expected + kPhase * late * cells;
    run.period += kFollow * late;
    run.jitterSum += (late / p) * (late / p) * cells;
    run.periodSum += (closing - run.end);
    run.end = closing;
    if (error) {
      if (fail()) break;
    } else {
      trouble = std::max(0, trouble - 1);
    }
  }
  i = j - 1;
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
    Run run = FollowClock(times, i, period);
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

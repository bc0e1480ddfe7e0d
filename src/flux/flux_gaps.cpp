#include "flux/flux_gaps.h"

#include "flux/clock_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace flux {

namespace {

// An interval is a gap when it is kGapOverCell times as long as the longest
// of the kNeighbours intervals on its shorter side (about a cell there).
constexpr double kGapOverCell = 4;
constexpr size_t kNeighbours = 8;
// A run of zeros: kZeroRun intervals in a row within kSameLength of each
// other, among the kZeroReach intervals next to the gap (a stray pulse or
// two may lie between).
constexpr size_t kZeroRun = 10;
constexpr size_t kZeroReach = 14;
constexpr double kSameLength = 1.5;
// Fewer changes than this between two gaps are noise heard while the card
// stood still.
constexpr size_t kLeastPiece = 8;
// A pause has the card's clock on either side: its kNeighbours intervals
// there within kFitsClock octaves of the swipe's clock or half of it (noise
// before or after a card does not keep it).
constexpr double kFitsClock = 0.6;
// An interval this much shorter than the cell is half of a 1.
constexpr double kHalfOfCell = 0.75;

double Interval(std::span<const double> times, size_t k) { return times[k + 1] - times[k]; }

// The longest interval of [from, to), or infinity for none.
double Longest(std::span<const double> times, size_t from, size_t to) {
  double longest = 0;
  for (size_t k = from; k < to; ++k) longest = std::max(longest, Interval(times, k));
  return from < to ? longest : std::numeric_limits<double>::infinity();
}

std::vector<size_t> Gaps(std::span<const double> times) {
  std::vector<size_t> gaps;
  const size_t n = times.size() < 2 ? 0 : times.size() - 1;
  for (size_t k = 0; k < n; ++k) {
    const double before = Longest(times, k - std::min(k, kNeighbours), k);
    const double after = Longest(times, k + 1, std::min(n, k + 1 + kNeighbours));
    if (Interval(times, k) > kGapOverCell * std::min(before, after)) gaps.push_back(k);
  }
  return gaps;
}

// Whether the intervals [from, to) hold a run of zeros.
bool HoldsZeroRun(std::span<const double> times, size_t from, size_t to) {
  for (size_t s = from; s + kZeroRun <= to; ++s) {
    double low = Interval(times, s);
    double high = low;
    for (size_t k = s + 1; k < s + kZeroRun; ++k) {
      low = std::min(low, Interval(times, k));
      high = std::max(high, Interval(times, k));
    }
    if (high <= kSameLength * low) return true;
  }
  return false;
}

// The times without the few changes between two gaps.
std::vector<double> WithoutNoiseInPauses(std::span<const double> recorded) {
  std::vector<double> times;
  size_t from = 0;  // the first change not yet kept or dropped
  const std::vector<size_t> gaps = Gaps(recorded);
  for (size_t g = 0; g + 1 < gaps.size(); ++g) {
    if (gaps[g + 1] - gaps[g] >= kLeastPiece) continue;
    times.insert(times.end(), recorded.begin() + static_cast<std::ptrdiff_t>(from),
                 recorded.begin() + static_cast<std::ptrdiff_t>(gaps[g]) + 1);
    from = gaps[g + 1] + 1;
  }
  times.insert(times.end(), recorded.begin() + static_cast<std::ptrdiff_t>(std::min(from, recorded.size())), recorded.end());
  return times;
}

bool KeepsClock(std::span<const double> times, size_t from, size_t to, double clock) {
  for (size_t k = from; k < to; ++k) {
    const double d = std::log2(std::max(Interval(times, k), 1e-9)) - clock;
    if (std::abs(d) >= kFitsClock && std::abs(d + 1) >= kFitsClock) return false;
  }
  return true;
}

}  // namespace

std::vector<ChangeRange> SwipesApart(std::span<const double> times) {
  std::vector<ChangeRange> swipes;
  if (times.empty()) return swipes;
  size_t first = 0;
  for (size_t gap : Gaps(times)) {
    const size_t next = gap + 1;
    const bool leadOut = HoldsZeroRun(times, gap - std::min(gap - first, kZeroReach), gap);
    const size_t end = std::min(times.size() - 1, next + kZeroReach);
    const bool leadIn = HoldsZeroRun(times, next, end);
    if (leadOut && leadIn) {
      swipes.push_back({first, gap});
      first = next;
    }
  }
  swipes.push_back({first, times.size() - 1});
  return swipes;
}

PauselessTimes::PauselessTimes(std::span<const double> recorded) : times_(WithoutNoiseInPauses(recorded)) {
  const std::vector<double> times = times_;
  const size_t n = times.size() < 2 ? 0 : times.size() - 1;
  std::vector<double> octaves;
  for (size_t k = 0; k < n; ++k) octaves.push_back(std::log2(std::max(Interval(times, k), 1e-9)));
  const double clock = n > 0 ? EstimateClock(octaves) : 0;
  double removed = 0;
  for (size_t gap : Gaps(times)) {
    const size_t before = gap - std::min(gap, kNeighbours);
    const size_t after = std::min(n, gap + 1 + kNeighbours);
    if (gap - before < kNeighbours || after - gap - 1 < kNeighbours || !KeepsClock(times, before, gap, clock) ||
        !KeepsClock(times, gap + 1, after, clock)) {
      continue;
    }
    // The cell before the pause, and the halves next to it on either side.
    const double known = Longest(times, before, gap);
    size_t halves = 0;
    for (size_t k = gap; k-- > 0 && Interval(times, k) < kHalfOfCell * known;) ++halves;
    for (size_t k = gap + 1; k < n && Interval(times, k) < kHalfOfCell * known; ++k) ++halves;
    const double kept = halves % 2 == 1 ? known / 2 : known;
    removed += Interval(times, gap) - kept;
    pauseEnds_.push_back(times[gap + 1] - removed);
    removed_.push_back(removed);
    for (size_t k = gap + 1; k < times_.size(); ++k) times_[k] = times[k] - removed;
  }
}

double PauselessTimes::Recorded(double t) const {
  const auto after = std::upper_bound(pauseEnds_.begin(), pauseEnds_.end(), t);
  // A time at a pause's end is already after the pause.
  const size_t passed = static_cast<size_t>(after - pauseEnds_.begin());
  return passed == 0 ? t : t + removed_[passed - 1];
}

}  // namespace flux

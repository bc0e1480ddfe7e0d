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
// two may lie between); the longest of these is a cell there.
constexpr size_t kZeroRun = 10;
constexpr size_t kZeroReach = 24;
constexpr double kSameLength = 1.5;
// Fewer changes than this between two gaps are noise heard while the card
// stood still, however regular.
constexpr size_t kLeastPiece = 8;
// Cells this much longer on one side of a gap than on the other are two
// swipes: the clock does not jump so far across a pause.
constexpr double kOtherSwipe = 2.2;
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
  // Halves of a run of 1s are of one length too, but shorter than the cells.
  const double cell = Longest(times, from, to);
  for (size_t s = from; s + kZeroRun <= to; ++s) {
    double low = Interval(times, s);
    double high = low;
    for (size_t k = s + 1; k < s + kZeroRun; ++k) {
      low = std::min(low, Interval(times, k));
      high = std::max(high, Interval(times, k));
    }
    if (high <= kSameLength * low && low >= kHalfOfCell * cell) return true;
  }
  return false;
}

bool KeepsClock(std::span<const double> times, size_t from, size_t to, double clock) {
  for (size_t k = from; k < to; ++k) {
    const double d = std::log2(std::max(Interval(times, k), 1e-9)) - clock;
    if (std::abs(d) >= kFitsClock && std::abs(d + 1) >= kFitsClock) return false;
  }
  return true;
}

// The swipe's clock, in octaves.
double ClockOf(std::span<const double> times) {
  std::vector<double> octaves;
  for (size_t k = 0; k + 1 < times.size(); ++k) octaves.push_back(std::log2(std::max(Interval(times, k), 1e-9)));
  return octaves.empty() ? 0 : EstimateClock(octaves);
}

// The times without the changes between two gaps that are noise heard while
// the card stood still: a few, or more that do not keep the clock.
std::vector<double> WithoutNoiseInPauses(std::span<const double> recorded) {
  std::vector<double> times;
  size_t from = 0;  // the first change not yet kept or dropped
  const std::vector<size_t> gaps = Gaps(recorded);
  const double clock = ClockOf(recorded);
  for (size_t g = 0; g + 1 < gaps.size(); ++g) {
    const size_t first = gaps[g] + 1;
    const size_t last = gaps[g + 1];
    if (last - first + 1 >= kLeastPiece && KeepsClock(recorded, first, last, clock)) continue;
    times.insert(times.end(), recorded.begin() + static_cast<std::ptrdiff_t>(from),
                 recorded.begin() + static_cast<std::ptrdiff_t>(gaps[g]) + 1);
    from = last + 1;
  }
  times.insert(times.end(), recorded.begin() + static_cast<std::ptrdiff_t>(std::min(from, recorded.size())), recorded.end());
  return times;
}

// Whether the changes [first, last] are a piece of a card rather than noise
// in the quiet: enough of them, and, unless there are many, most intervals
// keeping their own clock.
bool IsCardPiece(std::span<const double> times, size_t first, size_t last) {
  constexpr double kMostFit = 0.8;
  constexpr size_t kSurelyCard = 4 * kLeastPiece;
  if (last + 1 - first < kLeastPiece) return false;
  if (last + 1 - first >= kSurelyCard) return true;
  const std::span<const double> piece = times.subspan(first, last + 1 - first);
  const double clock = ClockOf(piece);
  size_t fit = 0;
  for (size_t k = 0; k + 1 < piece.size(); ++k) fit += KeepsClock(piece, k, k + 1, clock) ? 1 : 0;
  return static_cast<double>(fit) >= kMostFit * static_cast<double>(piece.size() - 1);
}

}  // namespace

std::vector<ChangeRange> SwipesApart(std::span<const double> times) {
  std::vector<ChangeRange> swipes;
  if (times.empty()) return swipes;
  // The pieces between gaps; noise in the quiet lies between the pieces
  // whose ends are looked at.
  std::vector<ChangeRange> pieces;
  size_t from = 0;
  for (size_t gap : Gaps(times)) {
    if (IsCardPiece(times, from, gap)) pieces.push_back({from, gap});
    from = gap + 1;
  }
  if (IsCardPiece(times, from, times.size() - 1)) pieces.push_back({from, times.size() - 1});
  size_t first = 0;
  for (size_t p = 0; p + 1 < pieces.size(); ++p) {
    const ChangeRange& before = pieces[p];
    const ChangeRange& after = pieces[p + 1];
    const bool leadOut = HoldsZeroRun(times, before.last - std::min(before.last - before.first, kZeroReach), before.last);
    const bool leadIn = HoldsZeroRun(times, after.first, std::min(after.last, after.first + kZeroReach));
    const double cellBefore = Longest(times, before.last - std::min(before.last - before.first, kZeroReach), before.last);
    const double cellAfter = Longest(times, after.first, std::min(after.last, after.first + kZeroReach));
    const bool otherClock = std::max(cellBefore, cellAfter) > kOtherSwipe * std::min(cellBefore, cellAfter);
    if ((leadOut && leadIn) || otherClock) {
      swipes.push_back({first, before.last});
      first = before.last + 1;
    }
  }
  swipes.push_back({first, times.size() - 1});
  return swipes;
}

PauselessTimes::PauselessTimes(std::span<const double> recorded) : times_(WithoutNoiseInPauses(recorded)) {
  const std::vector<double> times = times_;
  const size_t n = times.size() < 2 ? 0 : times.size() - 1;
  const double clock = ClockOf(times);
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

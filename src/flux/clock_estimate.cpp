#include "flux/clock_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace flux {

namespace {

// The estimate: where a band of this half-width (octaves) and the band an
// octave below hold the most intervals, searched on a grid of this step.
constexpr double kClusterWidth = 0.2;
constexpr double kEstimateStep = 0.01;
// The swipe's stretch: intervals within kFitsClock octaves of the clock or of
// half of it (wide enough for a swipe that slows or speeds up by a third)
// count one each, the others kMisfitCost against, and a longer gap kGapCost
// more for each octave it is longer. A gap of a few cells inside a worn track
// costs less than the track's cells after it count.
constexpr double kFitsClock = 0.6;
constexpr double kMisfitCost = 2;
constexpr double kGapCost = 6;
// The clock the intervals are held against follows each fitting one by this
// share: a hand that speeds up or slows down sharply keeps its swipe whole.
constexpr double kFollowClock = 0.1;

}  // namespace

// The intervals are counted on a grid of kEstimateStep, so the search costs a
// pass over them and one over the grid.
double EstimateClock(const std::vector<double>& octaves) {
  std::vector<double> u = octaves;
  const size_t n = u.size();
  const auto rank = [&](size_t k) {
    std::nth_element(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(k), u.end());
    return u[k];
  };
  const double lowest = rank(n * 2 / 100);
  const double highest = rank(n - 1 - n * 2 / 100) + 1;
  // Grid step g holds the intervals from base + g steps on; below[g] counts
  // those below step g.
  const int reach = static_cast<int>(std::ceil(kClusterWidth / kEstimateStep));
  const double base = lowest - 1 - (reach + 1) * kEstimateStep;
  const int steps = static_cast<int>(std::ceil((highest - base) / kEstimateStep)) + reach + 2;
  std::vector<long> below(static_cast<size_t>(steps) + 1, 0);
  for (double o : octaves) {
    const int g = static_cast<int>(std::floor((o - base) / kEstimateStep));
    if (g >= 0 && g < steps) ++below[static_cast<size_t>(g) + 1];
  }
  for (size_t g = 1; g < below.size(); ++g) below[g] += below[g - 1];
  // The intervals within kClusterWidth of grid step g.
  auto count = [&](int g) {
    const int from = std::clamp(g - reach, 0, steps);
    const int to = std::clamp(g + reach + 1, 0, steps);
    return below[static_cast<size_t>(to)] - below[static_cast<size_t>(from)];
  };
  const int octave = static_cast<int>(std::lround(1 / kEstimateStep));
  long best = -1;
  int from = 0;
  int to = 0;
  bool inBestRun = false;
  for (int g = static_cast<int>(std::floor((lowest - base) / kEstimateStep)); base + g * kEstimateStep <= highest; ++g) {
    const long score = count(g) + count(g - octave);
    if (score > best) {
      best = score;
      from = to = g;
      inBestRun = true;
    } else if (score == best && inBestRun) {
      to = g;
    } else {
      inBestRun = false;
    }
  }
  return base + (from + to) / 2.0 * kEstimateStep + kEstimateStep / 2;
}

namespace {

struct ScoredStretch {
  Stretch stretch;
  double score = 0;
};

// The best stretch with the clock followed from one end: k-th interval in
// the pass is octaves[at(k)].
template <typename At>
ScoredStretch FollowedStretch(const std::vector<double>& octaves, double clock, At at) {
  ScoredStretch best;
  double score = 0;
  size_t from = 0;
  double local = clock;  // follows the card's speed as it changes
  double slowest = clock;  // of `local` since `from`
  double fastest = clock;
  for (size_t k = 0; k < octaves.size(); ++k) {
    const double d = octaves[at(k)] - local;
    const bool fits = std::abs(d) < kFitsClock || std::abs(d + 1) < kFitsClock;
    if (fits) local += kFollowClock * (std::abs(d) < std::abs(d + 1) ? d : d + 1);
    if (score <= 0) {
      score = 0;
      from = k;
      slowest = fastest = local;
    }
    slowest = std::max(slowest, local);
    fastest = std::min(fastest, local);
    score += fits ? 1 : -kMisfitCost - kGapCost * std::max(0.0, d - 1 - kFitsClock);
    if (score > best.score) best = {{from, k + 1, slowest - fastest}, score};
  }
  return best;
}

}  // namespace

// The swipe's clock is where most of it runs; a hand that changed speed
// sharply keeps it only on one side of the change, so the clock is followed
// from either end and the longer stretch kept.
Stretch SwipeStretch(const std::vector<double>& octaves, double clock) {
  const size_t n = octaves.size();
  const ScoredStretch forwards = FollowedStretch(octaves, clock, [](size_t k) { return k; });
  const ScoredStretch backwards = FollowedStretch(octaves, clock, [n](size_t k) { return n - 1 - k; });
  if (backwards.score <= forwards.score) return forwards.stretch;
  // Pass positions k (interval n - 1 - k) to flux changes in time order.
  return {n - backwards.stretch.last, n - backwards.stretch.first, backwards.stretch.clockSpan};
}

}  // namespace flux

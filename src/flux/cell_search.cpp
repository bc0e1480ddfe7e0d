#include "flux/cell_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace flux {

namespace {

// The search's grid, as a share of the typical cell; the cells it tries,
// as shares of the local clock's; and the most grid points it searches.
constexpr double kGridShare = 0.05;
constexpr double kShortestCell = 0.65;
constexpr double kLongestCell = 1.4;
constexpr size_t kMostGridPoints = 100000;

constexpr double kNone = -std::numeric_limits<double>::infinity();

}  // namespace

SearchedCells SearchCells(std::span<const float> x, double rate, const PulseFit& fit, const CellBounds& clock) {
  const size_t clockCells = clock.size() - 1;
  // The local clock per clock cell: the median of its neighbours' lengths.
  std::vector<double> local(clockCells);
  for (size_t k = 0; k < clockCells; ++k) local[k] = LocalPeriod(clock, k, k);
  std::vector<double> lengths;
  for (size_t k = 0; k < clockCells; ++k) lengths.push_back(CellLength(clock, k));
  std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
  const double typical = lengths[lengths.size() / 2];
  const double step = kGridShare * typical;
  const double t0 = clock.front();
  const size_t grid = static_cast<size_t>(std::lround((clock.back() - t0) / step));
  if (grid < 4 || grid > kMostGridPoints) return {};
  const auto periodAt = [&](double t) {
    const auto it = std::upper_bound(clock.begin(), clock.end(), t);
    const size_t k = std::clamp<size_t>(static_cast<size_t>(it - clock.begin()), 1, clockCells) - 1;
    return local[k] > 0 ? local[k] : typical;
  };
  // Per half grid point: the pulse's width there, the signal's correlation
  // with a unit pulse and its energy.
  const size_t halves = 2 * grid + 1;
  std::vector<double> sigma(halves), along(halves), self(halves), height(halves);
  for (size_t i = 0; i < halves; ++i) {
    const double centre = t0 + static_cast<double>(i) * step / 2;
    sigma[i] = fit.widthShare * periodAt(centre);
    height[i] = fit.HeightAt(centre);
    const double lo = std::max(0.0, std::ceil((centre - kPulseReachSigmas * sigma[i]) * rate));
    const double hi = std::min(static_cast<double>(x.size()), std::floor((centre + kPulseReachSigmas * sigma[i]) * rate) + 1);
    double a = 0, e = 0;
    for (double n = lo; n < hi; ++n) {
      const double u = (n / rate - centre) / sigma[i];
      const double g = std::exp(-0.5 * u * u);
      a += x[static_cast<size_t>(n)] * g;
      e += g * g;
    }
    along[i] = a;
    self[i] = e;
  }
  // The overlap of two unit pulses at half grid points i and j.
  const auto overlap = [&](size_t i, size_t j) {
    const double s = (sigma[i] + sigma[j]) / 2;
    const double d = static_cast<double>(i > j ? i - j : j - i) * step / 2;
    return std::sqrt(self[i] * self[j]) * std::exp(-d * d / (4 * s * s));
  };
  // States at a grid point where a cell opens: sign of its opening change
  // (0 for +) * 2 + whether the cell before had a middle change.
  struct Back {
    uint32_t from = 0;  // grid point
    uint8_t state = 0;
    uint8_t value = 0;
  };
  std::vector<std::array<double, 4>> score(grid + 1);
  std::vector<std::array<Back, 4>> back(grid + 1);
  for (auto& sc : score) sc.fill(kNone);
  const double twoNoise = 2 * fit.noise;
  // The first cell's opening change, of either polarity.
  score[0][0] = (2 * height[0] * along[0] - height[0] * height[0] * self[0]) / twoNoise;
  score[0][2] = (-2 * height[0] * along[0] - height[0] * height[0] * self[0]) / twoNoise;
  for (size_t j = 0; j < grid; ++j) {
    const double at = t0 + static_cast<double>(j) * step;
    const double period = periodAt(at);
    const long shortest = std::max(2L, static_cast<long>(std::ceil(kShortestCell * period / step)));
    const long longest = static_cast<long>(std::floor(kLongestCell * period / step));
    const size_t prevMiddle = 2 * j >= static_cast<size_t>(std::lround(period / step)) ? 2 * j - static_cast<size_t>(std::lround(period / step)) : 0;
    for (int state = 0; state < 4; ++state) {
      const double here = score[j][static_cast<size_t>(state)];
      if (here == kNone) continue;
      const double sign = (state >> 1) ? -1.0 : 1.0;
      const bool hadMiddle = state & 1;
      const size_t open = 2 * j;
      for (long len = shortest; len <= longest; ++len) {
        const size_t end = j + static_cast<size_t>(len);
        if (end > grid) break;
        // Each pulse: 2 h s C - h^2 E, less 2 h h' s s' R with those before it.
        const double prior = PaceLikelihood(static_cast<double>(len) * step, period);
        const size_t close = 2 * end;
        for (int value = 0; value < 2; ++value) {
          double gain = 0;
          const double closeSign = value ? sign : -sign;
          double midSign = 0;
          size_t mid = 0;
          if (value) {
            mid = open + static_cast<size_t>(len);
            midSign = -sign;
            gain += 2 * height[mid] * midSign * along[mid] - height[mid] * height[mid] * self[mid];
            gain -= 2 * height[mid] * height[open] * midSign * sign * overlap(mid, open);
            if (hadMiddle) gain -= 2 * height[mid] * height[prevMiddle] * midSign * (-sign) * overlap(mid, prevMiddle);
          }
          gain += 2 * height[close] * closeSign * along[close] - height[close] * height[close] * self[close];
          gain -= 2 * height[close] * height[open] * closeSign * sign * overlap(close, open);
          if (value) gain -= 2 * height[close] * height[mid] * closeSign * midSign * overlap(close, mid);
          if (hadMiddle) gain -= 2 * height[close] * height[prevMiddle] * closeSign * (-sign) * overlap(close, prevMiddle);
          const double total = here + gain / twoNoise + prior;
          const int next = (closeSign < 0 ? 2 : 0) + value;
          if (total > score[end][static_cast<size_t>(next)]) {
            score[end][static_cast<size_t>(next)] = total;
            back[end][static_cast<size_t>(next)] = {static_cast<uint32_t>(j), static_cast<uint8_t>(state), static_cast<uint8_t>(value)};
          }
        }
      }
    }
  }
  int state = 0;
  for (int s = 1; s < 4; ++s) {
    if (score[grid][static_cast<size_t>(s)] > score[grid][static_cast<size_t>(state)]) state = s;
  }
  if (score[grid][static_cast<size_t>(state)] == kNone) return {};
  SearchedCells found;
  for (size_t j = grid; j > 0;) {
    const Back& b = back[j][static_cast<size_t>(state)];
    found.bounds.push_back(t0 + static_cast<double>(j) * step);
    found.values.push_back(b.value);
    state = b.state;
    j = b.from;
  }
  found.bounds.push_back(t0);
  std::reverse(found.bounds.begin(), found.bounds.end());
  std::reverse(found.values.begin(), found.values.end());
  found.bounds.back() = clock.back();
  return found;
}

}  // namespace flux

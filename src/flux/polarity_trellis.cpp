#include "flux/polarity_trellis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace flux {

namespace {

// How far from where the clock puts a change its peak is looked for, as a
// share of the cell.
constexpr double kReach = 0.1;
// A middle pulse is taken when it is at least this share of a typical one.
constexpr double kMiddleShare = 0.65;
// A cell this many times as long as its longer neighbour keeps its value.
constexpr double kHeldOverNeighbours = 1.8;

// The highest and lowest of the signal within `reach` seconds of `time`: the
// clock puts a change near, not on, its pulse's peak.
struct Extremes {
  float high = 0;
  float low = 0;
  float Towards(double sign) const { return sign > 0 ? high : -low; }
};

Extremes Around(const std::vector<float>& y, double sampleRate, double delaySamples, double time, double reach) {
  const double centre = time * sampleRate + delaySamples;
  const double span = reach * sampleRate;
  const double first = std::max(0.0, std::round(centre - span));
  const double last = std::min(static_cast<double>(y.size()) - 1, std::round(centre + span));
  Extremes e;
  if (first > last) return e;
  e.high = e.low = y[static_cast<size_t>(first)];
  for (size_t i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) {
    e.high = std::max(e.high, y[i]);
    e.low = std::min(e.low, y[i]);
  }
  return e;
}

// The typical pulse height: the median magnitude at the cells' openings.
float TypicalHeight(const std::vector<Extremes>& openings) {
  std::vector<float> magnitudes;
  for (const Extremes& e : openings) magnitudes.push_back(std::max(e.high, -e.low));
  const auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
  std::nth_element(magnitudes.begin(), middle, magnitudes.end());
  return *middle;
}

}  // namespace

void ChooseValuesByPolarity(const std::vector<float>& y, double sampleRate, double delaySamples,
                            RecoveredSwipe& swipe) {
  const size_t count = swipe.cells.size();
  if (count < 2 || swipe.DoubtfulCount() == 0) return;
  // The signal at each cell boundary (count + 1 of them) and at each cell's
  // middle.
  std::vector<Extremes> openings(count + 1);
  std::vector<Extremes> middles(count);
  std::vector<bool> held(count);
  for (size_t k = 0; k < count; ++k) {
    const RecoveredCell& c = swipe.cells[k];
    const double length = c.end - c.start;
    const double before = k > 0 ? swipe.cells[k - 1].end - swipe.cells[k - 1].start : length;
    const double after = k + 1 < count ? swipe.cells[k + 1].end - swipe.cells[k + 1].start : length;
    // A sure cell keeps its value, and so does one far longer than both
    // neighbours: it spans the card standing still, and where its middle
    // change would be the clock cannot say.
    held[k] = !c.Doubtful() || length > kHeldOverNeighbours * std::max(before, after);
    const double reach = kReach * std::min({length, before, after});
    openings[k] = Around(y, sampleRate, delaySamples, c.start, reach);
    middles[k] = Around(y, sampleRate, delaySamples, (c.start + c.end) / 2, reach);
    if (k + 1 == count) openings[count] = Around(y, sampleRate, delaySamples, c.end, reach);
  }
  const float height = TypicalHeight(openings);
  if (height <= 0) return;
  // Two states: the polarity of the boundary's change. Each path scores how
  // well the signal matches the pulses it implies (white hiss: the
  // correlation less half the energy of each pulse it adds).
  std::array<double, 2> score{openings[0].Towards(1), openings[0].Towards(-1)};
  std::vector<std::array<uint8_t, 2>> from(count);  // the state each state came from
  for (size_t k = 0; k < count; ++k) {
    std::array<double, 2> next{};
    for (int to = 0; to < 2; ++to) {
      const double sign = to == 0 ? 1 : -1;
      // A zero: the boundary before had the other polarity. A one: the same,
      // with a middle pulse of the other.
      double zero = score[1 - to];
      double one = score[to] + middles[k].Towards(-sign) - kMiddleShare * height;
      if (held[k]) (swipe.cells[k].value == 1 ? zero : one) = -std::numeric_limits<double>::infinity();
      from[k][to] = static_cast<uint8_t>(one > zero ? to : 1 - to);
      next[to] = std::max(zero, one) + openings[k + 1].Towards(sign);
    }
    score = next;
  }
  int state = score[0] >= score[1] ? 0 : 1;
  for (size_t k = count; k-- > 0;) {
    const int before = from[k][state];
    swipe.cells[k].value = before == state ? 1 : 0;
    state = before;
  }
}

}  // namespace flux

#include "flux/value_trellis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace flux {

namespace {

// States at cell k: (polarity of k's opening, value of k - 1, value of k),
// indexed sign * 4 + before * 2 + value, sign 0 for +. A step chooses the
// value of k + 1 and scores cell k's samples.
int NextState(int s, int after) {
  const int sign = (s >> 2) & 1;
  const int value = s & 1;
  const int nextSign = value ? sign : 1 - sign;
  return nextSign * 4 + value * 2 + after;
}
double SignOf(int s) { return (s >> 2) ? -1.0 : 1.0; }

}  // namespace

ValueChoice BestValues(std::span<const float> x, double rate, const PulseFit& fit, const CellStretch& st) {
  const size_t count = st.forced.size();
  using Scores = std::array<double, 8>;
  std::vector<std::array<double, 2>> step(count * 8);
  std::vector<double> model;
  const auto allowed = [&](size_t k, int value) { return st.forced[k] < 0 || st.forced[k] == value; };
  for (size_t k = 0; k < count; ++k) {
    const auto [first, last] = SamplesOf(st.bounds, k, rate, x.size());
    const double h = fit.HeightAt(CellMiddle(st.bounds, k));
    double xx = 0;
    for (size_t i = first; i < last; ++i) xx += static_cast<double>(x[i]) * x[i];
    // The pulses of one polarity are those of the other negated: one model
    // serves both, as error = xx -+ 2 h <x, m> + h^2 <m, m>.
    for (int s = 0; s < 4; ++s) {
      for (int after = 0; after < 2; ++after) {
        double& plus = step[k * 8 + static_cast<size_t>(s)][static_cast<size_t>(after)];
        double& minus = step[k * 8 + 4 + static_cast<size_t>(s)][static_cast<size_t>(after)];
        const uint8_t before = static_cast<uint8_t>((s >> 1) & 1);
        const uint8_t value = static_cast<uint8_t>(s & 1);
        if ((k == 0 && before) || (k + 1 == count && after) || !allowed(k, value) ||
            (k + 1 < count && !allowed(k + 1, after))) {
          plus = minus = kUnlikely;
          continue;
        }
        CellModel(st.bounds, k, rate, first, last, fit.widthShare, {1.0, before, value, static_cast<uint8_t>(after)}, model);
        double xm = 0;
        double mm = 0;
        for (size_t i = first; i < last; ++i) {
          xm += x[i] * model[i - first];
          mm += model[i - first] * model[i - first];
        }
        // The log-likelihood under white hiss.
        plus = -(xx - 2 * h * xm + h * h * mm) / (2 * fit.noise);
        minus = -(xx + 2 * h * xm + h * h * mm) / (2 * fit.noise);
      }
    }
  }
  std::vector<Scores> forward(count + 1);
  forward[0].fill(kUnlikely);
  for (int s = 0; s < 8; ++s) {
    if (((s >> 1) & 1) == 0 && (st.startSign == 0 || SignOf(s) == st.startSign)) forward[0][static_cast<size_t>(s)] = 0;
  }
  for (size_t k = 0; k < count; ++k) {
    forward[k + 1].fill(kUnlikely);
    for (int s = 0; s < 8; ++s) {
      const double at = forward[k][static_cast<size_t>(s)];
      if (at == kUnlikely) continue;
      for (int after = 0; after < 2; ++after) {
        const double b = step[k * 8 + static_cast<size_t>(s)][static_cast<size_t>(after)];
        if (b == kUnlikely) continue;
        double& to = forward[k + 1][static_cast<size_t>(NextState(s, after))];
        to = std::max(to, at + b);
      }
    }
  }
  std::vector<Scores> backward(count + 1);
  for (int s = 0; s < 8; ++s) backward[count][static_cast<size_t>(s)] = st.endSign == 0 || SignOf(s) == st.endSign ? 0 : kUnlikely;
  for (size_t k = count; k-- > 0;) {
    backward[k].fill(kUnlikely);
    for (int s = 0; s < 8; ++s) {
      for (int after = 0; after < 2; ++after) {
        const double b = step[k * 8 + static_cast<size_t>(s)][static_cast<size_t>(after)];
        const double rest = backward[k + 1][static_cast<size_t>(NextState(s, after))];
        if (b == kUnlikely || rest == kUnlikely) continue;
        backward[k][static_cast<size_t>(s)] = std::max(backward[k][static_cast<size_t>(s)], b + rest);
      }
    }
  }
  ValueChoice c;
  for (int s = 0; s < 8; ++s) c.logLikelihood = std::max(c.logLikelihood, forward[0][static_cast<size_t>(s)] + backward[0][static_cast<size_t>(s)]);
  if (c.logLikelihood == kUnlikely) return c;
  c.values.resize(count);
  c.margins.resize(count);
  c.signs.resize(count);
  for (size_t k = 0; k < count; ++k) {
    std::array<double, 2> best{kUnlikely, kUnlikely};
    int bestState = 0;
    double bestTotal = kUnlikely;
    for (int s = 0; s < 8; ++s) {
      const double total = forward[k][static_cast<size_t>(s)] + backward[k][static_cast<size_t>(s)];
      if (!(total > kUnlikely)) continue;
      double& v = best[static_cast<size_t>(s & 1)];
      v = std::max(v, total);
      if (total > bestTotal) bestTotal = total, bestState = s;
    }
    c.values[k] = static_cast<uint8_t>(bestState & 1);
    c.signs[k] = SignOf(bestState);
    c.margins[k] = std::abs(best[1] - best[0]);
  }
  return c;
}

}  // namespace flux

#pragma once
// The head's signal as the cells on a stretch of stripe would give it: one
// gaussian pulse per flux change, alternating in polarity, as wide as the
// cells around it are long and as high as the signal there, neighbours
// adding where they overlap. What the cells are is then a matter of which
// of them explain the samples best under white hiss.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace flux {

using CellBounds = std::vector<double>;  // cells + 1 boundary times, seconds

inline double CellLength(const CellBounds& b, size_t k) { return b[k + 1] - b[k]; }
inline double CellMiddle(const CellBounds& b, size_t k) { return (b[k] + b[k + 1]) / 2; }

// A pulse reaches this many sigmas either side.
inline constexpr double kPulseReachSigmas = 3.5;

// How far a cell's length may stray from the local clock's: the spread of
// its logarithm.
inline constexpr double kLengthSpread = 0.12;

// The log-likelihood of a cell this long where the local clock's is `period`.
inline double PaceLikelihood(double length, double period) {
  const double r = std::log(length / period);
  return -r * r / (2 * kLengthSpread * kLengthSpread);
}

// Samples [first, last) of cell k.
std::pair<size_t, size_t> SamplesOf(const CellBounds& b, size_t k, double rate, size_t size);

// What shapes cell k's samples: the values of k - 1, k and k + 1 and the
// polarity of k's opening change.
struct CellPulses {
  double sign;
  uint8_t before;  // 0 where there is none
  uint8_t value;
  uint8_t after;  // 0 where there is none
};

// Cell k's samples [first, last) as unit-height pulses would give them.
void CellModel(const CellBounds& b, size_t k, double rate, size_t first, size_t last, double widthShare,
               const CellPulses& p, std::vector<double>& model);

struct PulseFit {
  double widthShare = 0;
  CellBounds bounds;               // the clock's, where the heights were measured
  std::vector<double> height;  // per cell of `bounds`
  double noise = 0;            // variance per sample
  double HeightAt(double t) const {
    const auto it = std::upper_bound(bounds.begin(), bounds.end(), t);
    const size_t k = std::clamp<size_t>(static_cast<size_t>(it - bounds.begin()), 1, height.size()) - 1;
    return height[k];
  }
};

// The pulse width and the cells' local heights that fit the signal best
// under the given values.
PulseFit FitPulses(std::span<const float> x, double rate, const CellBounds& b, const std::vector<uint8_t>& values);

// The squared error of the model over the samples of cells [from, to);
// signs: the polarity of each cell's opening change. model: a buffer.
double ModelError(std::span<const float> x, double rate, const PulseFit& fit, const CellBounds& b,
                  const std::vector<uint8_t>& values, const std::vector<double>& signs, size_t from, size_t to,
                  std::vector<double>& model);

// The local clock: the median length of the cells just before `from` and
// from `to` on.
double LocalPeriod(const CellBounds& b, size_t from, size_t to);

}  // namespace flux

#include "flux/pulse_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace flux {

namespace {

// Pulse widths tried, as the gaussian's sigma over the local cell length.
constexpr double kWidths[] = {0.03, 0.045, 0.065, 0.09, 0.12, 0.16, 0.21, 0.27, 0.34};
// The pulse height follows the signal over this many cells either side.
constexpr size_t kHeightCells = 12;
// The local clock: the cells this far either side of a stretch.
constexpr size_t kClockCells = 8;

// One pulse of unit height and the given polarity added into model[first..last).
void AddPulse(std::vector<double>& model, size_t first, size_t last, double rate, double centre, double sigma,
              double sign) {
  const double lo = std::max(static_cast<double>(first), std::ceil((centre - kPulseReachSigmas * sigma) * rate));
  const double hi = std::min(static_cast<double>(last), std::floor((centre + kPulseReachSigmas * sigma) * rate) + 1);
  for (double i = lo; i < hi; ++i) {
    const double u = (i / rate - centre) / sigma;
    model[static_cast<size_t>(i) - first] += sign * std::exp(-0.5 * u * u);
  }
}

}  // namespace

// Samples [first, last) of cell k.
std::pair<size_t, size_t> SamplesOf(const CellBounds& b, size_t k, double rate, size_t size) {
  const auto at = [&](double t) { return static_cast<size_t>(std::clamp(std::ceil(t * rate), 0.0, static_cast<double>(size))); };
  return {at(b[k]), at(b[k + 1])};
}

void CellModel(const CellBounds& b, size_t k, double rate, size_t first, size_t last, double widthShare,
               const CellPulses& p, std::vector<double>& model) {
  model.assign(last - first, 0.0);
  const size_t count = b.size() - 1;
  // A pulse is as wide as the cells around it are long (both scale with the
  // card's speed): the shortest of them, since one may be a worn spot whose
  // cell is longer on the stripe while its pulses keep their width.
  const auto sigma = [&](size_t cell) {
    return widthShare * std::min({CellLength(b, cell), CellLength(b, cell > 0 ? cell - 1 : cell), CellLength(b, std::min(cell + 1, count - 1))});
  };
  const auto atBoundary = [&](size_t j) {
    return widthShare * std::min(CellLength(b, j > 0 ? j - 1 : j), CellLength(b, std::min(j, count - 1)));
  };
  if (p.before && k > 0) AddPulse(model, first, last, rate, CellMiddle(b, k - 1), sigma(k - 1), -p.sign);
  AddPulse(model, first, last, rate, b[k], atBoundary(k), p.sign);
  if (p.value) AddPulse(model, first, last, rate, CellMiddle(b, k), sigma(k), -p.sign);
  const double next = p.value ? p.sign : -p.sign;
  AddPulse(model, first, last, rate, b[k + 1], atBoundary(k + 1), next);
  if (p.after && k + 1 < count) AddPulse(model, first, last, rate, CellMiddle(b, k + 1), sigma(k + 1), -next);
}

// The pulse width and the cells' local heights that fit the signal best
// under the clock's values.
PulseFit FitPulses(std::span<const float> x, double rate, const CellBounds& b, const std::vector<uint8_t>& values) {
  const size_t count = values.size();
  std::vector<double> signs(count);
  for (size_t k = 0, sign = 1; k < count; ++k) {
    signs[k] = sign == 1 ? 1.0 : -1.0;
    if (values[k] == 0) sign = 1 - sign;
  }
  std::vector<double> model;
  std::vector<double> along(count), energy(count), xx(count);
  const auto withWidth = [&](double share) {
    size_t samples = 0;
    for (size_t k = 0; k < count; ++k) {
      along[k] = energy[k] = xx[k] = 0;
      const auto [first, last] = SamplesOf(b, k, rate, x.size());
      const CellPulses p{signs[k], k > 0 ? values[k - 1] : uint8_t{0}, values[k], k + 1 < count ? values[k + 1] : uint8_t{0}};
      CellModel(b, k, rate, first, last, share, p, model);
      for (size_t i = first; i < last; ++i) {
        along[k] += x[i] * model[i - first];
        energy[k] += model[i - first] * model[i - first];
        xx[k] += static_cast<double>(x[i]) * x[i];
      }
      samples += last - first;
    }
    PulseFit fit;
    fit.widthShare = share;
    fit.bounds = b;
    fit.height.resize(count);
    double residual = 0;
    double a = 0, e = 0;
    size_t lo = 0, hi = 0;  // the window [lo, hi) of cells the height is measured over
    for (size_t k = 0; k < count; ++k) {
      const size_t wantLo = k >= kHeightCells ? k - kHeightCells : 0;
      const size_t wantHi = std::min(count, k + kHeightCells + 1);
      for (; hi < wantHi; ++hi) a += std::abs(along[hi]), e += energy[hi];
      for (; lo < wantLo; ++lo) a -= std::abs(along[lo]), e -= energy[lo];
      const double h = e > 0 ? a / e : 0;
      fit.height[k] = h;
      residual += xx[k] - 2 * h * std::abs(along[k]) + h * h * energy[k];
    }
    fit.noise = residual / static_cast<double>(std::max<size_t>(1, samples));
    return fit;
  };
  PulseFit best;
  best.noise = std::numeric_limits<double>::infinity();
  for (double share : kWidths) {
    PulseFit fit = withWidth(share);
    if (fit.noise < best.noise) best = std::move(fit);
  }
  return best;
}

// The squared error of the model over the samples of cells [from, to).
double ModelError(std::span<const float> x, double rate, const PulseFit& fit, const CellBounds& b,
                  const std::vector<uint8_t>& values, const std::vector<double>& signs, size_t from, size_t to,
                  std::vector<double>& model) {
  const size_t count = values.size();
  double error = 0;
  for (size_t k = from; k < to; ++k) {
    const auto [first, last] = SamplesOf(b, k, rate, x.size());
    CellModel(b, k, rate, first, last, fit.widthShare,
              {signs[k], k > 0 ? values[k - 1] : uint8_t{0}, values[k], k + 1 < count ? values[k + 1] : uint8_t{0}}, model);
    const double h = fit.HeightAt(CellMiddle(b, k));
    for (size_t i = first; i < last; ++i) {
      const double d = x[i] - h * model[i - first];
      error += d * d;
    }
  }
  return error;
}

// The median length of the cells just before `from` and from `to` on.
double LocalPeriod(const CellBounds& b, size_t from, size_t to) {
  std::vector<double> lengths;
  const size_t count = b.size() - 1;
  for (size_t k = from >= kClockCells ? from - kClockCells : 0; k < from; ++k) lengths.push_back(CellLength(b, k));
  for (size_t k = to; k < std::min(count, to + kClockCells); ++k) lengths.push_back(CellLength(b, k));
  if (lengths.empty()) return 0;
  const auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), mid, lengths.end());
  return *mid;
}

}  // namespace flux

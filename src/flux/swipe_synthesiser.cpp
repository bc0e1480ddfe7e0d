#include "flux/swipe_synthesiser.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace flux {

namespace {

constexpr double kMetresPerInch = 0.0254;
// The sound card's input filter: no pulse is narrower than this many samples.
constexpr double kNarrowestPulseSamples = 1.2;
// Pulses are drawn out to this many half-height widths either side.
constexpr double kPulseReach = 2.0;
constexpr double kHalfHeightPerSigma = 2.3548;

}  // namespace

std::vector<double> F2fFlux(const std::vector<uint8_t>& cells, double cellLength, const std::vector<double>& stretch) {
  std::vector<double> changes;
  double at = 0;
  for (size_t k = 0; k < cells.size(); ++k) {
    const double cell = cellLength * (k < stretch.size() ? stretch[k] : 1.0);
    changes.push_back(at);
    if (cells[k]) changes.push_back(at + cell / 2);
    at += cell;
  }
  // Cells 0, 1 of length 1 give 0, 1, 1.5, 2; no cells still give one change at 0, so the caller's
  // back() is valid.
  changes.push_back(at);
  return changes;
}

namespace {

// The hand's speed factor of the cell at stripe position x (cells of
// cellMetres, each stretched as given).
class HandSpeed {
 public:
  HandSpeed(const SwipeSynthesis& how, double cellMetres) : factors_(how.handSpeed) {
    double at = 0;
    for (size_t k = 0; k < factors_.size(); ++k) {
      at += cellMetres * (k < how.cellStretch.size() ? how.cellStretch[k] : 1.0);
      ends_.push_back(at);
    }
  }
  // A change on a boundary takes the cell after it; the stripe's last, the
  // cell it closes.
  double At(double x) const {
    size_t k = static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), x) - ends_.begin());
    if (k == factors_.size() && !ends_.empty() && x <= ends_.back()) --k;
    return k < factors_.size() ? factors_[k] : 1.0;
  }

 private:
  std::vector<double> factors_;
  std::vector<double> ends_;  // on the stripe, where each cell ends
};

}  // namespace

std::vector<float> SynthesiseSwipe(const std::vector<uint8_t>& cells, const SwipeSynthesis& how) {
  const double cellMetres = kMetresPerInch / how.bitsPerInch;
  std::vector<double> positions = F2fFlux(cells, cellMetres, how.cellStretch);
  const double length = positions.back();
  const HandSpeed hand(how, cellMetres);

  // Speed v0 + a t, from v0 to v0 (1 + acceleration), averaging the mean speed.
  const double v0 = 2 * how.metresPerSecond / (2 + how.acceleration);
  const double moving = length / how.metresPerSecond;
  const double a = v0 * how.acceleration / moving;
  // The swipe's own time to reach distance d from where it starts.
  auto swipeTime = [&](double d) { return a == 0 ? d / v0 : (std::sqrt(v0 * v0 + 2 * a * d) - v0) / a; };
  if (how.reversed) {
    for (double& x : positions) x = length - x;
    std::reverse(positions.begin(), positions.end());
  }
  const auto onStripe = [&](double d) { return how.reversed ? length - d : d; };
  // Per flux change in time order: when it passes the head and the speed
  // then. Between two changes the hand's factor of the cell they bound holds;
  // `extra` is the time it has added to the swipe's own so far.
  const double stopAt = how.stopShare >= 0 ? how.stopShare * length : length + 1;
  const double stopped = how.stopShare >= 0 ? how.stopSeconds : 0;
  std::vector<double> times;
  std::vector<double> speeds;
  double extra = 0;
  for (size_t k = 0; k < positions.size(); ++k) {
    const double d = positions[k];
    if (k > 0) {
      const double factor = hand.At(onStripe((d + positions[k - 1]) / 2));
      extra += (swipeTime(d) - swipeTime(positions[k - 1])) * (1 / factor - 1);
    }
    times.push_back(swipeTime(d) + extra + (d > stopAt ? stopped : 0));
    speeds.push_back((v0 + a * swipeTime(d)) * hand.At(onStripe(d)));
  }
  const double duration = moving + extra + stopped;

  const double rate = how.sampleRate;
  const size_t quiet = static_cast<size_t>(how.quietSeconds * rate);
  std::vector<double> signal(2 * quiet + static_cast<size_t>(std::ceil(duration * rate)) + 1, 0.0);
  double sign = how.inverted ? -1 : 1;
  for (size_t k = 0; k < positions.size(); ++k) {
    const double speed = speeds[k];
    const double centre = static_cast<double>(quiet) + times[k] * rate;
    const double width = std::max(kNarrowestPulseSamples, how.pulseWidth * cellMetres / speed * rate);
    const double sigma = width / kHalfHeightPerSigma;
    const double height = sign * how.peak * speed / how.metresPerSecond;
    const long from = std::max(0L, static_cast<long>(std::floor(centre - kPulseReach * width)));
    const long to = std::min(static_cast<long>(signal.size()) - 1, static_cast<long>(std::ceil(centre + kPulseReach * width)));
    for (long i = from; i <= to; ++i) {
      const double u = (static_cast<double>(i) - centre) / sigma;
      signal[static_cast<size_t>(i)] += height * std::exp(-0.5 * u * u);
    }
    sign = -sign;
  }

  double power = 0;
  const size_t swipeEnd = signal.size() - quiet;
  for (size_t i = quiet; i < swipeEnd; ++i) power += signal[i] * signal[i];
  power /= static_cast<double>(std::max<size_t>(1, swipeEnd - quiet));
  const double noiseRms = std::isinf(how.snrDb) ? 0 : std::sqrt(power / std::pow(10, how.snrDb / 10));
  std::mt19937 random(how.seed);
  std::normal_distribution<double> noise(0, 1);

  std::vector<float> out(signal.size());
  for (size_t i = 0; i < signal.size(); ++i) {
    const double v = signal[i] + how.dcOffset + (noiseRms > 0 ? noiseRms * noise(random) : 0);
    out[i] = static_cast<float>(std::clamp(v, -1.0, 1.0));
  }
  return out;
}

}  // namespace flux

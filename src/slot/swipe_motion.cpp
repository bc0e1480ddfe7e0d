#include "slot/swipe_motion.h"

#include <cmath>
#include <numbers>

namespace slot {
namespace {

constexpr double kNsPerSecond = 1e9;

}  // namespace

double SwipeMotion::PositionAfter(double seconds) const {
  const double omega = 2 * std::numbers::pi / waverPeriodSeconds;
  return inchesPerSecond * (seconds + waverSign * waver / omega * (1 - std::cos(omega * seconds)));
}

double SwipeMotion::SpeedAfter(double seconds) const {
  const double omega = 2 * std::numbers::pi / waverPeriodSeconds;
  return inchesPerSecond * (1 + waverSign * waver * std::sin(omega * seconds));
}

double SwipeMotion::PositionAt(int64_t ns) const {
  return PositionAfter(static_cast<double>(ns - arrivalNs) / kNsPerSecond);
}

double SwipeMotion::SpeedAt(int64_t ns) const { return SpeedAfter(static_cast<double>(ns - arrivalNs) / kNsPerSecond); }

int64_t SwipeMotion::TimeAt(double inches) const {
  // Newton's method on the position; the speed never drops below 85 % of
  // the mean, so it converges in a few steps.
  double t = inches / inchesPerSecond;
  for (int i = 0; i < 50; ++i) {
    const double step = (PositionAfter(t) - inches) / SpeedAfter(t);
    t -= step;
    if (std::abs(step) < 1e-12) break;
  }
  return arrivalNs + std::llround(t * kNsPerSecond);
}

}  // namespace slot

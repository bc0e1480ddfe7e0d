#pragma once
// Samples of a read head -> the times of its flux changes. A head gives one
// pulse per flux change, alternating in sign; the pulses are found with
// hysteresis on a tracked envelope above the noise, timed to a fraction of a
// sample, and the swipe's first and last pulse are found from the signal.

#include <span>
#include <vector>

namespace flux {

struct FluxChanges {
  std::vector<double> times;  // seconds from the recording's start, in time order
  double noiseLevel = 0;      // rms of the quiet parts after smoothing, full scale 1
  double swipeLevel = 0;      // typical pulse height of the swipe
  int smoothing = 0;          // length in samples of the smoothing that served best
};

FluxChanges FindFluxChanges(std::span<const float> samples, double sampleRate);

}  // namespace flux

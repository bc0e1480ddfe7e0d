#pragma once
// Samples of a read head -> the times of its flux changes and the cells they
// carry. A head gives one pulse per flux change, alternating in sign; the
// pulses are found with hysteresis on a tracked envelope above the noise,
// timed to a fraction of a sample, and the swipe's first and last pulse are
// found from the signal. Of several smoothings of the signal, the one whose
// flux changes give the most sure cells serves.

#include <span>
#include <vector>

#include "flux/recovered_swipe.h"

namespace flux {

struct FluxChanges {
  std::vector<double> times;  // seconds from the first sample, in time order
  double noiseLevel = 0;      // rms of the quiet parts after smoothing, full scale 1
  double swipeLevel = 0;      // typical pulse height of the swipe
  int smoothing = 0;          // length in samples of the smoothing that served best
};

struct FoundSwipe {
  FluxChanges flux;
  RecoveredSwipe swipe;  // no cells when the samples hold no swipe
};

// The samples are one stretch of a recording holding at most one swipe.
FoundSwipe FindSwipe(std::span<const float> samples, double sampleRate);

}  // namespace flux

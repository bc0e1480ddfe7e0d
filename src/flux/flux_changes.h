#pragma once
// Samples of a read head -> the times of its flux changes and the cells they
// carry. A head gives one pulse per flux change, alternating in sign; the
// pulses are found with hysteresis on a tracked envelope above the noise,
// timed to a fraction of a sample, and the swipe's first and last pulse are
// found from the signal, for each swipe of a stretch apart. Of several
// smoothings of the signal, the one whose flux changes give the most sure
// cells serves; where it doubts a cell, the signal's shape decides.

#include <span>
#include <vector>

#include "flux/recovered_swipe.h"

namespace flux {

// The samples are one stretch of a recording; its swipes in time order (two
// may follow each other closely), none when it holds none. Times are seconds
// from the first sample.
std::vector<RecoveredSwipe> FindSwipes(std::span<const float> samples, double sampleRate);

}  // namespace flux

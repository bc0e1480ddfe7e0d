#pragma once
// A doubtful cell's value chosen with its neighbours' rather than from its
// pulses alone: the head's pulses alternate in polarity, so a one keeps the
// polarity of the next cell's opening change and a zero turns it. Under
// hiss a weak middle pulse is easily missed or invented; the opening
// changes that follow tell which it was.

#include <cstddef>
#include <vector>

#include "flux/recovered_swipe.h"

namespace flux {

// y: the smoothed signal, delaySamples: how far the smoothing delays it.
// Keeps the swipe's cells and their clock, and the values of the sure ones
// and of a cell that spans the card standing still; sets the others' (which
// stay doubtful).
void ChooseValuesByPolarity(const std::vector<float>& y, double sampleRate, double delaySamples,
                            RecoveredSwipe& swipe);

}  // namespace flux

#pragma once
// The cells read from the signal's shape, not from its pulses' times alone:
// under hiss the clock misplaces a boundary, runs two cells into one or
// splits one, and reads a weak middle pulse wrong. The head gives one pulse
// per flux change, alternating in polarity, neighbours overlapping where
// they are wide; the pulses' width and height are fitted to the swipe. Of
// all the cells' values, the sequence whose pulses explain the samples best
// under white hiss wins, the boundaries move to where its pulses fit, and
// where the clock was unsure or strays from its own pace a cell more or
// fewer is tried. Each cell is as sure as its other value, or its stretch's
// other placing, is less likely.

#include <span>

#include "flux/recovered_swipe.h"

namespace flux {

// x: the signal without its offset, sampleRate its rate. Returns false and
// leaves the swipe as the clock gave it where the clock doubts no cell,
// where the card stood still (a cell's middle change may then lie anywhere
// in it), or where the signal gives nothing to fit.
bool ChooseValuesByWaveform(std::span<const float> x, double sampleRate, RecoveredSwipe& swipe);

}  // namespace flux

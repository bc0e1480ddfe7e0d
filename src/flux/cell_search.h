#pragma once
// The cells of a swipe searched for afresh from its first boundary to its
// last: boundaries on a fine grid of time, each cell's length near the
// local clock's, each value and polarity free, scored by how well the
// pulses they imply match the signal. The model's error splits into the
// signal's correlation with each pulse and the overlap of neighbouring
// pulses, so each step of the search adds only its own pulses.

#include <cstdint>
#include <span>
#include <vector>

#include "flux/pulse_model.h"

namespace flux {

struct SearchedCells {
  CellBounds bounds;
  std::vector<uint8_t> values;  // empty: the search found none
};

// clock: the clock's cells, whose ends are kept and whose lengths give the
// local clock.
SearchedCells SearchCells(std::span<const float> x, double rate, const PulseFit& fit, const CellBounds& clock);

}  // namespace flux

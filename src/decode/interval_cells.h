#pragma once
// Cells from measured flux intervals: a short interval is a 1, a long one a 0.
// This is the flux capture's own rule, measured against the mean interval,
// not a clock recovery.

#include <array>
#include <cstdint>

#include "model/card_record.h"

namespace decode {

// Intervals in polling passes, one per cell.
using Intervals = std::array<int16_t, model::kCellCount>;

// Below this many intervals no mean can be formed (the first ten and the last
// nine are left out of it).
inline constexpr int kMinIntervals = 20;

// Cells 0..intervalCount from the intervals: 1 for an interval shorter than
// half the mean, else 0; bitCount := intervalCount. intervalCount must be at
// least kMinIntervals.
void ClassifyIntervals(const Intervals& intervals, int intervalCount, model::CardRecord& record);

}  // namespace decode

#pragma once
// Flux-interval capture: the time between changes of status bit 4, counted
// in polling passes, each interval turned into one cell.

#include <array>
#include <cstdint>

#include "commands/analyzer.h"
#include "commands/port_claim.h"

namespace commands {

inline constexpr int kMaxIntervals = 1023;
inline constexpr int16_t kIntervalTimeout = 5000;
// Below this many intervals no mean can be formed (the first ten and the last
// nine are left out of it).
inline constexpr int kMinIntervals = 20;

using Intervals = std::array<int16_t, model::kCellCount>;

// Measures the intervals of the card in the slot and rebuilds cells
// 0..intervalCount and bitCount from them. Gives up (record unchanged, with a
// message) on Esc or after kWaitLimit without a first change, and when fewer
// than kMinIntervals intervals were seen.
void CaptureIntervals(commands::Analyzer& a);

// The measurement alone, on a claimed port: the wait for the first change of
// bit 4 (given up on Esc or after kWaitLimit), then up to kMaxIntervals
// intervals, the last one ending after kIntervalTimeout quiet passes.
WaitEnd MeasureIntervals(commands::Analyzer& a, Intervals& intervals, int& intervalCount);

// Cells 0..intervalCount from the intervals: 1 for an interval shorter than
// half the mean, else 0; bitCount := intervalCount. intervalCount must be at
// least kMinIntervals.
void ClassifyIntervals(const Intervals& intervals, int intervalCount, model::CardRecord& record);

}  // namespace commands

#pragma once
// Flux-interval capture: the time between changes of status bit 4, counted
// in polling passes, each interval turned into one cell.

#include <cstdint>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "tui/commands/port_claim.h"
#include "decode/interval_cells.h"
#include "model/card_record.h"
#include "model/settings.h"

namespace commands {

inline constexpr int kMaxIntervals = 1023;
inline constexpr int16_t kIntervalTimeout = 5000;
using decode::Intervals;
using decode::kMinIntervals;

// Measures the intervals of the card at the port pair and rebuilds the
// record's cells 0..intervalCount and bitCount from them. Gives up (record unchanged, with a
// message) on Esc or after kWaitLimit without a first change, and when fewer
// than kMinIntervals intervals were seen; returns the answer to that message.
ClosingKey CaptureIntervals(const Io& io, model::ActivePorts ports, model::CardRecord& record);

// The measurement alone, on a claimed port: the wait for the first change of
// bit 4 (given up on Esc or after kWaitLimit), then up to kMaxIntervals
// intervals, the last one ending after kIntervalTimeout quiet passes.
WaitEnd MeasureIntervals(const Io& io, model::ActivePorts ports, Intervals& intervals, int& intervalCount);

}  // namespace commands

#pragma once
// F2F clock recovery: flux-change times -> cells. Every cell starts with a
// flux change; a 1 has another one in its middle. The clock locks on a run
// of consistent intervals (the leading zeros every track starts with), then
// follows the swipe's speed in bounded steps and drops the lock on a long
// gap or on repeated errors; it locks again after a drop-out.

#include <cstdint>
#include <vector>

namespace flux {

struct ClockRecovery {
  std::vector<uint8_t> cells;  // in time order
  int runs = 0;                // locked stretches the cells come from
  int errors = 0;              // intervals that fit no cell, gaps filled with zeros
  double meanPeriod = 0;       // seconds per cell, over the cells
  double jitter = 0;           // mean squared deviation of cell lengths from the clock, relative
};

ClockRecovery RecoverClock(const std::vector<double>& times);

// The cells alone.
std::vector<uint8_t> CellsFromFlux(const std::vector<double>& times);

}  // namespace flux

#pragma once
// F2F clock recovery: flux-change times -> cells. Every cell starts with a
// flux change; a 1 has another one in its middle. The clock's scale comes
// from the whole swipe (its short and long intervals lie an octave apart),
// so no run of zeros is needed to lock: the first cell after the first flux
// change is read. Then a dynamic programme over the flux changes, with the
// cell period as its state, finds the cells that explain all intervals best
// instead of committing interval by interval, so one damaged cell (a stretch,
// a dropped or a stray change) costs that cell's confidence, not the step.

#include <cstdint>
#include <span>
#include <vector>

#include "flux/recovered_swipe.h"

namespace flux {

// The times hold at most one swipe: the changes outside the longest stretch
// that keeps the clock, and doubtful cells at either end, are the noise
// before and after the card and are left out. Where the card stood still the
// clock holds: the pause reads as the cell or half cell it interrupted.
RecoveredSwipe RecoverCells(std::span<const double> times);

// Whether the cells hold a run of steady clock long enough to be a card
// rather than noise that happened to look regular for a while.
bool HasSteadyClock(const RecoveredSwipe& swipe);

// The cells alone; none when the times are no swipe.
std::vector<uint8_t> CellsFromFlux(const std::vector<double>& times);

}  // namespace flux

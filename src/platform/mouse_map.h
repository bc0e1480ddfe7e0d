#pragma once
// Mouse events of the terminal as the kit's readings.

#include <cstdint>

#include "tui/kit/terminal.h"

namespace platform {

// The reading after one event: the buttons it presses or releases (left bit 0,
// right bit 1, middle bit 2) and the pointer at the 0-based terminal cell
// (x, y) as a 1-based screen position, clamped into the 80 x 25 screen. A press
// beyond the screen (in a larger terminal) presses nothing.
kit::MouseReading ApplyMouseEvent(const kit::MouseReading& previous, int x, int y, uint64_t cursesButtonState);

// The events the terminal is asked to report.
uint64_t ReportedMouseEvents();

}  // namespace platform

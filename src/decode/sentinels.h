#pragma once
// Placing the decode window: the sentinel search, the window keys and a click
// into the bit field.

#include <cstdint>

#include "core/analyzer.h"

namespace decode {

void FindSentinels(core::Analyzer& a);

// The window key for a dispatch code (Home, End, arrows, PgUp, PgDn); returns
// false when the code is none of them. A key whose condition fails changes nothing.
bool ApplyWindowKey(core::CardRecord& record, uint8_t code);

// Moves the window, keeping its width, to start at cell (clamped so that its
// first character lies inside bitCount).
void MoveWindowToCell(core::CardRecord& record, int cell);

}  // namespace decode

#pragma once
// Placing the decode window: the sentinel search, the window keys and a click
// into the bit field.

#include <cstdint>

#include "model/card_record.h"
#include "model/decode_format.h"
#include "model/view_options.h"

namespace decode {

// Sets the window from the first start sentinel (searched cell by cell) to
// the first end sentinel after it (searched on its character grid); a
// sentinel not found puts that edge just past bitCount - bitsPerChar.
void FindSentinels(model::CardRecord& record, const model::ViewOptions& view, const model::DecodeFormat& format);

// The window key for a dispatch code (Home, End, arrows, PgUp, PgDn); returns
// false when the code is none of them. A key whose condition fails changes nothing.
bool ApplyWindowKey(model::CardRecord& record, uint8_t code);

// Moves the window, keeping its width, to start at cell (clamped so that its
// first character lies inside bitCount).
void MoveWindowToCell(model::CardRecord& record, int cell);

}  // namespace decode

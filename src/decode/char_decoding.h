#pragma once
// Characters from bit cells: bit order, logic, odd parity, the decode of the
// window and its longitudinal check.

#include <cstdint>

#include "core/analyzer.h"

namespace decode {

// 1 when v has an even number of one bits (and for every negative v), else 0.
int16_t EvenParity(int16_t v);

// One cell as read under the logic option; cells outside 0..1023 read as 0.
int CellValue(const core::CardRecord& record, const core::ViewOptions& view, int index);

// The code of the character whose first cell is index, bitsPerChar bits.
int16_t CharFromBits(const core::CardRecord& record, const core::ViewOptions& view, int index);

// Decodes the current record's window into a.decoded (chars, charCount, parityError).
void DecodeTrack(core::Analyzer& a);

}  // namespace decode

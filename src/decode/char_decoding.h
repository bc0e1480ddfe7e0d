#pragma once
// Characters from bit cells: bit order, logic, odd parity, the decode of the
// window and its longitudinal check.

#include <cstdint>

#include "model/card_record.h"
#include "model/decode_format.h"
#include "model/view_options.h"

namespace decode {

// 1 when v has an even number of one bits (and for every negative v), else 0.
int16_t EvenParity(int16_t v);

// One cell as read under the logic option; cells outside 0..1023 read as 0.
int CellValue(const model::CardRecord& record, const model::ViewOptions& view, int index);

// The code of the character whose first cell is index, bitsPerChar bits.
int16_t CharFromBits(const model::CardRecord& record, const model::ViewOptions& view, int index);

// The characters of the record's decode window under view and format: at most
// kMaxDecodedChars, in track order or reversed, split into data and parity
// error in the parity formats, with their LRC.
model::DecodedTrack DecodeTrack(const model::CardRecord& record, const model::ViewOptions& view,
                                const model::DecodeFormat& format);

}  // namespace decode

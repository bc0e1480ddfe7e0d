#pragma once
// Characters back into bit cells: the inverse of the decoding.

#include <cstdint>

#include "model/card_record.h"
#include "model/view_options.h"

namespace decode {

// Stores the low bitsPerChar bits of value in the cells from position on,
// under the bit order and logic of view: the exact inverse of CharFromBits.
// Cells outside the record are not written.
void CharToBits(model::CardRecord& record, const model::ViewOptions& view, int position, int16_t value);

}  // namespace decode

#pragma once
// What the screen and the commands see of a record under the view: its
// format, density figure and decoded track. Derived afresh whenever needed.

#include <cstdint>

#include "model/card_record.h"
#include "model/decode_format.h"
#include "model/decode_memory.h"
#include "model/view_options.h"

namespace decode {

struct RecordDecoding {
  model::DecodeFormat format;
  int16_t bpi = 0;
  model::DecodedTrack track;  // with its LRC
};

// The format of the record's bitsPerChar (memory's last format for a value
// outside 4..9), bitCount / 3.33 rounded, and the decode window's characters;
// no characters while memory says nothing was decoded yet.
RecordDecoding DecodeForView(const model::CardRecord& record, const model::ViewOptions& view,
                             const model::DecodeMemory& memory);

// The memory after record has been decoded and shown by a redraw.
model::DecodeMemory Remember(const model::CardRecord& record, const model::DecodeMemory& memory);

}  // namespace decode

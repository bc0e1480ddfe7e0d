#pragma once

#include "model/decode_format.h"

namespace model {

// The little the redraw carries from one command to the next. A record whose
// bitsPerChar is not 4..9 (only a loaded file has one) decodes with the format
// of the last record redrawn with a valid value; and until the first command
// is redrawn nothing counts as decoded.
struct DecodeMemory {
  DecodeFormat lastFormat;
  bool decodedOnce = false;
};

}  // namespace model

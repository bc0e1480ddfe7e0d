#pragma once
// The data window: format heading, decoded characters with parity errors
// marked, raw codes in hex.

#include <cstdint>

#include "tui/kit/text_screen.h"
#include "model/decode_format.h"

namespace screen {

void ShowDecoded(kit::TextScreen& s, int16_t bitsPerChar, const model::DecodeFormat& format,
                 const model::DecodedTrack& decoded);

}  // namespace screen

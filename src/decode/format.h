#pragma once
// The six decoding formats, chosen by bitsPerChar, and the density figure.

#include <cstdint>

#include "model/decode_format.h"

namespace decode {

// The format of bitsPerChar 4..9; any other value keeps the previous one.
model::DecodeFormat FormatFor(int16_t bitsPerChar, const model::DecodeFormat& previous);

// bitCount / 3.33, rounded half away from zero.
int16_t DensityFigure(int16_t bitCount);

}  // namespace decode

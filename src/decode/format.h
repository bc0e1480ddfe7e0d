#pragma once
// The six decoding formats, chosen by bitsPerChar, and the density figure.

#include <cstdint>

#include "core/analyzer.h"

namespace decode {

// Sets the format from the current record's bitsPerChar (4..9; any other
// value keeps the last format) and always recomputes bpi.
void SelectFormat(core::Analyzer& a);

// bitCount / 3.33, rounded half away from zero.
int16_t DensityFigure(int16_t bitCount);

}  // namespace decode

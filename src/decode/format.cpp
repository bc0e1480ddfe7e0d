#include "decode/format.h"

#include <array>

namespace decode {
namespace {

struct FormatRow {
  int bitsPerChar;
  model::DecodeFormat format;
};

constexpr std::array<FormatRow, 6> kFormats = {{
    {4, {0x30, 0x01, 0xFF, false, false}},
    {5, {0x30, 0x0B, 0x1F, true, false}},
    {6, {0x20, 0x01, 0xFF, false, false}},
    {7, {0x20, 0x45, 0x1F, true, false}},
    {8, {0x20, 0x01, 0xFF, false, true}},
    {9, {0x20, 0x01, 0xFF, true, true}},
}};

}  // namespace

int16_t DensityFigure(int16_t bitCount) {
  // bitCount / 3.33 rounded half away from zero; never exactly halfway for
  // whole counts, so this integer form is exact.
  int n = bitCount < 0 ? -bitCount : bitCount;
  int figure = (200 * n + 333) / 666;
  return static_cast<int16_t>(bitCount < 0 ? -figure : figure);
}

model::DecodeFormat FormatFor(int16_t bitsPerChar, const model::DecodeFormat& previous) {
  for (const FormatRow& row : kFormats)
    if (row.bitsPerChar == bitsPerChar) return row.format;
  return previous;
}

}  // namespace decode

#include "decode/char_encoding.h"

namespace decode {

void CharToBits(model::CardRecord& record, const model::ViewOptions& view, int position, int16_t value) {
  const int n = record.bitsPerChar;
  const auto pattern = static_cast<uint16_t>(value);
  for (int i = 0; i < n; ++i) {
    int b = i < 16 ? (pattern >> i) & 1 : 0;
    if (!view.positiveLogic) b = 1 - b;
    const int cell = position + (view.lsbFirst ? i : n - 1 - i);
    if (cell >= 0 && cell < model::kCellCount) record.bits[cell] = static_cast<uint8_t>(b);
  }
}

}  // namespace decode

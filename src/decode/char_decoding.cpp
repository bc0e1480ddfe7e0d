#include "decode/char_decoding.h"

#include <algorithm>

namespace decode {

int16_t EvenParity(int16_t v) {
  int count = 0;
  int value = v;
  for (int i = 0; i < 16; ++i) {
    if (value % 2 == 1) ++count;
    value /= 2;
  }
  return count % 2 == 0 ? 1 : 0;
}

int CellValue(const model::CardRecord& record, const model::ViewOptions& view, int index) {
  if (index < 0 || index >= model::kCellCount) return 0;
  int stored = record.bits[index];
  return view.positiveLogic ? stored : stored ^ 1;
}

int16_t CharFromBits(const model::CardRecord& record, const model::ViewOptions& view, int index) {
  // Weights from 2^16 on vanish in the 16-bit code, so more cells than 16
  // (only a damaged loaded record has them) need not be read.
  const int n = std::min<int>(record.bitsPerChar, 16);
  int sum = 0;
  int weight = 1;
  for (int k = 0; k < n; ++k) {
    int i = view.lsbFirst ? k : n - 1 - k;
    sum += CellValue(record, view, index + i) * weight;
    weight *= 2;
  }
  return static_cast<int16_t>(sum);
}

model::DecodedTrack DecodeTrack(const model::CardRecord& r, const model::ViewOptions& view,
                                const model::DecodeFormat& format) {
  model::DecodedTrack d;
  // Only a damaged loaded record has no positive width; there is nothing to divide by.
  if (r.bitsPerChar <= 0) return d;
  const int count = static_cast<int16_t>((r.decodeEnd - r.decodeStart) / r.bitsPerChar + 1);
  // chars holds 256 characters; a longer window decodes its first 256.
  const int decoded = std::min(count, model::kMaxDecodedChars);
  for (int k = 0; k < decoded; ++k) {
    int code = CharFromBits(r, view, r.decodeStart + k * r.bitsPerChar);
    int j = view.forwardDirection ? k : decoded - 1 - k;
    if (format.parityCheck) {
      int mask = 1 << (std::min<int>(r.bitsPerChar, 16) - 1);
      int parity = (code & mask) ? 1 : 0;
      int data = code & (mask - 1);
      d.chars[j] = static_cast<uint8_t>(data);
      d.parityError[j] = parity == EvenParity(static_cast<int16_t>(data)) ? 0 : 1;
    } else {
      d.chars[j] = static_cast<uint8_t>(code);
    }
  }
  d.charCount = static_cast<int16_t>(count > model::kMaxDecodedChars ? model::kMaxDecodedChars : count);
  for (int i = 0; i < d.charCount; ++i) d.lrc ^= d.chars[i];
  return d;
}

}  // namespace decode

#pragma once
// The decoding format chosen from bitsPerChar, and a decoded track.

#include <array>
#include <cstdint>

namespace model {

struct DecodeFormat {
  uint8_t charOffset = 0x30;
  uint8_t startSentinel = 0x0B;
  uint8_t endSentinel = 0x1F;
  bool parityCheck = false;
  bool asciiMode = false;
};

inline constexpr int kMaxDecodedChars = 256;

struct DecodedTrack {
  std::array<uint8_t, kMaxDecodedChars> chars{};
  int16_t charCount = 0;
  std::array<uint8_t, kMaxDecodedChars> parityError{};
  uint8_t lrc = 0;  // the exclusive or of chars[0 .. charCount)
};

}  // namespace model

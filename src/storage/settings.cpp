/*
 * Packs the hardware settings into 91 bytes and unpacks them. Five 16-bit fields fill bytes 0 to
 * 9, low byte first; byte 10 is the comment's length and its text has bytes 11 to 90. The offsets
 * are written out in both functions, so a change to one needs the same change in the other.
 */
#include "storage/settings.h"

#include <algorithm>

namespace storage {
namespace {

// The port 0x378 is stored as 78 03.
void Put16(std::array<uint8_t, kSettingsSize>& b, int offset, uint16_t v) {
  b[offset] = static_cast<uint8_t>(v & 0xFF);
  b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Get16(const std::array<uint8_t, kSettingsSize>& b, int offset) {
  return static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8));
}

constexpr int kCommentOffset = 10;
constexpr int kCommentMax = 80;

}  // namespace

std::array<uint8_t, kSettingsSize> EncodeSettings(const Settings& s) {
  std::array<uint8_t, kSettingsSize> b{};
  Put16(b, 0, static_cast<uint16_t>(s.timingFactor));
  Put16(b, 2, static_cast<uint16_t>(s.timingCorrection));
  Put16(b, 4, static_cast<uint16_t>(s.loopOffset));
  Put16(b, 6, s.dataPort);
  Put16(b, 8, s.statusPort);
  size_t length = std::min<size_t>(s.settingsComment.size(), kCommentMax);
  b[kCommentOffset] = static_cast<uint8_t>(length);
  std::copy_n(s.settingsComment.begin(), length, b.begin() + kCommentOffset + 1);
  return b;
}

// Has no failure path: any 91 bytes give settings, and port numbers are taken as stored. The casts
// restore signs, so F6 FF becomes -10.
Settings DecodeSettings(const std::array<uint8_t, kSettingsSize>& b) {
  Settings s;
  s.timingFactor = static_cast<int16_t>(Get16(b, 0));
  s.timingCorrection = static_cast<int16_t>(Get16(b, 2));
  s.loopOffset = static_cast<int16_t>(Get16(b, 4));
  s.dataPort = Get16(b, 6);
  s.statusPort = Get16(b, 8);
  // A length byte above 80 would reach past the record; take what is there.
  size_t length = std::min<size_t>(b[kCommentOffset], kCommentMax);
  s.settingsComment.assign(b.begin() + kCommentOffset + 1, b.begin() + kCommentOffset + 1 + length);
  return s;
}

}  // namespace storage

/*
 * Converts the settings model to its stored bytes and back, using the shared 16-bit helpers. Both
 * functions must agree on the field offsets, which are plain numbers here. Neither reports an
 * error: a comment that is too long is cut in either direction, and numbers pass through
 * unchecked.
 */
#include "storage/settings_codec.h"

#include <algorithm>

#include "storage/little_endian.h"

namespace storage {

using model::kSettingsCommentMax;
using model::kSettingsCommentOffset;

SettingsBytes EncodeSettings(const model::Settings& s) {
  // Zeroed first, so no stray bytes follow a short comment.
  SettingsBytes b{};
  Put16(b, 0, static_cast<uint16_t>(s.timingFactor));
  Put16(b, 2, static_cast<uint16_t>(s.timingCorrection));
  Put16(b, 4, static_cast<uint16_t>(s.loopOffset));
  Put16(b, 6, s.dataPort);
  Put16(b, 8, s.statusPort);
  size_t length = std::min<size_t>(s.settingsComment.size(), kSettingsCommentMax);
  b[kSettingsCommentOffset] = static_cast<uint8_t>(length);
  std::copy_n(s.settingsComment.begin(), length, b.begin() + kSettingsCommentOffset + 1);
  return b;
}

// The three timing fields are signed and need the cast: FB FF reads as 65531 and becomes -5. The
// ports stay unsigned.
model::Settings DecodeSettings(const SettingsBytes& b) {
  model::Settings s;
  s.timingFactor = static_cast<int16_t>(Get16(b, 0));
  s.timingCorrection = static_cast<int16_t>(Get16(b, 2));
  s.loopOffset = static_cast<int16_t>(Get16(b, 4));
  s.dataPort = Get16(b, 6);
  s.statusPort = Get16(b, 8);
  // A length byte above 80 would reach past the record; take what is there.
  size_t length = std::min<size_t>(b[kSettingsCommentOffset], kSettingsCommentMax);
  s.settingsComment.assign(b.begin() + kSettingsCommentOffset + 1, b.begin() + kSettingsCommentOffset + 1 + length);
  return s;
}

}  // namespace storage

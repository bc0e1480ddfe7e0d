/*
 * Checks the format, density and decoded track that a view gets from a record, its options and a
 * small memory passed in by the caller. Remember yields the next memory, and DecodeForView falls
 * back on it when the record's width is out of range. The tests hold that one call influences the
 * next through that memory alone.
 */
#include "decode/record_decoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The ";1?" track in the 5-bit coding (each character's bits LSB first with
// its odd-parity bit on top), the decode window over it.
model::CardRecord SemicolonOneQuestion() {
  model::CardRecord r;
  r.bitCount = 250;
  const std::vector<int> cells = {1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
  for (size_t i = 0; i < cells.size(); ++i) r.bits[10 + i] = static_cast<uint8_t>(cells[i]);
  r.decodeStart = 10;
  // The window's end is the first cell of the last character: 10 + 2 * 5 = 20.
  r.decodeEnd = 20;
  return r;
}

constexpr model::DecodeMemory kDecoded{.lastFormat = {}, .decodedOnce = true};

TEST(DecodeForView, TheFormatTheDensityAndTheTrackWithItsLrc) {
  const decode::RecordDecoding d = decode::DecodeForView(SemicolonOneQuestion(), {}, kDecoded);
  EXPECT_TRUE(d.format.parityCheck);
  EXPECT_EQ(d.format.charOffset, 0x30);
  EXPECT_EQ(d.bpi, 75);  // 250 / 3.33
  ASSERT_EQ(d.track.charCount, 3);
  EXPECT_EQ(d.track.chars[0] + d.format.charOffset, ';');
  EXPECT_EQ(d.track.chars[1] + d.format.charOffset, '1');
  EXPECT_EQ(d.track.chars[2] + d.format.charOffset, '?');
  EXPECT_EQ(d.track.parityError, decltype(d.track.parityError){});
  // Computed from the characters, as the helper writes no LRC cells: 0x0B ^ 0x01 ^ 0x0F = 0x05.
  EXPECT_EQ(d.track.lrc, 0x05);
}

TEST(DecodeForView, FollowsTheViewAndNeverTheLastCall) {
  const model::CardRecord r = SemicolonOneQuestion();
  const model::ViewOptions reversed{.forwardDirection = false};
  // The five 1s at cells 20 to 24 now come first. The reversed call runs before the forward one,
  // so a direction left over would show in the second check.
  EXPECT_EQ(decode::DecodeForView(r, reversed, kDecoded).track.chars[0] + 0x30, '?');
  EXPECT_EQ(decode::DecodeForView(r, {}, kDecoded).track.chars[0] + 0x30, ';');
}

TEST(DecodeForView, BeforeTheFirstRedrawNothingIsDecodedButFormatAndDensityAre) {
  const decode::RecordDecoding d = decode::DecodeForView(SemicolonOneQuestion(), {}, {});
  EXPECT_EQ(d.track.charCount, 0);
  EXPECT_EQ(d.track.lrc, 0);
  EXPECT_TRUE(d.format.parityCheck);
  EXPECT_EQ(d.bpi, 75);
}

TEST(DecodeForView, ABitsPerCharOutsideFourToNineDecodesWithTheLastRememberedFormat) {
  model::CardRecord seven = SemicolonOneQuestion();
  seven.bitsPerChar = 7;
  const model::DecodeMemory afterSeven = decode::Remember(seven, {});
  EXPECT_TRUE(afterSeven.decodedOnce);
  EXPECT_EQ(afterSeven.lastFormat.charOffset, 0x20);
  // '%' is 0x25 - 0x20 = 0x05 with two 1 bits, so the parity bit 0x40 is set.
  EXPECT_EQ(afterSeven.lastFormat.startSentinel, 0x45);

  model::CardRecord damaged = SemicolonOneQuestion();
  damaged.bitsPerChar = 12;  // only a loaded file holds such a value
  EXPECT_EQ(decode::DecodeForView(damaged, {}, afterSeven).format.startSentinel, 0x45);
  // A width out of range leaves the memory as it was; the 5-bit record after it replaces the
  // format again.
  const model::DecodeMemory kept = decode::Remember(damaged, afterSeven);
  EXPECT_EQ(kept.lastFormat.startSentinel, 0x45);
  EXPECT_EQ(decode::Remember(SemicolonOneQuestion(), kept).lastFormat.startSentinel, 0x0B);
}

}  // namespace

/*
 * Checks how a text becomes a record of cells: characters with odd parity, an LRC after the end
 * sentinel, zeros around them and the decode window. The tests build a track and then decode
 * single characters at known cells, check its length or compare the message of a refusal.
 */
#include "decode/track_building.h"

#include <gtest/gtest.h>

#include "decode/char_decoding.h"
#include "model/view_options.h"

namespace {

// The value keeps the parity bit on top: '?' gives 0x0F plus 0x10.
int Code(const model::CardRecord& r, int at) { return decode::CharFromBits(r, model::ViewOptions{}, at); }

TEST(BuildTrack, Track2WithParityLrcZerosAndWindow) {
  const decode::TrackBuild b = decode::BuildTrack(";1?", 2, 22);
  ASSERT_FALSE(b.error);
  const model::CardRecord& r = b.record;
  EXPECT_EQ(r.bitsPerChar, 5);
  EXPECT_EQ(r.decodeStart, 22);
  EXPECT_EQ(r.decodeEnd, 32);
  EXPECT_EQ(Code(r, 22), 0x0B);  // ';'
  EXPECT_EQ(Code(r, 27), 0x01);  // '1' with its parity bit clear (one 1 bit already)
  EXPECT_EQ(Code(r, 32), 0x1F);  // '?'
  EXPECT_EQ(Code(r, 37), 0x15);  // LRC: data 0x0B ^ 0x01 ^ 0x0F = 0x05, parity bit set
  // The LRC counts as the fourth character: 22 + 20 + 22 = 64 cells.
  EXPECT_EQ(r.bitCount, 22 + 4 * 5 + 22);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(r.bits[i], 0) << i;
}

TEST(BuildTrack, Track1IsSevenBitAndWithoutEndSentinelHasNoLrc) {
  const decode::TrackBuild b = decode::BuildTrack("%A", 1, 61);
  ASSERT_FALSE(b.error);
  EXPECT_EQ(b.record.bitsPerChar, 7);
  EXPECT_EQ(Code(b.record, 61), 0x45);  // '%'
  EXPECT_EQ(Code(b.record, 68), 0x61);  // 'A': data 0x21 has two 1 bits, so the parity bit is set
  EXPECT_EQ(b.record.bitCount, 61 + 2 * 7 + 61);
}

TEST(BuildTrack, TrailingZerosGiveWayToTheRecordsEnd) {
  const decode::TrackBuild b = decode::BuildTrack(";1?", 2, 1000);
  ASSERT_FALSE(b.error);
  // 1000 zeros and 20 cells of characters leave room for 4 trailing zeros.
  EXPECT_EQ(b.record.bitCount, 1024);
}

struct Refusal {
  const char* text;
  int track;
  int zeros;
  const char* message;
};

TEST(BuildTrack, RefusesWhatDoesNotFit) {
  // Places count characters from 1, so an ä of two UTF-8 bytes is one place. In the last row 1010
  // + 20 = 1030 cells exceed the record: the characters are refused, not cut.
  const Refusal cases[] = {
      {";12A4?", 2, 22, "Zeichen \"A\" an Stelle 4 gehört nicht zum Zeichensatz von Spur 2 (0 bis ?)"},
      {"%abc?", 1, 61, "Zeichen \"a\" an Stelle 2 gehört nicht zum Zeichensatz von Spur 1 (Leerzeichen bis _)"},
      {";1ä?", 3, 61, "Zeichen \"ä\" an Stelle 3 gehört nicht zum Zeichensatz von Spur 3 (0 bis ?)"},
      {"", 2, 22, "Der Text der Spur ist leer"},
      {";1?", 2, 1010, "Die Spur passt mit 1010 führenden Nullen nicht in 1024 Zellen"},
  };
  for (const Refusal& c : cases) {
    const decode::TrackBuild b = decode::BuildTrack(c.text, c.track, c.zeros);
    ASSERT_TRUE(b.error) << c.text;
    EXPECT_EQ(*b.error, c.message);
  }
}

}  // namespace

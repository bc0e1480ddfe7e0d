/*
 * Checks that text with 0 and 1 turns into tracks of cells and back, and that a wrong character is
 * named by line and column.
 */
#include "storage/bit_text.h"

#include <gtest/gtest.h>

namespace {

using storage::TrackCells;

TEST(BitText, OneTrackALineWithBlanksAndCommentsIgnored) {
  const storage::BitTextReading r = storage::ReadBitText("# swipe of card 3\n0011 0101\t1\r\n\n  # nothing\n10#01\n");
  ASSERT_FALSE(r.error);
  // The first line of bits gives nine cells across blank and tab; empty and comment-only lines add
  // no track, and 10#01 ends at the #.
  EXPECT_EQ(r.tracks, (std::vector<TrackCells>{{0, 0, 1, 1, 0, 1, 0, 1, 1}, {1, 0}}));
}

TEST(BitText, LastLineWithoutNewline) {
  EXPECT_EQ(storage::ReadBitText("01\n110").tracks, (std::vector<TrackCells>{{0, 1}, {1, 1, 0}}));
}

TEST(BitText, OtherCharacterNamesLineAndColumn) {
  const storage::BitTextReading r = storage::ReadBitText("0101\n01x0\n");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(*r.error, "Zeile 2, Spalte 3: 'x' ist kein Bit (erlaubt sind 0, 1, Leerzeichen und # für Kommentare)");
  // One bad line discards the good line before it too.
  EXPECT_TRUE(r.tracks.empty());
  // The length 2 is needed to keep the zero byte in the string.
  EXPECT_EQ(*storage::ReadBitText(std::string("1\0", 2)).error,
            "Zeile 1, Spalte 2: Byte 0 ist kein Bit (erlaubt sind 0, 1, Leerzeichen und # für Kommentare)");
}

TEST(BitText, WrittenTextReadsBack) {
  const std::vector<TrackCells> tracks{{1, 1, 0, 1, 0}, {0}, {1, 0, 0, 0, 0, 1}};
  const std::string text = storage::WriteBitText(tracks);
  EXPECT_EQ(text, "11010\n0\n100001\n");
  EXPECT_EQ(storage::ReadBitText(text).tracks, tracks);
}

}  // namespace

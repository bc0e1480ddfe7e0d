#include "report/shown_track.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "decode/track_building.h"

namespace {

constexpr const char* kTrack2 = ";4539578763621486=2912101?";

model::CardRecord Built(const char* text, int track) {
  return decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record;
}

report::TrackResult Decoded(const model::CardRecord& record) { return report::DecodeStoredTrack(record, 0, false); }

report::TrackResult Decoded(const char* text, int track) { return Decoded(Built(text, track)); }

TEST(ShownTrack, TheMiddleDigitsOfTheCardNumberAndTheirCellsAreHidden) {
  const model::CardRecord built = Built(";4111111111111111=2912101?", 2);
  const report::TrackResult track = Decoded(built);

  const report::ShownTrack shown = report::ShowTrack(track, false);
  std::vector<bool> expectedChars(track.reading.text.size(), false);
  std::fill(expectedChars.begin() + 7, expectedChars.begin() + 13, true);  // after ";411111", before "1111="
  EXPECT_EQ(shown.hiddenChars, expectedChars);
  std::vector<bool> expectedCells(track.cells.cells.size(), false);
  std::fill(expectedCells.begin() + built.decodeStart + 7 * 5, expectedCells.begin() + built.decodeStart + 13 * 5,
            true);
  EXPECT_EQ(shown.hiddenCells, expectedCells);
  EXPECT_EQ(shown.text, ";411111******1111=2912101?");
  EXPECT_EQ(shown.cells.find_first_of('*'), static_cast<size_t>(built.decodeStart + 35));
  EXPECT_EQ(shown.fieldValues.front(), "411111******1111");

  const report::ShownTrack whole = report::ShowTrack(track, true);
  EXPECT_EQ(whole.text, ";4111111111111111=2912101?");
  EXPECT_EQ(whole.cells.find('*'), std::string::npos);
  EXPECT_EQ(whole.fieldValues.front(), "4111111111111111");
}

TEST(ShownTrack, ATrackWithoutACardNumberShowsEverything) {
  const report::TrackResult track = Decoded(";6360141234567=251219900115?", 2);
  const report::ShownTrack shown = report::ShowTrack(track, false);
  EXPECT_EQ(std::count(shown.hiddenCells.begin(), shown.hiddenCells.end(), true), 0);
  EXPECT_EQ(shown.text, ";6360141234567=251219900115?");
  // The shown values run parallel to the decoded fields, one for each index.
  for (size_t i = 0; i < track.fields.fields.size(); ++i) EXPECT_EQ(shown.fieldValues[i], track.fields.fields[i].value);
}

// Tracks that decode cleanly but hold the number where no layout field says so.
TEST(ShownTrack, ANumberOutsideItsFieldIsMaskedToo) {
  // Digits are counted, not characters: the blanks in the first number stay visible and do not use
  // up the six leading or four trailing digits. In the second text the number stands in two places
  // and both are masked.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"%B4539 5787 6362 1486^MUSTER/MAX^2912101?", "%B4539 57** **** 1486^MUSTER/MAX^2912101?"},
      {"%B4539578763621486^4539578763621486^2912101?", "%B453957******1486^453957******1486^2912101?"},
  };
  for (const auto& c : cases) {
    const report::TrackResult track = Decoded(c.text, 1);
    ASSERT_EQ(track.reading.status, decode::TrackStatus::Ok) << c.text;
    EXPECT_EQ(report::ShowTrack(track, false).text, c.shown);
    EXPECT_EQ(report::ShowTrack(track, true).text, c.text);
  }
}

// A damaged track: what could be the number's rest is hidden after the sixth
// digit, and so are the cells from there to the end.
TEST(ShownTrack, ADamagedTrackShowsNoMoreThanTheFirstSixDigits) {
  const model::CardRecord clean = Built(kTrack2, 2);
  model::CardRecord flipped = clean;  // a data cell of the eighth character
  // Character 7 is the seventh digit, the first one past the visible six; flipping one of its
  // cells leaves the six digits before it intact.
  flipped.bits[static_cast<size_t>(clean.decodeStart + 7 * 5 + 1)] ^= 1;
  model::CardRecord cut = clean;  // the swipe ends after twelve characters
  // Twelve characters are the sentinel and eleven digits, so neither the separator nor the end
  // sentinel survives to show where the number stops.
  for (int i = clean.decodeStart + 12 * 5; i < model::kCellCount; ++i) cut.bits[static_cast<size_t>(i)] = 0;

  for (const model::CardRecord& record : {flipped, cut}) {
    const report::TrackResult track = Decoded(record);
    ASSERT_NE(track.reading.status, decode::TrackStatus::Ok);
    ASSERT_EQ(track.reading.text.substr(0, 7), ";453957");
    const report::ShownTrack shown = report::ShowTrack(track, false);
    EXPECT_EQ(shown.text.substr(0, 7), ";453957") << track.reading.text;
    EXPECT_EQ(shown.text.find_first_not_of("*?", 7), std::string::npos) << shown.text;
    const size_t firstHidden = static_cast<size_t>(track.reading.cells.decodeStart + 7 * 5);
    EXPECT_EQ(shown.cells.find('*'), firstHidden);
    EXPECT_EQ(shown.cells.find_first_of("1", firstHidden), std::string::npos) << shown.cells;
  }
}

// What an attacker reads from shown cells at a known place: the characters
// whose cells all stand, from `first` on, `width` cells each.
int ReadableChars(const std::string& cells, size_t first, int width, int count) {
  int readable = 0;
  for (int k = 0; k < count; ++k) {
    const std::string ch = cells.substr(first + static_cast<size_t>(k * width), static_cast<size_t>(width));
    readable += ch.find('*') == std::string::npos ? 1 : 0;
  }
  return readable;
}

// A flipped cell in the start sentinel leaves the number whole in the cells,
// right behind it: no digit past the sixth can be read back from them.
TEST(ShownTrack, TheNumberInTheCellsOfATrackWithoutStartSentinelIsHidden) {
  const struct {
    const char* text;
    int track;
    int width;
  } cases[] = {{kTrack2, 2, 5}, {"%B4539578763621486^MUSTER/MAX^2912101?", 1, 7}};
  for (const auto& c : cases) {
    model::CardRecord record = Built(c.text, c.track);
    record.bits[static_cast<size_t>(record.decodeStart)] ^= 1;
    const report::TrackResult track = Decoded(record);
    ASSERT_EQ(track.reading.status, decode::TrackStatus::NoStartSentinel) << c.text;
    const int digitsFrom = c.track == 1 ? 2 : 1;  // behind "%B" or ";"
    const size_t seventhDigit = static_cast<size_t>(record.decodeStart + (digitsFrom + 6) * c.width);
    const report::ShownTrack shown = report::ShowTrack(track, false);
    EXPECT_EQ(ReadableChars(shown.cells, seventhDigit, c.width, 10), 0) << shown.cells;
    EXPECT_EQ(report::ShowTrack(track, true).cells.find('*'), std::string::npos);
  }
}

// Transit cards carry no ISO coding: their cells are what the user came for.
TEST(ShownTrack, TheCellsOfACardWithoutIsoCodingStayShown) {
  // A real MetroCard's documented cell stream (published recording, MIT licence).
  const std::string metroCard =
      "0011010111110100111111110000000000000000000000000000000000000000000011111111111111000000000000111000100000010100"
      "0010000000001101110101111101001111111100000000000000000000000000000000000000000000111111111111110000000000001110"
      "00100000010100001000";
  model::CardRecord record{};
  for (size_t i = 0; i < metroCard.size(); ++i) record.bits[i + 20] = metroCard[i] == '1';
  record.bitCount = static_cast<int16_t>(metroCard.size() + 40);
  const report::TrackResult track = Decoded(record);
  ASSERT_EQ(track.reading.status, decode::TrackStatus::NoStartSentinel);
  const report::ShownTrack shown = report::ShowTrack(track, false);
  EXPECT_NE(shown.cells.find(metroCard), std::string::npos) << shown.cells;
}

}  // namespace

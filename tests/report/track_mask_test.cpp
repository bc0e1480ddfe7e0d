/*
 * Checks the masking rules as separate functions: the hidden flags for characters and cells, and
 * the text, cells and field values shown with or without them. Each test decodes a built track
 * first, because the masks are worked out from the decoded result.
 */
#include "report/track_mask.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "decode/track_building.h"

namespace {

report::TrackResult Decoded(const char* text, int track) {
  return report::DecodeTrackResult(decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record, 0, false);
}

TEST(TrackMask, TheMiddleDigitsOfTheCardNumberAndTheirCellsAreHidden) {
  // The explicit 22 takes the place of the default number of leading zeros; the expected cells are
  // still counted from decodeStart.
  const model::CardRecord built = decode::BuildTrack(";4111111111111111=2912101?", 2, 22).record;
  const report::TrackResult track = report::DecodeTrackResult(built, 0, false);

  const std::vector<bool> chars = report::HiddenChars(track);
  std::vector<bool> expectedChars(track.reading.text.size(), false);
  std::fill(expectedChars.begin() + 7, expectedChars.begin() + 13, true);  // after ";411111", before "1111="
  EXPECT_EQ(chars, expectedChars);

  const std::vector<bool> cells = report::HiddenCells(track);
  std::vector<bool> expectedCells(track.cells.size(), false);
  // Characters 7 to 12 at five cells each give the offsets 35 to 64, so the first star in the
  // shown cells is at decodeStart + 35.
  std::fill(expectedCells.begin() + built.decodeStart + 7 * 5, expectedCells.begin() + built.decodeStart + 13 * 5,
            true);
  EXPECT_EQ(cells, expectedCells);

  EXPECT_EQ(report::ShownText(track, false), ";411111******1111=2912101?");
  EXPECT_EQ(report::ShownText(track, true), ";4111111111111111=2912101?");
  EXPECT_EQ(report::ShownCells(track, false).find_first_of('*'), static_cast<size_t>(built.decodeStart + 35));
  EXPECT_EQ(report::ShownCells(track, true).find('*'), std::string::npos);
}

TEST(TrackMask, ATrackWithoutACardNumberShowsEverything) {
  const report::TrackResult track = Decoded(";6360141234567=251219900115?", 2);
  const std::vector<bool> cells = report::HiddenCells(track);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), true), 0);
  EXPECT_EQ(report::ShownText(track, false), ";6360141234567=251219900115?");
  for (const decode::CardField& field : track.fields.fields) EXPECT_EQ(report::ShownValue(field, false), field.value);
}

}  // namespace

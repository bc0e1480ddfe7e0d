/*
 * Checks the two steps that turn a swipe typed as text into card cells. SplitTypedSwipe cuts the
 * text into tracks at their sentinels and gathers the characters that belong to none. RebuildTrack
 * turns one track into a record, which BestReading decodes again so the result can be compared
 * with the text that went in. The rebuild tests write their TypedTrack values by hand, so they do
 * not depend on the splitter.
 */
#include "decode/typed_swipe.h"

#include <gtest/gtest.h>

#include "decode/track_reading.h"

namespace {

struct SplitCase {
  const char* name;
  const char* typed;
  std::vector<decode::TypedTrack> tracks;
  // Characters outside the tracks, joined in order: "xx;1?yy" leaves "xxyy".
  const char* stray = "";
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TypedSwipeSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(TypedSwipeSplit, TracksGoByTheirSentinels) {
  const decode::TypedSwipe swipe = decode::SplitTypedSwipe(GetParam().typed);
  // Has to stop the test on a mismatch, because the loop indexes the expected list by the swipe's
  // own count.
  ASSERT_EQ(swipe.tracks.size(), GetParam().tracks.size());
  for (size_t i = 0; i < swipe.tracks.size(); ++i) {
    EXPECT_EQ(swipe.tracks[i].track, GetParam().tracks[i].track) << i;
    EXPECT_EQ(swipe.tracks[i].text, GetParam().tracks[i].text) << i;
    EXPECT_EQ(swipe.tracks[i].unread, GetParam().tracks[i].unread) << i;
  }
  EXPECT_EQ(swipe.stray, GetParam().stray);
}

// Results stand in track order, not typing order: ";123=4%B5?" yields track 1 first, and its '%'
// closes the unfinished track 2. A ';' opens track 2 the first time and track 3 the second.
INSTANTIATE_TEST_SUITE_P(
    Swipes, TypedSwipeSplit,
    testing::Values(
        SplitCase{"ThreeTracks", "%B1^A/B^29?;1=29?;0123=456?",
                  {{1, "%B1^A/B^29?", false}, {2, ";1=29?", false}, {3, ";0123=456?", false}}},
        SplitCase{"PlusOpensTrack3", "%A?+99=1?", {{1, "%A?", false}, {3, "+99=1?", false}}},
        SplitCase{"UnreadTracks", "%E?;1=2?+E?", {{1, "%E?", true}, {2, ";1=2?", false}, {3, "+E?", true}}},
        SplitCase{"LostEndSentinel", ";123=4%B5?", {{1, "%B5?", false}, {2, ";123=4", false}}},
        SplitCase{"StrayCharacters", "xx;1?yy", {{2, ";1?", false}}, "xxyy"},
        SplitCase{"NothingAtAll", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& p) { return std::string(p.param.name); });

TEST(RebuildTrack, TypedCharactersBecomeTheCellsACardCarries) {
  for (const decode::TypedTrack& typed : {decode::TypedTrack{1, "%B4111111111111111^DOE/JOHN^2912101?", false},
                                          decode::TypedTrack{2, ";4111111111111111=2912101?", false},
                                          decode::TypedTrack{3, "+011234567890=280?", false}}) {
    const decode::RebuiltTrack rebuilt = decode::RebuildTrack(typed);
    ASSERT_FALSE(rebuilt.readError) << *rebuilt.readError;
    const decode::TrackReading reading = decode::BestReading(rebuilt.record, 0);
    EXPECT_EQ(reading.status, decode::TrackStatus::Ok) << typed.text;
    EXPECT_EQ(reading.text.substr(1), typed.text.substr(1));  // track 3 opens with ';' on the card
    // Track 1 has six data bits and a parity bit per character, tracks 2 and 3 have four and a
    // parity bit.
    EXPECT_EQ(reading.bitsPerChar, typed.track == 1 ? 7 : 5);
  }
}

TEST(RebuildTrack, AnUnreadTrackOrForeignCharactersAreAReadError) {
  EXPECT_EQ(*decode::RebuildTrack({2, ";E?", true}).readError, "der Leser meldet Spur 2 als nicht gelesen");
  const decode::RebuiltTrack lower = decode::RebuildTrack({1, "%Bdoe?", false});
  ASSERT_TRUE(lower.readError);
  EXPECT_NE(lower.readError->find("gehört nicht zum Zeichensatz von Spur 1"), std::string::npos) << *lower.readError;
  EXPECT_EQ(lower.record.bitCount, 0);
}

}  // namespace

#include "decode/track_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "decode/track_building.h"

namespace {

using decode::Direction;
using decode::TrackStatus;

model::CardRecord Built(const char* text, int track) {
  const decode::TrackBuild b = decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track));
  EXPECT_FALSE(b.error) << *b.error;
  return b.record;
}

model::CardRecord Reversed(model::CardRecord r) {
  std::reverse(r.bits.begin(), r.bits.begin() + r.bitCount);
  return r;
}

struct ReadingCase {
  const char* name;
  model::CardRecord (*record)();
  int bitsPerChar;
  Direction direction;
  TrackStatus status;
  const char* text;
};

class BestReadingTable : public testing::TestWithParam<ReadingCase> {};

TEST_P(BestReadingTable, FindsCodingDirectionAndStatus) {
  const ReadingCase& c = GetParam();
  const decode::TrackReading r = decode::BestReading(c.record(), 0);
  EXPECT_EQ(r.bitsPerChar, c.bitsPerChar);
  EXPECT_EQ(r.direction, c.direction);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.text, c.text);
}

model::CardRecord Track2() { return Built(";4111111111111111=2912101123400001?", 2); }
model::CardRecord Track1() { return Built("%B5555555555554444^MUSTERMANN/ERIKA^2705201000000?", 1); }
model::CardRecord Track2Reversed() { return Reversed(Track2()); }
model::CardRecord Track1Reversed() { return Reversed(Track1()); }
model::CardRecord WithoutLrc() { return Built(";12345?", 3); }  // built, then its LRC character spoiled below
model::CardRecord LrcSpoiled() {
  model::CardRecord r = WithoutLrc();
  const int lrc = r.decodeEnd + 5;  // flip two data cells: parity stays odd, the LRC no longer matches
  r.bits[lrc] ^= 1;
  r.bits[lrc + 1] ^= 1;
  return r;
}
model::CardRecord ParitySpoiled() {
  model::CardRecord r = Track2();
  r.bits[r.decodeStart + 5 * 3] ^= 1;  // one data cell of the fourth character
  return r;
}
model::CardRecord NoEnd() { return Built(";4111", 2); }
model::CardRecord Blank() {
  model::CardRecord r;
  r.bitCount = 300;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, BestReadingTable,
    testing::Values(
        ReadingCase{"Iso5Forward", Track2, 5, Direction::Forward, TrackStatus::Ok,
                    ";4111111111111111=2912101123400001?"},
        ReadingCase{"Iso7Forward", Track1, 7, Direction::Forward, TrackStatus::Ok,
                    "%B5555555555554444^MUSTERMANN/ERIKA^2705201000000?"},
        ReadingCase{"Iso5Reverse", Track2Reversed, 5, Direction::Reverse, TrackStatus::Ok,
                    ";4111111111111111=2912101123400001?"},
        ReadingCase{"Iso7Reverse", Track1Reversed, 7, Direction::Reverse, TrackStatus::Ok,
                    "%B5555555555554444^MUSTERMANN/ERIKA^2705201000000?"},
        ReadingCase{"LrcError", LrcSpoiled, 5, Direction::Forward, TrackStatus::LrcError, ";12345?"},
        ReadingCase{"ParityError", ParitySpoiled, 5, Direction::Forward, TrackStatus::ParityError,
                    ";4101111111111111=2912101123400001?"},
        ReadingCase{"NoData", Blank, 4, Direction::Forward, TrackStatus::NoData, "00"}),
    [](const testing::TestParamInfo<ReadingCase>& p) { return std::string(p.param.name); });

TEST(BestReading, WithoutEndSentinelTheIsoReadingStillWinsOnItsStatusRank) {
  const decode::TrackReading r = decode::BestReading(NoEnd(), 5);
  EXPECT_EQ(r.status, TrackStatus::NoEndSentinel);
  EXPECT_EQ(r.text.substr(0, 5), ";4111");
}

TEST(BestReading, ParityErrorsAreListedByCharacter) {
  const decode::TrackReading r = decode::BestReading(ParitySpoiled(), 0);
  EXPECT_EQ(r.parityErrors, std::vector<int>{3});
  EXPECT_FALSE(r.lrcOk);
}

TEST(BestReading, FixedWidthReadsOnlyThatWidth) {
  const decode::TrackReading r = decode::BestReading(Track2(), 7);
  EXPECT_EQ(r.bitsPerChar, 7);
  EXPECT_NE(r.status, TrackStatus::Ok);
}

TEST(RanksBefore, StatusFirstThenCharactersThenIsoWidths) {
  decode::TrackReading ok = decode::ReadAs(Track2(), 5, Direction::Forward);
  decode::TrackReading lrc = decode::ReadAs(LrcSpoiled(), 5, Direction::Forward);
  EXPECT_TRUE(decode::RanksBefore(ok, lrc));
  EXPECT_FALSE(decode::RanksBefore(lrc, ok));

  decode::TrackReading iso = ok;
  decode::TrackReading plain = ok;
  plain.bitsPerChar = 4;
  EXPECT_TRUE(decode::RanksBefore(iso, plain));  // a tie in status and count goes to ISO
  plain.decoded.charCount = static_cast<int16_t>(ok.decoded.charCount + 1);
  EXPECT_TRUE(decode::RanksBefore(plain, iso));  // more characters beat the ISO preference

  decode::TrackReading reverse = ok;
  reverse.direction = Direction::Reverse;
  EXPECT_TRUE(decode::RanksBefore(ok, reverse));
}

}  // namespace

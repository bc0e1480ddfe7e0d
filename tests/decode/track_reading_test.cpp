/*
 * Checks how a record is read when its coding is unknown: given width 0, BestReading has to find
 * width and direction itself and report status, text and parity errors. The tests build tracks,
 * spoil, shift or reverse their cells and state which reading must win. A recurring question is
 * when a start sentinel counts as real: a short track with a wrong LRC, two early parity errors or
 * random cells must yield NoStartSentinel, while damage further on leaves the track readable.
 */
#include "decode/track_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "decode/track_building.h"

namespace {

using decode::Direction;
using decode::TrackStatus;

model::CardRecord Built(const char* text, int track) {
  const decode::TrackBuild b = decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track));
  // The message is evaluated only when the check fails, so the optional is not dereferenced while
  // it is empty.
  EXPECT_FALSE(b.error) << *b.error;
  return b.record;
}

// Turns just the recorded cells. decodeStart and decodeEnd stay as they were and still describe
// the forward record, so helpers that locate characters by them must run before this one.
model::CardRecord Reversed(model::CardRecord r) {
  std::reverse(r.bits.begin(), r.bits.begin() + r.bitCount);
  return r;
}

struct ReadingCase {
  const char* name;
  // A function rather than a record, so the track is built while its test runs and a failed build
  // is reported there.
  model::CardRecord (*record)();
  int bitsPerChar;
  Direction direction;
  TrackStatus status;
  const char* text;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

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
// Flips two data cells of the character after the end sentinel: its parity
// stays odd, the LRC no longer matches.
model::CardRecord LrcSpoiled(model::CardRecord r) {
  // decodeEnd is the first cell of the end sentinel, so the LRC starts one character further on.
  const int lrc = r.decodeEnd + r.bitsPerChar;
  r.bits[lrc] ^= 1;
  r.bits[lrc + 1] ^= 1;
  return r;
}
// One data cell of each character given (start sentinel 0).
model::CardRecord ParitySpoiled(model::CardRecord r, std::initializer_list<int> chars) {
  // The first cell is the lowest data bit, so a 1 reads as 0 and a 4 as 5, as the expected texts
  // show. Flips in an odd number of characters also upset the LRC; an even number cancels out
  // there.
  for (int k : chars) r.bits[r.decodeStart + r.bitsPerChar * k] ^= 1;
  return r;
}
model::CardRecord Track2LrcSpoiled() { return LrcSpoiled(Track2()); }
model::CardRecord EightCharsLrcSpoiled() { return LrcSpoiled(Built(";123456?", 3)); }
// Seven characters with both sentinels, one fewer than the case above: with the same damage, the
// table takes this for a chance match.
model::CardRecord SevenCharsLrcSpoiled() { return LrcSpoiled(Built(";12345?", 3)); }
// The table's function-pointer field takes no arguments, which selects this overload over the one
// above.
model::CardRecord ParitySpoiled() { return ParitySpoiled(Track2(), {3}); }
model::CardRecord TwoParityErrorsEarly() { return ParitySpoiled(Built(";6011000990139424=2912101123456789?", 2), {3, 12}); }
// Runs of equal digits: reversed, its characters keep their parity, so the
// reverse reading finds a chance start sentinel with clean characters after it.
model::CardRecord TwoParityErrorsEarlyRunsOfOnes() { return ParitySpoiled(Track2(), {3, 12}); }
// One error falls early, the others at characters 13 and 20, so the beginning still bears the
// sentinel out. The text keeps the damaged digits: 4 reads as 5 and the two 1s as 0.
model::CardRecord ParityErrorsAfterTwelfth() { return ParitySpoiled(Track2(), {1, 13, 20}); }
model::CardRecord Track1ParityErrorsAfterTwelfth() { return ParitySpoiled(Track1(), {14, 15, 30}); }
model::CardRecord Track1ParityErrorsAfterTwelfthReversed() { return Reversed(Track1ParityErrorsAfterTwelfth()); }
// No cell holds a 1, so nothing speaks for a width or direction; the table expects 4, the smallest
// width tried here, and Forward.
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
        ReadingCase{"LrcError", Track2LrcSpoiled, 5, Direction::Forward, TrackStatus::LrcError,
                    ";4111111111111111=2912101123400001?"},
        ReadingCase{"LrcErrorEightChars", EightCharsLrcSpoiled, 5, Direction::Forward, TrackStatus::LrcError,
                    ";123456?"},
        ReadingCase{"LrcErrorSevenCharsIsChance", SevenCharsLrcSpoiled, 5, Direction::Forward,
                    TrackStatus::NoStartSentinel, ""},
        ReadingCase{"ParityError", ParitySpoiled, 5, Direction::Forward, TrackStatus::ParityError,
                    ";4101111111111111=2912101123400001?"},
        ReadingCase{"TwoParityErrorsEarlyIsChance", TwoParityErrorsEarly, 5, Direction::Forward,
                    TrackStatus::NoStartSentinel, ""},
        ReadingCase{"TwoParityErrorsEarlyIsNotReadBackwards", TwoParityErrorsEarlyRunsOfOnes, 5, Direction::Forward,
                    TrackStatus::NoStartSentinel, ""},
        ReadingCase{"ParityErrorsAfterTwelfth", ParityErrorsAfterTwelfth, 5, Direction::Forward,
                    TrackStatus::ParityError, ";5111111111110111=2902101123400001?"},
        ReadingCase{"Iso7ParityErrorsAfterTwelfth", Track1ParityErrorsAfterTwelfth, 7, Direction::Forward,
                    TrackStatus::ParityError, "%B5555555555555544^MUSTERMANN/DRIKA^2705201000000?"},
        ReadingCase{"Iso7ParityErrorsAfterTwelfthReverse", Track1ParityErrorsAfterTwelfthReversed, 7,
                    Direction::Reverse, TrackStatus::ParityError,
                    "%B5555555555555544^MUSTERMANN/DRIKA^2705201000000?"},
        ReadingCase{"NoData", Blank, 4, Direction::Forward, TrackStatus::NoData, "00"}),
    [](const testing::TestParamInfo<ReadingCase>& p) { return std::string(p.param.name); });

// Without its end sentinel the window runs on over the zeros behind the
// track, which fail parity: the track before them still bears its start out.
TEST(BestReading, ATrackWithItsEndDamagedStillReadsWithoutEndSentinel) {
  // Characters 34 and 49 are the end sentinels of the two tracks; with its lowest bit flipped, '?'
  // becomes '>'. The second track is damaged before it is reversed, while its window still fits.
  const struct {
    model::CardRecord record;
    int bitsPerChar;
    Direction direction;
    std::string text;
  } cases[] = {
      {ParitySpoiled(Track2(), {34}), 5, Direction::Forward, ";4111111111111111=2912101123400001"},
      {Reversed(ParitySpoiled(Track1(), {49})), 7, Direction::Reverse,
       "%B5555555555554444^MUSTERMANN/ERIKA^2705201000000"},
  };
  for (const auto& c : cases) {
    const decode::TrackReading r = decode::BestReading(c.record, 0);
    EXPECT_EQ(r.bitsPerChar, c.bitsPerChar);
    EXPECT_EQ(r.direction, c.direction);
    EXPECT_EQ(r.status, TrackStatus::NoEndSentinel);
    // Just the beginning is compared, since whatever the window picks up behind the track follows
    // it in the text.
    EXPECT_EQ(r.text.substr(0, c.text.size()), c.text);
  }
}

// A cell lost after the twelfth character shifts the rest off its grid; what
// comes before still bears the start sentinel out.
TEST(BestReading, ATrackSlippedAfterItsTwelfthCharacterStillReadsAsTrack) {
  model::CardRecord r = Track1();
  // The fourth cell of character 13, so characters 0 to 12 stay on the grid; they are the 13
  // compared at the end.
  const int lost = r.decodeStart + 7 * 13 + 3;
  std::copy(r.bits.begin() + lost + 1, r.bits.begin() + r.bitCount, r.bits.begin() + lost);
  // Drops the last cell, which the shift has already copied one place to the left, and sets it to
  // 0.
  r.bits[--r.bitCount] = 0;
  const decode::TrackReading read = decode::BestReading(r, 0);
  EXPECT_EQ(read.bitsPerChar, 7);
  EXPECT_EQ(read.direction, Direction::Forward);
  EXPECT_NE(read.status, TrackStatus::NoStartSentinel);
  EXPECT_FALSE(read.parityErrors.empty());
  EXPECT_EQ(read.text.substr(0, 13), "%B55555555555");
}

// Arbitrary cells, as a transit or access card holds them: two zeros, then
// 200 to 300 cells drawn from the seed.
model::CardRecord ChanceStream(uint32_t seed) {
  // The standard fixes this generator's output, so a seed gives the same cells on every platform;
  // the library's distributions carry no such promise. The length comes to 2 + 200 + (0 to 100),
  // so 202 to 302 cells.
  std::mt19937 random(seed);
  model::CardRecord r;
  r.bitCount = static_cast<int16_t>(2 + 200 + random() % 101);
  for (int i = 2; i < r.bitCount; ++i) r.bits[i] = static_cast<uint8_t>(random() >> 31);
  return r;
}

class ChanceStreams : public testing::TestWithParam<uint32_t> {};

TEST_P(ChanceStreams, ReadAsTheirCellsForwardWithoutStartSentinel) {
  const model::CardRecord record = ChanceStream(GetParam());
  // Guards the test's premise: ReadAs, bound to one width and direction, must report something
  // other than NoStartSentinel at least once. Otherwise the checks below would pass with no false
  // sentinel to reject. A change to the seeds or to the generator can break this.
  bool patternFound = false;  // some width finds a start sentinel's pattern by chance
  for (int16_t bits = 4; bits <= 9; ++bits) {
    for (Direction direction : {Direction::Forward, Direction::Reverse}) {
      patternFound = patternFound || decode::ReadAs(record, bits, direction).status != TrackStatus::NoStartSentinel;
    }
  }
  EXPECT_TRUE(patternFound);

  const decode::TrackReading r = decode::BestReading(record, 0);
  EXPECT_EQ(r.status, TrackStatus::NoStartSentinel);
  EXPECT_EQ(r.direction, Direction::Forward);
  // The cells come back in the record's own order, and the decoded fields must be empty, with
  // nothing left from a rejected candidate.
  EXPECT_EQ(r.cells.bits, record.bits);
  EXPECT_EQ(r.decoded.charCount, 0);
  EXPECT_EQ(r.text, "");
  EXPECT_TRUE(r.parityErrors.empty());
  EXPECT_FALSE(r.lrcOk);
  // Asking for one width must not get round the rejection.
  for (int width = 4; width <= 9; ++width) {
    EXPECT_EQ(decode::BestReading(record, width).status, TrackStatus::NoStartSentinel) << width << "-bit";
  }
}

// The upper bound is excluded, so the seeds are 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, ChanceStreams, testing::Range<uint32_t>(1, 21),
                         [](const testing::TestParamInfo<uint32_t>& p) { return "Seed" + std::to_string(p.param); });

TEST(BestReading, ParityErrorsAreListedByCharacter) {
  const decode::TrackReading r = decode::BestReading(ParitySpoiled(), 0);
  EXPECT_EQ(r.parityErrors, std::vector<int>{3});
  // The LRC's own cells are untouched, but the flipped data bit changes the sum they are compared
  // with.
  EXPECT_FALSE(r.lrcOk);
}

TEST(BestReading, FixedWidthReadsOnlyThatWidth) {
  const decode::TrackReading r = decode::BestReading(Track2(), 7);
  // The track is coded in 5 bits; a requested width is kept even though another would read it.
  EXPECT_EQ(r.bitsPerChar, 7);
  EXPECT_NE(r.status, TrackStatus::Ok);
}

TEST(RanksBefore, StatusFirstThenCharactersThenIsoWidths) {
  decode::TrackReading ok = decode::ReadAs(Track2(), 5, Direction::Forward);
  decode::TrackReading lrc = decode::ReadAs(Track2LrcSpoiled(), 5, Direction::Forward);
  EXPECT_TRUE(decode::RanksBefore(ok, lrc));
  EXPECT_FALSE(decode::RanksBefore(lrc, ok));

  decode::TrackReading iso = ok;
  decode::TrackReading plain = ok;
  plain.bitsPerChar = 4;
  EXPECT_TRUE(decode::RanksBefore(iso, plain));  // a tie in status and count goes to ISO
  plain.decoded.charCount = static_cast<int16_t>(ok.decoded.charCount + 1);
  EXPECT_TRUE(decode::RanksBefore(plain, iso));  // more characters beat the ISO preference

  // The last tie-break: with all else equal, forward comes first.
  decode::TrackReading reverse = ok;
  reverse.direction = Direction::Reverse;
  EXPECT_TRUE(decode::RanksBefore(ok, reverse));
}

}  // namespace

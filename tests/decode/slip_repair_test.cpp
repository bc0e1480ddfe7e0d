#include "decode/slip_repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "decode/track_building.h"

namespace {

using decode::RepairKind;

// Digits that vary, as on most cards; runs of equal characters are below.
constexpr const char* kTrack2 = ";6011000990139424=2912101123456789?";
constexpr const char* kTrack1 = "%B6011000990139424^MUSTERMANN/ERIKA^2912101123456789?";

model::CardRecord Built(const char* text, int track) {
  return decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record;
}

model::CardRecord WithoutCell(model::CardRecord r, int cell) {
  std::copy(r.bits.begin() + cell + 1, r.bits.begin() + r.bitCount, r.bits.begin() + cell);
  r.bits[--r.bitCount] = 0;
  return r;
}

model::CardRecord WithCell(model::CardRecord r, int cell, uint8_t value) {
  std::copy_backward(r.bits.begin() + cell, r.bits.begin() + r.bitCount, r.bits.begin() + r.bitCount + 1);
  r.bits[cell] = value;
  ++r.bitCount;
  return r;
}

struct SlipCase {
  const char* name;
  int track;
  int offsetInTrack;  // cells after the start sentinel's first cell
  bool inserted;
};

class OneSlip : public testing::TestWithParam<SlipCase> {};

TEST_P(OneSlip, IsRepairedToTheOriginalText) {
  const SlipCase& c = GetParam();
  const char* text = c.track == 1 ? kTrack1 : kTrack2;
  const model::CardRecord clean = Built(text, c.track);
  const int cell = clean.decodeStart + c.offsetInTrack;
  // An inserted cell copies its neighbour's opposite, so it is a real change.
  const model::CardRecord slipped =
      c.inserted ? WithCell(clean, cell, static_cast<uint8_t>(1 - clean.bits[cell])) : WithoutCell(clean, cell);
  ASSERT_NE(decode::BestReading(slipped, 0).status, decode::TrackStatus::Ok);

  const std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(slipped, 0);
  ASSERT_TRUE(repaired);
  EXPECT_EQ(repaired->reading.text, text);
  EXPECT_EQ(repaired->reading.status, decode::TrackStatus::Ok);
  ASSERT_EQ(repaired->repairs.size(), 1u);
  const decode::Repair& repair = repaired->repairs.front();
  if (c.inserted) {
    EXPECT_EQ(repair.kind, RepairKind::Deleted);
  } else {
    EXPECT_NE(repair.kind, RepairKind::Deleted);
  }
  // The edit lies where the slip happened, give or take a run of equal cells.
  EXPECT_NEAR(repair.cell, cell, c.track == 1 ? 7 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    Places, OneSlip,
    testing::Values(SlipCase{"Track2DeletedEarly", 2, 12, false}, SlipCase{"Track2DeletedMiddle", 2, 83, false},
                    SlipCase{"Track2DeletedLate", 2, 150, false}, SlipCase{"Track2InsertedEarly", 2, 7, true},
                    SlipCase{"Track2InsertedMiddle", 2, 96, true}, SlipCase{"Track1DeletedEarly", 1, 20, false},
                    SlipCase{"Track1DeletedLate", 1, 300, false}, SlipCase{"Track1InsertedMiddle", 1, 170, true}),
    [](const testing::TestParamInfo<SlipCase>& p) { return std::string(p.param.name); });

TEST(SlipRepair, ReverseSwipeNamesTheCellInTheRecordsOwnOrder) {
  model::CardRecord clean = Built(kTrack2, 2);
  std::reverse(clean.bits.begin(), clean.bits.begin() + clean.bitCount);
  const model::CardRecord slipped = WithoutCell(clean, 100);
  const std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(slipped, 0);
  ASSERT_TRUE(repaired);
  EXPECT_EQ(repaired->reading.text, kTrack2);
  EXPECT_EQ(repaired->reading.direction, decode::Direction::Reverse);
  EXPECT_NEAR(repaired->repairs.front().cell, 100, 5);
}

TEST(SlipRepair, NeverGivesAnotherCleanText) {
  for (const char* text : {kTrack2, kTrack1}) {
    const int track = text == kTrack1 ? 1 : 2;
    const model::CardRecord clean = Built(text, track);
    for (int cell = clean.decodeStart + 1; cell < clean.decodeEnd; cell += 3) {
      for (const model::CardRecord& slipped :
           {WithoutCell(clean, cell), WithCell(clean, cell, static_cast<uint8_t>(1 - clean.bits[cell]))}) {
        const std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(slipped, 0);
        if (repaired) {
          EXPECT_EQ(repaired->reading.text, text) << "track " << track << ", cell " << cell;
        }
      }
    }
  }
}

TEST(SlipRepair, RunOfEqualCharactersIsAmbiguousAndLeftAlone) {
  // Shifting a run of 1s reads 0s and 2s in pairs, which keeps parity and LRC.
  const model::CardRecord clean = Built(";4111111111111111=2912101123400001?", 2);
  EXPECT_FALSE(decode::RepairSlip(WithoutCell(clean, clean.decodeStart + 60), 0));
}

TEST(SlipRepair, TwoSeparateSlipsAreNotMadeClean) {
  const model::CardRecord clean = Built(kTrack2, 2);
  const model::CardRecord slipped = WithoutCell(WithoutCell(clean, clean.decodeStart + 140), clean.decodeStart + 20);
  EXPECT_FALSE(decode::RepairSlip(slipped, 0));
}

TEST(SlipRepair, NothingToRepairWithoutParityErrors) {
  EXPECT_FALSE(decode::RepairSlip(Built(kTrack2, 2), 0));
}

}  // namespace

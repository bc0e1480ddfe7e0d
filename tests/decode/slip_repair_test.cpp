#include "decode/slip_repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "decode/track_building.h"
#include "support/iso_cells.h"

namespace {

using decode::RepairKind;

// Digits that vary, as on most cards; runs of equal characters are below.
constexpr const char* kTrack2 = ";6011000990139424=2912101123456789?";
constexpr const char* kTrack1 = "%B6011000990139424^MUSTERMANN/ERIKA^2912101123456789?";

// The card's cells with zeros around them as a reader records them, in the
// record's order: a reversed record holds the swipe back to front.
std::vector<uint8_t> SwipeCells(const char* text, int track, bool reversed = false) {
  const int zeros = decode::DefaultLeadingZeros(track);
  std::vector<uint8_t> cells(zeros, 0);
  const std::vector<uint8_t> iso = testing_support::IsoTrackCells(text, track == 1 ? 7 : 5);
  cells.insert(cells.end(), iso.begin(), iso.end());
  cells.resize(cells.size() + zeros, 0);
  if (reversed) std::reverse(cells.begin(), cells.end());
  return cells;
}

// Where the track's start sentinel begins in a forward record.
int TrackStart(int track) { return decode::DefaultLeadingZeros(track); }

model::CardRecord RecordOf(const std::vector<uint8_t>& cells) {
  model::CardRecord r;
  std::copy(cells.begin(), cells.end(), r.bits.begin());
  r.bitCount = static_cast<int16_t>(cells.size());
  return r;
}

// What the reader made of the card at one cell.
enum class Damage {
  Lost,        // the cell missed
  Extra,       // a cell seen before it that is not there, the opposite of it
  ZerosAsOne,  // the clock joined a short 0 and the 0 after it into a 1
  OneAsZeros,  // the clock split a 1 into two 0s
};

// The cells as read, or nothing when the card does not hold there what the clock misreads.
std::optional<std::vector<uint8_t>> Slipped(std::vector<uint8_t> cells, int cell, Damage damage) {
  const auto at = cells.begin() + cell;
  switch (damage) {
    case Damage::Lost: cells.erase(at); return cells;
    case Damage::Extra: cells.insert(at, static_cast<uint8_t>(1 - *at)); return cells;
    case Damage::ZerosAsOne:
      if (cell + 1 >= static_cast<int>(cells.size()) || at[0] != 0 || at[1] != 0) return std::nullopt;
      *at = 1;
      cells.erase(at + 1);
      return cells;
    case Damage::OneAsZeros: break;
  }
  if (*at != 1) return std::nullopt;
  *at = 0;
  cells.insert(at, 0);
  return cells;
}

struct SlipCase {
  const char* name;
  int track;
  int offsetInTrack;  // cells after the start sentinel's first cell, in swipe order
  Damage damage;
  bool reversed = false;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const SlipCase& c, std::ostream* os) { *os << c.name; }

class OneSlip : public testing::TestWithParam<SlipCase> {};

TEST_P(OneSlip, IsRepairedToTheOriginalText) {
  const SlipCase& c = GetParam();
  const char* text = c.track == 1 ? kTrack1 : kTrack2;
  const std::vector<uint8_t> clean = SwipeCells(text, c.track, c.reversed);
  const int inSwipe = TrackStart(c.track) + c.offsetInTrack;
  const int cell = c.reversed ? static_cast<int>(clean.size()) - 1 - inSwipe : inSwipe;
  const std::optional<std::vector<uint8_t>> slipped = Slipped(clean, cell, c.damage);
  ASSERT_TRUE(slipped) << "the card holds other cells at " << cell;
  ASSERT_NE(decode::BestReading(RecordOf(*slipped), 0).status, decode::TrackStatus::Ok);

  const std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(RecordOf(*slipped), 0);
  ASSERT_TRUE(repaired);
  EXPECT_EQ(repaired->reading.text, text);
  EXPECT_EQ(repaired->reading.status, decode::TrackStatus::Ok);
  EXPECT_EQ(repaired->reading.direction, c.reversed ? decode::Direction::Reverse : decode::Direction::Forward);
  ASSERT_EQ(repaired->repairs.size(), 1u);
  const decode::Repair& repair = repaired->repairs.front();
  switch (c.damage) {
    case Damage::Lost: EXPECT_NE(repair.kind, RepairKind::Deleted); break;
    case Damage::Extra: EXPECT_EQ(repair.kind, RepairKind::Deleted); break;
    case Damage::ZerosAsOne: EXPECT_EQ(repair.kind, RepairKind::OneToTwoZeros); break;
    case Damage::OneAsZeros: EXPECT_EQ(repair.kind, RepairKind::TwoZerosToOne); break;
  }
  if (c.damage == Damage::Lost || c.damage == Damage::Extra) {
    // The edit lies where the slip happened, give or take a run of equal cells.
    EXPECT_NEAR(repair.cell, cell, c.track == 1 ? 7 : 5);
  } else {
    // A misread names its first cell exactly, in the record's order.
    EXPECT_EQ(repair.cell, cell);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, OneSlip,
    testing::Values(SlipCase{"Track2DeletedEarly", 2, 12, Damage::Lost},
                    SlipCase{"Track2DeletedMiddle", 2, 83, Damage::Lost},
                    SlipCase{"Track2DeletedMiddleReversed", 2, 83, Damage::Lost, true},
                    SlipCase{"Track2DeletedLate", 2, 150, Damage::Lost},
                    SlipCase{"Track2InsertedEarly", 2, 7, Damage::Extra},
                    SlipCase{"Track2InsertedMiddle", 2, 90, Damage::Extra},
                    SlipCase{"Track1DeletedEarly", 1, 20, Damage::Lost},
                    SlipCase{"Track1DeletedLate", 1, 300, Damage::Lost},
                    SlipCase{"Track1InsertedMiddle", 1, 170, Damage::Extra},
                    SlipCase{"Track2ZerosAsOneEarly", 2, 11, Damage::ZerosAsOne},
                    SlipCase{"Track2ZerosAsOneLateReversed", 2, 128, Damage::ZerosAsOne, true},
                    SlipCase{"Track2OneAsZerosMiddle", 2, 76, Damage::OneAsZeros},
                    SlipCase{"Track2OneAsZerosMiddleReversed", 2, 76, Damage::OneAsZeros, true},
                    SlipCase{"Track1ZerosAsOneMiddle", 1, 154, Damage::ZerosAsOne},
                    SlipCase{"Track1ZerosAsOneEarlyReversed", 1, 30, Damage::ZerosAsOne, true},
                    SlipCase{"Track1OneAsZerosLate", 1, 284, Damage::OneAsZeros},
                    SlipCase{"Track1OneAsZerosLateReversed", 1, 284, Damage::OneAsZeros, true}),
    [](const testing::TestParamInfo<SlipCase>& p) { return std::string(p.param.name); });

TEST(SlipRepair, NeverGivesAnotherCleanText) {
  for (const char* text : {kTrack2, kTrack1}) {
    const int track = text == kTrack1 ? 1 : 2;
    const std::vector<uint8_t> clean = SwipeCells(text, track);
    const int end = static_cast<int>(clean.size()) - TrackStart(track);
    for (int cell = TrackStart(track) + 1; cell < end; cell += 3) {
      for (Damage damage : {Damage::Lost, Damage::Extra, Damage::ZerosAsOne, Damage::OneAsZeros}) {
        const std::optional<std::vector<uint8_t>> slipped = Slipped(clean, cell, damage);
        if (!slipped) continue;
        const std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(RecordOf(*slipped), 0);
        if (repaired) {
          EXPECT_EQ(repaired->reading.text, text) << "track " << track << ", cell " << cell;
        }
      }
    }
  }
}

TEST(SlipRepair, RunOfEqualCharactersIsAmbiguousAndLeftAlone) {
  // Shifting a run of 1s reads 0s and 2s in pairs, which keeps parity and
  // LRC; in the discretionary data no check digit tells them apart.
  const char* text = ";6011000990139424=2912101111111111?";
  const std::vector<uint8_t> clean = SwipeCells(text, 2);
  EXPECT_FALSE(decode::RepairSlip(RecordOf(*Slipped(clean, TrackStart(2) + 150, Damage::Lost)), 0));
}

// Other edits than the true one read clean too, here; the card's checks
// leave only the true one.
TEST(SlipRepair, CleanEditsThatTheCardsChecksRuleOutDoNotCount) {
  struct Case {
    const char* text;
    int track;
    int offset;
    Damage damage;
  };
  const Case cases[] = {
      // In the card number: the shifted 0s and 2s fail its check digit.
      {";4111111111111111=2912101123400001?", 2, 60, Damage::Lost},
      // Deleting the extra cell and joining two 0s eight cells on both read clean.
      {kTrack2, 2, 96, Damage::Extra},
      // Read backwards at 7 bits, joining two 0s gives a clean track of nonsense.
      {"%B4556737586899855^DOE/JOHN^2705201000012345000?", 1, 148, Damage::Extra},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> clean = SwipeCells(c.text, c.track);
    const std::optional<decode::RepairedTrack> repaired =
        decode::RepairSlip(RecordOf(*Slipped(clean, TrackStart(c.track) + c.offset, c.damage)), 0);
    ASSERT_TRUE(repaired) << c.text;
    EXPECT_EQ(repaired->reading.text, c.text);
    EXPECT_EQ(repaired->CellsChanged(), 1);
  }
}

// A repair is taken only when the track keeps its length and the card's
// checks hold: the same slip, repaired on the card, is refused where the
// repaired text would not be a whole, plausible card.
struct CheckCase {
  const char* name;
  const char* text;
  const char* before;  // cells just before the track's lead-in
  const char* after;   // cells just after its trailing zeros
  bool repaired;
  int track = 2;
  int lostInTrack = 83;  // the cell lost, counted from the start sentinel's first
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class RepairChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(RepairChecks, HoldOrTheRepairIsRefused) {
  const CheckCase& c = GetParam();
  std::vector<uint8_t> cells;
  for (const char* p = c.before; *p; ++p) cells.push_back(static_cast<uint8_t>(*p - '0'));
  const std::vector<uint8_t> track = SwipeCells(c.text, c.track);
  cells.insert(cells.end(), track.begin(), track.end());
  for (const char* p = c.after; *p; ++p) cells.push_back(static_cast<uint8_t>(*p - '0'));
  const int lost = static_cast<int>(std::strlen(c.before)) + TrackStart(c.track) + c.lostInTrack;
  const std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(RecordOf(*Slipped(cells, lost, Damage::Lost)), 0);
  ASSERT_EQ(repaired.has_value(), c.repaired);
  if (repaired) {
    EXPECT_EQ(repaired->reading.text, c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, RepairChecks,
    testing::Values(CheckCase{"WholePlausibleCard", kTrack2, "", "", true},
                    CheckCase{"CardNumberFailsLuhn", ";6011000990139425=2912101123456789?", "", "", false},
                    CheckCase{"ExpiryMonth13", ";6011000990139424=2913101123456789?", "", "", false},
                    CheckCase{"ControlCharacterInData", ";6011000990139424=29121011234567:9?", "", "", false},
                    CheckCase{"DataBeforeTheTrack", kTrack2, "1101", "", false},
                    CheckCase{"DataAfterTheTrack", kTrack2, "", "10011", false},
                    CheckCase{"SecondSeparatorInDiscretionaryData", ";6011000990139424=291210112345=789?", "", "",
                              false},
                    // A payment track 1 whose separator became other characters
                    // still fits the loose licence track 3 layout.
                    CheckCase{"PaymentStartInALicenceLayout", "%B33468299009547;@BER/JO^8393614753430824878906800?", "",
                              "", false, 1, 105}),
    [](const testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.name); });

TEST(SlipRepair, TwoSeparateSlipsAreNotMadeClean) {
  const std::vector<uint8_t> clean = SwipeCells(kTrack2, 2);
  const std::vector<uint8_t> once = *Slipped(clean, TrackStart(2) + 140, Damage::Lost);
  EXPECT_FALSE(decode::RepairSlip(RecordOf(*Slipped(once, TrackStart(2) + 20, Damage::Lost)), 0));
}

TEST(SlipRepair, NothingToRepairWithoutParityErrors) {
  EXPECT_FALSE(decode::RepairSlip(RecordOf(SwipeCells(kTrack2, 2)), 0));
}

}  // namespace

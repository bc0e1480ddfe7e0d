/*
 * Checks that storing a character in a record's cells and reading it back are inverses, for widths
 * of 4 to 9 bits under both bit orders and both logics. A round trip alone would also pass if both
 * directions shared a mistake, so further tests fix the exact cells, the cut of a negative value
 * to its width, and what happens at the record's edges.
 */
#include <gtest/gtest.h>

#include <array>

#include "decode/char_decoding.h"
#include "decode/char_encoding.h"

namespace {

struct Conventions {
  int bitsPerChar;
  bool lsbFirst;
  bool positiveLogic;
};

class CharToBitsInverse : public testing::TestWithParam<Conventions> {};

// Every code of every width under every bit order and logic comes back as it
// went in, and the cells around the character stay as they were.
TEST_P(CharToBitsInverse, CharFromBitsReadsBackEveryCode) {
  const Conventions c = GetParam();
  model::CardRecord record;
  record.bitsPerChar = static_cast<int16_t>(c.bitsPerChar);
  const model::ViewOptions view{.positiveLogic = c.positiveLogic, .lsbFirst = c.lsbFirst};
  const int position = 37;
  for (int value = 0; value < (1 << c.bitsPerChar); ++value) {
    // Set afresh for each code, so that a zero stored next to the character shows up in the
    // neighbour checks below.
    record.bits.fill(1);
    // Bits above the character's width are not stored.
    decode::CharToBits(record, view, position, static_cast<int16_t>(value | (0x5A << c.bitsPerChar)));
    EXPECT_EQ(decode::CharFromBits(record, view, position), value) << value;
    EXPECT_EQ(record.bits[position - 1], 1);
    EXPECT_EQ(record.bits[position + c.bitsPerChar], 1);
  }
}

// Six widths, two bit orders and two logics make 24 conventions.
std::vector<Conventions> AllConventions() {
  std::vector<Conventions> all;
  for (int bits = 4; bits <= 9; ++bits)
    for (bool lsb : {true, false})
      for (bool positive : {true, false}) all.push_back({bits, lsb, positive});
  return all;
}

// GoogleTest takes these as test names, so they must be unique and hold only letters, digits and
// underscores.
std::string ConventionsName(const Conventions& c) {
  return std::to_string(c.bitsPerChar) + (c.lsbFirst ? "_lsb" : "_msb") + (c.positiveLogic ? "_pos" : "_neg");
}
void PrintTo(const Conventions& c, std::ostream* out) { *out << ConventionsName(c); }
INSTANTIATE_TEST_SUITE_P(Widths, CharToBitsInverse, testing::ValuesIn(AllConventions()),
                         [](const auto& param) { return ConventionsName(param.param); });

// The same cells 1 1 0 1 0 stand for four values. LSB first they are 1 + 2 + 8 = 0x0B, MSB first
// 0x1A; negative logic inverts them to 0 0 1 0 1, which gives 0x14 and 0x05.
TEST(CharToBits, CellsInTheOrderOfTheOptions) {
  struct Case {
    bool lsbFirst, positiveLogic;
    int value;
    std::array<uint8_t, 5> cells;
  };
  const Case cases[] = {
      {true, true, 0x0B, {1, 1, 0, 1, 0}},
      {false, true, 0x1A, {1, 1, 0, 1, 0}},
      {true, false, 0x14, {1, 1, 0, 1, 0}},
      {false, false, 0x05, {1, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    model::CardRecord record;
    record.bitsPerChar = 5;
    decode::CharToBits(record, {.positiveLogic = c.positiveLogic, .lsbFirst = c.lsbFirst}, 3, static_cast<int16_t>(c.value));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(record.bits[3 + i], c.cells[i]) << c.value << " cell " << i;
  }
}

TEST(CharToBits, NegativeValueStoresItsLowBits) {
  model::CardRecord record;
  record.bitsPerChar = 9;
  decode::CharToBits(record, {}, 0, -32);  // 0x...FFE0
  EXPECT_EQ(decode::CharFromBits(record, {}, 0), 0x1E0);
}

// Cells outside are skipped but still use up their bits. At -4 the first four bits are dropped and
// the last four land in cells 0 to 3, so cell 4 stays 0.
TEST(CharToBits, WritesNoCellOutsideTheRecord) {
  model::CardRecord record;
  record.bitsPerChar = 8;
  decode::CharToBits(record, {}, 1020, 0xFF);  // cells 1020..1027: only 1020..1023 exist
  for (int i = 1020; i < 1024; ++i) EXPECT_EQ(record.bits[i], 1);
  decode::CharToBits(record, {}, -4, 0xFF);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(record.bits[i], 1);
  EXPECT_EQ(record.bits[4], 0);
}

}  // namespace

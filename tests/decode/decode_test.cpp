/*
 * Checks the path from a record's raw cells to decoded characters. The bits per character select a
 * format, the sentinel search uses it to set the record's window, and decoding turns that window
 * into characters, parity errors and the LRC; the window keys and a click then move the window by
 * hand. Throughout, decodeEnd is the first cell of the last character, not the cell after it, so
 * equal start and end still mean one character.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decode/char_decoding.h"
#include "decode/format.h"
#include "decode/sentinels.h"
#include "tui/kit/keys.h"

namespace {


// Does no bounds check: the cells from at onwards must lie inside the record.
void SetCells(model::CardRecord& r, int at, std::vector<int> cells) {
  for (int v : cells) r.bits[at++] = static_cast<uint8_t>(v);
}

// The format a fresh run would pick for the record.
model::DecodeFormat FormatOf(const model::CardRecord& r) { return decode::FormatFor(r.bitsPerChar, {}); }

TEST(Format, EachBitsPerCharSelectsItsRowAndOthersKeepTheLast) {
  model::DecodeFormat format;
  struct Row {
    int bits;
    int offset, start, end;
    bool parity, ascii;
  };
  // The order matters, because each format is handed to the next call. The row for 12 expects the
  // 9-bit values only because the row for 9 comes right before it.
  const Row rows[] = {{4, 0x30, 0x01, 0xFF, false, false}, {5, 0x30, 0x0B, 0x1F, true, false},
                      {6, 0x20, 0x01, 0xFF, false, false}, {7, 0x20, 0x45, 0x1F, true, false},
                      {8, 0x20, 0x01, 0xFF, false, true},  {9, 0x20, 0x01, 0xFF, true, true},
                      {12, 0x20, 0x01, 0xFF, true, true}};  // 12 keeps the 9-bit format
  for (const Row& row : rows) {
    format = decode::FormatFor(static_cast<int16_t>(row.bits), format);
    EXPECT_EQ(format.charOffset, row.offset) << row.bits;
    EXPECT_EQ(format.startSentinel, row.start) << row.bits;
    EXPECT_EQ(format.endSentinel, row.end) << row.bits;
    EXPECT_EQ(format.parityCheck, row.parity) << row.bits;
    EXPECT_EQ(format.asciiMode, row.ascii) << row.bits;
  }
}

// The figures fit bits / 3.33 rounded to the nearest integer. 1024 gives 307.5 and so 308, where a
// plain factor of 0.3 would give 307; -2 gives -0.6 and so -1.
TEST(Format, DensityFigure) {
  const std::pair<int, int> cases[] = {{0, 0},    {1, 0},     {2, 1},     {200, 60},   {250, 75},   {333, 100},
                                       {335, 101}, {500, 150}, {700, 210}, {1000, 300}, {1024, 308}, {-2, -1}};
  for (auto [bits, bpi] : cases) EXPECT_EQ(decode::DensityFigure(static_cast<int16_t>(bits)), bpi) << bits;
}

// The result is 1 when the number of set bits is even, counted over all 16 bits: -1 has 16 and
// gives 1, 0x7FFF has 15 and gives 0.
TEST(CharDecoding, EvenParity) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 0}, {3, 1}, {7, 0}, {0x7FFF, 0}, {-1, 1}, {-16, 1}};
  for (auto [v, p] : cases) EXPECT_EQ(decode::EvenParity(static_cast<int16_t>(v)), p) << v;
}

TEST(CharDecoding, CharFromBitsUnderBitOrderAndLogic) {
  model::CardRecord r;
  r.bitsPerChar = 5;
  SetCells(r, 7, {1, 1, 0, 1, 0});
  struct Case {
    bool lsbFirst, positiveLogic;
    int code;
  };
  for (Case c : {Case{true, true, 0x0B}, Case{false, true, 0x1A}, Case{true, false, 0x14}, Case{false, false, 0x05}}) {
    model::ViewOptions view;
    view.lsbFirst = c.lsbFirst;
    view.positiveLogic = c.positiveLogic;
    EXPECT_EQ(decode::CharFromBits(r, view, 7), c.code);
  }
}

// From -2, two missing cells read as 0 and cells 0 to 2 supply bits 2 to 4: 4 + 8 + 16 = 0x1C.
// From 1021, only bits 0 to 2 exist, giving 0x07.
TEST(CharDecoding, CellsOutsideTheRecordReadAsZero) {
  model::CardRecord r;
  r.bits.fill(1);
  r.bitsPerChar = 5;
  model::ViewOptions view;
  EXPECT_EQ(decode::CharFromBits(r, view, -2), 0x1C);
  EXPECT_EQ(decode::CharFromBits(r, view, 1021), 0x07);
  view.positiveLogic = false;  // outside cells read as 0 under either logic
  EXPECT_EQ(decode::CharFromBits(r, view, 1021), 0);
}

struct ParityCase {
  int bitsPerChar;
  int raw;
  int data;
  int parityError;
};

TEST(CharDecoding, ParitySplitInTheParityFormats) {
  // The top bit is the parity bit and the whole code must have an odd number of ones. 0x0B has
  // three and passes; 0x0F has four, so it is an error, though its data is still delivered.
  const ParityCase cases[] = {{5, 0x0B, 0x0B, 0}, {5, 0x1F, 0x0F, 0}, {5, 0x0F, 0x0F, 1}, {7, 0x45, 0x05, 0},
                              {7, 0x05, 0x05, 1}, {9, 0x141, 0x41, 0}, {9, 0x041, 0x41, 1}};
  for (const ParityCase& c : cases) {
    model::CardRecord r;
    r.bitsPerChar = static_cast<int16_t>(c.bitsPerChar);
    for (int i = 0; i < c.bitsPerChar; ++i) r.bits[20 + i] = (c.raw >> i) & 1;
    r.decodeStart = r.decodeEnd = 20;
    const model::DecodedTrack d = decode::DecodeTrack(r, {}, FormatOf(r));
    ASSERT_EQ(d.charCount, 1);
    EXPECT_EQ(d.chars[0], c.data) << c.bitsPerChar << " " << c.raw;
    EXPECT_EQ(d.parityError[0], c.parityError) << c.bitsPerChar << " " << c.raw;
  }
}

TEST(CharDecoding, CharacterCountAndDirection) {
  model::CardRecord r;
  model::ViewOptions view;
  r.bitsPerChar = 6;  // no parity: chars are the plain codes
  // One set bit per character gives the codes 1, 2, 4, 8 and 16, so both the order of the
  // characters and the order of bits inside them can be told from the result.
  for (int k = 0; k < 5; ++k) r.bits[10 + 6 * k + k % 6] = 1;  // character k has code 2^(k mod 6)
  r.decodeStart = 10;
  r.decodeEnd = 34;
  model::DecodedTrack d = decode::DecodeTrack(r, view, FormatOf(r));
  ASSERT_EQ(d.charCount, 5);
  EXPECT_EQ(d.chars[0], 1);
  EXPECT_EQ(d.chars[4], 16);
  // Backward direction reverses the characters but not their bits: the first is now 16, where
  // reversed bits would have made it 2.
  view.forwardDirection = false;
  d = decode::DecodeTrack(r, view, FormatOf(r));
  EXPECT_EQ(d.chars[0], 16);
  EXPECT_EQ(d.chars[4], 1);

  r.bitsPerChar = 5;
  // The count is difference / 5 + 1 with C++ division, which truncates towards zero: -3 / 5 is 0
  // and gives 1, -12 / 5 is -2 and gives -1. A negative count is therefore possible, and loops
  // over the characters must cope with it.
  const std::pair<int, int> counts[] = {{7, 2}, {0, 1}, {-3, 1}, {-5, 0}, {-12, -1}};
  for (auto [difference, count] : counts) {
    r.decodeEnd = static_cast<int16_t>(r.decodeStart + difference);
    EXPECT_EQ(decode::DecodeTrack(r, view, FormatOf(r)).charCount, count) << difference;
  }
}

TEST(CharDecoding, AWindowOfMoreThan256CharactersDecodesTheFirst256) {
  model::CardRecord r;
  r.bitsPerChar = 4;
  r.bitCount = 1024;
  r.bits[1020] = 1;  // character 255
  r.decodeStart = 0;
  // 1024 / 4 + 1 = 257, one more than the limit of 256. Character 255 begins at cell 255 * 4 =
  // 1020, the one set above.
  r.decodeEnd = 1024;  // 257 characters
  const model::DecodedTrack d = decode::DecodeTrack(r, {}, FormatOf(r));
  EXPECT_EQ(d.charCount, 256);
  EXPECT_EQ(d.chars[255], 1);
}

TEST(CharDecoding, DamagedBitsPerCharNeverDividesByZero) {
  for (int bits : {0, -3, 30000}) {
    model::CardRecord r;
    r.bitsPerChar = static_cast<int16_t>(bits);
    r.decodeEnd = 500;
    const model::DecodeFormat format = FormatOf(r);
    EXPECT_LE(decode::DecodeTrack(r, {}, format).charCount, 256) << bits;
    // The search may move the window, so decoding is tried again on whatever it leaves. The window
    // itself is not checked, only that the calls return and the count stays within its limit.
    decode::FindSentinels(r, {}, format);
    EXPECT_LE(decode::DecodeTrack(r, {}, format).charCount, 256) << bits;
  }
}

// The ";1?" track: cells 10..24 hold ";", "1" and "?" in the 5-bit coding.
void LaySemicolonOneQuestion(model::CardRecord& r) {
  r.bitCount = 60;
  SetCells(r, 10, {1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1});
}

TEST(Sentinels, FindsStartAndEndOnTheCharacterGrid) {
  model::CardRecord r;
  LaySemicolonOneQuestion(r);
  const model::DecodeFormat format = FormatOf(r);
  decode::FindSentinels(r, {}, format);
  EXPECT_EQ(r.decodeStart, 10);
  EXPECT_EQ(r.decodeEnd, 20);
  const model::DecodedTrack d = decode::DecodeTrack(r, {}, format);
  ASSERT_EQ(d.charCount, 3);
  EXPECT_EQ(d.chars[0] + format.charOffset, ';');
  EXPECT_EQ(d.chars[1] + format.charOffset, '1');
  EXPECT_EQ(d.chars[2] + format.charOffset, '?');
  EXPECT_EQ(d.parityError, decltype(d.parityError){});
  // The XOR of the data bits with both sentinels included: 0x0B ^ 0x01 ^ 0x0F = 0x05.
  EXPECT_EQ(d.lrc, 0x05);
}

TEST(Sentinels, WithoutSentinels) {
  struct Case {
    int bitCount;
    bool startSentinel;
    int start, end;
  };
  // With no start sentinel, the start ends up at 246, the first place where five cells no longer
  // fit in 250, and the end one character later. Three cells are too few from the outset, so the
  // start is held at 0. With a start at 10 but no end sentinel, the end steps by 5 from there up
  // to 250.
  const Case cases[] = {{250, false, 246, 251}, {250, true, 10, 250}, {3, false, 0, 5}};
  for (const Case& c : cases) {
    model::CardRecord r;
    r.bitCount = static_cast<int16_t>(c.bitCount);
    if (c.startSentinel) SetCells(r, 10, {1, 1, 0, 1, 0});
    decode::FindSentinels(r, {}, FormatOf(r));
    EXPECT_EQ(r.decodeStart, c.start) << c.bitCount;
    EXPECT_EQ(r.decodeEnd, c.end) << c.bitCount;
  }
}

TEST(Sentinels, FormatsWithoutIsoSentinelsStopAtCodeOne) {
  model::CardRecord r;
  r.bitsPerChar = 8;
  r.bitCount = 250;
  // From positions 23 to 29 the same cell is a higher bit, giving codes 0x80 down to 0x02, so 30
  // is the first place that reads as 1.
  SetCells(r, 30, {1, 0, 0, 0, 0, 0, 0, 0});  // code 1 at 30
  SetCells(r, 54, {1, 1, 1, 1, 1, 1, 1, 1});  // 0xFF on the grid of 30
  decode::FindSentinels(r, {}, FormatOf(r));
  EXPECT_EQ(r.decodeStart, 30);
  EXPECT_EQ(r.decodeEnd, 54);
}

TEST(WindowKeys, MoveTheWindowOfTheWorkedExample) {
  namespace key = kit::key;
  struct Case {
    uint8_t key;
    int start, end;  // from (10, 20)
  };
  // Up and Down move the end by one character of 5 cells, while Left and Right shift both ends by
  // a single cell.
  const Case cases[] = {{key::kUp, 10, 25},   {key::kDown, 10, 15},  {key::kHome, 0, 20},
                        {key::kEnd, 10, 250}, {key::kLeft, 9, 19},   {key::kRight, 11, 21}};
  for (const Case& c : cases) {
    model::CardRecord r;
    r.bitCount = 250;
    r.decodeStart = 10;
    r.decodeEnd = 20;
    EXPECT_TRUE(decode::ApplyWindowKey(r, c.key));
    EXPECT_EQ(r.decodeStart, c.start) << int(c.key);
    EXPECT_EQ(r.decodeEnd, c.end) << int(c.key);
  }
}

TEST(WindowKeys, ConditionsAtTheEdges) {
  namespace key = kit::key;
  struct Case {
    int start, end;
    uint8_t key;
    int newStart, newEnd;
  };
  // Up must leave the end below bitCount: 244 may go to 249, but 245 would reach 250 and stays.
  // Down keeps at least one character. End stays on the grid of the start, so from 3 it goes to 3
  // + 49 * 5 = 248.
  const Case cases[] = {{10, 244, key::kUp, 10, 249}, {10, 245, key::kUp, 10, 245}, {10, 10, key::kDown, 10, 10},
                        {0, 5, key::kLeft, 0, 5},     {250, 255, key::kRight, 250, 255}, {3, 3, key::kEnd, 3, 248}};
  for (const Case& c : cases) {
    model::CardRecord r;
    r.bitCount = 250;
    r.decodeStart = static_cast<int16_t>(c.start);
    r.decodeEnd = static_cast<int16_t>(c.end);
    decode::ApplyWindowKey(r, c.key);
    EXPECT_EQ(r.decodeStart, c.newStart);
    EXPECT_EQ(r.decodeEnd, c.newEnd);
  }
}

TEST(WindowKeys, PageKeysWrapBitsPerChar) {
  namespace key = kit::key;
  // The width runs from 4 to 9 and wraps at both ends.
  const std::tuple<int, uint8_t, int> cases[] = {
      {9, key::kPgUp, 4}, {4, key::kPgDn, 9}, {5, key::kPgUp, 6}, {6, key::kPgDn, 5}};
  for (auto [from, k, to] : cases) {
    model::CardRecord r;
    r.bitsPerChar = static_cast<int16_t>(from);
    decode::ApplyWindowKey(r, k);
    EXPECT_EQ(r.bitsPerChar, to);
  }
  model::CardRecord r;
  // A key that is not a window key is reported by the false result.
  EXPECT_FALSE(decode::ApplyWindowKey(r, 'x'));
}

TEST(WindowKeys, ClickKeepsTheWidthAndClampsToTheValidCells) {
  // cell -> expected window, for width 10, bitCount 250 and 5 bits
  const std::tuple<int, int, int> cases[] = {{0, 0, 10}, {82, 82, 92}, {959, 245, 255}};
  for (auto [cell, start, end] : cases) {
    model::CardRecord r;
    r.bitCount = 250;
    r.decodeStart = 40;
    r.decodeEnd = 50;
    // The start is held at 250 - 5 = 245, the last place where a whole character fits. The width
    // is kept even so, which lets the end go past bitCount, to 255.
    decode::MoveWindowToCell(r, cell);
    EXPECT_EQ(r.decodeStart, start);
    EXPECT_EQ(r.decodeEnd, end);
  }
}

}  // namespace

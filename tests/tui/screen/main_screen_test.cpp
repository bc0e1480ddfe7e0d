// The main screen's regions drawn on a fresh text screen, against golden
// pictures.

#include "tui/screen/main_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/screen/decoded_display.h"
#include "tui/screen/golden_picture.h"

namespace {

using screen_testing::Legend;
using screen_testing::Take;
using Rows = std::vector<std::string>;

// Take searches to the end and lets the last match win, so entries need distinct attributes. Where
// two names share a colour, one entry serves both, as 'y' does for the key bar labels and the
// buffer number.
const Legend kLegend = {
    {'.', kit::Cell{}.attr},  // a cell nothing was drawn in
    {'b', screen::kWhiteOnBlue},
    {'g', screen::kBlueOnGrey},
    {'m', screen::kMagentaOnBlue},
    {'y', screen::kKeyBarLabel},  // the same yellow on cyan as kBufferNumber
    {'r', screen::kPositiveLogicLabel},
    {'f', screen::kStatusFigure},
    {'c', screen::kLastCode},
    {'h', screen::kBitFieldHighlight},
    {'p', screen::kParityError},
    {'o', screen::kOddCode},
};

// 250 cells, every third a 1, the window from cell 10 to the character at 20.
model::CardRecord ThirdsRecord() {
  model::CardRecord r;
  r.bitCount = 250;
  // Both limits are cell indexes counted from 0. The end is where the last character begins, not
  // where it stops, so the highlight expected in the bit field runs on to cell 24.
  r.decodeStart = 10;
  r.decodeEnd = 20;
  r.comment = "Probe";
  for (int i = 0; i < r.bitCount; ++i) r.bits[i] = i % 3 == 0 ? 1 : 0;
  return r;
}

// ";1?" with a parity error on the "1".
model::DecodedTrack SemicolonOneQuestion() {
  model::DecodedTrack d;
  d.charCount = 3;
  // Codes are stored without the character offset: with the 0x30 that ShowDecoded is given, 0x0B
  // becomes 0x3B, which is ';', and 0x0F becomes '?'. The parity error is kept beside the code in
  // an array with the same index.
  d.chars[0] = 0x0B;
  d.chars[1] = 0x01;
  d.chars[2] = 0x0F;
  d.parityError[1] = 1;
  d.lrc = 0x05;
  return d;
}

TEST(ShowStatus, KeyBarCommentAndStatusLine) {
  kit::TextScreen s;
  const model::CardRecord r = ThirdsRecord();
  screen::KeyBarSlots bar{};
  const char* labels[] = {"Help  ", "Write ", "EdBit ", "EdISO ", "EdHex ", "-->-->", "PosLog", "LSBiso", "FindSE", "Fill0"};
  // Index 6 is F7, as the slots count from 0. Its different attribute shows that each label is
  // drawn in the colour its own slot carries.
  for (int k = 0; k < 10; ++k) bar[k] = {labels[k], k == 6 ? screen::kPositiveLogicLabel : screen::kKeyBarLabel};
  const model::DecodedTrack d = SemicolonOneQuestion();
  screen::ShowStatus(s, {.record = r, .bufferNumber = 3, .keyBar = bar, .decoded = d, .bpi = 75, .lastCode = 59});

  const auto keyBar = Take(s, kLegend, 17, 17);
  // Ten keys of eight columns fill the 80 exactly. "F10" is one character longer than the other
  // key names, which leaves five for its label.
  EXPECT_EQ(keyBar.text, Rows{"F1Help  F2Write F3EdBit F4EdISO F5EdHex F6-->-->F7PosLogF8LSBisoF9FindSEF10Fill0"});
  EXPECT_EQ(keyBar.colours,
            Rows{"ggyyyyyyggyyyyyyggyyyyyyggyyyyyyggyyyyyyggyyyyyyggrrrrrrggyyyyyyggyyyyyygggyyyyy"});
  const auto lines = Take(s, kLegend, 24, 25);
  // Short figures are followed by extra blanks, as in "Zeichen: 3   CRC". The check value appears
  // in hexadecimal, the last code in decimal.
  EXPECT_EQ(lines.text, (Rows{"Kommentar: Probe                                                                ",
                              "Buff: 3  Bits: 250 Start: 10  Ende: 20  Zeichen: 3   CRC: $05 BPI: 75   59      "}));
  EXPECT_EQ(lines.colours, (Rows{"mmmmmmmmmmmbbbbb................................................................",
                                 "ggggggyggggggggfffggggggggffggggggggffgggggggggggfggggggggfffggggggffccccccggggg"}));
}

TEST(ShowBitField, EveryCellInPlaceAndTheDecodeWindowHighlighted) {
  kit::TextScreen s;
  screen::ShowBitField(s, ThirdsRecord());
  const auto field = Take(s, kLegend, 5, 8);
  // 250 cells make three full rows and ten cells of a fourth. Since 80 is not a multiple of 3, the
  // pattern starts differently in the first three rows: cell 80 is a 0 and cell 81 a 1. A row
  // drawn from the wrong cell would therefore show. Cells past bitCount stay untouched.
  EXPECT_EQ(field.text, (Rows{"10010010010010010010010010010010010010010010010010010010010010010010010010010010",
                              "01001001001001001001001001001001001001001001001001001001001001001001001001001001",
                              "00100100100100100100100100100100100100100100100100100100100100100100100100100100",
                              "1001001001                                                                      "}));
  EXPECT_EQ(field.colours, (Rows{"bbbbbbbbbbhhhhhhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                 "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                 "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                 "bbbbbbbbbb......................................................................"}));
}

TEST(BitCellPlace, ClickAndDrawingAgreeOnEveryCellOfTheField) {
  for (int cell = 0; cell < screen::kBitFieldCells; ++cell) {
    const screen::Place place = screen::BitCellPlace(cell);
    ASSERT_GE(place.row, screen::kBitFieldFirstRow) << cell;
    ASSERT_LE(place.row, screen::kBitFieldLastRow) << cell;
    ASSERT_EQ(screen::BitCellAt(place), cell);
  }
  // The round trip above would also pass if both functions were wrong in the same way, so one
  // place is fixed by hand: cell 81 is 80 + 1, the second column of the field's second row.
  EXPECT_EQ(screen::BitCellPlace(81).col, 2);
  EXPECT_EQ(screen::BitCellPlace(81).row, 6);
}

TEST(ShowDecoded, HeadingCharactersWithParityMarksAndRawCodes) {
  kit::TextScreen s;
  screen::ShowDecoded(s, 5, {.charOffset = 0x30, .startSentinel = 0x0B, .endSentinel = 0x1F, .parityCheck = true},
                      SemicolonOneQuestion());
  const auto data = Take(s, kLegend, 18, 22, 1, 42);
  EXPECT_EQ(data.text, (Rows{"Dekodierung nach 5-Bit-ISO   (Offset 48): ",
                             ";1?                                       ",
                             "                                          ",
                             "Rohdaten:                                 ",
                             "0B010F                                    "}));
  // The character with the parity error is marked twice: 'p' in column 2 of the text, and 'oo' in
  // columns 3 and 4 of the raw codes, where each code takes two digits.
  EXPECT_EQ(data.colours, (Rows{"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm.",
                                "bpbb......................................",
                                "..........................................",
                                "mmmmmmmmm.................................",
                                "bboobbbbb................................."}));
}

TEST(ShowLoopCounts, OnTheBitFieldsLastRowWithNoDigitsOfLongerOnesLeft) {
  kit::TextScreen s;
  // The old text is 62 characters long and the new one 52, so ten old cells would remain unless
  // the rest of the row is blanked. The different attribute would also give away a cell that was
  // skipped.
  s.WriteAt("Startpuls-Loops: 65000  Bit0-Loops: 9999  Bit1-Loops: 4999  99", 16, 1, 0x4E);
  screen::ShowLoopCounts(s, {.startPulseLoops = 650, .bit0Loops = 95, .bit1Loops = 45});
  const auto row = Take(s, kLegend, 16, 16);
  EXPECT_EQ(row.text, Rows{"Startpuls-Loops: 650  Bit0-Loops: 95  Bit1-Loops: 45" + std::string(28, ' ')});
  EXPECT_EQ(row.colours, Rows{std::string(80, 'b')});
}

TEST(ShowPromptNote, OneBlankBehindThePromptsTextAndBlanksOverALongerNote) {
  kit::TextScreen s;
  screen::ShowPrompt(s, "Bitte Karte");
  // The text fills columns 2 to 12 and column 13 stays blank, which gives 14. The column is taken
  // once, before any note is drawn, and used for both, so the second note lands on the first and
  // must blank the two cells by which it is shorter.
  const int column = screen::PromptNoteColumn(s);
  EXPECT_EQ(column, 14);
  screen::ShowPromptNote(s, column, "Pegel 100 %");
  screen::ShowPromptNote(s, column, "Pegel 7 %");
  const auto row = Take(s, kLegend, 2, 2);
  EXPECT_EQ(row.text, Rows{" Bitte Karte Pegel 7 %" + std::string(58, ' ')});
  EXPECT_EQ(row.colours, Rows{"." + std::string(78, 'b') + "."});
}

TEST(EchoBit, ADigitAtTheCursor) {
  kit::TextScreen s;
  // EchoBit gets no position, so the window has to be selected first; the three digits then follow
  // one another from the field's first cell.
  screen::SelectBitFieldWindow(s);
  for (uint8_t bit : {1, 0, 1}) screen::EchoBit(s, bit);
  const auto row = Take(s, kLegend, 5, 5, 1, 4);
  EXPECT_EQ(row.text, Rows{"101 "});
  EXPECT_EQ(row.colours, Rows{"bbb."});
}

}  // namespace

#include <gtest/gtest.h>

#include "tui/commands/char_editors.h"
#include "support/edit_rig.h"
#include "tui/kit/keys.h"

namespace {

namespace key = kit::key;
using testing_support::EditRig;

// ";12?" in the 5-bit coding, the "2" recorded with a wrong parity bit.
const std::vector<int> kTrackWithParityError = {0x0B, 0x01, 0x12, 0x1F};

TEST(EditChars, UnchangedTextRewritesParityAndPutsTheEndOnTheGrid) {
  EditRig t;
  t.LayTrack(5, 20, kTrackWithParityError);
  t.record().decodeEnd = 37;  // off the grid: still reads the characters at 20, 25, 30, 35
  t.Redraw();
  ASSERT_EQ(t.ParityErrors(), 1);
  EXPECT_EQ(t.Keys("i\r"), 'i');  // the editor's Enter is no answer for the main loop
  EXPECT_EQ(t.record().decodeEnd, 35);
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x0B, 0x01, 0x02, 0x0F}));
  EXPECT_EQ(t.ParityErrors(), 0);
}

TEST(EditChars, OffersTheTextOnRows19And20InTheFieldColours) {
  EditRig t;
  t.LayTrack(5, 0, kTrackWithParityError);
  t.terminal.Type("\x1b");
  commands::EditChars(t.rig.io, t.a.view, t.Decoding(), t.record());  // called directly: the dispatcher's clearing would wipe the field
  EXPECT_EQ(t.rig.Row(19), ";12?" + std::string(76, ' '));
  EXPECT_EQ(t.rig.UniformAttr(19, 1, 80), 0x71);
  EXPECT_EQ(t.rig.UniformAttr(20, 1, 80), 0x71);
  EXPECT_EQ(t.rig.Row(21).substr(0, 9), "Rohdaten:");  // the data window below the field is untouched
}

TEST(EditChars, EscKeepsTheBitsButRepairsTheWindow) {
  EditRig t;
  t.LayTrack(5, 20, kTrackWithParityError);
  t.record().bitCount = 30;  // the window reaches beyond the valid cells
  t.Redraw();
  const auto bits = t.record().bits;
  t.Keys("i9999\x1b");
  EXPECT_EQ(t.record().bits, bits);
  EXPECT_EQ(t.record().decodeEnd, 35);
  EXPECT_EQ(t.record().bitCount, 40);
  EXPECT_EQ(t.ParityErrors(), 1);
}

TEST(EditChars, A200CharacterTrackIsCutTo159AndTheWindowShortened) {
  EditRig t;
  std::vector<int> codes(200);
  for (int k = 0; k < 200; ++k) codes[k] = k % 10;
  t.record().bitCount = 800;
  t.LayTrack(4, 0, codes);
  ASSERT_EQ(t.Decoding().track.charCount, 200);
  const auto bits = t.record().bits;
  t.Keys("i\r");
  EXPECT_EQ(t.record().decodeEnd, 158 * 4);
  EXPECT_EQ(t.Decoding().track.charCount, 159);
  EXPECT_EQ(t.record().bits, bits);  // the same characters at the same places
  EXPECT_EQ(t.record().bitCount, 800);
}

TEST(EditHex, TwoDigitsPerCharacterWriteBackAtMost79) {
  EditRig t;
  std::vector<int> codes(100);
  for (int k = 0; k < 100; ++k) codes[k] = EditRig::WithParity(k % 16, 5);
  t.record().bitCount = 600;
  t.LayTrack(5, 10, codes);
  t.Keys("x\r");
  EXPECT_EQ(t.record().decodeEnd, 10 + 78 * 5);
  EXPECT_EQ(t.Decoding().track.charCount, 79);
  EXPECT_EQ(t.ParityErrors(), 0);
}

TEST(EditChars, ALongerTextRaisesTheBitCount) {
  EditRig t;
  t.record().bitCount = 15;
  t.LayTrack(5, 0, {0x0B, 0x01, 0x02});
  t.terminal.Type("i");
  t.terminal.Extended(key::kEnd);
  t.Keys("3456\r");
  EXPECT_EQ(t.record().decodeEnd, 30);
  EXPECT_EQ(t.record().bitCount, 35);
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x0B, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(t.ParityErrors(), 0);
}

TEST(EditChars, AShorterTextLeavesTheDroppedCellsAndMovesTheEndBack) {
  EditRig t;
  t.LayTrack(5, 0, kTrackWithParityError);
  const auto bits = t.record().bits;
  t.terminal.Type("i");
  t.terminal.Extended(key::kRight);
  t.terminal.Extended(key::kRight);
  t.terminal.Extended(key::kCtrlEnd);
  t.Keys("\r");
  EXPECT_EQ(t.record().decodeEnd, 5);
  for (int i = 10; i < 20; ++i) EXPECT_EQ(t.record().bits[i], bits[i]) << i;
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x0B, 0x01}));
}

TEST(EditChars, BlanksAtEitherEndAreTrimmedAndTheRestWrittenFromTheStart) {
  EditRig t;
  // 7-bit coding, offset 0x20: data 0 shows as a blank.
  t.LayTrack(7, 0, {EditRig::WithParity(0, 7), EditRig::WithParity(0x21, 7), EditRig::WithParity(0x22, 7),
                    EditRig::WithParity(0, 7)});
  t.Keys("i\r");
  EXPECT_EQ(t.record().decodeEnd, 7);
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x21, 0x22}));
}

TEST(EditChars, LowerCaseBecomesCapitalBelow8BitsOnly) {
  EditRig t;
  t.LayTrack(7, 0, {EditRig::WithParity(0x21, 7)});
  t.Keys("iab\r");
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{'A' - 0x20, 'B' - 0x20}));
  t.LayTrack(8, 0, {0x41});
  t.Keys("iab\r");
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{'a' - 0x20, 'b' - 0x20}));
}

// A character below the format's offset: its data bits are stored with the
// parity that they need ("-" is 0x2D, three below the offset 0x30 of the
// 5-bit coding: data bits 1101).
TEST(EditChars, ACharacterBelowTheOffsetGetsCorrectParity) {
  EditRig t;
  t.LayTrack(5, 0, {0x0B});
  t.Keys("i-\r");
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x0D}));
  EXPECT_EQ(t.ParityErrors(), 0);
  // Without parity (6 bits, offset 0x20) the low six bits are stored: "\x1F" is one below.
  t.LayTrack(6, 0, {0x01});
  t.terminal.Type("i");
  t.terminal.Key(key::kCtrlP);
  t.Keys("\x1F\r");
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x3F}));
}

// In the 9-bit coding a data code of 0xE0 or more shows as (code + 0x20) mod
// 256; accepting it unchanged keeps the code and its parity correct, just as
// the hex editor does.
TEST(EditChars, NineBitCodesFromE0OnKeepTheirCodeAndGetCorrectParity) {
  const std::vector<int> codes = {EditRig::WithParity(0xE0, 9), EditRig::WithParity(0xE1, 9),
                                  EditRig::WithParity(0xFF, 9), EditRig::WithParity(0x41, 9)};
  EditRig chars;
  chars.LayTrack(9, 0, codes);
  chars.Keys("i\r");
  EditRig hex;
  hex.LayTrack(9, 0, codes);
  hex.Keys("x\r");
  EXPECT_EQ(chars.DecodedChars(), (std::vector<int>{0xE0, 0xE1, 0xFF, 0x41}));
  EXPECT_EQ(chars.ParityErrors(), 0);
  EXPECT_EQ(chars.record().bits, hex.record().bits);
}

TEST(EditHex, OneDigitPerCharacterAtFourBits) {
  EditRig t;
  t.LayTrack(4, 0, {0x1, 0x2});
  t.terminal.Type("\x1b");
  commands::EditHex(t.rig.io, t.a.view, t.Decoding(), t.record());
  EXPECT_EQ(t.rig.Row(22).substr(0, 3), "12 ");
  t.Keys("x9af\r");  // lower case a..f become capitals
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x9, 0xA, 0xF}));
  EXPECT_EQ(t.record().decodeEnd, 8);
}

TEST(EditHex, TwoDigitsGroupsAndATrailingDigitIgnored) {
  EditRig t;
  t.LayTrack(8, 0, {0x00});
  t.Keys("x41A2f\r");
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{0x41, 0xA2}));
  EXPECT_EQ(t.record().decodeEnd, 8);
}

TEST(CharacterEditors, RightAfterStartUpBothOfferAnEmptyText) {
  for (char command : {'i', 'x'}) {
    EditRig t;
    const model::CardRecord before = t.record();
    t.Keys(std::string{command} + "\r");
    EXPECT_EQ(t.record().bits, before.bits) << command;
    EXPECT_EQ(t.record().decodeEnd, before.decodeEnd) << command;
    EXPECT_EQ(t.record().bitCount, before.bitCount) << command;
  }
  EditRig t;
  t.terminal.Type("\x1b");
  commands::EditChars(t.rig.io, t.a.view, t.Decoding(), t.record());
  EXPECT_EQ(t.rig.Row(19), std::string(80, ' '));
  EXPECT_EQ(t.rig.UniformAttr(19, 1, 80), 0x71);
}

TEST(CharacterEditors, StopAtTheLastWholeCharacterInTheRecord) {
  EditRig t;
  t.record().bitCount = 1010;
  t.LayTrack(5, 1000, {0x0B});
  t.Keys("i123456\r");  // cells 1000..1019 hold four characters; 1020..1024 would not fit
  EXPECT_EQ(t.record().decodeEnd, 1015);
  EXPECT_EQ(t.record().bitCount, 1020);
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(CharacterEditors, TheWindowRepairNeverRaisesTheBitCountBeyond1024) {
  EditRig t;
  t.LayTrack(5, 0, {0x0B});
  t.record().decodeStart = 1000;
  t.record().decodeEnd = 1022;  // placed so by the window keys on a full record
  t.Redraw();
  t.Keys("i\x1b");
  EXPECT_EQ(t.record().bitCount, 1024);
}

// With the reverse direction the text shows the characters from the window's
// end back; it is laid out the same way, so an unchanged text stays in place.
TEST(CharacterEditors, ReverseDirectionWritesTheTextFromTheWindowEndBack) {
  EditRig t;
  const std::vector<int> codes = {0x0B, 0x01, 0x02, 0x1F};
  t.LayTrack(5, 0, codes);
  t.Keys("@");  // F6's scan code as a character: reverse direction
  ASSERT_FALSE(t.a.view.forwardDirection);
  ASSERT_EQ(t.DecodedChars(), (std::vector<int>{0x0F, 0x02, 0x01, 0x0B}));
  const auto bits = t.record().bits;
  t.Keys("i\r");
  EXPECT_EQ(t.record().bits, bits);
  t.Keys("i98\r");  // overwrites the first two shown: the last two on the track
  EXPECT_EQ(t.DecodedChars(), (std::vector<int>{9, 8, 0x01, 0x0B}));
  EXPECT_EQ(t.record().decodeEnd, 15);
}

}  // namespace

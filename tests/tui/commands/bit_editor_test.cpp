/*
 * Drives the bit editor with scripted keys and compares the record's cells with what stands on the
 * screen afterwards. Two tests enter through the command key b and so include the redraw that
 * follows; the others call EditBits directly and see the screen as the editor left it. Accepted
 * digits go into successive cells from decodeStart on, while their place on the screen is worked
 * out separately, so cells and rows are checked apart.
 */
#include "tui/commands/bit_editor.h"

#include <gtest/gtest.h>

#include "support/edit_rig.h"
#include "tui/kit/keys.h"

namespace {

namespace key = kit::key;
using testing_support::EditRig;

TEST(EditBits, EscOrEnterFirstChangesNothingAndShowsTheKey) {
  for (int closing : {key::kEsc, key::kEnter}) {
    EditRig t;
    t.record().decodeStart = 10;
    const auto bits = t.record().bits;
    t.terminal.Type("b");
    t.terminal.Key(closing);
    EXPECT_EQ(t.RunScript(), 'b');  // the closing key is shown, but no answer for the main loop
    EXPECT_EQ(t.record().bits, bits);
    EXPECT_EQ(t.a.lastCode, closing);
    EXPECT_NE(t.rig.Row(25).find("   " + std::to_string(closing) + " "), std::string::npos) << t.rig.Row(25);
    EXPECT_FALSE(t.screen().cursorVisible);
  }
}

TEST(EditBits, StoresDigitsFromTheWindowStartAndIgnoresOtherKeys) {
  EditRig t;
  t.record().decodeStart = 85;  // row 6 of the screen, column 6
  t.record().bits[88] = 1;
  // The four digits land in cells 85 to 88. If x, the blank or Right moved on by a cell, the last
  // 1 would go to cell 89, which must stay 0.
  t.terminal.Type("1x0 ");
  t.terminal.Extended(key::kRight);
  t.terminal.Type("01\r");
  commands::EditBits(t.rig.io, t.record());
  EXPECT_EQ(t.record().bits[84], 0);
  EXPECT_EQ(t.record().bits[85], 1);
  EXPECT_EQ(t.record().bits[86], 0);
  EXPECT_EQ(t.record().bits[87], 0);
  EXPECT_EQ(t.record().bits[88], 1);
  EXPECT_EQ(t.record().bits[89], 0);
  EXPECT_EQ(t.rig.Row(6).substr(5, 4), "1001");
  EXPECT_EQ(t.rig.Attr(6, 6), 0x31);
  EXPECT_EQ(t.rig.Attr(9, 6), 0x31);
  EXPECT_EQ(t.record().bitCount, 250);  // nothing but cells changes
  EXPECT_EQ(t.record().decodeStart, 85);
  EXPECT_FALSE(t.screen().cursorVisible);
}

TEST(EditBits, DigitsBeyondTheBitCountAreStoredButNotShownByTheRedraw) {
  EditRig t;
  t.record().bitCount = 20;
  t.record().decodeStart = 18;
  t.record().decodeEnd = 18;
  // Cells 18 to 21 sit in columns 19 to 22 of row 5; with 20 valid cells the first two count as
  // bits.
  t.Keys("b1111\r");
  for (int i = 18; i < 22; ++i) EXPECT_EQ(t.record().bits[i], 1) << i;
  EXPECT_EQ(t.record().bitCount, 20);
  // Cells 18 and 19 are repainted as bits; 20 and 21 keep the typed digits.
  EXPECT_EQ(t.rig.Attr(19, 5), 0x3F);
  EXPECT_EQ(t.rig.Row(5).substr(20, 2), "11");
  EXPECT_EQ(t.rig.Attr(21, 5), 0x31);
  EXPECT_EQ(t.rig.Attr(22, 5), 0x31);
}

TEST(EditBits, TheDigitForCell959ScrollsTheWindowRulerIncluded) {
  EditRig t;
  t.record().bitCount = 1024;
  t.Redraw();
  const std::string row5 = t.rig.Row(5);
  // Row 16 starts at cell 880, so 958 is its column 79 and 959 its column 80. Filling that column
  // scrolls, and the third digit starts the bottom row afresh.
  t.record().decodeStart = 958;
  t.terminal.Type("110\r");
  commands::EditBits(t.rig.io, t.record());
  EXPECT_EQ(t.record().bits[958], 1);
  EXPECT_EQ(t.record().bits[959], 1);
  EXPECT_EQ(t.record().bits[960], 0);
  EXPECT_EQ(t.rig.Row(4), row5);  // the ruler is scrolled away
  EXPECT_EQ(t.rig.Row(15).substr(78, 2), "11");
  EXPECT_EQ(t.rig.Row(16).substr(0, 2), "0 ");  // the later digit on the bottom row
  EXPECT_EQ(t.rig.Attr(1, 16), 0x31);
}

TEST(EditBits, AStartBelowTheWindowTypesInTheTopLeftCell) {
  EditRig t;
  t.record().bitCount = 1024;
  // The window ends at cell 959, so 970 has no place in it. Storing still goes by the real cell
  // number, hence cell 0 stays 0.
  t.record().decodeStart = 970;
  t.terminal.Type("10\r");
  commands::EditBits(t.rig.io, t.record());
  EXPECT_EQ(t.rig.Row(4).substr(0, 3), "10-");  // over the ruler's "0----"
  EXPECT_EQ(t.record().bits[970], 1);
  EXPECT_EQ(t.record().bits[971], 0);
  EXPECT_EQ(t.record().bits[0], 0);
}

TEST(EditBits, DigitsPastCell1023AreIgnored) {
  EditRig t;
  t.record().decodeStart = 1022;
  t.terminal.Type("1111\r");
  commands::EditBits(t.rig.io, t.record());
  EXPECT_EQ(t.record().bits[1022], 1);
  EXPECT_EQ(t.record().bits[1023], 1);
  EXPECT_EQ(t.rig.Row(4).substr(0, 3), "11-");  // only the two stored digits appear
}

TEST(EditBits, AStartBeforeCell0StoresNothing) {
  EditRig t;
  // The digits would belong to cells -3 to -1, in front of the array.
  t.record().decodeStart = -3;
  const auto bits = t.record().bits;
  t.terminal.Type("111\r");
  commands::EditBits(t.rig.io, t.record());
  EXPECT_EQ(t.record().bits, bits);
}

}  // namespace

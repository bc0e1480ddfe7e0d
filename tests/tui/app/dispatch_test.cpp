#include <gtest/gtest.h>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "tui/kit/keys.h"
#include "support/analyzer_rig.h"

namespace {

using testing_support::AnalyzerRig;
namespace key = kit::key;

TEST(MainLoop, QuitRedrawsOnceThenClearsWhiteOnBlackAndResetsTheDataRegister) {
  AnalyzerRig rig;
  rig.terminal.Type("q");
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.session.lastCode, 'q');
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rig.Row(row), std::string(80, ' '));
    // 0x0F is bright white on black.
    EXPECT_EQ(rig.UniformAttr(row, 1, 80), 0x0F);
  }
  ASSERT_EQ(rig.port.writes.size(), 1u);
  EXPECT_EQ(rig.port.writes[0].address, 0x378);
  EXPECT_EQ(rig.port.writes[0].value, 0);
}

TEST(MainLoop, CtrlCEndsWithExitCode255AndACaretCWithoutTheShutDown) {
  AnalyzerRig rig;
  rig.terminal.Type("7\x03" "q");
  EXPECT_EQ(rig.Run(), 255);
  EXPECT_TRUE(rig.terminal.ScriptEmpty());  // the keyboard is flushed
  // Quitting with q writes 0 to the data register, so an empty log shows that this step was
  // skipped.
  EXPECT_TRUE(rig.port.writes.empty());
}

TEST(Buffers, DigitsSwitchAndEachBufferKeepsItsRecord) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  a.current().bits[3] = 1;
  a.current().comment = "erste";
  rig.Press("3");
  EXPECT_EQ(a.currentBuffer, 3);
  // Column 4 of row 5 shows bits[3]. Buffer 3 is still empty, so the 1 set in buffer 0 must be
  // gone here and come back with key 0.
  EXPECT_EQ(rig.screen.At(4, 5).ch, '0');
  EXPECT_EQ(rig.Row(25).substr(0, 7), "Buff: 3");
  rig.terminal.Type("0");
  app::MainLoopPass(a, rig.io);
  EXPECT_EQ(rig.screen.At(4, 5).ch, '1');
  EXPECT_EQ(rig.Row(24).substr(0, 16), "Kommentar: erste");
}

TEST(Buffers, ClearKeepsCountBitsPerCharAndComment) {
  for (bool useF10 : {false, true}) {
    AnalyzerRig rig;
    model::Session& a = rig.session;
    rig.StartAndType("");
    model::CardRecord& r = a.current();
    r.bitCount = 700;
    r.bitsPerChar = 7;
    r.comment = "x";
    r.bits.fill(1);
    r.decodeStart = 12;
    r.decodeEnd = 40;
    if (useF10)
      rig.terminal.Extended(key::kF10);
    else
      rig.terminal.Type("f");
    // No new key: this serves the one already queued above.
    rig.Press("");
    EXPECT_EQ(r.bitCount, 700);
    EXPECT_EQ(r.bitsPerChar, 7);
    EXPECT_EQ(r.comment, "x");
    EXPECT_EQ(r.decodeStart, 0);
    EXPECT_EQ(r.decodeEnd, 0);
    // ASSERT stops at the first wrong cell instead of reporting each one.
    for (uint8_t cell : r.bits) ASSERT_EQ(cell, 0);
  }
}

TEST(Dispatch, ScanCodeCharactersActAsTheirKeysAndOtherCapitalsDoNothing) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  // The character @ is 0x40, the scan code of F6, which turns the reading direction.
  rig.StartAndType("@");
  EXPECT_FALSE(a.view.forwardDirection);
  a.current().bits[10] = 1;
  a.current().bits[11] = 1;
  // The start sentinel is 0x0B, stored lowest bit first as 1 1 0 1 0, so cells 10, 11 and 13 are
  // set. S acts as Del and moves the window to it.
  a.current().bits[13] = 1;  // ";" at 10
  rig.Press("S");
  EXPECT_EQ(a.current().decodeStart, 10);
  const model::CardRecord before = a.current();
  // Lower-case r, w and l start commands; their capitals must not.
  rig.Press("RWL");
  EXPECT_EQ(a.current().decodeStart, before.decodeStart);
  EXPECT_EQ(a.current().bitsPerChar, before.bitsPerChar);
}

TEST(Dispatch, TheWindowKeysMoveAndSizeTheDecodeWindowAndAKeyWithoutACommandChangesNothing) {
  struct Case {
    uint8_t code;
    int start, end, bitsPerChar;
  };
  // From cells 10 to 20 at 5 bits in a record of 200 cells.
  const Case cases[] = {{key::kHome, 0, 20, 5}, {key::kEnd, 10, 200, 5}, {key::kLeft, 9, 19, 5},
                        {key::kRight, 11, 21, 5}, {key::kUp, 10, 25, 5},   {key::kDown, 10, 15, 5},
                        {key::kPgUp, 10, 20, 6},  {key::kPgDn, 10, 20, 4}, {'z', 10, 20, 5}};
  for (const Case& c : cases) {
    AnalyzerRig rig;
    rig.StartAndType("");
    model::CardRecord& r = rig.session.current();
    r.bitCount = 200;
    r.decodeStart = 10;
    r.decodeEnd = 20;
    r.bitsPerChar = 5;
    rig.Press(std::string(1, static_cast<char>(c.code)));  // a character equal to the scan code is that key
    EXPECT_EQ(r.decodeStart, c.start) << int(c.code);
    EXPECT_EQ(r.decodeEnd, c.end) << int(c.code);
    EXPECT_EQ(r.bitsPerChar, c.bitsPerChar) << int(c.code);
    EXPECT_EQ(rig.session.lastCode, c.code) << int(c.code);
  }
}

TEST(Dispatch, PgUpClearsTheOldTextButPgDnLeavesIt) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  // A character counts if it begins at or before decodeEnd: 0, 5 and so on up to 200 make 41.
  a.current().decodeEnd = 200;  // 41 characters at 5 bits
  rig.Press("P");               // Down: 40 characters, redraw only
  // The 40, 49 and 22 characters at 5, 4 and 9 bits all fit a window of 196 cells, rounded up to
  // whole characters.
  EXPECT_EQ(rig.Row(19).substr(0, 41), std::string(40, '0') + " ");
  rig.Press("Q");  // PgDn to 4 bits: 49 characters overwrite the same row
  rig.Press("Q");  // to 9 bits: 22 characters; the old text stays behind them
  // Index 22 is the blank drawn after the 22 new characters; the zeros behind it are left from the
  // 49 drawn before.
  EXPECT_EQ(rig.Row(19).substr(22, 10), " 000000000");
  rig.Press("I");  // PgUp to 4 bits (from 9) clears before the redraw
  EXPECT_EQ(a.current().bitsPerChar, 4);
  EXPECT_EQ(rig.Row(19).substr(0, 51), std::string(49, '0') + "  ");
  rig.Press("I");  // PgUp to 5 bits: 40 characters on a cleared row
  EXPECT_EQ(rig.Row(19).substr(40, 12), std::string(12, ' '));
}

TEST(Mouse, ClicksInTheBitFieldMoveTheWindowWithoutTouchingTheKeyCode) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  a.current().decodeEnd = 10;
  rig.terminal.Click(3, 6);
  EXPECT_EQ(rig.Press(""), ' ');
  // The bit field starts in row 5 with 80 cells to a row, so column 3 of row 6 is cell 80 + 2 =
  // 82. The end moves along and the width stays 10.
  EXPECT_EQ(a.current().decodeStart, 82);
  EXPECT_EQ(a.current().decodeEnd, 92);
  EXPECT_EQ(a.lastCode, 0);
  rig.terminal.Click(80, 16);
  rig.Press("");
  // The click is on cell 11 * 80 + 79 = 959, but the window stops with its end at 255 and keeps
  // its width, which puts the start at 245.
  EXPECT_EQ(a.current().decodeStart, 245);
  EXPECT_EQ(a.current().decodeEnd, 255);
  EXPECT_EQ(rig.Row(25).substr(19, 18), "Start: 245 Ende: 2");
}

TEST(Mouse, KeyBarClicksActAsFunctionKeys) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  // Row 17 is the key bar. Column 40 is the last of F5's slot, which covers 33 to 40.
  rig.terminal.Click(40, 17);
  rig.StartAndType("");
  EXPECT_EQ(a.lastCode, key::kF5);
  a.current().bits.fill(1);
  rig.terminal.Click(80, 17);
  rig.Press("");
  EXPECT_EQ(a.lastCode, key::kF10);
  EXPECT_EQ(a.current().bits[0], 0);
  // Column 51 lies in F7's slot, 49 to 56, which switches the logic.
  rig.terminal.Click(51, 17);
  rig.Press("");
  EXPECT_FALSE(a.view.positiveLogic);
}

TEST(Mouse, ClicksElsewhereChangeAndRedrawNothing) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  a.current().bits[0] = 1;  // not yet drawn: a redraw would show it
  // Rows 4 and 18 border the clickable area, the bit field in rows 5 to 16 and the key bar in row
  // 17.
  for (int row : {1, 2, 3, 4, 18, 24, 25}) rig.terminal.Click(10, row);
  rig.Press("");
  EXPECT_EQ(rig.screen.At(1, 5).ch, '0');
  EXPECT_EQ(a.current().decodeStart, 0);
  EXPECT_EQ(a.lastCode, 0);
}

TEST(Mouse, BothButtonsEndTheReleaseWaitAtOnce) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  // Each reading is column, row and buttons, with 3 for both buttons. Column 9 of row 6 is cell 80
  // + 8 = 88; the last reading, column 30 of row 7, would be cell 189.
  rig.terminal.MouseReadings({{5, 5, 1}, {7, 5, 1}, {9, 6, 3}, {30, 7, 0}});
  rig.StartAndType("");
  EXPECT_EQ(a.current().decodeStart, 88);  // the reading with both buttons
}

TEST(Mouse, AClickIsServedBeforeAWaitingKey) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.terminal.Click(11, 5);
  rig.terminal.Type("P");
  app::StartUp(a, rig.io);
  // Just one pass, so only one of the two waiting inputs is served. The click sets the start to
  // cell 10, and lastCode 0 shows that P has not been taken.
  app::MainLoopPass(a, rig.io);
  EXPECT_EQ(a.current().decodeStart, 10);
  EXPECT_EQ(a.lastCode, 0);
}

TEST(DecodedDisplay, IsoCharactersWithAParityErrorAndAlternatingRawCodes) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  model::CardRecord& r = a.current();
  // Bit 4 is odd parity over the four data bits. A correct "1" is 0x01; 0x11 has two ones and so
  // fails the check.
  const int raw[] = {0x0B, 0x11, 0x1F};  // ";", "1" with a wrong parity bit, "?"
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 5; ++i) r.bits[5 * k + i] = (raw[k] >> i) & 1;
  // Characters begin at cells 0, 5 and 10, so an end of 10 takes in the third one whole.
  r.decodeEnd = 10;
  app::RefreshAll(a, rig.screen);
  EXPECT_EQ(rig.Row(19).substr(0, 5), ";1?  ");
  EXPECT_EQ(rig.Attr(1, 19), 0x1F);
  // The green background marks the parity error; its neighbours stay on blue.
  EXPECT_EQ(rig.Attr(2, 19), 0x2F);
  EXPECT_EQ(rig.Attr(3, 19), 0x1F);
  // The raw codes leave the parity bit out: 0x11 shows as 01 and 0x1F as 0F.
  EXPECT_EQ(rig.Row(22).substr(0, 9), "0B010F   ");
  EXPECT_EQ(rig.UniformAttr(22, 1, 2), 0x1F);
  EXPECT_EQ(rig.UniformAttr(22, 3, 4), 0x1A);
  EXPECT_EQ(rig.UniformAttr(22, 5, 6), 0x1F);
  // The LRC is the exclusive or of the data bits: 0x0B with 0x01 gives 0x0A, and that with 0x0F
  // gives 0x05.
  EXPECT_EQ(app::DecodingOf(a).track.lrc, 0x05);
}

TEST(DecodedDisplay, AsciiModeShowsLowCodesAsDots) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  model::CardRecord& r = a.current();
  r.bitsPerChar = 8;
  const int codes[] = {0x41, 0x32, 0x31, 0x20};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 8; ++i) r.bits[8 * k + i] = (codes[k] >> i) & 1;
  r.decodeEnd = 24;
  app::RefreshAll(a, rig.screen);
  EXPECT_EQ(rig.Row(18).substr(0, 42), "Dekodierung nach 8-Bit-ASCII (Offset 32): ");
  // 0x32 still shows as its character while 0x31 is already a dot. The raw codes in row 22 show
  // all four values either way.
  EXPECT_EQ(rig.Row(19).substr(0, 5), "A2.. ");
  EXPECT_EQ(rig.Row(22).substr(0, 8), "41323120");
}

TEST(DecodedDisplay, SevenBitDataFiveShowsPercent) {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  rig.StartAndType("");
  model::CardRecord& r = a.current();
  r.bitsPerChar = 7;
  // The low six bits of 0x45 are 5, and 5 plus the offset 32 is 37, the percent sign. Bit 6 is the
  // parity bit, set because 5 has two ones. decodeEnd is still 0, yet the character that begins
  // there is shown whole.
  for (int i = 0; i < 7; ++i) r.bits[i] = (0x45 >> i) & 1;
  app::RefreshAll(a, rig.screen);
  EXPECT_EQ(rig.Row(18).substr(0, 42), "Dekodierung nach 7-Bit-ISO   (Offset 32): ");
  EXPECT_EQ(rig.Row(19).substr(0, 2), "% ");
}

}  // namespace

/*
 * Fixes the look of the main screen: texts and colour attributes after start-up, then the parts
 * that depend on toggles, the decode window, long records and long comments. Tests that alter the
 * record directly call a drawing function afterwards to bring the screen up to date. Row returns
 * UTF-8 text whose substr offsets count bytes from 0, while At, Attr and UniformAttr count cells
 * from 1.
 */
#include <gtest/gtest.h>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "tui/kit/keys.h"
#include "tui/screen/main_screen.h"
#include "support/analyzer_rig.h"

namespace {

using testing_support::AnalyzerRig;

// Pads by bytes, which matches screen cells just for ASCII text. A text longer than width is cut,
// not refused.
std::string Padded(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

TEST(StartScreen, RowByRowTextAndAttributes) {
  AnalyzerRig rig;
  rig.StartAndType("");

  // The title is 21 characters, so 28 and 29 bars plus the two corners fill the 80 columns: 1 + 28
  // + 21 + 29 + 1.
  EXPECT_EQ(rig.Row(1), "╔" + [] { std::string s; for (int i = 0; i < 28; ++i) s += "═"; return s; }() +
                            "Magnetkarten-Analyzer" + [] { std::string s; for (int i = 0; i < 29; ++i) s += "═"; return s; }() + "╗");
  EXPECT_EQ(rig.UniformAttr(1, 1, 80), 0x1D);
  EXPECT_EQ(rig.Row(2), "║" + Padded("< > ^ v Home End Del PgUp PgDwn F1...F10 0...9 Enter r/w b/i/x/k c f s/l p q", 78) + "║");
  EXPECT_EQ(rig.UniformAttr(2, 2, 79), 0x1F);
  EXPECT_EQ(rig.Attr(1, 2), 0x1D);
  // A box character takes three bytes in UTF-8, so this substr is a single cell.
  EXPECT_EQ(rig.Row(3).substr(0, 3), "╚");
  EXPECT_EQ(rig.UniformAttr(3, 1, 80), 0x1D);

  std::string ruler;
  for (int i = 0; i < 8; ++i) ruler += "0----5----";
  EXPECT_EQ(rig.Row(4), ruler);
  EXPECT_EQ(rig.UniformAttr(4, 1, 80), 0x71);

  // A new record has 250 bits: three full rows of 80 make 240, and the remaining 10 stand on row
  // 8. The field itself reaches down to row 16.
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(rig.Row(row), std::string(80, '0'));
  EXPECT_EQ(rig.Row(8), Padded(std::string(10, '0')));
  for (int row = 9; row <= 16; ++row) EXPECT_EQ(rig.Row(row), Padded(""));
  // With start and end both 0 the window still spans one whole character, so bits 0 to 4 are lit
  // at five bits per character.
  EXPECT_EQ(rig.UniformAttr(5, 1, 5), 0x3F);
  EXPECT_EQ(rig.UniformAttr(5, 6, 80), 0x1F);
  EXPECT_EQ(rig.UniformAttr(16, 1, 80), 0x1F);

  EXPECT_EQ(rig.Row(17), "F1Help  F2Write F3EdBit F4EdISO F5EdHex F6-->-->F7PosLogF8LSBisoF9FindSEF10Fill0");
  // F1 to F9 have slots of eight cells, two for the key name and six for the label. F10 needs
  // three for its name, which leaves five for its label in columns 76 to 80.
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(rig.UniformAttr(17, 8 * k + 1, 8 * k + 2), 0x71) << k;
    EXPECT_EQ(rig.UniformAttr(17, 8 * k + 3, 8 * k + 8), k == 6 ? 0x3C : 0x3E) << k;
  }
  EXPECT_EQ(rig.UniformAttr(17, 73, 75), 0x71);
  EXPECT_EQ(rig.UniformAttr(17, 76, 80), 0x3E);

  EXPECT_EQ(rig.Row(18), Padded("Dekodierung nach 5-Bit-ISO   (Offset 48):"));
  EXPECT_EQ(rig.UniformAttr(18, 1, 41), 0x1D);
  EXPECT_EQ(rig.Row(19), Padded(""));
  EXPECT_EQ(rig.Row(20), Padded(""));
  EXPECT_EQ(rig.Row(21), Padded("Rohdaten:"));
  EXPECT_EQ(rig.UniformAttr(21, 1, 9), 0x1D);
  EXPECT_EQ(rig.Row(22), Padded(""));
  EXPECT_EQ(rig.UniformAttr(22, 1, 80), 0x1F);
  EXPECT_EQ(rig.Row(24), Padded("Kommentar: "));
  EXPECT_EQ(rig.UniformAttr(24, 1, 11), 0x1D);
  EXPECT_EQ(rig.UniformAttr(24, 12, 80), 0x1F);

  // Values begin at fixed columns, with blanks after short ones. That is why the attribute checks
  // below can name columns directly, such as 16 to 18 for the 250.
  EXPECT_EQ(rig.Row(25), Padded("Buff: 0  Bits: 250 Start: 0   Ende: 0   Zeichen: 0   CRC: $00 BPI: 75   0 "));
  EXPECT_EQ(rig.UniformAttr(25, 1, 6), 0x71);
  EXPECT_EQ(rig.Attr(7, 25), 0x3E);
  EXPECT_EQ(rig.UniformAttr(25, 16, 18), 0x7E);
  EXPECT_EQ(rig.UniformAttr(25, 59, 61), 0x7E);
  EXPECT_EQ(rig.UniformAttr(25, 68, 69), 0x7E);
  EXPECT_EQ(rig.UniformAttr(25, 70, 74), 0x7D);
  EXPECT_EQ(rig.UniformAttr(25, 75, 80), 0x71);
}

TEST(StartScreen, EveryBufferStartsAlikeAndBufferZeroIsCurrent) {
  AnalyzerRig rig;
  rig.StartAndType("");
  const model::Session& a = rig.session;
  EXPECT_EQ(a.currentBuffer, 0);
  for (const model::CardRecord& r : a.bank) {
    EXPECT_EQ(r.bitCount, 250);
    EXPECT_EQ(r.bitsPerChar, 5);
    EXPECT_EQ(r.decodeStart, 0);
    EXPECT_EQ(r.decodeEnd, 0);
    EXPECT_TRUE(r.comment.empty());
    // ASSERT leaves the test at the first wrong cell, where EXPECT would report a failure for
    // every wrong one.
    for (uint8_t cell : r.bits) ASSERT_EQ(cell, 0);
  }
}

TEST(KeyBar, ToggleLabels) {
  AnalyzerRig rig;
  rig.terminal.Extended(kit::key::kF7);
  // The characters @ and B have the values 64 and 66, the scan codes of F6 and F8. The main loop
  // acts on the value alone, whether or not a 0 came before it.
  rig.terminal.Type("@B");  // F6 and F8 typed as their scan-code characters
  rig.StartAndType("");
  EXPECT_EQ(rig.Row(17).substr(40, 24), "F6<--<--F7NegLogF8MSBrev");
  // The F7 label changes colour along with its text, from 0x3C for positive to 0x39 for negative
  // logic, while the F6 label keeps 0x3E in either direction.
  EXPECT_EQ(rig.UniformAttr(17, 51, 56), 0x39);
  EXPECT_EQ(rig.UniformAttr(17, 43, 48), 0x3E);
}

TEST(StatusLine, ShowsTheScanCodeAfterTheTwoPassesOfAFunctionKey) {
  AnalyzerRig rig;
  rig.terminal.Extended(kit::key::kF1);
  rig.terminal.Key(kit::key::kEsc);  // closes the help screen
  app::StartUp(rig.session, rig.io);
  app::MainLoopPass(rig.session, rig.io);
  EXPECT_EQ(rig.session.lastCode, 0);
  EXPECT_EQ(rig.Row(25).substr(69, 5), "   0 ");
  app::MainLoopPass(rig.session, rig.io);
  // The second pass opens the help and Esc closes it, yet the line shows the 59 that opened it and
  // not the code of Esc.
  EXPECT_EQ(rig.Row(25).substr(69, 6), "   59 ");
}

TEST(StatusLine, OneHexDigitOfTheCheckValueAtFourBits) {
  AnalyzerRig rig;
  rig.StartAndType("");
  rig.session.current().bitsPerChar = 4;
  rig.session.current().bits[0] = 1;
  app::RefreshAll(rig.session, rig.screen);
  // Five bits need two hex digits, as in the $00 of the start screen; four bits go up to 15 and
  // fit in one. The blank after it keeps the BPI label in its column.
  EXPECT_EQ(rig.Row(25).substr(53, 8), "CRC: $1 ");
}

TEST(BitField, HighlightFollowsTheDecodeWindow) {
  struct Case {
    int start, end;
    int firstLit, lastLit;  // -1: none
  };
  // The last lit cell is end + bitsPerChar - 1, with five bits here: end 8 lights up to 12 and end
  // 20 up to 24. End 5 reaches just 9, which lies before start 10, so nothing is lit.
  const Case cases[] = {{10, 8, 10, 12}, {10, 5, -1, -1}, {10, 20, 10, 24}};
  for (const Case& c : cases) {
    AnalyzerRig rig;
    rig.StartAndType("");
    model::CardRecord& r = rig.session.current();
    r.decodeStart = static_cast<int16_t>(c.start);
    r.decodeEnd = static_cast<int16_t>(c.end);
    screen::ShowBitField(rig.screen, r);
    for (int i = 0; i < 80; ++i) {
      bool lit = c.firstLit >= 0 && i >= c.firstLit && i <= c.lastLit;
      EXPECT_EQ(rig.Attr(i + 1, 5), lit ? 0x3F : 0x1F) << c.start << "," << c.end << " cell " << i;
    }
  }
}

TEST(BitField, ALongRecordKeepsEveryShownCellInPlace) {
  AnalyzerRig rig;
  rig.StartAndType("");
  model::CardRecord& r = rig.session.current();
  r.bitCount = 1024;
  r.bits[0] = 1;
  // Twelve rows of 80 show 960 bits, so index 959 is the bottom right cell. The 64 bits beyond it
  // have no place on screen and must not push the field upward.
  r.bits[959] = 1;
  app::RefreshAll(rig.session, rig.screen);
  EXPECT_EQ(rig.Row(4).substr(0, 10), "0----5----");  // nothing scrolled into the ruler
  EXPECT_EQ(rig.screen.At(1, 5).ch, '1');
  EXPECT_EQ(rig.screen.At(80, 16).ch, '1');
  // Four digits use up the blank after the bit count, so the next label follows directly but stays
  // in its column.
  EXPECT_EQ(rig.Row(25).substr(0, 27), "Buff: 0  Bits: 1024Start: 0");
}

TEST(CommentLine, ALongCommentStopsAtTheEndOfItsRow) {
  AnalyzerRig rig;
  rig.StartAndType("");
  rig.session.current().comment = std::string(80, 'c');
  app::RefreshAll(rig.session, rig.screen);
  // The label takes 11 cells, which leaves 69 for the comment. The other 11 characters must not
  // run over into the status line on row 25.
  EXPECT_EQ(rig.Row(24), "Kommentar: " + std::string(69, 'c'));
  EXPECT_EQ(rig.Row(25).substr(0, 5), "Buff:");
}

TEST(Prompt, EmptyTextBlanksTheLineAndAFullLineKeepsItsLastCharacter) {
  AnalyzerRig rig;
  rig.StartAndType("");
  screen::ShowPrompt(rig.screen, "");
  EXPECT_EQ(rig.Row(2), "║" + std::string(78, ' ') + "║");
  // The prompt has 78 cells between the frame bars; this text fills them exactly, so a limit one
  // too small would lose the z.
  screen::ShowPrompt(rig.screen, std::string(77, 'a') + "z");
  EXPECT_EQ(rig.Row(2), "║" + std::string(77, 'a') + "z║");
}

}  // namespace

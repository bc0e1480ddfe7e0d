// The small pure parts of the terminal backend: narrow glyphs, mouse events,
// the size notice.

#include <gtest/gtest.h>

#include "platform/curses_api.h"
#include "platform/glyph_map.h"
#include "platform/mouse_map.h"
#include "platform/size_notice.h"

namespace platform {
namespace {

// With lineDrawing set, ch is no letter to print but picks a shape from the VT100 line-drawing
// set: 'q' is the horizontal line, 'x' the vertical. Double and single frames share shapes, so
// 0xCD and 0xC4 both give 'q'.
TEST(NarrowGlyphFor, FramesBecomeLineDrawingAndTheRestReadableAscii) {
  struct Case {
    uint8_t cp437;
    char ch;
    bool lineDrawing;
  };
  const Case cases[] = {
      {0xC9, 'l', true}, {0xBB, 'k', true}, {0xC8, 'm', true}, {0xBC, 'j', true},  // ╔ ╗ ╚ ╝
      {0xCD, 'q', true}, {0xBA, 'x', true}, {0xC4, 'q', true}, {0xB3, 'x', true},  // ═ ║ ─ │
      {0xDA, 'l', true}, {0xD9, 'j', true}, {0xC5, 'n', true}, {0xCE, 'n', true},  // ┌ ┘ ┼ ╬
      {0xC3, 't', true}, {0xB4, 'u', true}, {0xC2, 'w', true}, {0xC1, 'v', true},  // ├ ┤ ┬ ┴
      {0xB1, 'a', true}, {0xDB, '0', true},                                        // ▒ █
      {'A', 'A', false}, {' ', ' ', false}, {0x84, 'a', false}, {0x99, 'O', false},  // ä Ö
      {0xE1, 's', false},                                                             // ß
  };
  for (const Case& c : cases) {
    NarrowGlyph g = NarrowGlyphFor(c.cp437);
    // The cast prints the code as a number; a uint8_t would go to the stream as a raw character.
    EXPECT_EQ(g.ch, c.ch) << int(c.cp437);
    EXPECT_EQ(g.lineDrawing, c.lineDrawing) << int(c.cp437);
  }
}

// Each call takes the last reading and returns the next, so buttons held earlier carry over. The
// bits are 1 for button 1, 2 for button 3 and 4 for button 2, and the zero-based cell 9, 4 becomes
// column 10, row 5.
TEST(ApplyMouseEvent, PressAndReleaseSetAndClearTheButtonBits) {
  kit::MouseReading r;
  r = ApplyMouseEvent(r, 9, 4, BUTTON1_PRESSED);
  EXPECT_EQ(r.buttons, 1);
  EXPECT_EQ(r.col, 10);
  EXPECT_EQ(r.row, 5);
  r = ApplyMouseEvent(r, 9, 4, BUTTON3_PRESSED);
  EXPECT_EQ(r.buttons, 3);
  r = ApplyMouseEvent(r, 20, 16, REPORT_MOUSE_POSITION);
  EXPECT_EQ(r.buttons, 3);
  EXPECT_EQ(r.col, 21);
  EXPECT_EQ(r.row, 17);
  r = ApplyMouseEvent(r, 20, 16, BUTTON1_RELEASED);
  EXPECT_EQ(r.buttons, 2);
  // One mask may hold a press and a release: from 2, bit 4 is set and bit 2 cleared, which leaves
  // 4.
  r = ApplyMouseEvent(r, 20, 16, BUTTON2_PRESSED | BUTTON3_RELEASED);
  EXPECT_EQ(r.buttons, 4);
}

TEST(ApplyMouseEvent, BeyondTheScreenNothingIsPressedAndThePositionIsClamped) {
  kit::MouseReading r = ApplyMouseEvent({}, 95, 30, BUTTON1_PRESSED);
  EXPECT_EQ(r.buttons, 0);
  EXPECT_EQ(r.col, 80);
  EXPECT_EQ(r.row, 25);
  // Only the column lies beyond here; row 3 still maps to 4.
  r = ApplyMouseEvent({5, 5, 1}, 95, 3, BUTTON1_RELEASED);  // released beyond: still released
  EXPECT_EQ(r.buttons, 0);
  EXPECT_EQ(r.col, 80);
  EXPECT_EQ(r.row, 4);
}

TEST(SizeNoticeLines, AsksForEightyByTwentyFiveAndFitsTheWidth) {
  std::vector<std::wstring> wide = SizeNoticeLines(60, 20, true);
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0], L"Bitte das Terminal auf mindestens 80 \u00D7 25 Zeichen");
  EXPECT_EQ(wide[1], L"vergr\u00F6\u00DFern.");
  EXPECT_EQ(wide[2], L"(jetzt 60 \u00D7 20)");

  std::vector<std::wstring> ascii = SizeNoticeLines(100, 10, false);
  ASSERT_EQ(ascii.size(), 2u);
  EXPECT_EQ(ascii[0], L"Bitte das Terminal auf mindestens 80 x 25 Zeichen vergroessern.");

  // Widths shorter than a word must still give lines no wider than asked, so wrapping at blanks
  // alone is not enough.
  for (int width : {1, 5, 12, 30}) {
    std::vector<std::wstring> lines = SizeNoticeLines(width, 5, true);
    EXPECT_FALSE(lines.empty());
    for (const std::wstring& line : lines) EXPECT_LE(static_cast<int>(line.size()), width);
  }
  EXPECT_TRUE(SizeNoticeLines(0, 5, true).empty());
}

}  // namespace
}  // namespace platform

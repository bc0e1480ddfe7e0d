#include "tui/kit/text_screen.h"

#include <gtest/gtest.h>

namespace {

using kit::TextScreen;

TEST(TextScreen, WrapsAtTheRightEdgeAndScrollsAfterTheBottomRightCell) {
  TextScreen s;
  s.textAttr = 0x1F;
  s.SetWindow(11, 5, 20, 7);  // 10 columns, 3 rows
  s.WriteText("0123456789abcdefghij");
  EXPECT_EQ(s.RowText(5).substr(10, 10), "0123456789");
  EXPECT_EQ(s.RowText(6).substr(10, 10), "abcdefghij");
  EXPECT_EQ(s.WhereY(), 3);  // wrapped to the third row, no scroll yet
  s.WriteText("ABCDEFGHIJ");  // fills the bottom-right cell: scrolls at once
  EXPECT_EQ(s.RowText(5).substr(10, 10), "abcdefghij");
  EXPECT_EQ(s.RowText(6).substr(10, 10), "ABCDEFGHIJ");
  EXPECT_EQ(s.RowText(7).substr(10, 10), std::string(10, ' '));
  EXPECT_EQ(s.At(11, 7).attr, 0x1F);  // the new bottom row is blank in textAttr
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 3);
  // Nothing outside the window moved.
  EXPECT_EQ(s.RowText(5).substr(0, 10), std::string(10, ' '));
}

TEST(TextScreen, CarriageReturnLineFeedBackspaceAndBell) {
  TextScreen s;
  s.SetWindow(5, 2, 14, 3);
  s.WriteText("abc\b\bX");
  EXPECT_EQ(s.RowText(2).substr(4, 3), "aXc");
  s.WriteText("\rY");
  EXPECT_EQ(s.RowText(2).substr(4, 3), "YXc");
  s.WriteText("\b\b\bZ");  // not past the left edge
  EXPECT_EQ(s.RowText(2).substr(4, 1), "Z");
  s.WriteText("\n");
  EXPECT_EQ(s.WhereX(), 2);
  EXPECT_EQ(s.WhereY(), 2);
  s.WriteText("\n");  // line feed on the bottom row scrolls
  EXPECT_EQ(s.RowText(2).substr(4, 3), "   ");
  s.WriteText("\a\a");
  EXPECT_EQ(s.TakeBells(), 2);
  EXPECT_EQ(s.TakeBells(), 0);
}

TEST(TextScreen, WriteAtIgnoresTheWindowAndTheCursor) {
  TextScreen s;
  s.SetWindow(1, 17, 80, 25);
  s.CursorTo(5, 2);
  s.WriteAt(std::string(75, 'x'), 8, 12, 0x1F);  // from row 24, column 12, into row 25
  EXPECT_EQ(s.At(80, 24).ch, 'x');
  EXPECT_EQ(s.At(6, 25).ch, 'x');
  EXPECT_EQ(s.At(7, 25).ch, ' ');
  EXPECT_EQ(s.WhereX(), 5);
  EXPECT_EQ(s.WhereY(), 2);
  s.WriteAt(std::string(200, 'y'), 9, 70, 0x1F);  // past the screen's end: dropped
  EXPECT_EQ(s.At(80, 25).ch, 'y');
}

TEST(TextScreen, BadRectanglesAndPositionsAreIgnored) {
  TextScreen s;
  s.SetWindow(2, 2, 79, 2);
  s.CursorTo(3, 1);
  const kit::Rect bad[] = {{10, 5, 9, 6}, {1, 5, 80, 4}, {1, 1, 81, 25}, {1, 1, 80, 26}, {0, 1, 80, 25}};
  for (const auto& r : bad) {
    s.SetWindow(r.col1, r.row1, r.col2, r.row2);
    EXPECT_EQ(s.window().col1, 2);
    EXPECT_EQ(s.window().row2, 2);
    EXPECT_EQ(s.WhereX(), 3);
  }
  s.CursorTo(79, 1);  // beyond the window's 78 columns
  s.CursorTo(1, 2);
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 1);
}

TEST(TextScreen, FrameWithCentredHeaderCutToTheInnerWidth) {
  TextScreen s;
  s.SetWindow(3, 3, 10, 10);
  s.DrawFrame(1, 1, 80, 3, 0x1D, 0x1E, "Magnetkarten-Analyzer");
  EXPECT_EQ(s.At(1, 1).ch, 0xC9);
  EXPECT_EQ(s.At(80, 1).ch, 0xBB);
  EXPECT_EQ(s.At(1, 3).ch, 0xC8);
  EXPECT_EQ(s.At(80, 3).ch, 0xBC);
  EXPECT_EQ(s.At(1, 2).ch, 0xBA);
  EXPECT_EQ(s.At(2, 1).ch, 0xCD);
  EXPECT_EQ(s.RowText(1).substr(29, 21), "Magnetkarten-Analyzer");
  EXPECT_EQ(s.At(30, 1).attr, 0x1E);
  EXPECT_EQ(s.At(29, 1).attr, 0x1D);
  EXPECT_EQ(s.At(40, 2).ch, ' ');  // inside not cleared (nor drawn)
  EXPECT_EQ(s.window().col1, 3);   // window untouched

  s.DrawFrame(1, 5, 6, 7, 0x1D, 0x1D, "Longer");  // w = 6: header cut to 4
  EXPECT_EQ(s.RowText(5).substr(0, 6), std::string("\xC9") + "Long" + "\xBB");
}

}  // namespace

// The help drawn on a fresh text screen, against a golden picture.

#include "tui/screen/help_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/screen/golden_picture.h"
#include "tui/screen/palette.h"

namespace {

using screen_testing::Legend;
using screen_testing::Take;
using Rows = std::vector<std::string>;

// Appends whole strings because a box-drawing character such as "═" takes several bytes in UTF-8,
// so the count-and-char constructor of std::string cannot repeat it.
std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Take keeps the last entry that matches, so if two of these attributes were equal, the later
// letter would show.
const Legend kLegend = {
    {'.', kit::Cell{}.attr},
    {'b', screen::kWhiteOnBlue},
    {'m', screen::kFrameAttr},
    {'k', screen::kCredit},
};

TEST(ShowHelp, FramedLinesAndTheCreditLineBelowTheTitleFrame) {
  kit::TextScreen s;
  // The order is top left, bottom left, top right, bottom right, horizontal, vertical, in code
  // page 437; Take turns them into the UTF-8 characters expected below.
  s.frameChars = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  const std::vector<std::string> lines = {"ENTER, r   Lese Karte", "F6         Ändere Richtung"};
  screen::ShowHelp(s, lines, "Testport");

  // The credit line follows the last line, here on row 7; with all the
  // bindings' lines it lands on row 24.
  const std::string credit = std::string("Magstripe Analyzer ") + MAGSTRIPE_VERSION + "  -  Port: Testport";
  const std::string inside(78, 'b');
  const auto rows = Take(s, kLegend, 3, 8);
  // Each framed row must add up to 78 cells between its borders: 36 + 5 + 37 in the header, whose
  // odd cell goes to the right. Widths count cells, not bytes, so "Ä" is one. The credit's padding
  // uses its byte size, so it has to stay ASCII and at most 76 long.
  EXPECT_EQ(rows.text, (Rows{std::string(80, ' '),
                             "╔" + Repeat("═", 36) + "Hilfe" + Repeat("═", 37) + "╗",
                             "║  ENTER, r   Lese Karte" + std::string(55, ' ') + "║",
                             "║  F6         Ändere Richtung" + std::string(50, ' ') + "║",
                             "║  " + credit + std::string(76 - credit.size(), ' ') + "║",
                             "║" + std::string(78, ' ') + "║"}));
  EXPECT_EQ(rows.colours, (Rows{std::string(80, '.'),  // the title frame's rows stay as they were
                                std::string(80, 'm'),
                                "m" + inside + "m",
                                "m" + inside + "m",
                                "mbb" + std::string(credit.size(), 'k') + std::string(76 - credit.size(), 'b') + "m",
                                "m" + inside + "m"}));
  const auto bottom = Take(s, kLegend, 25, 25);
  EXPECT_EQ(bottom.text, Rows{"╚" + Repeat("═", 78) + "╝"});
  EXPECT_EQ(bottom.colours, Rows{std::string(80, 'm')});
}

}  // namespace

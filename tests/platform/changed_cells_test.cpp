/*
 * Checks which cells ChangedCells picks for sending, given the screen and what the terminal
 * already shows.
 */
#include "platform/changed_cells.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ChangedCells, OnlyTheCellsWhoseCharacterOrAttributeDiffer) {
  kit::TextScreen screen;
  ShownCells shown{};
  // A new screen and value-initialised ShownCells count as equal, so the changes below start from
  // nothing.
  EXPECT_TRUE(ChangedCells(screen, shown, false).empty());

  screen.At(1, 1).ch = 'A';          // first cell
  screen.At(80, 1).attr = 0x1F;      // same character, other colour
  screen.At(3, 12).ch = 'B';
  screen.At(80, 25).ch = 'Z';        // last cell
  // Changed on the screen too, but absent from the expected list because the terminal already
  // shows it.
  shown[ShownIndex({3, 12})] = {'B', 0x07};  // already shown as it is
  EXPECT_EQ(ChangedCells(screen, shown, false), (std::vector<CellPlace>{{1, 1}, {80, 1}, {80, 25}}));
}

TEST(ChangedCells, ARepaintSendsEveryCellRowByRow) {
  kit::TextScreen screen;
  ShownCells shown{};
  std::vector<CellPlace> all = ChangedCells(screen, shown, true);
  ASSERT_EQ(all.size(), shown.size());
  EXPECT_EQ(all.front(), (CellPlace{1, 1}));
  // Index 80 follows the 80 columns of row 1, so it is the first cell of row 2.
  EXPECT_EQ(all[80], (CellPlace{1, 2}));
  EXPECT_EQ(all.back(), (CellPlace{80, 25}));
}

}  // namespace
}  // namespace platform

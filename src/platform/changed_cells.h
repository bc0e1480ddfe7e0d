#pragma once
// Which cells of the text screen a terminal must be sent: those that differ
// from what it shows.

#include <array>
#include <vector>

#include "tui/kit/text_screen.h"

namespace platform {

// The cells as the terminal shows them, row by row.
using ShownCells = std::array<kit::Cell, kit::kScreenCols * kit::kScreenRows>;

struct CellPlace {
  int col;  // 1-based, as on the text screen
  int row;
  bool operator==(const CellPlace&) const = default;
};

// The places where the screen differs from what is shown, row by row; every
// place when repaintAll (the terminal's picture is unknown).
std::vector<CellPlace> ChangedCells(const kit::TextScreen& screen, const ShownCells& shown, bool repaintAll);

// The index of a place in ShownCells.
inline int ShownIndex(CellPlace place) { return (place.row - 1) * kit::kScreenCols + (place.col - 1); }

}  // namespace platform

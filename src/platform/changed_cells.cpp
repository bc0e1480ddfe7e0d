/*
 * Only compares: neither the screen nor the shown cells change here, so a caller that draws a
 * place must also store its cell, or the place is reported again next time.
 */
#include "platform/changed_cells.h"

namespace platform {

std::vector<CellPlace> ChangedCells(const kit::TextScreen& screen, const ShownCells& shown, bool repaintAll) {
  std::vector<CellPlace> changed;
  for (int row = 1; row <= kit::kScreenRows; ++row) {
    for (int col = 1; col <= kit::kScreenCols; ++col) {
      const CellPlace place{col, row};
      if (repaintAll || screen.At(col, row) != shown[ShownIndex(place)]) changed.push_back(place);
    }
  }
  return changed;
}

}  // namespace platform
